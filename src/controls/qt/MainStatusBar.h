// The status bar of the main window and the script window: 13 panels of fixed widths (panel 12
// takes the rest) and the CAPS indicator, which a 500 ms timer keeps in step with Caps Lock.
#pragma once

#include "app/MainStatusPanels.h"

#include <QStatusBar>
#include <array>

class QLabel;
class QTimer;

class TMainStatusBar : public QStatusBar {
  Q_OBJECT
 public:
  explicit TMainStatusBar(QWidget* parent = nullptr);

  QLabel* Panel(int index) const { return m_panels[static_cast<size_t>(index)]; }
  QString PanelText(int index) const;
  void SetPanelText(int index, const QString& text, bool emphasis = false);
  // Writes what the model worked out; panels marked Keep stay as they are.
  void Apply(const std::array<TStatusPanelText, MainStatusPanelCount>& texts);

  // The indicator's state as last seen; nullopt-like -1 before the first reading.
  int CapsState() const { return m_capsState; }
  // Re-reads Caps Lock now (the timer does it every 500 ms).
  void PollCaps();
  // Shows panel 4 for a Caps Lock state (normal colour on, grey off).
  void ShowCaps(bool on);

 private:
  std::array<QLabel*, MainStatusPanelCount> m_panels{};
  QTimer* m_capsTimer;
  int m_capsState = -1;
};

// Caps Lock as the X server reports it; false where it cannot be asked.
bool CapsLockOn();
