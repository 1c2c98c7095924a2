// The hot-key field of the tool options: takes the key combination pressed in it as a menu
// shortcut. A key alone or with Shift alone is refused; Backspace or Delete alone clears it.
#pragma once

#include <QLineEdit>

#include "extensions/VelKeys.h"

class THotKeyEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit THotKeyEdit(QWidget* parent = nullptr);
  TShortCut ShortCut() const { return m_shortCut; }
  void SetShortCut(TShortCut shortCut);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;

 private:
  TShortCut m_shortCut = 0;
};
