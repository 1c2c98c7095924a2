// A narrow bar beside an editor of the compare window that shows where the differences of the
// whole text lie; a click scrolls the editor there.
#pragma once

#include <QFrame>
#include <QPointer>
#include <vector>

#include "diff/DiffMarks.h"

class TVelEditorWidget;

class TVelDiffOverview : public QFrame {
  Q_OBJECT
 public:
  enum TBorderStyle { bsNone, bsSingle };
  explicit TVelDiffOverview(QWidget* parent = nullptr);

  // The editor shown (not owned); forgotten when it is destroyed.
  void SetEditor(TVelEditorWidget* editor);
  TVelEditorWidget* Editor() const;
  TBorderStyle BorderStyle() const { return m_borderStyle; }
  void SetBorderStyle(TBorderStyle style);
  // The marks changed (a comparison, a merge, an edit): the runs are read again when painted.
  void MarksChanged();
  const std::vector<TDiffRun>& Runs();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QPointer<TVelEditorWidget> m_editor;
  TBorderStyle m_borderStyle = bsSingle;
  std::vector<TDiffRun> m_runs;
  bool m_runsValid = false;
};
