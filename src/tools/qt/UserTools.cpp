/*
 * Puts the user's tools into the menu, toolbar and window as actions and runs them. A captured run
 * goes to an output tab of the results pane, along with folders for finding named files; an
 * uncaptured one is started detached. Output lines are parsed with the tab's tool's expressions to
 * open the file and line they name, at the caret or by stepping. Changes made through the dialogs
 * or an import save the list to the user's file and rebuild every action, since each action's
 * closure and data hold its tool's index.
 */
#include "tools/qt/UserTools.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QInputDialog>
#include <QMenu>
#include <QProcess>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include "app/QuorEdit.h"
#include "app/QuorEditUtils.h"
#include "app/VelIniFile.h"
#include "app/qt/GetMsgQt.h"
#include "controls/qt/QuorEditUtilsQt.h"
#include "extensions/qt/VelQtKeys.h"
#include "search/qt/fResults.h"
#include "text/DataFolders.h"
#include "text/FileIO.h"
#include "text/VelRegExpr.h"
#include "tools/ToolMessages.h"
#include "tools/qt/fConfigTool.h"
#include "tools/qt/fToolOptions.h"
#include "tools/qt/fToolOutput.h"
#include "view/qt/VelEditorWidget.h"

namespace {

const QString Caption = QStringLiteral("QuorEdit");
const QString QutFilter = QStringLiteral("User Tools Definition Files (*.qut)");

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A bare program name is looked up along PATH, as a terminal would.
std::string ResolveCommand(const std::string& command) {
  // A name with any slash, relative or not, is used as given.
  return command.find('/') == std::string::npos ? FindProgramOnPath(command) : command;
}

QIcon ToolIcon(const std::string& program) {
  // Falls back from a themed icon named after the program file, to the file's own icon, to the
  // generic run icon; a missing program gets the generic one.
  const QIcon fallback = QIcon::fromTheme(QStringLiteral("system-run"));
  if (program.empty() || !ExistingFile(program)) return fallback;
  // Installed programs usually have a themed icon under their own name.
  const QIcon themed = QIcon::fromTheme(Q(ExtractFileName(program)));
  if (!themed.isNull()) return themed;
  const QIcon file = QFileIconProvider().icon(QFileInfo(Q(program)));
  return file.isNull() ? fallback : file;
}

TVelIniFile Ini() { return TVelIniFile(QuorEdit().IniFileName); }

// The import (open) or export (save) dialog for tool files; the chosen name, or "" on cancel.
std::string ChooseToolFile(QWidget* owner, bool save) {
  QFileDialog dialog(owner, GetMsgQ(save ? 89 : 88), QString(), QutFilter);
  if (save) dialog.setAcceptMode(QFileDialog::AcceptSave);
  else dialog.setFileMode(QFileDialog::ExistingFile);
  // An export named "tools" is saved as "tools.qut".
  dialog.setDefaultSuffix(QStringLiteral("qut"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first().toStdString();
}

}  // namespace

TUserTools::TUserTools(IUserToolsHost& host, QWidget* window, TfrmResults* results)
    : QObject(window), m_host(host), m_window(window), m_results(results) {
  setObjectName("EditorTools");
  // Output pages that the results pane makes itself get the same font, toolbar and jump wiring as
  // those made here.
  if (m_results) m_results->CreateOutputPage = [this]() -> QWidget* {
      auto* tab = new TfrmToolOutput;
      ConfigureOutput(tab);
      return tab;
    };
  m_buttonMenu = new QMenu(window);
  m_buttonMenu->setObjectName("UserToolsMenu");
  QAction* edit = m_buttonMenu->addAction(QStringLiteral("옵션 설정(&E)"));
  edit->setObjectName("tbmiEditUserTools");
  connect(edit, &QAction::triggered, this, [this] {
    // The edit entry learns which tool to edit from the "tool" property, which a toolbar button's
    // context menu sets before showing it; the action's data is its index.
    if (auto* a = qobject_cast<QAction*>(m_buttonMenu->property("tool").value<QObject*>())) EditTool(a->data().toInt());
  });
}

QWidget* TUserTools::Owner() const { return m_window; }

void TUserTools::SetPlaces(QMenu* menu, QAction* before, QToolBar* toolBar) {
  m_menu = menu;
  m_before = before;
  m_toolBar = toolBar;
  if (m_toolBar) m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

bool TUserTools::LoadFile(const std::string& fileName, bool reportOther) {
  try {
    // True only for a recognised tool file; an unrecognised one warns only when reportOther is
    // set, and any exception becomes a warning.
    if (m_tools.LoadFromFile(fileName).Recognised) return true;
    // The list stays as it was; saying so is kinder than an empty menu.
    if (reportOther) ShowWarning(Owner(), GetMsgQ(142, fileName), Caption);
  } catch (const std::exception& e) {
    ShowWarning(Owner(), Q(e.what()), Caption);
  }
  return false;
}

void TUserTools::Load() {
  const std::string name = FindDataFile("usertools.qut");
  if (ExistingFile(name)) LoadFile(name, false);
  Rebuild();
}

bool TUserTools::Save() {
  try {
    m_tools.SaveToFile(UserToolsFileName());
    return true;
  } catch (const std::exception& e) {
    ShowWarning(Owner(), Q(e.what()), Caption);
    return false;
  }
}

void TUserTools::Rebuild() {
  // Deleting an action removes it from the window, menu and toolbar it was added to, and the
  // buttons go with it.
  for (QAction* action : m_actions) delete action;
  m_actions.clear();
  for (int i = 0; i < m_tools.Count(); ++i) {
    const TVelToolItem& tool = m_tools.Items(i);
    // A tool without a title shows its command's file name.
    QString text = Q(tool.Title.empty() ? ExtractFileName(tool.Command) : tool.Title);
    // Doubled so an ampersand shows as itself instead of marking a mnemonic: "R&D" becomes "R&&D".
    text.replace('&', QStringLiteral("&&"));
    auto* action = new QAction(ToolIcon(ResolveCommand(tool.Command)), text, m_window);
    action->setObjectName(QStringLiteral("UserTool%1").arg(i));
    action->setData(i);
    QString hint = Q(tool.Title);
    if (tool.ShortCut) {
      action->setShortcut(ShortCutToKeySequence(tool.ShortCut));
      // WindowShortcut lets the key work anywhere in this window, but not in other top-level
      // windows.
      action->setShortcutContext(Qt::WindowShortcut);
      hint += QStringLiteral(" (") + Q(ShortCutToMenuText(tool.ShortCut)) + ')';
    }
    action->setToolTip(hint);
    action->setStatusTip(hint);
    // i is captured by value, so the action runs whichever tool sits at that index when it is
    // triggered.
    connect(action, &QAction::triggered, this, [this, i] { RunTool(i); });
    // On the window too, so the key works while the menu bar or the toolbar is hidden.
    m_window->addAction(action);
    if (m_menu) m_menu->insertAction(m_before, action);
    if (m_toolBar) {
      m_toolBar->addAction(action);
      if (auto* button = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(action))) {
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(button, &QWidget::customContextMenuRequested, this, [this, button, action](const QPoint& pos) {
          m_buttonMenu->setProperty("tool", QVariant::fromValue<QObject*>(action));
          m_buttonMenu->exec(button->mapToGlobal(pos));
        });
      }
    }
    m_actions.push_back(action);
  }
}

TfrmToolOutput* TUserTools::LatestOutput() const {
  return m_results ? qobject_cast<TfrmToolOutput*>(m_results->CurrentOutputPage()) : nullptr;
}

void TUserTools::ConfigureOutput(TfrmToolOutput* tab) {
  const TVelIniFile ini = Ini();
  tab->SetToolbarVisible(ini.ReadBool("ResultsWindow", "OutputToolbar", true));
  // An empty or unreadable font string leaves the tab's default font.
  const QString fontText = Q(ini.ReadString("ResultsWindow", "OutputFont", ""));
  QFont font;
  if (!fontText.isEmpty() && font.fromString(fontText)) tab->SetOutputFont(font);
  // The guard makes a jump request that arrives after the tab is gone do nothing.
  QPointer<TfrmToolOutput> guard(tab);
  connect(tab, &TfrmToolOutput::JumpRequested, this, [this, guard] {
    if (guard) JumpFromCaret(guard);
  });
  connect(tab, &TfrmToolOutput::HideRequested, this, [this] {
    if (m_results) emit m_results->HideRequested();
  });
  // Font and toolbar choices are stored and applied to every output tab under the results pane.
  connect(tab, &TfrmToolOutput::FontChosen, this, [this](const QFont& chosen) {
    Ini().WriteString("ResultsWindow", "OutputFont", chosen.toString().toStdString());
    for (TfrmToolOutput* other : m_results->findChildren<TfrmToolOutput*>()) other->SetOutputFont(chosen);
  });
  connect(tab, &TfrmToolOutput::ToolbarToggled, this, [this](bool visible) {
    Ini().WriteBool("ResultsWindow", "OutputToolbar", visible);
    for (TfrmToolOutput* other : m_results->findChildren<TfrmToolOutput*>()) other->SetToolbarVisible(visible);
  });
}

TfrmToolOutput* TUserTools::NewOutputTab() {
  if (!m_results) return nullptr;
  auto* tab = new TfrmToolOutput;
  ConfigureOutput(tab);
  m_results->AddOutputPage(tab);
  m_results->Tabs()->setCurrentWidget(tab);
  return tab;
}

TfrmToolOutput* TUserTools::ChooseOutput(const TVelToolItem& tool) {
  // A new tab is made when there is none, when the tool asks for its own window and the latest tab
  // has been used, or when the latest tab still runs.
  TfrmToolOutput* tab = LatestOutput();
  // A tab whose tool still runs is never written into by a second run.
  if (!tab || (tool.NewOutputWindow && !tab->Fresh()) || tab->Running()) tab = NewOutputTab();
  return tab;
}

void TUserTools::RunTool(int index) {
  if (index < 0 || index >= m_tools.Count()) return;
  // A copy, so the run's settings do not depend on the list while saving and the modal prompt run.
  const TVelToolItem tool = [&] {
    TVelToolItem copy;
    copy.Assign(m_tools.Items(index));
    return copy;
  }();
  const std::string program = ResolveCommand(tool.Command);
  if (!ExistingFile(program)) {
    ShowWarning(Owner(), GetMsgQ(65), Caption);
    return;
  }
  // A document left unsaved would give the tool its old contents: the run stops there.
  if (tool.SaveActiveFirst && !m_host.SaveActiveDocument()) return;
  if (tool.SaveAllFirst && !m_host.SaveAllDocuments()) return;
  const TToolContext context = m_host.ToolContext();
  std::vector<std::string> arguments = ExpandToolArguments(tool, context);
  std::string workDir = ExpandToolWorkDir(tool, context);
  if (!workDir.empty() && !DirectoryExists(workDir)) workDir.clear();  // the editor's own folder then
  if (tool.Prompt) {
    // No length limit: cutting the arguments short would run another command than shown.
    QInputDialog prompt(Owner());
    prompt.setWindowTitle(Q(tool.Title));
    prompt.setLabelText(GetMsgQ(91));
    prompt.setTextValue(Q(JoinToolArguments(arguments)));
    prompt.setOkButtonText(GetMsgQ(13));
    prompt.setCancelButtonText(GetMsgQ(14));
    if (prompt.exec() != QDialog::Accepted) return;
    // The edited text is split again, so the run uses exactly the arguments the user confirmed.
    arguments = SplitPromptedArguments(prompt.textValue().toStdString());
  }
  QStringList args;
  for (const std::string& arg : arguments) args << Q(arg);
  // Without capture the tool runs detached, and no output tab is touched.
  if (!tool.Capture) {
    RunDetached(Q(program), args, Q(workDir));
    return;
  }
  TfrmToolOutput* tab = ChooseOutput(tool);
  if (!tab) return;
  // Marked used, so a later NewOutputWindow tool gets a tab of its own; the tag lets ParseLine
  // find this tool's expressions.
  tab->SetFresh(false);
  tab->SetTag(index);
  if (tool.ClearOutput) tab->ClearOutput();
  m_results->ShowOutputPage();
  m_results->Tabs()->setCurrentWidget(tab);
  // For example, with no work folder and a document open from disk, the list is: current folder,
  // document's folder, current folder. A name starting with "FTP:" adds no document folder.
  std::vector<std::string> folders = {workDir.empty() ? context.CurrentDir : workDir};
  if (context.HasDocument && context.FileName.rfind("FTP:", 0) != 0)
    folders.push_back(SplitToolFileName(context.FileName).Path);
  folders.push_back(context.CurrentDir);
  tab->SetSearchFolders(folders);
  tab->Run(Q(program), args, Q(workDir), ToolCommandLine(program, arguments));
}

void TUserTools::RunDetached(const QString& program, const QStringList& arguments, const QString& workDir) {
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  process.setWorkingDirectory(workDir);
  process.setStandardInputFile(QProcess::nullDevice());
  if (process.startDetached()) return;
  // Not a program: the desktop opens it as the user's file manager would.
  if (arguments.isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(program))) return;
  ShowWarning(Owner(), process.errorString(), Caption);
}

bool TUserTools::ParseLine(TfrmToolOutput* tab, int line, TToolMessage& message) {
  // A tag that no longer indexes the list, once tools were removed, leaves tool null.
  const TVelToolItem* tool = tab->Tag() >= 0 && tab->Tag() < m_tools.Count() ? &m_tools.Items(tab->Tag()) : nullptr;
  TVelRegExpr& engine = SharedRegExpr();
  // The engine is shared, so an error left from earlier use is cleared before it can be reported
  // here.
  engine.ClearError();
  const std::vector<std::string>& folders = tab->SearchFolders();
  message = ParseToolMessageLine(tab->Model().LineView(line), tool, engine, [&folders](const std::string& name) {
    // Named files are looked for in the tab's folders first, then in each folder of the search
    // path.
    std::vector<std::string> all = folders;
    for (std::string& folder : SearchPathFolders()) all.push_back(std::move(folder));
    return SearchToolFile(name, all);
  });
  std::string caption, text;
  // An expression error is shown and returns false, which ends a jump or a step.
  if (RegExprErrorMessage(engine, caption, text)) {
    ShowWarning(Owner(), Q(text), Q(caption));
    return false;
  }
  return true;
}

void TUserTools::JumpFromCaret(TfrmToolOutput* tab) {
  TToolMessage message;
  if (!ParseLine(tab, tab->Model().CaretY(), message)) return;
  // Only a line recognised as a message with a file name opens anything.
  if (message.IsMessage && !message.FileName.empty())
    m_host.OpenMessageFile(message.FileName, message.Line, message.Column);
}

void TUserTools::StepError(bool forward) {
  if (!m_results) return;
  // The shown tab if it is an output tab, else the results pane's current output page.
  auto* tab = qobject_cast<TfrmToolOutput*>(m_results->Tabs()->currentWidget());
  if (!tab) tab = LatestOutput();
  if (!tab) return;
  TVelEditor& output = tab->Model();
  TToolMessage message;
  bool failed = false;
  // A forward step on a tab whose StepFromTop holds starts from -1 rather than the caret line.
  const int from = forward && tab->StepFromTop() ? -1 : output.CaretY();
  const int line = FindToolMessageLine(output.LineCount(), from, forward, [&](int i) {
    // Returning true ends the search; once a line has failed to parse, no further line is tried.
    if (failed) return true;
    failed = !ParseLine(tab, i, message);
    return failed || message.IsMessage;
  });
  if (line < 0 || failed || message.FileName.empty()) return;
  m_host.OpenMessageFile(message.FileName, message.Line, message.Column);
  output.SelectNone();
  // The caret moves to the found line so the next step continues from it.
  output.SetCaretXY({0, line});
}

void TUserTools::ViewOutput() {
  if (m_results) m_results->ShowOutputPage();
}

void TUserTools::ConfigureTools() {
  // The dialog edits the list in place; the list is saved and rebuilt whatever the dialog returns.
  TfrmConfigTool dialog(m_tools.Tools(), Owner());
  dialog.exec();
  Save();
  Rebuild();
}

void TUserTools::EditTool(int index) {
  if (index < 0 || index >= m_tools.Count()) return;
  TfrmToolOptions dialog(Owner());
  dialog.LoadFrom(m_tools.Items(index));
  if (dialog.exec() != QDialog::Accepted) return;
  dialog.SaveTo(m_tools.Items(index));
  Save();
  Rebuild();
}

void TUserTools::ImportTools() {
  const std::string name = ChooseToolFile(Owner(), false);
  // A file that is not a tool file or cannot be read leaves the list and the user's file
  // unchanged.
  if (name.empty() || !ExistingFile(name) || !LoadFile(name, true)) return;
  // Saved so the imported tools become the user's list.
  Save();
  Rebuild();
}

void TUserTools::ImportToolFile(const std::string& fileName) {
  if (!ExistingFile(fileName)) return;
  // Asks before loading the named file; a refusal changes nothing.
  if (!AskYesNo(GetMsgQ(141, fileName), Caption) || !LoadFile(fileName, true)) return;
  Save();
  Rebuild();
}

void TUserTools::ExportTools() {
  const std::string name = ChooseToolFile(Owner(), true);
  if (name.empty()) return;
  try {
    m_tools.SaveToFile(name);
  } catch (const std::exception& e) {
    ShowWarning(Owner(), Q(e.what()), Caption);
  }
}
