// The main window's user tools: the tool commands and menus, and what the tools ask of the
// window (the active document, saving, jumping to a message's file).
#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QMenu>
#include <QToolBar>

#include "app/QuorEdit.h"
#include "app/qt/MainActions.h"
#include "app/qt/MainCommandSet.h"
#include "app/qt/MainMenus.h"
#include "app/qt/MainToolBars.h"
#include "app/qt/fEditor.h"
#include "app/qt/fQuorEditMain.h"
#include "search/qt/fResults.h"
#include "text/CodePage.h"
#include "text/VelEditor.h"
#include "tools/qt/UserTools.h"
#include "view/qt/VelEditorWidget.h"

void TfrmQuorEditMain::InstallUserToolCommands() {
  m_userTools = new TUserTools(*this, this, m_results);
  TMainMenus& m = m_commands->Menus();
  // The submenu holds the tools alone: they go after whatever is in it.
  m_userTools->SetPlaces(m.ListMenu(MenuListUserTools), nullptr, m_commands->ToolBars().UserToolBar());
  TMainActions& a = m_commands->Actions();
  a.SetHandler("actConfigureTools", [this] { m_userTools->ConfigureTools(); });
  a.SetHandler("actImportUserTools", [this] { m_userTools->ImportTools(); });
  a.SetHandler("actExportUserTools", [this] { m_userTools->ExportTools(); });
  a.SetHandler("actViewOutput", [this] {
    // A results window squeezed to nothing gets room for a few lines first.
    if (auto* dock = qobject_cast<QDockWidget*>(m_results->parentWidget()); dock && dock->height() < 100)
      resizeDocks({dock}, {100}, Qt::Vertical);
    m_userTools->ViewOutput();
  });
  a.SetHandler("actNextError", [this] { m_userTools->NextError(); });
  a.SetHandler("actPrevError", [this] { m_userTools->PrevError(); });
  m_documents.OnImportTools = [this](const std::string& name, bool) { m_userTools->ImportToolFile(name); };
}

void TfrmQuorEditMain::LoadUserTools() {
  m_userTools->Load();
  // The toolbar appears once there are tools to show on it.
  if (m_userTools->EditorTools().Count() > 0) m_commands->ToolBars().UserToolBar()->show();
}

TToolContext TfrmQuorEditMain::ToolContext() {
  TToolContext c;
  c.CurrentDir = QDir::currentPath().toStdString();
  c.ProjectFileName = QuorEdit().ProjectGroupFileName;
  TDocument* doc = m_documents.Active();
  if (!doc) return c;
  c.HasDocument = true;
  c.FileName = doc->FileName();
  c.CaretCol = doc->Editor().CaretX() + 1;
  c.CaretRow = doc->Editor().CaretY() + 1;
  if (const TVelEditor* ed = ActiveVelEditor()) {
    const CodePage& cp = CodePage::Ansi();
    c.CaretCol = ed->Position().Column;
    c.CaretRow = ed->Position().LineNo;
    c.Token = cp.ToUtf8(ed->GetWordAt(ed->CaretXY()));
    c.Selection = cp.ToUtf8(ed->SelText());
  }
  return c;
}

bool TfrmQuorEditMain::SaveActiveDocument() {
  TDocument* doc = m_documents.Active();
  if (!doc || !doc->Editor().Modified()) return true;
  m_documents.Save(*doc);
  return !doc->Editor().Modified();
}

bool TfrmQuorEditMain::SaveAllDocuments() {
  std::vector<TDocument*> docs;
  for (const auto& d : m_documents.Items()) docs.push_back(d.get());
  for (TDocument* d : docs)
    if (d->Editor().Modified() && !m_documents.Save(*d)) return false;
  return true;
}

void TfrmQuorEditMain::OpenMessageFile(const std::string& fileName, int line, int column) {
  if (!m_documents.OpenDocument(fileName)) return;
  if (TVelEditorWidget* w = ActiveEditorWidget()) w->setFocus();
  TVelEditor* ed = ActiveVelEditor();
  if (!ed) return;
  ed->GoToLine(line);  // 0 or a line past the end leaves the caret where it is
  ed->SetCaretX(column - 1);
}
