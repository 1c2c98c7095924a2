/*
 * Builds the status bar's labels from the shared panel specs, then keeps them current. Apply and
 * SetPanelText write a text or style only when it differs. A 500 ms timer calls PollCaps, which
 * asks the X server through CapsLockOn and recolours the CAPS panel only when the state changes.
 * The constructor shows the panel grey (state 0) before the first poll, so a first poll with Caps
 * Lock off changes nothing.
 */
#include "controls/qt/MainStatusBar.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QLabel>
#include <QTimer>
#include <algorithm>

#include <X11/XKBlib.h>

TMainStatusBar::TMainStatusBar(QWidget* parent) : QStatusBar(parent), m_capsTimer(new QTimer(this)) {
  setObjectName(QStringLiteral("SB"));
  setSizeGripEnabled(true);
  const auto& specs = MainStatusPanelSpecs();
  for (int i = 0; i < MainStatusPanelCount; ++i) {
    const TStatusPanelSpec& panel = specs[static_cast<size_t>(i)];
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(panel.Centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    // The widths are the least a panel gets; a longer catalogue text widens its panel. The caret
    // panels hold seven digits, so they keep their width as the caret moves through a big file.
    const int digits = label->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12;
    // Only panels 0 and 1 get the seven-digit floor. For example, with a spec width of 60 and
    // seven digits measuring 70 px, panel 0 gets max(60, 82) = 82 while panel 2 keeps 60.
    label->setMinimumWidth(i <= 1 ? std::max(panel.Width, digits) : panel.Width);
    // The red style is set once here; SetPanelText never touches it afterwards.
    if (panel.BoldRed) label->setStyleSheet(QStringLiteral("QLabel { color: red; font-weight: bold; }"));
    // Panel 12 fills what the others leave.
    addWidget(label, i == MainStatusPanelCount - 1 ? 1 : 0);
    m_panels[static_cast<size_t>(i)] = label;
  }
  // The caption stays fixed; only its colour, set through ShowCaps, tells the state.
  m_panels[CapsPanel]->setText(QStringLiteral("CAPS"));
  ShowCaps(false);
  connect(m_capsTimer, &QTimer::timeout, this, &TMainStatusBar::PollCaps);
  m_capsTimer->start(500);
  PollCaps();
}

QString TMainStatusBar::PanelText(int index) const { return Panel(index)->text(); }

void TMainStatusBar::SetPanelText(int index, const QString& text, bool emphasis) {
  QLabel* label = Panel(index);
  // Skipping an equal text or style sheet spares a relayout and repaint when Apply writes the same
  // values on every update.
  if (label->text() != text) label->setText(text);
  // Panels whose spec is BoldRed keep the red style sheet from the constructor, so emphasis is
  // ignored for them.
  if (MainStatusPanelSpecs()[static_cast<size_t>(index)].BoldRed) return;
  // An empty style sheet drops the blue emphasis and returns the label to the bar's normal look.
  const QString style = emphasis ? QStringLiteral("QLabel { color: blue; font-weight: bold; }") : QString();
  if (label->styleSheet() != style) label->setStyleSheet(style);
}

void TMainStatusBar::Apply(const std::array<TStatusPanelText, MainStatusPanelCount>& texts) {
  for (int i = 0; i < MainStatusPanelCount; ++i) {
    const TStatusPanelText& t = texts[static_cast<size_t>(i)];
    if (!t.Keep) SetPanelText(i, QString::fromStdString(t.Text), t.Emphasis);
  }
}

void TMainStatusBar::PollCaps() {
  bool on = CapsLockOn();
  // Compared as an int, so -1 (never shown) differs from both readings.
  if (m_capsState == static_cast<int>(on)) return;
  ShowCaps(on);
}

void TMainStatusBar::ShowCaps(bool on) {
  m_capsState = on ? 1 : 0;
  QLabel* caps = m_panels[CapsPanel];
  QPalette palette = caps->palette();
  // Colours come from a fresh application palette, not the label's own, whose WindowText this call
  // overwrites. That way turning Caps Lock off and on again restores the normal colour.
  palette.setColor(QPalette::WindowText,
                   on ? QPalette().color(QPalette::WindowText)
                      : QPalette().color(QPalette::Disabled, QPalette::WindowText));
  caps->setPalette(palette);
}

bool CapsLockOn() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  // Under any other platform plugin, or before the application exists, the answer is off.
  if (!x11 || !x11->display()) return false;
  unsigned int indicators = 0;
  // A failed Xkb request also counts as off.
  if (XkbGetIndicatorState(x11->display(), XkbUseCoreKbd, &indicators) != Success) return false;
  return (indicators & 1u) != 0;  // the first indicator is Caps Lock
}
