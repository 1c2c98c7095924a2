// One QAction per entry of the main action list, owned by the main window. The objectName of
// each action is its name, so key-mapping files, language files and toolbar layouts find it.
#pragma once

#include "app/MainIdleUpdate.h"

#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QWidget;

class TMainActions : public QObject {
  Q_OBJECT
 public:
  // Creates the actions as children of `window` and adds them to it, so their shortcuts work
  // wherever the focus is inside the window.
  explicit TMainActions(QWidget* window);

  QAction* Action(const std::string& name) const;  // nullptr when there is none
  QAction* Action(int index) const { return m_actions[static_cast<size_t>(index)]; }
  int Count() const { return static_cast<int>(m_actions.size()); }

  // Connects an action to its work. An action is enabled only while it has a handler and its
  // idle rule allows it: until its feature is built, a command is disabled rather than idle.
  void SetHandler(const std::string& name, std::function<void()> handler);
  bool HasHandler(const std::string& name) const;

  // Puts back the built-in (Korean) captions and hints, before a language file re-labels them.
  void RestoreBuiltInTexts();
  // Applies the enabled and checked flags of one idle pass; touches only what changed.
  void ApplyIdle(const TMainIdleResult& result);
  // Actions that are enabled and have no handler (none, unless something went wrong).
  std::vector<std::string> EnabledWithoutHandler() const;

  QActionGroup* SidePageGroup() const { return m_sidePages; }

 private:
  std::vector<QAction*> m_actions;
  std::vector<std::function<void()>> m_handlers;
  std::vector<char> m_allowed;  // the idle rule's verdict of the last pass
  void UpdateEnabled(size_t index);
  QActionGroup* m_sidePages;
};

// "Ctrl+E" style shortcut text of the action list in Qt form.
QString MainActionShortCutText(const char* text);
