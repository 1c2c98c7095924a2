/*
 * Builds the export page: a check box kept by a TVelPropSaverQt, and a tab widget holding
 * syntax-coloured editors for the header and the footer. LoadSettings resolves an HTML syntax
 * definition, loads it into m_syntax, hands it to both editors and fills them from the data
 * folders. SaveSettings writes the check box, and writes each text only when it has been modified,
 * to the writable place m_folders gives. The page owns m_syntax, and its destructor deletes the
 * editors before that member is destroyed.
 */
#include "app/qt/fOptionExport.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/VelIniFile.h"
#include "app/VelIniSettings.h"
#include "app/qt/EditorSettingsQt.h"
#include "app/qt/OptionPageHelpers.h"
#include "app/qt/VelPropSaverQt.h"
#include "text/FileIO.h"
#include "view/VelEditorExport.h"
#include "view/VelSyntax.h"
#include "view/VelSyntaxMap.h"
#include "view/qt/VelEditorWidget.h"

namespace {

// Wraps a new editor in its own tab page; the editor's parent is that page, and the page's parent
// is tabs.
TVelEditorWidget* NewTextPage(QTabWidget* tabs, const char* pageName, const char* editorName, const QString& caption) {
  auto* page = new QWidget(tabs);
  page->setObjectName(pageName);
  auto* layout = new QVBoxLayout(page);
  auto* editor = new TVelEditorWidget(page);
  editor->setObjectName(editorName);
  layout->addWidget(editor);
  tabs->addTab(page, caption);
  return editor;
}

}  // namespace

TfrmOptionExport::TfrmOptionExport(std::string iniFileName, TVelDataFolders folders, QWidget* parent)
    : QWidget(parent), m_iniFileName(std::move(iniFileName)), m_folders(std::move(folders)) {
  QVBoxLayout* layout = BeginOptionPage(this, "frmOptionExport", QStringLiteral("내보내기 옵션"));
  AddCheckBox(this, layout, "chkUseHeaderFooter", QStringLiteral("HTML로 내보내기 및 복사시 머리말/꼬리말 사용"));
  auto* tabs = new QTabWidget(this);
  tabs->setObjectName("pgcHeaderFooter");
  m_header = NewTextPage(tabs, "tabHeader", "edtHeader", QStringLiteral("머리말"));
  m_footer = NewTextPage(tabs, "tabFooter", "edtFooter", QStringLiteral("꼬리말"));
  // Stretch factor 1 gives the tab widget the spare height of the page.
  layout->addWidget(tabs, 1);
  m_saver = new TVelPropSaverQt(this);
  m_saver->Saver().INIFileName = m_iniFileName;
  m_saver->Saver().PropList = {SettingEntry("chkUseHeaderFooter", "Checked", "General", "UseHeaderFooterOnHTML")};
}

TfrmOptionExport::~TfrmOptionExport() {
  // The editors refer to the definition; they go first.
  delete m_header;
  delete m_footer;
}

void TfrmOptionExport::LoadSettings() {
  m_saver->Saver().LoadProperties();
  TVelIniFile ini(m_iniFileName);
  const TVelIniSettings settings(ini);
  // HTML colouring: the definition mapped to ".htm", else the shipped "html.stx".
  std::string file = TVelSyntaxMap::Resolve("header.htm", settings, m_folders);
  if (file.empty()) file = m_folders.SyntaxFile("html.stx");
  // If the load below fails, m_syntax stays null, and the loop then turns syntax highlighting off
  // in both editors.
  m_syntax.reset();
  try {
    // The definition is loaded into a local first, so m_syntax only ever takes one that loaded
    // without throwing.
    auto syntax = std::make_unique<TVelSyntax>();
    syntax->LoadFromFile(file);
    m_syntax = std::move(syntax);
  } catch (const std::exception&) {
    // no definition: the texts show plain
  }
  for (auto [editor, name] : {std::pair{m_header, TVelEditorExport::HeaderFile}, std::pair{m_footer, TVelEditorExport::FooterFile}}) {
    editor->SetSyntax(m_syntax.get());
    LoadEditorSettings(*editor, ini);
    editor->Editor().SetOption(aeoHighlightSyntax, m_syntax != nullptr);
    const std::string path = m_folders.Find(name);
    // A text that Find locates in no folder leaves its editor empty.
    if (path.empty()) editor->Editor().Clear();
    else editor->Editor().LoadFromFile(path);
    // A shipped text may not be written where it lies, but its changes go to the user's copy.
    editor->Editor().SetOption(aeoReadOnly, false);
    // Clearing the modified flag after the load lets SaveSettings skip texts the user did not
    // touch.
    editor->Editor().SetModified(false);
    editor->UpdateMetrics();
  }
}

void TfrmOptionExport::SaveSettings() {
  m_saver->Saver().SaveProperties();
  for (auto [editor, name] : {std::pair{m_header, TVelEditorExport::HeaderFile}, std::pair{m_footer, TVelEditorExport::FooterFile}}) {
    // An untouched text stays where it is, so a shipped one is not copied needlessly.
    if (!editor->Editor().Modified()) continue;
    editor->Editor().SaveToFile(m_folders.Writable(name));
    editor->Editor().SetModified(false);
  }
}
