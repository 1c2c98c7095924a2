// The main window's function list: the page in a dock of its own (until the side pane hosts
// it), its four commands, and the document events that make it follow the active document.
#include <QAction>
#include <QDockWidget>
#include <QRegularExpression>

#include "app/qt/MainActions.h"
#include "app/qt/MainCommandSet.h"
#include "app/qt/fQuorEditMain.h"
#include "search/qt/FindReplaceFlow.h"
#include "search/qt/fResults.h"
#include "text/VelEditor.h"
#include "tools/qt/ClassBrowserPage.h"
#include "view/qt/VelEditorWidget.h"

void TfrmQuorEditMain::InstallFunctionListCommands() {
  auto* dock = new QDockWidget(this);
  dock->setObjectName(QStringLiteral("dockClassBrowser"));
  dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  m_classBrowser = new TClassBrowserPage(dock);
  dock->setWidget(m_classBrowser);
  addDockWidget(Qt::LeftDockWidgetArea, dock);
  dock->hide();
  m_classBrowser->DocumentCount = [this] { return static_cast<int>(m_documents.Items().size()); };
  m_classBrowser->ActiveFileName = [this] {
    TDocument* doc = m_documents.Active();
    return doc ? doc->FileName() : std::string();
  };
  m_classBrowser->GoToLine = [this](int line) {
    if (TVelEditor* ed = ActiveVelEditor()) ed->GoToLine(line);
    if (TVelEditorWidget* w = ActiveEditorWidget()) w->setFocus();
  };

  TMainActions& a = m_commands->Actions();
  a.SetHandler("actGoToFunction", [this] { m_classBrowser->GoToFunction(); });
  a.SetHandler("actRefreshFunctionList", [this] { m_classBrowser->Refresh(); });
  a.SetHandler("actFindOccurenceOf", [this] {
    const std::string name = m_classBrowser->FocusedFunctionName();
    if (!name.empty() && m_documents.Active()) m_findFlow->ActFindOccurenceOf(name);
  });
  a.SetHandler("actCTAGSOptions", [this] { m_classBrowser->ShowOptions(); });
  a.SetHandler("actViewClassBrowserPage", [dock, &a] {
    // titled like the command, in the language in use
    dock->setWindowTitle(a.Action("actViewClassBrowserPage")->text().remove(QRegularExpression("\\(&.\\)|&")));
    dock->show();
    dock->raise();
  });
  m_classBrowser->SetPopupActions({a.Action("actGoToFunction"), a.Action("actRefreshFunctionList"),
                                   a.Action("actFindOccurenceOf"), nullptr, a.Action("actCTAGSOptions")});
  m_commands->SetFullScreenDocks({m_results->parentWidget(), dock});

  // The list follows the active document and a file opened into one, and is rebuilt after
  // every save of the active document.
  m_documents.OnActiveChanged = [this](TDocument& doc) { m_classBrowser->SetFunctionListFile(doc.FileName()); };
  m_documents.OnSaved = [this](TDocument& doc) {
    if (&doc == m_documents.Active()) m_classBrowser->DocumentSaved(doc.FileName());
  };
  auto removing = m_documents.OnRemoving;
  m_documents.OnRemoving = [this, removing](TDocument& doc) {
    if (removing) removing(doc);
    m_classBrowser->ClearFunctionList();
  };
}
