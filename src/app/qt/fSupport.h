// The side pane: five pages (ASCII table, explorer, project group, code templates, function
// list) switched by a one-row toolbar, docked at the main window's left edge.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

class QAction;
class QStackedWidget;
class QTableWidget;
class QToolBar;
class TMainActions;
class TSupportExplorer;
class TSupportProject;
class TSupportTemplates;

class TfrmSupport : public QWidget {
  Q_OBJECT
 public:
  // Page indexes, as the page actions carry them.
  enum { PageAscii, PageExplorer, PageProject, PageTemplates, PageClassBrowser, PageCount };

  TfrmSupport(TMainActions& actions, QWidget* parent);

  // The active document's selection becomes the byte's one-character text.
  std::function<void(const std::string& bytes)> InsertText;

  void ShowSidePage(int index);
  int CurrentPage() const;
  // Puts a widget on a page (the function list lives in a window of its own until then).
  void SetPageWidget(int index, QWidget* widget);
  void SetColumnTitles();
  // [SuppWindow], [ProjectWindow], [AsciiWindow], WorkDir, the filter choice, favourites.
  void LoadSettings();
  void SaveSettings() const;

  TSupportExplorer& Explorer() const { return *m_explorer; }
  TSupportProject& Project() const { return *m_project; }
  TSupportTemplates& Templates() const { return *m_templates; }
  QTableWidget* AsciiTable() const { return m_vtAscii; }
  // Runs when a page comes to the front; the page's action gets checked.
  QAction* PageAction(int index) const { return m_pageActions[index]; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildAsciiTable();
  void InsertAsciiRow(int row);

  QToolBar* m_tbSupportPage;
  QStackedWidget* m_nbLeftPane;
  QTableWidget* m_vtAscii;
  TSupportExplorer* m_explorer;
  TSupportProject* m_project;
  TSupportTemplates* m_templates;
  QAction* m_pageActions[PageCount];
  bool m_firstShow = true;
};
