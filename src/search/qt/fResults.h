// The results window: tabs of tool-output pages and search-result pages, docked at the bottom
// of the main window. Search pages are numbered apart from output pages.
#pragma once

#include <QWidget>

class QTabWidget;
class TfrmSearchResult;

class TfrmResults : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmResults(QWidget* parent = nullptr);

  // The last search-result page in tab order, or null.
  TfrmSearchResult* CurrentSearchResultPage() const;
  TfrmSearchResult* NewSearchResultPage();
  // An output page made by the user tools; titled with message 110 and its own number.
  void AddOutputPage(QWidget* page);
  QWidget* CurrentOutputPage() const;
  // Asks to be shown and, unless a search page is active, activates the current one (made when
  // there is none).
  void ShowSearchPage();
  QTabWidget* Tabs() const { return m_tabs; }
  void ClosePage(int index);

 signals:
  void GotoResult(const QString& fileName, int lineNo, int column);
  void ShowRequested();
  void HideRequested();

 private:
  QTabWidget* m_tabs;
  int m_searchPages = 0;
  int m_outputPages = 0;
};
