// The results window: tabs of tool-output pages and search-result pages, docked at the bottom
// of the main window. Search pages are numbered apart from output pages.
#pragma once

#include <QWidget>
#include <functional>

class QTabWidget;
class ISearchSettings;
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
  // The same for the output pages: shown, and the latest output page activated unless an
  // output page is active already.
  void ShowOutputPage();
  QTabWidget* Tabs() const { return m_tabs; }
  void ClosePage(int index);
  // [ResultsWindow] ResultsFont and SearchResultToolbar for every search page, written at once
  // when the user changes them.
  void SetSettings(ISearchSettings* settings);
  // Makes a tool-output page (the user tools supply it); used when the window is first shown.
  std::function<QWidget*()> CreateOutputPage;

 signals:
  void GotoResult(const QString& fileName, int lineNo, int column);
  void ShowRequested();
  void HideRequested();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ApplySettings(TfrmSearchResult* page);

  QTabWidget* m_tabs;
  ISearchSettings* m_settings = nullptr;
  int m_searchPages = 0;
  int m_outputPages = 0;
};
