/*
 * Builds one QAction per entry of MainActionDefs and keeps three vectors with the same indexes as
 * the definitions: the actions, their handlers and the idle rule's last verdict. An action is
 * enabled only when it has a handler and the verdict allows it. SetHandler and ApplyIdle both
 * recompute this through UpdateEnabled. Radio-kind actions share one exclusive group.
 */
#include "app/qt/MainActions.h"

#include "app/MainActionList.h"
#include "app/qt/MainIcons.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QWidget>

TMainActions::TMainActions(QWidget* window) : QObject(window), m_sidePages(new QActionGroup(this)) {
  setObjectName(QStringLiteral("MainActions"));
  m_sidePages->setExclusive(true);
  const auto defs = MainActionDefs();
  m_actions.reserve(defs.size());
  m_handlers.resize(defs.size());
  // Every action starts out allowed, so before the first idle pass a handler alone decides whether
  // it is enabled.
  m_allowed.assign(defs.size(), 1);
  for (size_t i = 0; i < defs.size(); ++i) {
    const TMainActionDef& def = defs[i];
    // Parented to the window, not to this object, so findChild on the window reaches them.
    auto* action = new QAction(window);
    action->setObjectName(QString::fromUtf8(def.Name));
    action->setProperty("category", QString::fromUtf8(def.Category));
    action->setData(def.Tag);
    action->setIcon(MainActionIcon(def));
    action->setIconVisibleInMenu(true);
    // An empty shortcut string means no key binding.
    if (*def.ShortCut) {
      action->setShortcut(QKeySequence(MainActionShortCutText(def.ShortCut)));
      action->setShortcutContext(Qt::WindowShortcut);
    }
    action->setCheckable(def.Kind != aakPlain);
    if (def.Kind == aakRadio) m_sidePages->addAction(action);
    action->setEnabled(false);  // no handler yet
    // The handler is looked up by index when the action is triggered, so a handler set later still
    // runs; with none set, nothing happens.
    connect(action, &QAction::triggered, this, [this, i] {
      if (m_handlers[i]) m_handlers[i]();
    });
    window->addAction(action);
    m_actions.push_back(action);
  }
  RestoreBuiltInTexts();
}

QAction* TMainActions::Action(const std::string& name) const {
  int index = FindMainAction(name);
  return index < 0 ? nullptr : m_actions[static_cast<size_t>(index)];
}

void TMainActions::SetHandler(const std::string& name, std::function<void()> handler) {
  const auto index = static_cast<size_t>(MainActionIndex(name));
  m_handlers[index] = std::move(handler);
  UpdateEnabled(index);
}

void TMainActions::UpdateEnabled(size_t index) {
  const bool on = m_allowed[index] && m_handlers[index] != nullptr;
  // Touches the action only when the state really changes, so repeated idle passes leave unchanged
  // actions alone.
  if (m_actions[index]->isEnabled() != on) m_actions[index]->setEnabled(on);
}

std::vector<std::string> TMainActions::EnabledWithoutHandler() const {
  std::vector<std::string> names;
  for (size_t i = 0; i < m_actions.size(); ++i)
    if (m_actions[i]->isEnabled() && !m_handlers[i]) names.push_back(m_actions[i]->objectName().toStdString());
  return names;
}

bool TMainActions::HasHandler(const std::string& name) const {
  int index = FindMainAction(name);
  return index >= 0 && m_handlers[static_cast<size_t>(index)] != nullptr;
}

void TMainActions::RestoreBuiltInTexts() {
  const auto defs = MainActionDefs();
  for (size_t i = 0; i < defs.size(); ++i) {
    m_actions[i]->setText(QString::fromUtf8(defs[i].Caption));
    m_actions[i]->setToolTip(QString::fromUtf8(defs[i].Hint));
    m_actions[i]->setStatusTip(QString::fromUtf8(defs[i].Hint));
  }
}

void TMainActions::ApplyIdle(const TMainIdleResult& result) {
  // Stops at the shorter of the two lists, so a result with fewer entries leaves the remaining
  // actions as they were.
  for (size_t i = 0; i < m_actions.size() && i < result.Actions.size(); ++i) {
    QAction* action = m_actions[i];
    const TActionState& state = result.Actions[i];
    m_allowed[i] = state.Enabled;
    UpdateEnabled(i);
    // Checked is tri-state: a negative value leaves the check mark alone, 1 checks it, and any
    // other non-negative value unchecks it.
    if (state.Checked >= 0 && action->isChecked() != (state.Checked == 1)) action->setChecked(state.Checked == 1);
  }
}

QString MainActionShortCutText(const char* text) { return QString::fromUtf8(text); }
