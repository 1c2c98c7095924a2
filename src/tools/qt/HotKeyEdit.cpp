/*
 * A read-only line edit that records a key combination instead of typing. event claims every key
 * press and shortcut override, and keyPressEvent decides what becomes the shortcut, so Tab has to
 * move focus by hand there.
 */
#include "tools/qt/HotKeyEdit.h"

#include <QKeyEvent>

#include "extensions/qt/VelQtKeys.h"

THotKeyEdit::THotKeyEdit(QWidget* parent) : QLineEdit(parent) {
  setReadOnly(true);
  SetShortCut(0);
}

void THotKeyEdit::SetShortCut(TShortCut shortCut) {
  m_shortCut = shortCut;
  setText(shortCut ? QString::fromStdString(ShortCutToMenuText(shortCut)) : QString());
}

bool THotKeyEdit::event(QEvent* event) {
  // Tab and the window's own shortcuts are keys to record here, not to act on.
  if (event->type() == QEvent::ShortcutOverride) {
    event->accept();
    return true;
  }
  if (event->type() == QEvent::KeyPress) {
    keyPressEvent(static_cast<QKeyEvent*>(event));
    return true;
  }
  return QLineEdit::event(event);
}

void THotKeyEdit::keyPressEvent(QKeyEvent* event) {
  // Only Ctrl, Alt and Shift decide which branch is taken; Meta is masked out here.
  const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
  const int key = event->key();
  if (key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Shift || key == Qt::Key_Meta) return;
  if (!(mods & (Qt::ControlModifier | Qt::AltModifier))) {
    if (mods == Qt::NoModifier && (key == Qt::Key_Backspace || key == Qt::Key_Delete)) SetShortCut(0);
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) focusNextPrevChild(key == Qt::Key_Tab);
    return;
  }
  const TShortCut shortCut = KeyEventToShortCut(*event);
  // Ctrl+Shift+F5 is kept; a combination whose key part ShortCutKey gives as zero is dropped and
  // the old shortcut stays.
  if (ShortCutKey(shortCut) != 0) SetShortCut(shortCut);
}
