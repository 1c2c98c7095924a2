/*
 * Builds the editor general page: a key-map file row with a browse button, spin boxes for tab and
 * indent sizes, one check box per BoxSpec entry, and a find-string check box. The page keeps its
 * Options bits in m_options. On load it shows the stored bits; on save it reads them again,
 * applies this page's boxes and writes them back, so bits that belong to other pages survive. The
 * find-string box is not an option bit: a TVelPropSaverQt stores it as [General] AutoFillFindStr.
 * The key-map path falls back to default.qkm in the key-mappings folder when no file name comes
 * back.
 */
#include "app/qt/fOptionEditorGeneral.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/EditorSettings.h"
#include "app/QuorEdit.h"
#include "app/SettingsKeys.h"
#include "app/VelIniFile.h"
#include "app/qt/OptionPageHelpers.h"
#include "app/qt/VelPropSaverQt.h"
#include "extensions/VelKeyMappingFile.h"
#include "view/VelEditorOptionsText.h"

namespace {

// Inverted is passed along with the option bit into m_options; chkSmartHome is the only entry here
// that sets it.
struct BoxSpec {
  const char* Name;
  const char* Caption;
  TVelEditorOption Option;
  bool Inverted;
};

// The boxes appear down the page in the order of this table.
const BoxSpec Boxes[] = {
    {"chkAutoIndent", "자동 들여 쓰기", aeoAutoIndent, false},
    {"chkSelectMatchBracket", "괄호 찾기로 찾은 영역 선택", aeoSelectMatchingBracket, false},
    {"chkUseSpace", "탭 문자 대신 공백 문자 사용", aeoUseSpace, false},
    {"chkIncludeDelimOnWordDeletion", "단어 삭제 시 구분문자 포함", aeoIncludeDelimOnWordDeletion, false},
    {"chkSmartHome", "HOME 키를 누르면 항상 첫번째 컬럼으로 가기", aeoSmartHome, true},
    {"chkSelectDblClick", "더블 클릭시 단어 선택", aeoSelectDblClick, false},
    {"chkSelectLineOnTripleClick", "트리플 클릭시 라인 선택", aeoSelectLineOnTripleClick, false},
    {"chkCopyLine", "블럭을 선택하지 않고 복사시 현재 행 복사하기", aeoCopyLine, false},
    {"chkScrollPastEOL", "EOL 뒤로 캐럿 이동 가능", aeoScrollPastEOL, false},
    {"chkKeepCaretAfterColumnPaste", "컬럼 블럭에서 붙여 넣기 시 커서 위치 유지", aeoKeepCaretAfterColumnPaste, false},
    {"chkUndoAfterSave", "저장후에도 되돌리기 가능", aeoUndoAfterSave, false},
    {"chkSmartBackSpace", "백스페이스 자동 내어쓰기", aeoBackspaceUnindent, false},
    {"chkBookmarkWithGutter", "편집 정보 창에서 책갈피 지정하기", aeoBookmarkWithGutter, false},
};


}  // namespace

