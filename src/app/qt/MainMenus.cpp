/*
 * Builds the menu bar and the editor and toolbars pop-ups from menu trees. Action nodes reuse the
 * shared QActions, and item nodes get items made here. Pop-ups are filled with primary false, so
 * they reuse the items the menu bar created and leave out list nodes. Items, menus and labels are
 * indexed by name, with their built-in texts saved for restoring. An item made here is enabled
 * only while it has a handler and is not disallowed. Each list node keeps a hidden marker, and its
 * entries are rebuilt from a provider whenever the menu is about to show.
 */
#include "app/qt/MainMenus.h"

#include "app/qt/MainActions.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

TMainMenus::TMainMenus(QWidget* window, TMainActions& actions)
    : QObject(window), m_window(window), m_actions(actions) {
  setObjectName(QStringLiteral("MainMenus"));
}

QAction* TMainMenus::MakeItem(const TMenuNode& node, bool primary) {
  // at throws std::out_of_range when no primary fill made an item of that name, so a pop-up may
  // only refer to items that already exist.
  if (!primary) return m_items.at(node.Name);  // pop-ups share the menu bar's items
  auto* item = new QAction(QString::fromUtf8(node.Caption), m_window);
  item->setObjectName(QString::fromStdString(node.Name));
  item->setData(node.Tag);
  if (!node.ShortCut.empty()) {
    item->setShortcut(QKeySequence(QString::fromStdString(node.ShortCut)));
    item->setShortcutContext(Qt::WindowShortcut);
    // Also added to the window so the shortcut fires while the menu is closed.
    m_window->addAction(item);
  }
  if (!node.RadioGroup.empty()) {
    // The group is created for the first item naming it; later items with the same group name join
    // it and become mutually exclusive.
    QActionGroup*& group = m_radioGroups[node.RadioGroup];
    if (!group) group = new QActionGroup(this);
    item->setCheckable(true);
    group->addAction(item);
  }
  const std::string name = node.Name;
  // The handler is looked up by name at trigger time, so SetItemHandler may run before or after
  // the item exists.
  connect(item, &QAction::triggered, this, [this, name] {
    auto it = m_itemHandlers.find(name);
    if (it != m_itemHandlers.end() && it->second) it->second();
  });
  m_items[name] = item;
  m_builtInTexts[name] = item->text();
  UpdateItemEnabled(name);
  return item;
}

void TMainMenus::Fill(QMenu* menu, const std::vector<TMenuNode>& nodes, const std::string& owner, bool primary) {
  int labelNo = 0;
  for (const TMenuNode& node : nodes) {
    switch (node.Kind) {
      case amnAction:
        if (QAction* action = m_actions.Action(node.Name)) menu->addAction(action);
        break;
      case amnSeparator:
        menu->addSeparator();
        break;
      case amnLabel: {
        // A heading: a disabled, bold entry; named so a language file can re-label it.
        auto* label = menu->addAction(QString::fromUtf8(node.Caption));
        // Labels are numbered in order within each owner, so the second label under mnuFile is
        // mnuFileLabel2. In pop-ups "Popup" is appended so the names differ from the menu bar's.
        std::string name = owner + "Label" + std::to_string(++labelNo);
        label->setObjectName(QString::fromStdString(primary ? name : name + "Popup"));
        label->setEnabled(false);
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        m_builtInTexts[label->objectName().toStdString()] = label->text();
        m_items[label->objectName().toStdString()] = label;
        break;
      }
      case amnItem:
        menu->addAction(MakeItem(node, primary));
        break;
      case amnSubmenu: {
        auto* sub = menu->addMenu(QString::fromUtf8(node.Caption));
        sub->setObjectName(QString::fromStdString(node.Name));
        m_menus[node.Name] = sub;
        m_builtInTexts[node.Name] = sub->title();
        Fill(sub, node.Children, node.Name, primary);
        break;
      }
      case amnList: {
        if (!primary) break;
        // The invisible marker fixes where the entries go: RefreshList inserts each new entry just
        // before it.
        auto* marker = menu->addAction(QString());
        marker->setVisible(false);
        marker->setObjectName(QString::fromStdString(node.Name + "Place"));
        m_lists[node.Name] = {menu, marker, {}};
        const std::string list = node.Name;
        // Rebuilt each time the containing menu opens, so the entries follow the current list.
        connect(menu, &QMenu::aboutToShow, this, [this, list] { RefreshList(list); });
        break;
      }
    }
  }
}

void TMainMenus::BuildMenuBar(QMenuBar* bar) {
  for (const TMenuNode& top : MainMenuTree()) {
    auto* menu = bar->addMenu(QString::fromUtf8(top.Caption));
    menu->setObjectName(QString::fromStdString(top.Name));
    m_menus[top.Name] = menu;
    m_builtInTexts[top.Name] = menu->title();
    Fill(menu, top.Children, top.Name, true);
  }
}

