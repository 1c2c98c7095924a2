/*
 * Builds the replace dialog: find and replace history boxes, three option checkboxes, a three-way
 * scope group and a column of buttons. Find, Replace and Replace All each pass their text boxes to
 * SearchDialogs::AddToHistory and then emit a request signal for the owning flow to act on.
 * Replace All also accepts the dialog before it emits. LoadSettings and SaveSettings use the same
 * keys under one section, and Options and Scope turn the controls into the editor's find options
 * and replace scope.
 */
#include "search/qt/fReplace.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "search/qt/SearchDialogHelpers.h"

// The section name for every key that LoadSettings and SaveSettings read and write.
static const char* const Section = "Replace";
// Set by each constructor. The destructor clears it only while it still points at that dialog, so
// destroying an older dialog leaves a newer one reachable through Current.
static TfrmReplace* g_current = nullptr;

TfrmReplace::TfrmReplace(QWidget* parent) : QDialog(parent) {
  setObjectName("frmReplace");
  setWindowTitle(QStringLiteral("바꾸기"));
  setModal(true);
  setWindowFlag(Qt::WindowStaysOnTopHint);
  g_current = this;

  cbFindText = SearchDialogs::HistoryBox(this, "cbFindText");
  cbReplaceText = SearchDialogs::HistoryBox(this, "cbReplaceText");
  auto* texts = new QFormLayout;
  texts->addRow(SearchDialogs::Label(this, "lblFindText", QStringLiteral("찾을 문자열(&N)"), cbFindText), cbFindText);
  texts->addRow(SearchDialogs::Label(this, "lblReplaceText", QStringLiteral("바꿀 문자열(&L)"), cbReplaceText), cbReplaceText);

  // No other line in this file assigns the three checkbox members, so this call must set them
  // before LoadSettings, SaveSettings or Options dereference them.
  QGroupBox* options = SearchDialogs::OptionBoxes(this, QStringLiteral("정규 표현식 사용(&X)"), QBoxLayout::TopToBottom,
                                                  chkWholeWord, chkMatchCase, chkRegularExpression);

  auto* scope = new QGroupBox(QStringLiteral("범위"), this);
  scope->setObjectName("grpScope");
  rbEntire = new QRadioButton(QStringLiteral("전체(&G)"), scope);
  rbEntire->setObjectName("rbEntire");
  rbFromCursor = new QRadioButton(QStringLiteral("현재 위치 부터(&O)"), scope);
  rbFromCursor->setObjectName("rbFromCursor");
  rbSelected = new QRadioButton(QStringLiteral("선택된 블럭(&S)"), scope);
  rbSelected->setObjectName("rbSelected");
  // From-cursor is the starting scope, and Scope() also falls back to it when neither of the other
  // buttons is checked.
  rbFromCursor->setChecked(true);
  auto* scopeLayout = new QVBoxLayout(scope);
  scopeLayout->addWidget(rbEntire);
  scopeLayout->addWidget(rbFromCursor);
  scopeLayout->addWidget(rbSelected);

  btnFind = new QPushButton(QStringLiteral("찾기(&F)"), this);
  btnFind->setObjectName("btnFind");
  // The default button, so Enter in the dialog triggers Find.
  btnFind->setDefault(true);
  btnReplace = new QPushButton(QStringLiteral("바꾸기(&R)"), this);
  btnReplace->setObjectName("btnReplace");
  // No code in this file enables it again, so it stays disabled until a caller changes it.
  btnReplace->setEnabled(false);  // until a match is selected
  btnReplaceAll = new QPushButton(QStringLiteral("모두 바꾸기(&A)"), this);
  btnReplaceAll->setObjectName("btnReplaceAll");
  btnClose = new QPushButton(QStringLiteral("닫기"), this);
  btnClose->setObjectName("btnClose");
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {btnFind, btnReplace, btnReplaceAll, btnClose}) buttons->addWidget(b);
  buttons->addStretch();

  auto* groups = new QHBoxLayout;
  groups->addWidget(options);
  groups->addWidget(scope);
  auto* left = new QVBoxLayout;
  left->addLayout(texts);
  left->addLayout(groups);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left);
  layout->addLayout(buttons);

  connect(btnFind, &QPushButton::clicked, this, [this] {
    SearchDialogs::AddToHistory(cbFindText);
    emit FindRequested();
  });
  connect(btnReplace, &QPushButton::clicked, this, [this] {
    SearchDialogs::AddToHistory(cbReplaceText);
    emit ReplaceRequested();
  });
  connect(btnReplaceAll, &QPushButton::clicked, this, [this] {
    SearchDialogs::AddToHistory(cbFindText);
    SearchDialogs::AddToHistory(cbReplaceText);
    // accept() hides the dialog and sets its result before ReplaceAllRequested is emitted, so
    // directly connected handlers run with the dialog already closed.
    accept();
    emit ReplaceAllRequested();
  });
  // Close emits no request signal; it only rejects the dialog.
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmReplace::~TfrmReplace() {
  if (g_current == this) g_current = nullptr;
}

