// Widgets and actions made with the object name a language file addresses them by: windows
// name every labelled part, so each window would otherwise repeat the same few lines.
#pragma once

#include <QLabel>
#include <QString>
#include <utility>

// new T(args...) named `name` (T is a QObject: a widget, an action, a menu).
template <class T, class... Args>
T* Named(const char* name, Args&&... args) {
  auto* object = new T(std::forward<Args>(args)...);
  object->setObjectName(name);
  return object;
}

// A caption whose mnemonic moves the focus to buddy.
inline QLabel* NamedLabel(QWidget* parent, const char* name, const QString& text, QWidget* buddy) {
  auto* label = Named<QLabel>(name, text, parent);
  label->setBuddy(buddy);
  return label;
}
