// The side pane's dock and the project group commands of the main window.
#include <QDockWidget>
#include <QFileDialog>
#include <QMenu>
#include <QTreeWidget>

#include "app/QuorEdit.h"
#include "app/QuorEditUtils.h"
#include "app/VelIniFile.h"
#include "app/qt/GetMsgQt.h"
#include "app/qt/MainActions.h"
#include "app/qt/MainCommandSet.h"
#include "app/qt/SupportExplorer.h"
#include "app/qt/SupportProject.h"
#include "app/qt/SupportTemplates.h"
#include "app/qt/fQuorEditMain.h"
#include "app/qt/fSupport.h"
#include "controls/qt/QuorEditUtilsQt.h"
#include "text/FileIO.h"
#include "text/VelEditor.h"
#include "tools/qt/ClassBrowserPage.h"
#include "view/qt/VelEditorWidget.h"

namespace {

QString ProjectFilter() { return FileDialogFilter(GetMsg(29)); }

// Adds ".qpj" only when the name has no extension at all. For example, "group" becomes
// "group.qpj", "group.txt" stays as it is, and an empty name stays empty.
std::string WithQpj(std::string name) {
  if (!name.empty() && ExtractFileExt(name).empty()) name += ".qpj";
  return name;
}

}  // namespace

// The function list page moves into this pane only if InstallFunctionListCommands has already
// created it; otherwise that step is skipped.
void TfrmQuorEditMain::InstallSidePaneCommands() {
  TMainActions& a = m_commands->Actions();
  auto* dock = new QDockWidget(this);
  dock->setObjectName(QStringLiteral("tbSupport"));
  dock->setWindowTitle(QStringLiteral("보조 창"));
  dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  m_support = new TfrmSupport(a, dock);
  dock->setWidget(m_support);
  addDockWidget(Qt::LeftDockWidgetArea, dock);
  // The full-screen dock list is this pane plus the results dock when a dock named "dockResults"
  // can be found, otherwise this pane alone.
  if (auto* results = findChild<QDockWidget*>(QStringLiteral("dockResults")))
    m_commands->SetFullScreenDocks({dock, results});
  else
    m_commands->SetFullScreenDocks({dock});

  // The function list moves from its own dock into its page.
  if (m_classBrowser) {
    // The old parent is taken before SetPageWidget, because after it the browser's parent is the
    // side pane page and the old dock could no longer be found.
    QWidget* oldDock = m_classBrowser->parentWidget();
    m_support->SetPageWidget(TfrmSupport::PageClassBrowser, m_classBrowser);
    // If the old parent is not a QDockWidget, nothing is removed. The dock is deleted later, when
    // the event loop next runs, not at once.
    if (auto* d = qobject_cast<QDockWidget*>(oldDock)) {
      removeDockWidget(d);
      d->deleteLater();
    }
  }
  TSupportTemplates& templates = m_support->Templates();
  // Templates always come from the active document; with no document the pane gets null.
  templates.ActiveTemplates = [this]() -> TVelCodeTemplates* {
    TDocument* doc = m_documents.Active();
    return doc ? &doc->CodeTemplates() : nullptr;
  };
  templates.InsertCode = [this](const std::string& code) {
    TDocument* doc = m_documents.Active();
    if (!doc) return;
    doc->CodeTemplates().InsertTemplate(code);
    if (TVelEditorWidget* w = ActiveEditorWidget()) w->setFocus();
  };
  // Refreshing the template list at idle time lets the pane follow a change of the active document
  // without a separate event.
  m_commands->AddIdleHandler([this] { m_support->Templates().RefreshTemplateList(); });

  // The bytes replace the editor's selection, or are inserted at the caret when nothing is
  // selected, and the focus goes back to the editor.
  m_support->InsertText = [this](const std::string& bytes) {
    TVelEditorWidget* w = ActiveEditorWidget();
    TVelEditor* ed = ActiveVelEditor();
    if (!ed) return;
    ed->SetSelText(bytes);
    if (w) w->setFocus();
  };
  TSupportExplorer& explorer = m_support->Explorer();
  explorer.OpenDocument = [this](const std::string& name) { m_documents.OpenDocument(name); };
  explorer.ActiveFileName = [this] {
    TDocument* doc = ActiveDocument();
    return doc ? doc->FileName() : std::string();
  };
  TSupportProject& project = m_support->Project();
  project.OpenDocument = [this](const std::string& name) { m_documents.OpenDocument(name); };
  project.ShowError = [this](const std::string& message) { ShowWarningText(message); };

  // Each page command opens the same dock. The page shown comes from the integer in the command's
  // data.
  for (const char* name : {"actViewAsciiTablePage", "actViewExplorerPage", "actViewProjectPage",
                           "actViewTemplatesPage", "actViewClassBrowserPage"}) {
    QAction* action = a.Action(name);
    a.SetHandler(name, [this, dock, action] {
      if (dock->isHidden()) dock->show();
      // A dock collapsed to zero width is given 100 pixels again, so the page can be seen.
      if (dock->width() == 0) resizeDocks({dock}, {100}, Qt::Horizontal);
      m_support->ShowSidePage(action->data().toInt());
    });
  }

  // The previous group name is saved before the clear. If the empty group cannot be saved under
  // the new name, the previous group is loaded back so the pane is not left empty. On success,
  // OpenProjectGroup records the new file in the recent list and shows the project page.
  a.SetHandler("actNewProjectGroup", [this] {
    QFileDialog dialog(this, GetMsgQ(30), QString(), ProjectFilter());
    dialog.setDefaultSuffix(QStringLiteral("qpj"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // An existing group file is only replaced by an empty group when the user says so.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    // WithQpj adds the extension if the chosen name still has none after the dialog's default
    // suffix.
    const std::string name = WithQpj(dialog.selectedFiles().first().toStdString());
    TSupportProject& p = m_support->Project();
    const std::string previous = QuorEdit().ProjectGroupFileName;
    p.ClearProjectGroup();
    if (!p.SaveProjectGroup(name)) {
      if (!previous.empty()) p.LoadProjectGroup(previous);
      return;
    }
    OpenProjectGroup(name);
  });
  a.SetHandler("actOpenProjectGroup", [this] {
    const QString name = QFileDialog::getOpenFileName(this, GetMsgQ(31), QString(), ProjectFilter());
    if (!name.isEmpty()) OpenProjectGroup(name.toStdString());
  });
  a.SetHandler("actSaveProjectGroup",
               [this] { m_support->Project().SaveProjectGroup(QuorEdit().ProjectGroupFileName); });
  a.SetHandler("actSaveAsProjectGroup", [this] {
    QFileDialog dialog(this, GetMsgQ(85), QString::fromStdString(QuorEdit().ProjectGroupFileName), ProjectFilter());
    dialog.setDefaultSuffix(QStringLiteral("qpj"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      m_support->Project().SaveProjectGroup(WithQpj(dialog.selectedFiles().first().toStdString()));
  });
  a.SetHandler("actCloseProjectGroup", [this] { m_support->Project().ClearProjectGroup(); });
  a.SetHandler("actNewCategory", [this] {
    QString text;
    const QFont f = font();
    if (InputQueryBox(GetMsgQ(25), GetMsgQ(26), &f, false, text) && !text.isEmpty())
      m_support->Project().AddCategory(text.toStdString());
  });
  // Files are added only when the project tree has a focused node. The file dialog starts in the
  // last open directory.
  a.SetHandler("actAddToProject", [this] {
    if (!m_support->Project().HasFocusedNode()) return;
    const QStringList names =
        QFileDialog::getOpenFileNames(this, QString(), QString::fromStdString(m_openDirectory), DialogFilter());
    std::vector<std::string> list;
    for (const QString& n : names) list.push_back(n.toStdString());
    if (!list.empty()) m_support->Project().AddFilesToProject(list);
  });
  // The active file, or in the next command every open file, is added only when a group file is
  // open (its name is not empty).
  a.SetHandler("actAddActiveFileToProject", [this] {
    if (TDocument* doc = m_documents.Active(); doc && !QuorEdit().ProjectGroupFileName.empty())
      m_support->Project().AddFilesToProject({doc->FileName()});
  });
  a.SetHandler("actAddOpenFilesToProject", [this] {
    if (m_documents.Items().empty() || QuorEdit().ProjectGroupFileName.empty()) return;
    std::vector<std::string> names;
    for (const auto& doc : m_documents.Items()) names.push_back(doc->FileName());
    m_support->Project().AddFilesToProject(names);
  });
  a.SetHandler("actRemoveFromProject", [this] { m_support->Project().RemoveProjectNode(); });
  a.SetHandler("actProjectSort", [this] { m_support->Project().SortProject(); });

  // A file that does not exist, or the group that is already open, is ignored, so the current
  // group is not loaded again.
  m_commands->SetProjectOpener([this](const std::string& name) {
    if (!ExistingFile(name) || name == QuorEdit().ProjectGroupFileName) return;
    OpenProjectGroup(name);
  });

  QTreeWidget* tree = m_support->Project().Tree();
  auto* popup = new QMenu(tree);
  popup->setObjectName(QStringLiteral("ProjectPopupMenu"));
  for (const char* name : {"actNewCategory", "actAddToProject", "actAddActiveFileToProject", "actAddOpenFilesToProject",
                           "actRemoveFromProject", "actProjectSort"})
    popup->addAction(a.Action(name));
  tree->setContextMenuPolicy(Qt::CustomContextMenu);
  // The popup position comes in viewport coordinates and is mapped to screen coordinates before
  // the menu opens.
  connect(tree, &QWidget::customContextMenuRequested, this, [tree, popup](const QPoint& pos) {
    popup->popup(tree->viewport()->mapToGlobal(pos));
  });
  // actAddToProject depends on the tree's focused node, so the command set's idle update runs
  // again on each change of the current item.
  connect(tree, &QTreeWidget::currentItemChanged, this, [this] { m_commands->IdleUpdate(); });
}

// If loading fails, nothing is recorded. The project page command is triggered only when that page
// is not checked or the pane is hidden.
void TfrmQuorEditMain::OpenProjectGroup(const std::string& fileName) {
  if (!m_support->Project().LoadProjectGroup(fileName)) return;
  m_commands->ProjectMru().Add(fileName);
  QAction* page = m_commands->Actions().Action("actViewProjectPage");
  if (!page->isChecked() || !m_support->isVisible()) page->trigger();
}

// Runs at start-up after the language file is loaded, because the column titles come from it. The
// last project is loaded without a recent-list entry, and a failure to load it is not reported.
void TfrmQuorEditMain::StartSidePane(const TVelIniFile& ini) {
  m_support->SetColumnTitles();  // the language file is loaded by now
  m_support->Explorer().SetFilters(m_filter);
  m_support->Explorer().SetShowHidden(ini.ReadBool("General", "ShowHiddenFile", true));
  m_support->LoadSettings();
  const std::string last = ini.ReadString("General", "LastProject", "");
  if (!last.empty()) m_support->Project().LoadProjectGroup(last);
}

// Only the explorer's filters and hidden-file setting are updated when settings are applied;
// column titles and the last project are left as they are.
void TfrmQuorEditMain::ApplySidePaneSettings(const TVelIniFile& ini) {
  m_support->Explorer().SetFilters(m_filter);
  m_support->Explorer().SetShowHidden(ini.ReadBool("General", "ShowHiddenFile", true));
}

// The extension is compared as ASCII without regard to case. For example, "a.Qpj" gives ".QPJ" and
// matches, while "a.qpj.bak" gives ".BAK" and does not.
bool TfrmQuorEditMain::IsProjectGroupName(const std::string& name) {
  return UpperCaseAscii(ExtractFileExt(name)) == ".QPJ";
}
