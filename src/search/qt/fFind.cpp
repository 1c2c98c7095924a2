/*
 * Builds the modal find dialog in code and moves its state to and from the Find settings section.
 * The constructor lays out the text history box, the option check boxes, the direction and
 * start-position radio groups, and the OK and Cancel buttons; OK adds the text to its history
 * before accepting. Options() packs the dialog's choices into a TVelFindOptions for the caller.
 * The show and activation handlers centre the dialog and put the cursor in the text box with its
 * content selected.
 */
#include "search/qt/fFind.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "search/FindController.h"
#include "search/qt/SearchDialogHelpers.h"

// Every key below is read and written under this one section name.
static const char* const Section = "Find";

TfrmFind::TfrmFind(QWidget* parent) : QDialog(parent) {
  setObjectName("frmFind");
  setWindowTitle(QStringLiteral("찾기"));
  setModal(true);
  // A combo box whose item list is the find history and whose edit field holds the current text.
  cbFindText = SearchDialogs::HistoryBox(this, "cbFindText");
  auto* text = new QFormLayout;
  text->addRow(SearchDialogs::Label(this, "lblFindText", QStringLiteral("찾을 문자열(&N)"), cbFindText), cbFindText);

  // The three check boxes are created by the helper and returned through the member references.
  // Here they are stacked top to bottom.
  QGroupBox* options = SearchDialogs::OptionBoxes(this, QStringLiteral("정규 표현식 사용(&R)"), QBoxLayout::TopToBottom,
                                                  chkWholeWord, chkMatchCase, chkRegularExpression);

  auto* direction = new QGroupBox(QStringLiteral(" 찾을 방향 "), this);
  direction->setObjectName("grpDirection");
  rbUp = new QRadioButton(QStringLiteral("위로(&U)"), direction);
  rbUp->setObjectName("rbUp");
  rbDown = new QRadioButton(QStringLiteral("아래로(&D)"), direction);
  rbDown->setObjectName("rbDown");
  // Down and from-cursor are the defaults until LoadSettings overrides them.
  rbDown->setChecked(true);
  auto* directionLayout = new QVBoxLayout(direction);
  directionLayout->addWidget(rbUp);
  directionLayout->addWidget(rbDown);

  auto* origin = new QGroupBox(QStringLiteral(" 시작 위치 "), this);
  origin->setObjectName("grpOrigin");
  rbFromCursor = new QRadioButton(QStringLiteral("현재 위치(&F)"), origin);
  rbFromCursor->setObjectName("rbFromCursor");
  // Each radio pair is exclusive through its own group box parent, so the two groups do not affect
  // each other.
  rbFromCursor->setChecked(true);
  rbEntire = new QRadioButton(QStringLiteral("처음부터(&E)"), origin);
  rbEntire->setObjectName("rbEntire");
  auto* originLayout = new QVBoxLayout(origin);
  originLayout->addWidget(rbFromCursor);
  originLayout->addWidget(rbEntire);

  btnOK = new QPushButton(QStringLiteral("찾기"), this);
  btnOK->setObjectName("btnOK");
  // As the default button, OK is triggered by Enter in the text box.
  btnOK->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("취소"), this);
  btnCancel->setObjectName("btnCancel");
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  buttons->addStretch();

  auto* groups = new QHBoxLayout;
  groups->addWidget(options);
  groups->addWidget(direction);
  groups->addWidget(origin);
  auto* left = new QVBoxLayout;
  left->addLayout(text);
  left->addLayout(groups);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left);
  layout->addLayout(buttons);

  // The text is added to the list before accepting, so it is among the box's items when
  // SaveSettings stores History afterwards.
  connect(btnOK, &QPushButton::clicked, this, [this] {
    SearchDialogs::AddToHistory(cbFindText);
    accept();
  });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmFind::LoadSettings(ISearchSettings& s) {
  // Each check box defaults to off. Up is chosen only when Upward is stored true and Downward
  // false, so missing or contradictory keys give down. The start position reads EntireScope only.
  chkWholeWord->setChecked(s.ReadBool(Section, "Wholeword", false));
  chkMatchCase->setChecked(s.ReadBool(Section, "MatchCase", false));
  chkRegularExpression->setChecked(s.ReadBool(Section, "RegularExpressions", false));
  (s.ReadBool(Section, "Upward", false) && !s.ReadBool(Section, "Downward", true) ? rbUp : rbDown)->setChecked(true);
  (s.ReadBool(Section, "EntireScope", false) ? rbEntire : rbFromCursor)->setChecked(true);
  // The stored History string is split by BarTextToList into the drop-down items. The last text is
  // set afterwards, so it shows in the edit field even when it is not in the list.
  SearchDialogs::SetItems(cbFindText, BarTextToList(s.ReadString(Section, "History", "")));
  cbFindText->setCurrentText(QString::fromStdString(s.ReadString(Section, "LastFindText", "")));
}

void TfrmFind::SaveSettings(ISearchSettings& s) {
  s.WriteBool(Section, "Wholeword", chkWholeWord->isChecked());
  s.WriteBool(Section, "MatchCase", chkMatchCase->isChecked());
  s.WriteBool(Section, "RegularExpressions", chkRegularExpression->isChecked());
  // Both direction keys and both start keys are written, so the pair checks in LoadSettings always
  // find a consistent combination.
  s.WriteBool(Section, "Downward", rbDown->isChecked());
  s.WriteBool(Section, "Upward", rbUp->isChecked());
  s.WriteBool(Section, "FromCursor", rbFromCursor->isChecked());
  s.WriteBool(Section, "EntireScope", rbEntire->isChecked());
  // LastFindOptions is written here but not read back by LoadSettings.
  s.WriteString(Section, "LastFindOptions", FindOptionsToText(Options()));
  s.WriteString(Section, "LastFindText", cbFindText->currentText().toStdString());
  // SaveSettings writes back the same History key that LoadSettings reads, so the list survives
  // between runs.
  s.WriteString(Section, "History", ListToBarText(SearchDialogs::Items(cbFindText)));
}

// Up maps to afoBackward and Entire to afoEntire. Down and from-cursor are simply those flags left
// clear.
TVelFindOptions TfrmFind::Options() const {
  TVelFindOptions o;
  o.Set(afoWholeWord, chkWholeWord->isChecked());
  o.Set(afoMatchCase, chkMatchCase->isChecked());
  o.Set(afoRegular, chkRegularExpression->isChecked());
  o.Set(afoBackward, rbUp->isChecked());
  o.Set(afoEntire, rbEntire->isChecked());
  return o;
}

QString TfrmFind::FindText() const { return cbFindText->currentText(); }
void TfrmFind::SetFindText(const QString& text) { cbFindText->setCurrentText(text); }

// Runs on every show, not only the first, so a reopened dialog is centred again.
void TfrmFind::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  SearchDialogs::CentreOver(this);
}

void TfrmFind::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Each time the dialog becomes active, focus returns to the text box with its content selected,
  // so typing replaces the previous search text.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    cbFindText->setFocus();
    cbFindText->lineEdit()->selectAll();
  }
}