TfrmReplace* TfrmReplace::Current() { return g_current; }

// Every option defaults to unchecked and every text to empty. Each history list comes from a
// single stored string through BarTextToList. The items are filled before the last texts are set,
// so the last texts are what the boxes show once loading ends.
void TfrmReplace::LoadSettings(ISearchSettings& s) {
  chkWholeWord->setChecked(s.ReadBool(Section, "Wholeword", false));
  chkMatchCase->setChecked(s.ReadBool(Section, "MatchCase", false));
  chkRegularExpression->setChecked(s.ReadBool(Section, "RegularExpressions", false));
  SearchDialogs::SetItems(cbFindText, BarTextToList(s.ReadString(Section, "FindHistory", "")));
  SearchDialogs::SetItems(cbReplaceText, BarTextToList(s.ReadString(Section, "ReplaceHistory", "")));
  cbFindText->setCurrentText(QString::fromStdString(s.ReadString(Section, "LastFindText", "")));
  cbReplaceText->setCurrentText(QString::fromStdString(s.ReadString(Section, "LastReplaceText", "")));
}

// Writes the same keys LoadSettings reads, so saving and then loading restores the options, the
// last texts and both histories.
void TfrmReplace::SaveSettings(ISearchSettings& s) {
  s.WriteBool(Section, "Wholeword", chkWholeWord->isChecked());
  s.WriteBool(Section, "MatchCase", chkMatchCase->isChecked());
  s.WriteBool(Section, "RegularExpressions", chkRegularExpression->isChecked());
  s.WriteString(Section, "LastFindText", cbFindText->currentText().toStdString());
  s.WriteString(Section, "LastReplaceText", cbReplaceText->currentText().toStdString());
  s.WriteString(Section, "FindHistory", ListToBarText(SearchDialogs::Items(cbFindText)));
  s.WriteString(Section, "ReplaceHistory", ListToBarText(SearchDialogs::Items(cbReplaceText)));
}

// Starts from a default TVelFindOptions and sets exactly three flags; every other flag keeps its
// default.
TVelFindOptions TfrmReplace::Options() const {
  TVelFindOptions o;
  o.Set(afoWholeWord, chkWholeWord->isChecked());
  o.Set(afoMatchCase, chkMatchCase->isChecked());
  o.Set(afoRegular, chkRegularExpression->isChecked());
  return o;
}

TVelEditorReplaceScope TfrmReplace::Scope() const {
  // Entire is tested first, then Selected. For example, with only rbSelected checked the result is
  // aersSelectedBlock; with neither of them checked it is aersFromCursor.
  return rbEntire->isChecked() ? aersEntire : rbSelected->isChecked() ? aersSelectedBlock : aersFromCursor;
}

// Any value other than aersEntire or aersSelectedBlock checks rbFromCursor. The three radio
// buttons share one parent box, so checking one unchecks the other two.
void TfrmReplace::SetScope(TVelEditorReplaceScope scope) {
  (scope == aersEntire ? rbEntire : scope == aersSelectedBlock ? rbSelected : rbFromCursor)->setChecked(true);
}

void TfrmReplace::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centring runs after the base handler, on every showing and not only the first.
  SearchDialogs::CentreOver(this);
}
