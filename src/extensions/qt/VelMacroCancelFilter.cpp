/*
 * Filters application-wide events but does nothing unless the macro is playing. While it plays,
 * every key press, key release and shortcut event is swallowed, and an Esc press also asks the
 * macro to stop.
 */
#include "extensions/qt/VelMacroCancelFilter.h"

#include <QKeyEvent>

#include "extensions/VelEditorMacro.h"

TVelMacroCancelFilter::TVelMacroCancelFilter(TVelEditorMacro& macro, QObject* parent)
    : QObject(parent), m_macro(macro) {}

bool TVelMacroCancelFilter::eventFilter(QObject* watched, QEvent* event) {
  if (!m_macro.Playing()) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) m_macro.CancelPlaying();
      return true;
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
      // Keys typed while the macro runs would land between its steps.
      return true;
    default:
      return QObject::eventFilter(watched, event);
  }
}
