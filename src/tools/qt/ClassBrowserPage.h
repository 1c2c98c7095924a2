// The function list page: the definitions of the active document as the tags generator lists
// them, rebuilt a moment after the user switches documents or saves under a new name, with
// a jump to the chosen definition. A page of its own, so the side pane can host it.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "tools/CtagsTags.h"
#include "tools/FunctionListSettings.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTreeView;
class TCtagsRun;
class TClassBrowserModel;

class TClassBrowserPage : public QWidget {
  Q_OBJECT

 public:
  // Settings are read from the settings file now and written back when the page goes.
  explicit TClassBrowserPage(QWidget* parent = nullptr);
  ~TClassBrowserPage() override;

  // What the page needs of the main window.
  std::function<int()> DocumentCount;
  std::function<std::string()> ActiveFileName;
  // GoToLine on the active document's editor and the keyboard focus to it.
  std::function<void(int line)> GoToLine;

  // The main window's actions for the pop-up menu, in order (null: a separator).
  void SetPopupActions(const std::vector<QAction*>& actions);

  TFunctionListSettings& Settings() { return m_settings; }
  void WriteSettings() const;
  const std::string& FunctionListFile() const { return m_functionListFile; }

  // A document became active or was opened: the list follows it after the delay.
  void SetFunctionListFile(const std::string& fileName);
  // A document was saved: its list is rebuilt after the delay even under the same name, so the
  // list shows the file as last saved.
  void DocumentSaved(const std::string& fileName);
  void BuildFunctionList(const std::string& fileName);
  void ClearFunctionList();
  void GoToFunction();
  // The focused entry's name in the code page, scrolled into view; empty when none is focused
  // or no document is open.
  std::string FocusedFunctionName();
  // actRefreshFunctionList: a build for the active document's file when it exists.
  void Refresh();
  // actCTAGSOptions: the options page in its container dialog.
  void ShowOptions();
  bool Building() const;
  void StopBuilding();

  const std::vector<TClassBrowserNode>& Entries() const;
  QTreeView* List() const { return vtClassBrowser; }
  QTimer& RefreshTimer() { return tmrClassBrowserRefresh; }

 signals:
  // After every build that read a tag file (also one that found no entries).
  void ListBuilt();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Fill(const QByteArray& tags);
  void TimerTick();
  void FocusIndex(int row);

  QTreeView* vtClassBrowser;
  TClassBrowserModel* m_model;
  QTimer tmrClassBrowserRefresh;
  QMenu* ClassBrowserPopupMenu;
  QWidget* m_busy;
  QLabel* m_busyLabel;
  QPushButton* m_stop;
  QTimer m_busyDelay;
  TCtagsRun* m_run;
  TFunctionListSettings m_settings;
  std::string m_functionListFile;
  bool m_destroying = false;
};
