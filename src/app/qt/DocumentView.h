// A read-only view of a document's lines with a caret line, used where the editor widget is
// not available.
#pragma once

#include <QAbstractScrollArea>

#include "app/qt/EditorWidget.h"

class TDocumentView : public QAbstractScrollArea, public TEditorWidget {
 public:
  TDocumentView(TDocumentEditor& editor, QWidget* parent);
  QWidget* Widget() override { return this; }
  void ModelReset() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void UpdateScrollBar();
  int LineHeight() const;
  void MoveCaretTo(int lineIndex);
  TDocumentEditor& m_editor;
};
