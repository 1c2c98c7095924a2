// The template page of the side pane: the code templates of the active document, one name a
// row. Rows are read from the document's templates when painted, so the page keeps no copy.
#pragma once

#include <QElapsedTimer>
#include <QListView>
#include <functional>
#include <string>

class TVelCodeTemplates;
class TTemplateListModel;

class TSupportTemplates : public QListView {
  Q_OBJECT
 public:
  explicit TSupportTemplates(QWidget* parent);

  // The active document's templates; nullptr while no document is open.
  std::function<TVelCodeTemplates*()> ActiveTemplates;
  // Inserts a template's code into the active document and gives its editor the focus.
  std::function<void(const std::string& code)> InsertCode;

  // Follows the active document: reads its template file when nothing was read yet, when the
  // document's syntax names another file or when the file was rewritten; run on idle passes
  // while the page is on screen (the file's time is looked up each time) and when it is shown.
  void RefreshTemplateList();
  int RowCount() const;
  // Type-ahead from the current row, wrapping round; compared without regard to case.
  void keyboardSearch(const QString& search) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void InsertCurrent();

  TTemplateListModel* m_model;
  QString m_typed;
  QElapsedTimer m_typedAt;
};
