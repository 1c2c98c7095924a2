// A drop-down of colours: the sixteen standard colours, and the colour in force when it is none
// of them. Each entry shows a swatch and its value as "#rrggbb".
#pragma once

#include <QComboBox>

#include "text/VelTypes.h"

class TVelColorComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit TVelColorComboBox(QWidget* parent = nullptr);

  // System colours are shown (and returned) as the palette gives them.
  TColor Selected() const;
  void SetSelected(TColor color);

 signals:
  // The user picked an entry.
  void colorChosen(TColor color);

 private:
  int AddColor(TColor color);
};
