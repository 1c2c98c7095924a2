/*
 * Builds the sort dialog from four group boxes of radio buttons, spin boxes, a combo box and check
 * boxes, and binds each control by its object name to a key of the SortOptions section through a
 * property saver. UpdateEnabled keeps the column and field inputs usable only under their own key
 * choice, and showEvent withdraws the selected-block scope when SetSelectionAvailable(false) was
 * called before showing. On closing, done writes the window state every time but the control
 * values only on OK. The caller then reads the choices through Options and Scope.
 */
#include "app/qt/fSortOptions.h"

#include <QCheckBox>

#include <algorithm>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/qt/VelPropSaverQt.h"
#include "controls/qt/QuorEditUtilsQt.h"

namespace {

// Sets the object name that the saver's PropList uses to find the widget, and returns the same
// pointer, so creating, naming and storing a control fit in one expression.
template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// The box is a child of parent, and its radio buttons become children of the box, which makes each
// box's radio buttons mutually exclusive under Qt's per-parent auto-exclusivity.
QGroupBox* Group(QWidget* parent, const char* name, const QString& title) {
  return Named(new QGroupBox(title, parent), name);
}

}  // namespace

TfrmSortOptions::TfrmSortOptions(const std::string& iniFileName, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmSortOptions"));
  setWindowTitle(QStringLiteral("정렬 옵션"));
  setModal(true);

  QGroupBox* order = Group(this, "grpOrder", QStringLiteral(" 정렬 순서 "));
  rbAscend = Named(new QRadioButton(QStringLiteral("오름차순(&A)"), order), "rbAscend");
  rbDescend = Named(new QRadioButton(QStringLiteral("내림차순(&D)"), order), "rbDescend");
  auto* orderLayout = new QHBoxLayout(order);
  orderLayout->addWidget(rbAscend);
  orderLayout->addWidget(rbDescend);

  QGroupBox* key = Group(this, "grpKey", QStringLiteral(" 정렬 기준 "));
  rbCurrentColumn = Named(new QRadioButton(QStringLiteral("현재 커서 위치의 열부터(&U)"), key), "rbCurrentColumn");
  rbSpecifiedColumn = Named(new QRadioButton(QStringLiteral("지정한 열부터(&S)"), key), "rbSpecifiedColumn");
  spnColumn = Named(new QSpinBox(key), "spnColumn");
  // The range starts at 0, although the stored default in PropList is 1.
  spnColumn->setRange(0, 99999);
  rbFields = Named(new QRadioButton(QStringLiteral("필드 번호(&F)"), key), "rbFields");
  spnField = Named(new QSpinBox(key), "spnField");
  // Field numbers start at 1; a stored 0 would be raised to the minimum.
  spnField->setRange(1, 9999);
  cmbSeparator = Named(new QComboBox(key), "cmbSeparator");
  // Options casts the combo index straight to TVelSortSeparator, so this item order must match the
  // enum's first three values.
  cmbSeparator->addItems({QStringLiteral("쉼표(,)"), QStringLiteral("공백"), QStringLiteral("탭")});
  auto* keyLayout = new QGridLayout(key);
  // This choice has no input beside it, so it spans all three grid columns.
  keyLayout->addWidget(rbCurrentColumn, 0, 0, 1, 3);
  keyLayout->addWidget(rbSpecifiedColumn, 1, 0);
  keyLayout->addWidget(spnColumn, 1, 1);
  keyLayout->addWidget(rbFields, 2, 0);
  keyLayout->addWidget(spnField, 2, 1);
  keyLayout->addWidget(cmbSeparator, 2, 2);

  QGroupBox* options = Group(this, "grpOptions", QStringLiteral(" 비교 방법 "));
  chkIgnoreBeginningWhiteSpace =
      Named(new QCheckBox(QStringLiteral("앞쪽 공백 무시(&I)"), options), "chkIgnoreBeginningWhiteSpace");
  chkMatchCase = Named(new QCheckBox(QStringLiteral("대/소문자 구분(&C)"), options), "chkMatchCase");
  chkStringSort = Named(new QCheckBox(QStringLiteral("기호도 문자처럼 비교(&T)"), options), "chkStringSort");
  chkTabToSpace = Named(new QCheckBox(QStringLiteral("탭을 공백으로 바꿔 비교(&B)"), options), "chkTabToSpace");
  auto* optionsLayout = new QVBoxLayout(options);
  for (QCheckBox* box : {chkIgnoreBeginningWhiteSpace, chkMatchCase, chkStringSort, chkTabToSpace})
    optionsLayout->addWidget(box);

  QGroupBox* scope = Group(this, "grpScope", QStringLiteral(" 범위 "));
  rbScopeEntire = Named(new QRadioButton(QStringLiteral("문서 전체(&E)"), scope), "rbScopeEntire");
  rbScopeFromCursor = Named(new QRadioButton(QStringLiteral("커서 위치부터(&R)"), scope), "rbScopeFromCursor");
  rbScopeSelectedBlock = Named(new QRadioButton(QStringLiteral("선택한 블럭(&L)"), scope), "rbScopeSelectedBlock");
  auto* scopeLayout = new QHBoxLayout(scope);
  for (QRadioButton* b : {rbScopeEntire, rbScopeFromCursor, rbScopeSelectedBlock}) scopeLayout->addWidget(b);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = Named(buttons->addButton(QStringLiteral("확인"), QDialogButtonBox::AcceptRole), "btnOK");
  Named(buttons->addButton(QStringLiteral("취소"), QDialogButtonBox::RejectRole), "btnCancel");
  ok->setDefault(true);
  // Accepted and rejected both end in done, which decides what gets saved.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  for (QWidget* w : {static_cast<QWidget*>(order), static_cast<QWidget*>(key), static_cast<QWidget*>(options),
                     static_cast<QWidget*>(scope), static_cast<QWidget*>(buttons)})
    layout->addWidget(w);

  // Each switch emits toggled for the button losing the check and for the one gaining it;
  // UpdateEnabled only reads the current states, so running it twice is harmless.
  for (QRadioButton* b : {rbCurrentColumn, rbSpecifiedColumn, rbFields})
    connect(b, &QRadioButton::toggled, this, &TfrmSortOptions::UpdateEnabled);

  // The settings and their defaults; loaded when the window is first shown.
  m_saver = new TVelPropSaverQt(this);
  // Each entry reads as widget name; property; section; key; default. The widget names must match
  // the setObjectName calls above, or that entry has no control.
  TVelPropSaver& saver = m_saver->Saver();
  saver.INIFileName = iniFileName;
  saver.Active = true;
  saver.ManageFormState = true;
  saver.FormStateSection = "SortOptions";
  saver.PropList = {
      "rbAscend;Checked;SortOptions;SortAscend;True",
      "rbDescend;Checked;SortOptions;SortDescend;False",
      "rbCurrentColumn;Checked;SortOptions;SortByCurrentColumn;True",
      "rbSpecifiedColumn;Checked;SortOptions;SortBySpecifiedColumn;False",
      "rbFields;Checked;SortOptions;SortByFields;False",
      "spnColumn;Value;SortOptions;SortColumn;1",
      "spnField;Value;SortOptions;SortField;1",
      "cmbSeparator;ItemIndex;SortOptions;Seperator;0",
      "chkIgnoreBeginningWhiteSpace;Checked;SortOptions;IgnoreBeginningWhiteSpace;False",
      "chkMatchCase;Checked;SortOptions;MatchCase;True",
      "chkStringSort;Checked;SortOptions;StringSort;True",
      "chkTabToSpace;Checked;SortOptions;TabToSpace;True",
      "rbScopeEntire;Checked;SortOptions;ScopeEntire;False",
      "rbScopeFromCursor;Checked;SortOptions;ScopeFromCursor;False",
      "rbScopeSelectedBlock;Checked;SortOptions;ScopeSelectedBlock;True",
  };
  // Code defaults that match the PropList defaults, so the dialog is consistent before any stored
  // values are applied. Checking one button per box also unchecks the others in that box.
  rbAscend->setChecked(true);
  rbCurrentColumn->setChecked(true);
  rbScopeSelectedBlock->setChecked(true);
  // The connections above already fire on the setChecked calls; this call makes the enabled states
  // match the radios even if no toggled signal was emitted.
  UpdateEnabled();
}