QMenu* TMainMenus::EditorMenu() {
  if (m_editorMenu) return m_editorMenu;
  // Created once and cached; later calls return the same menu.
  m_editorMenu = new QMenu(m_window);
  m_editorMenu->setObjectName(QStringLiteral("EditorMenu"));
  // Its own items ("닫기(&X)") and submenus are not in the menu bar.
  for (const TMenuNode& node : EditorMenuTree())
    if (node.Kind == amnItem && !m_items.count(node.Name)) MakeItem(node, true);
  // Filled as a pop-up, so it reuses the items, including those just created above.
  Fill(m_editorMenu, EditorMenuTree(), "EditorMenu", false);
  return m_editorMenu;
}

QMenu* TMainMenus::ToolbarsPopup() {
  if (m_toolbarsPopup) return m_toolbarsPopup;
  m_toolbarsPopup = new QMenu(m_window);
  m_toolbarsPopup->setObjectName(QStringLiteral("ToolbarPopupMenu"));
  Fill(m_toolbarsPopup, ToolbarsMenu().Children, "ToolbarPopupMenu", false);
  return m_toolbarsPopup;
}

QAction* TMainMenus::Item(const std::string& name) const {
  auto it = m_items.find(name);
  return it == m_items.end() ? nullptr : it->second;
}

QMenu* TMainMenus::Menu(const std::string& name) const {
  auto it = m_menus.find(name);
  return it == m_menus.end() ? nullptr : it->second;
}

void TMainMenus::SetItemHandler(const std::string& name, std::function<void()> handler) {
  m_itemHandlers[name] = std::move(handler);
  UpdateItemEnabled(name);
}

void TMainMenus::SetItemAllowed(const std::string& name, bool allowed) {
  m_itemAllowed[name] = allowed;
  UpdateItemEnabled(name);
}

void TMainMenus::UpdateItemEnabled(const std::string& name) {
  QAction* item = Item(name);
  if (!item) return;
  auto handler = m_itemHandlers.find(name);
  auto allowed = m_itemAllowed.find(name);
  // Needs a non-empty handler. A name with no allowed entry counts as allowed, so SetItemAllowed
  // matters only for disabling.
  const bool on = handler != m_itemHandlers.end() && handler->second &&
                  (allowed == m_itemAllowed.end() || allowed->second);
  if (item->isEnabled() != on) item->setEnabled(on);
}

std::vector<std::string> TMainMenus::EnabledItemsWithoutHandler() const {
  std::vector<std::string> names;
  for (const auto& [name, item] : m_items) {
    auto handler = m_itemHandlers.find(name);
    if (item->isEnabled() && (handler == m_itemHandlers.end() || !handler->second)) names.push_back(name);
  }
  return names;
}

void TMainMenus::SetListProvider(const std::string& listName, TMenuListProvider provider) {
  m_providers[listName] = std::move(provider);
}

void TMainMenus::RefreshList(const std::string& listName) {
  auto place = m_lists.find(listName);
  if (place == m_lists.end()) return;
  ListPlace& p = place->second;
  // deleteLater defers deletion to the event loop, since this can run from the menu's own
  // aboutToShow.
  for (QAction* old : p.entries) {
    p.menu->removeAction(old);
    old->deleteLater();
  }
  p.entries.clear();
  auto provider = m_providers.find(listName);
  // Without a provider the old entries are removed and the list stays empty.
  if (provider == m_providers.end() || !provider->second) return;
  for (TMenuListEntry& entry : provider->second()) {
    auto* action = new QAction(entry.Text, p.menu);
    action->setCheckable(entry.Checkable);
    action->setChecked(entry.Checked);
    action->setEnabled(entry.Enabled);
    if (!entry.Icon.isNull()) action->setIcon(entry.Icon);
    if (!entry.ShortCut.isEmpty()) action->setShortcut(entry.ShortCut);
    if (!entry.ToolTip.isEmpty()) {
      action->setToolTip(entry.ToolTip);
      action->setStatusTip(entry.ToolTip);
    }
    // Run is moved into the connection, so each entry's callback lives as long as its action.
    if (entry.Run) connect(action, &QAction::triggered, this, std::move(entry.Run));
    // Each entry goes before the marker, so the entries keep the provider's order.
    p.menu->insertAction(p.marker, action);
    p.entries.push_back(action);
  }
}

std::vector<QAction*> TMainMenus::ListActions(const std::string& listName) const {
  auto place = m_lists.find(listName);
  return place == m_lists.end() ? std::vector<QAction*>{} : place->second.entries;
}

QMenu* TMainMenus::ListMenu(const std::string& listName) const {
  auto place = m_lists.find(listName);
  return place == m_lists.end() ? nullptr : place->second.menu;
}

// Each saved name restores a menu title, an item text, or both; labels are in m_items, so their
// texts are restored too.
void TMainMenus::RestoreBuiltInTexts() {
  for (const auto& [name, text] : m_builtInTexts) {
    if (auto menu = m_menus.find(name); menu != m_menus.end()) menu->second->setTitle(text);
    if (auto item = m_items.find(name); item != m_items.end()) item->second->setText(text);
  }
}
