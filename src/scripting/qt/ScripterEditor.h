// The script window's editor: a document editor that draws the line a paused script stands
// on inverted.
#pragma once

#include "view/qt/VelEditorWidget.h"

class TScripterEditor : public TVelEditorWidget {
  Q_OBJECT
 public:
  using TVelEditorWidget::TVelEditorWidget;
  int MarkedLine = -1;  // -1: none

 protected:
  void paintEvent(QPaintEvent* event) override;
};
