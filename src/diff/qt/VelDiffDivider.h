// The strip between the two editors of the compare window: a groove, and for each difference a
// bracket on either side joined by a line, so that corresponding lines can be followed.
#pragma once

#include <QWidget>

class TVelDiffEditScripts;
class TVelEditorWidget;

class TVelDiffDivider : public QWidget {
  Q_OBJECT
 public:
  TVelDiffDivider(TVelEditorWidget* left, TVelEditorWidget* right, QWidget* parent = nullptr);
  // The hunks drawn (not owned; they live as long as the window).
  void SetEditScripts(const TVelDiffEditScripts* hunks) { m_hunks = hunks; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // y in this strip of the top of an editor's first visible row (one pixel into it).
  int TextTop(const TVelEditorWidget& editor) const;
  TVelEditorWidget* m_editors[2];
  const TVelDiffEditScripts* m_hunks = nullptr;
};
