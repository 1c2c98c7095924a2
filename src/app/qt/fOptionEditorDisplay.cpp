/*
 * Builds the editor display page and moves its values between the settings file and the widgets.
 * The constructor lays out three group boxes (gutter, wrap column, column guides), then a
 * two-column grid of mark and highlight check boxes, then a line-spacing spin box. Every check box
 * that stands for an option bit is recorded in m_options together with its TVelEditorOption.
 * LoadSettings reads the Options bits and the integer keys of EditorSettingsSection, then re-emits
 * toggled so the dependent fields get the right enabled state. SaveSettings starts from the stored
 * Options, applies this page's boxes, writes everything between BeginUpdate and EndUpdate, and
 * hands the column guides to the running QuorEdit() object.
 */
#include "app/qt/fOptionEditorDisplay.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/EditorSettings.h"
#include "app/QuorEdit.h"
#include "app/SettingsKeys.h"
#include "app/VelIniFile.h"
#include "app/qt/OptionPageHelpers.h"
#include "view/VelEditorOptionsText.h"

namespace {

// Creates a titled group with its own form layout and hands that layout back through form, so the
// constructor can reuse one form variable for each group in turn.
QGroupBox* NewGroup(QWidget* parent, const char* name, const QString& title, QFormLayout*& form) {
  auto* group = new QGroupBox(title, parent);
  group->setObjectName(name);
  form = new QFormLayout(group);
  return group;
}

}  // namespace

TfrmOptionEditorDisplay::TfrmOptionEditorDisplay(std::string iniFileName, QWidget* parent)
    : QWidget(parent), m_iniFileName(std::move(iniFileName)) {
  QVBoxLayout* layout = BeginOptionPage(this, "frmOptionEditorDisplay", QStringLiteral("편집기 표시 옵션"));

  QFormLayout* form;
  QGroupBox* gutter = NewGroup(this, "grpGutter", QStringLiteral("편집 정보 창"), form);
  auto* showGutter = new QCheckBox(QStringLiteral("보기"), gutter);
  showGutter->setObjectName("chkShowGutter");
  form->addRow(showGutter);
  m_spGutterWidth = NewSpinBox(gutter, "spGutterWidth", GutterWidthRange.Min, GutterWidthRange.Max);
  form->addRow(NewBuddyLabel(gutter, "lblGutterWidth", QStringLiteral("편집정보창 크기"), m_spGutterWidth), m_spGutterWidth);
  layout->addWidget(gutter);

  QGroupBox* wrap = NewGroup(this, "grpWrapColumn", QStringLiteral("강제 열 맞춤 지시선"), form);
  auto* showWrap = new QCheckBox(QStringLiteral("보기"), wrap);
  showWrap->setObjectName("chkShowWrapColumnIndicator");
  form->addRow(showWrap);
  m_spWrapColumnCount = NewSpinBox(wrap, "spWrapColumnCount", ColumnCountRange.Min, ColumnCountRange.Max);
  form->addRow(NewBuddyLabel(wrap, "lblWrapColumnCount", QStringLiteral("강제 열맞춤 위치"), m_spWrapColumnCount),
               m_spWrapColumnCount);
  layout->addWidget(wrap);

  QGroupBox* guides = NewGroup(this, "grpColumnIndicator", QStringLiteral("컬럼 지시선"), form);
  m_chkShowColumnIndicator = new QCheckBox(QStringLiteral("보기"), guides);
  m_chkShowColumnIndicator->setObjectName("chkShowColumnIndicator");
  form->addRow(m_chkShowColumnIndicator);
  m_txtColumnIndicator = new QLineEdit(guides);
  m_txtColumnIndicator->setObjectName("txtColumnIndicator");
  m_txtColumnIndicator->setPlaceholderText(QStringLiteral("8, 40, 72"));
  form->addRow(NewBuddyLabel(guides, "lblColumnIndicator", QStringLiteral("지시선 위치"), m_txtColumnIndicator),
               m_txtColumnIndicator);
  layout->addWidget(guides);

  // Marks are laid out two per row: entry i goes to row i / 2, column i % 2, so the fifth entry (i
  // = 4) lands at row 2, column 0.
  auto* grid = new QGridLayout;
  struct Spec {
    const char* Name;
    const char* Caption;
    TVelEditorOption Option;
  };
  // Each entry pairs an object name and caption with the option bit the box shows; the loop below
  // registers every entry in m_options, so that loading and saving need nothing more per box.
  const Spec marks[] = {{"chkShowLineNo", "행 번호", aeoShowLineNo},
                        {"chkShowRuler", "열 번호", aeoShowRuler},
                        {"chkShowNewLineMark", "개행 표시", aeoShowNewLineMark},
                        {"chkHighlightMatchingBracket", "괄호 강조", aeoHighlightMatchingBracket},
                        {"chkHighlightCurLineFill", "현재 행 강조(배경 채움)", aeoFillCurrentLine},
                        {"chkHighlightCurLine", "현재 행 강조(프레임)", aeoHighlightCurrentLine},
                        {"chkHighlightURL", "URL 강조", aeoHighlightURL}};
  // The two "show" boxes of the gutter and wrap-column groups come first; the wrap box carries
  // aeoShowColumnIndicator, while the separate column-guide box stays out of m_options and is
  // stored under its own ShowColumnIndicator key.
  m_options = {{showGutter, aeoShowGutter}, {showWrap, aeoShowColumnIndicator}};
  int i = 0;
  for (const Spec& m : marks) {
    auto* box = new QCheckBox(QString::fromUtf8(m.Caption), this);
    box->setObjectName(m.Name);
    grid->addWidget(box, i / 2, i % 2);
    m_options.push_back({box, m.Option});
    ++i;
  }
  layout->addLayout(grid);
  auto* spacing = new QFormLayout;
  m_spLineSpace = NewSpinBox(this, "spLineSpace", LineSpaceRange.Min, LineSpaceRange.Max);
  spacing->addRow(NewBuddyLabel(this, "lblLineSpace", QStringLiteral("행 간격"), m_spLineSpace), m_spLineSpace);
  layout->addLayout(spacing);
  layout->addStretch();
  // Each show box enables the field it governs; these connections fire only on a change of state,
  // which is why LoadSettings emits toggled by hand.
  connect(showGutter, &QCheckBox::toggled, m_spGutterWidth, &QWidget::setEnabled);
  connect(showWrap, &QCheckBox::toggled, m_spWrapColumnCount, &QWidget::setEnabled);
  connect(m_chkShowColumnIndicator, &QCheckBox::toggled, m_txtColumnIndicator, &QWidget::setEnabled);
}