// Disabling only blocks editing: Options still returns both spin values whichever key kind is
// chosen.
void TfrmSortOptions::UpdateEnabled() {
  spnColumn->setEnabled(rbSpecifiedColumn->isChecked());
  spnField->setEnabled(rbFields->isChecked());
  cmbSeparator->setEnabled(rbFields->isChecked());
}

void TfrmSortOptions::showEvent(QShowEvent* event) {
  rbScopeSelectedBlock->setEnabled(m_selectionAvailable);
  // A stored block scope with no selection falls back to the entire document; checking it unchecks
  // the block button through exclusivity.
  if (!m_selectionAvailable && rbScopeSelectedBlock->isChecked()) rbScopeEntire->setChecked(true);
  QDialog::showEvent(event);
}

// Runs for OK, Cancel, Escape and closing the window alike. Cancel keeps the placement but leaves
// the stored choices as they were. A saver exception becomes a warning, and the dialog still
// closes.
void TfrmSortOptions::done(int result) {
  try {
    TVelPropSaver& saver = m_saver->Saver();
    saver.SaveFormState();
    if (result == QDialog::Accepted) saver.SaveProperties();
  } catch (const std::exception& e) {
    ShowWarning(this, QString::fromStdString(e.what()), QStringLiteral("QuorEdit"));
  }
  QDialog::done(result);
}

TVelSortOptions TfrmSortOptions::Options() const {
  TVelSortOptions o;
  // With neither order button checked, the sort counts as ascending.
  o.Ascending = !rbDescend->isChecked();
  // Field wins over specified column, which wins over current column; for example, rbFields
  // checked gives askField whatever the other two show.
  o.KeyKind = rbFields->isChecked() ? askField : rbSpecifiedColumn->isChecked() ? askSpecifiedColumn : askCurrentColumn;
  o.Column = spnColumn->value();
  o.Field = spnField->value();
  // The clamp turns -1, meaning no current item, into 0 and caps any index above 2.
  o.Separator = static_cast<TVelSortSeparator>(std::clamp(cmbSeparator->currentIndex(), 0, 2));
  o.IgnoreBeginningWhiteSpace = chkIgnoreBeginningWhiteSpace->isChecked();
  o.MatchCase = chkMatchCase->isChecked();
  o.StringSort = chkStringSort->isChecked();
  o.TabToSpace = chkTabToSpace->isChecked();
  return o;
}

// Entire is tested first, then block; anything else, including no scope button checked, means from
// the cursor.
TVelEditorSortScope TfrmSortOptions::Scope() const {
  if (rbScopeEntire->isChecked()) return aessEntire;
  if (rbScopeSelectedBlock->isChecked()) return aessSelectedBlock;
  return aessFromCursor;
}
