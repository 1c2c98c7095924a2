// A search-result page of the results window: a toolbar, the title label and the result tree.
#pragma once

#include <QWidget>

class QAction;
class QLabel;
class QToolBar;
class QTreeView;
class TSearchResultsModel;

class TfrmSearchResult : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmSearchResult(QWidget* parent = nullptr);

  TSearchResultsModel* Model() const { return m_model; }
  QTreeView* List() const { return lstSearchResults; }
  void SetTitle(const QString& text);
  QString Title() const;
  bool IsEmpty() const;

  // Moves the caret of the selected result's file: emits GotoResult for a result row.
  void GotoSelected();
  void ExpandAll();
  void CollapseAll();
  void Clear();
  void SetToolbarVisible(bool visible);
  bool ToolbarVisible() const;

  QAction* actClear;
  QAction* actFont;
  QAction* actGoto;
  QAction* actExpandAll;
  QAction* actCollapseAll;
  QAction* actToolbar;

 signals:
  // fileName as the search named it (UTF-8 path or document name); lineNo 1-based; column 0-based.
  void GotoResult(const QString& fileName, int lineNo, int column);
  void HideRequested();
  void ToolbarToggled(bool visible);
  void FontChosen(const QFont& font);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ChooseFont();
  // The column is as wide as the widest line (scrolling sideways) and never narrower than the
  // pane: Qt's fit-to-contents measures only the rows in view, and cut the rest.
  void FitColumn();

  QToolBar* tbSearchResult;
  QLabel* lblTitle;
  QTreeView* lstSearchResults;
  TSearchResultsModel* m_model;
};