void TfrmOptionEditorDisplay::LoadSettings() {
  const TVelIniFile ini(m_iniFileName);
  const TVelEditorOptions options = ReadEditorOptions(ini);
  ShowEditorOptions(m_options, options);
  m_spGutterWidth->setValue(ReadSettingInteger(ini, EditorSettingsSection, "GutterWidth", true));
  m_spWrapColumnCount->setValue(ReadSettingInteger(ini, EditorSettingsSection, "ColumnCount", true));
  m_spLineSpace->setValue(ReadSettingInteger(ini, EditorSettingsSection, "LineSpace", true));
  m_chkShowColumnIndicator->setChecked(ini.ReadBool(EditorSettingsSection, "ShowColumnIndicator", true));
  m_txtColumnIndicator->setText(QString::fromStdString(ini.ReadString(EditorSettingsSection, "ColumnIndicatorPositions", "")));
  // Setting a box to the value it already holds emits no toggled, so the signal is sent for every
  // box in m_options and for the column-guide box to bring each dependent field's enabled state in
  // line with the loaded values.
  for (const TOptionCheckBox& o : m_options) emit o.Box->toggled(o.Box->isChecked());
  emit m_chkShowColumnIndicator->toggled(m_chkShowColumnIndicator->isChecked());
}

void TfrmOptionEditorDisplay::SaveSettings() {
  TVelIniFile ini(m_iniFileName);
  ini.BeginUpdate();
  // Starting from the stored Options bits keeps the bits this page has no box for;
  // TakeEditorOptions then applies this page's boxes before the whole set is written back as text.
  TVelEditorOptions options = ReadEditorOptions(ini);
  TakeEditorOptions(m_options, options);
  ini.WriteString(EditorSettingsSection, "Options", EditorOptionsToText(options));
  ini.WriteInteger(EditorSettingsSection, "GutterWidth", m_spGutterWidth->value());
  ini.WriteInteger(EditorSettingsSection, "ColumnCount", m_spWrapColumnCount->value());
  ini.WriteInteger(EditorSettingsSection, "LineSpace", m_spLineSpace->value());
  // The positions are trimmed once, and that same string goes both to the file and to the running
  // editor; for example " 8, 40 " is stored and applied as "8, 40".
  const std::string positions = m_txtColumnIndicator->text().trimmed().toStdString();
  ini.WriteBool(EditorSettingsSection, "ShowColumnIndicator", m_chkShowColumnIndicator->isChecked());
  ini.WriteString(EditorSettingsSection, "ColumnIndicatorPositions", positions);
  ini.EndUpdate();
  // After the file is written, the running application is given the column-guide state and
  // positions directly, so they take effect without rereading the settings.
  QuorEdit().ShowColumnIndicator = m_chkShowColumnIndicator->isChecked();
  QuorEdit().SetColumnIndicators(positions);
}