TfrmOptionEditorGeneral::TfrmOptionEditorGeneral(std::string iniFileName, QWidget* parent)
    : QWidget(parent), m_iniFileName(std::move(iniFileName)) {
  QVBoxLayout* layout = BeginOptionPage(this, "frmOptionEditorGeneral", QStringLiteral("편집기 일반 옵션"));
  auto* form = new QFormLayout;
  auto* keyRow = new QHBoxLayout;
  m_txtKeyMapping = new QLineEdit(this);
  m_txtKeyMapping->setObjectName("txtKeyMapping");
  auto* browse = new QToolButton(this);
  browse->setObjectName("btnKeyMapping");
  browse->setText(QStringLiteral("..."));
  keyRow->addWidget(m_txtKeyMapping);
  keyRow->addWidget(browse);
  // The line edit and the browse button share one row of the form, through the horizontal layout
  // keyRow.
  form->addRow(NewBuddyLabel(this, "lblKeyMapping", QStringLiteral("키 매핑 파일(&K)"), m_txtKeyMapping), keyRow);
  m_spTabSize = NewSpinBox(this, "spTabSize", TabSizeRange.Min, TabSizeRange.Max);
  form->addRow(NewBuddyLabel(this, "lblTabSize", QStringLiteral("탭 크기(&T)"), m_spTabSize), m_spTabSize);
  m_spIndentSize = NewSpinBox(this, "spIndentSize", IndentSizeRange.Min, IndentSizeRange.Max);
  form->addRow(NewBuddyLabel(this, "lblIndentSize", QStringLiteral("블럭 들여쓰기 크기(&I)"), m_spIndentSize),
               m_spIndentSize);
  layout->addLayout(form);
  for (const BoxSpec& b : Boxes)
    m_options.push_back({AddCheckBox(this, layout, b.Name, QString::fromUtf8(b.Caption)), b.Option, b.Inverted});
  // This box is not added to m_options; its state travels through m_saver under [General] instead
  // of through the Options bits.
  AddCheckBox(this, layout, "chkAutoFillFindStr",
              QStringLiteral("찾기 및 바꾸기할 때 선택된 블럭을 자동으로 찾을 문자열에 넣기"));
  layout->addStretch();

  // The saver is bound to the same settings file and lists the one property it moves, so
  // LoadSettings and SaveSettings only need to call it.
  m_saver = new TVelPropSaverQt(this);
  m_saver->Saver().INIFileName = m_iniFileName;
  m_saver->Saver().PropList = {SettingEntry("chkAutoFillFindStr", "Checked", "General", "AutoFillFindStr")};

  // The dialog opens at the current path, and a cancelled dialog returns an empty name, which
  // leaves the field as it was.
  connect(browse, &QToolButton::clicked, this, [this] {
    const QString name = QFileDialog::getOpenFileName(this, QString(), m_txtKeyMapping->text(),
                                                      QStringLiteral("QuorEdit Key-Mapping Files(*.qkm)"));
    if (!name.isEmpty()) m_txtKeyMapping->setText(name);
  });
}

void TfrmOptionEditorGeneral::LoadSettings() {
  const TVelIniFile ini(m_iniFileName);
  const TVelEditorOptions options = ReadEditorOptions(ini);
  ShowEditorOptions(m_options, options);
  m_spTabSize->setValue(ReadSettingInteger(ini, EditorSettingsSection, "TabSize", true));
  m_spIndentSize->setValue(ReadSettingInteger(ini, EditorSettingsSection, "IndentSize", true));
  // A name of no existing file gives way to the default map in force.
  std::string keyMap = KeyMappingFileName(ini.ReadString("General", "KeyMappings", ""), QuorEdit().KeyMappingSearchFolders());
  // The fallback is the key-mappings folder name joined directly with "default.qkm".
  if (keyMap.empty()) keyMap = QuorEdit().KeyMappingsFolder + "default.qkm";
  m_txtKeyMapping->setText(QString::fromStdString(keyMap));
  // The saver fills the find-string box after the fields above have been set from the file.
  m_saver->Saver().LoadProperties();
}

void TfrmOptionEditorGeneral::SaveSettings() {
  TVelIniFile ini(m_iniFileName);
  ini.BeginUpdate();
  TVelEditorOptions options = ReadEditorOptions(ini);
  TakeEditorOptions(m_options, options);
  ini.WriteString(EditorSettingsSection, "Options", EditorOptionsToText(options));
  ini.WriteInteger(EditorSettingsSection, "TabSize", m_spTabSize->value());
  ini.WriteInteger(EditorSettingsSection, "IndentSize", m_spIndentSize->value());
  // The path is stored trimmed, exactly as typed apart from the surrounding spaces.
  ini.WriteString("General", "KeyMappings", m_txtKeyMapping->text().trimmed().toStdString());
  m_saver->Saver().SaveProperties();
  ini.EndUpdate();
}
