/*
 * Shows the open project group as a three-level tree (the group node, its categories and their
 * files) and carries out the group's commands on the TProjectNode model. Each tree item holds a
 * raw pointer to its model node in its Qt::UserRole data. Commands change the model, usually sort
 * it, and then call Rebuild, which recreates every item from the model. Several of them also save
 * the group to QuorEdit().ProjectGroupFileName. TProjectTreeWidget hands Return, Enter, Delete and
 * internal drags of file rows back to the page, which moves the nodes itself and rebuilds.
 */
#include "app/qt/SupportProject.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>

#include "app/QuorEdit.h"
#include "app/QuorEditUtils.h"
#include "app/VelIniFile.h"
#include "app/qt/GetMsgQt.h"
#include "controls/qt/QuorEditUtilsQt.h"
#include "text/FileIO.h"

// The tree's own keys and drops go to the page.
class TProjectTreeWidget : public QTreeWidget {
 public:
  // The page is only referred to, not owned; it creates this widget and handles every key and drop
  // forwarded here.
  TProjectTreeWidget(TSupportProject* page, QWidget* parent) : QTreeWidget(parent), m_page(page) {}

 protected:
  // Return, Enter and Delete act on the focused node only while no category name is being edited,
  // so inside the edit box those keys keep their usual meaning.
  void keyPressEvent(QKeyEvent* event) override {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState) {
      m_page->OpenProjectNode();
      return;  // consumed
    }
    if (event->key() == Qt::Key_Delete && state() != EditingState) {
      m_page->RemoveProjectNode();
      return;
    }
    QTreeWidget::keyPressEvent(event);
  }
  void startDrag(Qt::DropActions actions) override {
    // A drag starts only when every selected row is a file node (level 2); a single group or
    // category row in the selection cancels it, so categories are never dragged.
    for (QTreeWidgetItem* item : selectedItems())
      if (TProjectNode* node = m_page->NodeOf(item); !node || node->Level() != 2) return;  // files only
    QTreeWidget::startDrag(actions);
  }
  void dragMoveEvent(QDragMoveEvent* event) override {
    // Only drags started in this tree are accepted, and only over a category or file row; over the
    // group row or empty space the drop is refused.
    QTreeWidgetItem* over = itemAt(event->position().toPoint());
    TProjectNode* node = m_page->NodeOf(over);
    if (event->source() == this && node && node->Level() >= 1) event->acceptProposedAction();
    else event->ignore();
  }
  void dropEvent(QDropEvent* event) override {
    TProjectNode* target = m_page->NodeOf(itemAt(event->position().toPoint()));
    if (event->source() != this || !target || target->Level() < 1) return event->ignore();
    // The selected file nodes are gathered in the order they appear in the tree, and the target
    // itself is left out, so a file is never moved relative to itself.
    std::vector<TProjectNode*> files;
    // In tree order.
    for (QTreeWidgetItemIterator it(this); *it; ++it)
      if ((*it)->isSelected())
        if (TProjectNode* n = m_page->NodeOf(*it); n && n->Level() == 2 && n != target) files.push_back(n);
    event->setDropAction(Qt::IgnoreAction);  // the page moves the nodes itself
    event->accept();
    // Qt moves no items here; MoveFiles changes the model and rebuilds every item from it.
    m_page->MoveFiles(files, target);
  }

 private:
  TSupportProject* m_page;
};

// The tree is a child of the parent widget, not of this QObject, so the widget hierarchy owns it;
// only level 1 rows carry ItemIsEditable, so only category names can be edited by the edit key or
// a click on a selected row.
TSupportProject::TSupportProject(QWidget* parent) : QObject(parent), m_tree(new TProjectTreeWidget(this, parent)) {
  m_tree->setObjectName(QStringLiteral("vtProject"));
  m_tree->setColumnCount(2);
  m_tree->setColumnWidth(0, 134);
  m_tree->setColumnWidth(1, 179);
  m_tree->header()->setSectionsMovable(true);
  m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_tree->setDragDropMode(QAbstractItemView::InternalMove);
  m_tree->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  m_tree->setUniformRowHeights(true);
  // A double click opens file rows only; OpenProjectNode acts on the current item, which the first
  // click has already made current.
  connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
    if (TProjectNode* n = NodeOf(item); n && n->Level() == 2) OpenProjectNode();
  });
  // itemChanged also fires while Rebuild sets item texts; CategoryEdited ignores those calls
  // through m_rebuilding.
  connect(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) { CategoryEdited(item); });
  SetColumnTitles();
}

QTreeWidget* TSupportProject::Tree() const { return m_tree; }

void TSupportProject::SetColumnTitles() {
  m_tree->setHeaderLabels({GetMsgQ(75), GetMsgQ(107)});
  m_tree->header()->setFont(m_tree->font());
}

TProjectNode* TSupportProject::NodeOf(const QTreeWidgetItem* item) const {
  // The pointer was stored by Rebuild and stays valid only until that node is removed from the
  // model, which is why every command that removes or moves nodes rebuilds afterwards. A null item
  // gives nullptr.
  return item ? static_cast<TProjectNode*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

TProjectNode* TSupportProject::FocusedNode() const { return NodeOf(m_tree->currentItem()); }

bool TSupportProject::FocusedBelowTop() const {
  const TProjectNode* n = FocusedNode();
  return n && n->Level() > 0;
}

// Counts every node below m_root at all depths, excluding m_root itself: a group with 2 categories
// of 3 files each gives 8.
size_t TSupportProject::NodeCount() const {
  size_t count = 0;
  // Written as a std::function so that the lambda can call itself recursively.
  std::function<void(const TProjectNode&)> walk = [&](const TProjectNode& n) {
    for (const auto& c : n.Children) {
      ++count;
      walk(*c);
    }
  };
  walk(m_root);
  return count;
}

void TSupportProject::Rebuild(const TProjectNode* focus) {
  // m_rebuilding stays set while items are created, so the itemChanged signals raised by setText
  // are ignored; updates stay off so the tree repaints only once, at the end.
  m_rebuilding = true;
  m_tree->setUpdatesEnabled(false);
  m_tree->clear();
  // Without a loaded group, the tree is left empty.
  if (m_loaded) {
    const QIcon icons[] = {m_tree->style()->standardIcon(QStyle::SP_DirHomeIcon),
                           m_tree->style()->standardIcon(QStyle::SP_DirIcon),
                           m_tree->style()->standardIcon(QStyle::SP_FileIcon)};
    QFont bold = m_tree->font();
    bold.setBold(true);
    QTreeWidgetItem* focusItem = nullptr;
    std::function<QTreeWidgetItem*(TProjectNode&, QTreeWidgetItem*)> add = [&](TProjectNode& node,
                                                                             QTreeWidgetItem* parent) {
      auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
      item->setText(0, QString::fromStdString(node.NodeName));
      item->setText(1, QString::fromStdString(node.Folder));
      item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(&node)));
      const int level = node.Level();
      // The icon follows the level: 0 is the group, 1 a category, and 2 or deeper a file; the min
      // keeps deeper levels on the file icon.
      item->setIcon(0, icons[std::min(level, 2)]);
      if (level < 2) item->setFont(0, bold);
      // Only categories can be renamed. Categories and files accept drops, only files can be
      // dragged, and the group row allows neither.
      Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
      if (level == 1) flags |= Qt::ItemIsEditable | Qt::ItemIsDropEnabled;
      if (level >= 2) flags |= Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
      item->setFlags(flags);
      // The focus node is matched by address, so it must be a node inside m_root.
      if (&node == focus) focusItem = item;
      for (auto& child : node.Children) add(*child, item);
      return item;
    };
    QTreeWidgetItem* top = add(m_root, nullptr);
    m_tree->expandAll();
    // Falls back to the group row when focus is null or was not found in the tree.
    m_tree->setCurrentItem(focusItem ? focusItem : top);
  }
  m_tree->setUpdatesEnabled(true);
  m_rebuilding = false;
}

bool TSupportProject::LoadProjectGroup(const std::string& fileName) {
  // A missing file returns false without touching the current group and without reporting an
  // error.
  if (!ExistingFile(fileName)) return false;
  // The file is read into a local root first, so a read error leaves the open group as it was.
  TProjectNode root;
  try {
    LoadProjectGroupFile(fileName, root);
  } catch (const EFileError& e) {
    if (ShowError) ShowError(e.what());
    return false;
  }
  // The moved children still name the local root as their Parent; they are re-pointed to m_root
  // before the local root goes out of scope.
  m_root.Children = std::move(root.Children);
  for (auto& c : m_root.Children) c->Parent = &m_root;
  m_root.NodeName = ExtractFileName(fileName);
  m_loaded = true;
  SortProjectTree(m_root);
  Rebuild(nullptr);
  // The group's file name is recorded only after a successful load; later saves write to it.
  QuorEdit().ProjectGroupFileName = fileName;
  return true;
}

bool TSupportProject::SaveProjectGroup(const std::string& fileName) {
  // After ClearProjectGroup the name is empty, so commands that save do nothing on disk.
  if (fileName.empty()) return false;
  try {
    SaveProjectGroupFile(fileName, m_root);
  } catch (const EFileError& e) {
    if (ShowError) ShowError(e.what());
    return false;
  }
  QuorEdit().ProjectGroupFileName = fileName;
  return true;
}

void TSupportProject::ClearProjectGroup() {
  m_root.Children.clear();
  m_root.NodeName.clear();
  m_loaded = false;
  Rebuild(nullptr);
  QuorEdit().ProjectGroupFileName.clear();
}

void TSupportProject::AddCategory(const std::string& name) {
  // Requires a loaded group and a non-empty name; the category is added under the group node and
  // becomes the focus after the rebuild.
  if (!m_loaded || name.empty()) return;
  TProjectNode* node = m_root.AddChild(name, "");
  SortProjectTree(m_root);
  Rebuild(node);
  SaveProjectGroup(QuorEdit().ProjectGroupFileName);
}

void TSupportProject::AddFileToProject(const std::string& fileName) {
  // The duplicate setting is read from the ini file on every call and defaults to true.
  const bool allow = ReadIniBool(QuorEdit().IniFileName, "General", "AllowDuplicateProjectFile", true);
  AddFileToProjectTree(m_root, FocusedNode(), QuorEdit().ProjectGroupFileName, fileName, allow);
}

void TSupportProject::AddFilesToProject(const std::vector<std::string>& names) {
  TProjectNode* focus = FocusedNode();
  // Without a focused node nothing is added; the same pointer is reused for Rebuild, since adding
  // files removes no node.
  if (!focus) return;
  for (const auto& name : names) AddFileToProject(name);
  SortProjectTree(m_root);
  Rebuild(focus);
  SaveProjectGroup(QuorEdit().ProjectGroupFileName);
}

void TSupportProject::RemoveProjectNode() {
  TProjectNode* node = FocusedNode();
  if (!node) return;
  const int level = node->Level();
  TProjectNode* next = node->Parent;
  // Only categories (level 1) and files (level 2 and deeper) are removed, and only after
  // confirmation; for the group node nothing is removed, but the tree is still sorted, rebuilt and
  // saved.
  if (level >= 1) {
    const QString question = level == 1 ? GetMsgQ(27, node->NodeName)
                                        : GetMsgQ(28, node->Parent->NodeName, node->NodeName);
    // On yes, the node is taken out of its parent and discarded, and the focus moves to the
    // parent; on no, the focus stays on the node.
    if (::AskYesNo(question, QStringLiteral("QuorEdit"))) node->Parent->Take(node);
    else next = node;
  }
  SortProjectTree(m_root);
  Rebuild(next);
  SaveProjectGroup(QuorEdit().ProjectGroupFileName);
}

void TSupportProject::SortProject() {
  TProjectNode* focus = FocusedNode();
  // Sorts and rebuilds with the same focus, but does not save.
  SortProjectTree(m_root);
  Rebuild(focus);
}

void TSupportProject::OpenProjectNode() {
  TProjectNode* node = FocusedNode();
  // Only file nodes are opened; the group row, category rows and a missing callback are ignored.
  if (!node || node->Level() != 2 || !OpenDocument) return;
  OpenDocument(ProjectNodeFileName(*node, QuorEdit().ProjectGroupFileName));
}

void TSupportProject::CategoryEdited(QTreeWidgetItem* item) {
  // Skips the itemChanged signals raised by Rebuild and by the write-back below.
  if (m_rebuilding) return;
  TProjectNode* node = NodeOf(item);
  if (!node || node->Level() != 1) return;
  // The typed text passes through ProjectNameOf before it is stored, and the row then shows the
  // stored form; nothing is sorted or saved here.
  node->NodeName = ProjectNameOf(item->text(0).toStdString());
  m_rebuilding = true;
  item->setText(0, QString::fromStdString(node->NodeName));
  m_rebuilding = false;
}

void TSupportProject::MoveFiles(const std::vector<TProjectNode*>& files, TProjectNode* target) {
  // Drops onto the group row, or with no files, are ignored, matching the check in dragMoveEvent.
  if (!target || target->Level() < 1 || files.empty()) return;
  for (TProjectNode* file : files) {
    if (target->Level() == 1) {
      if (file->Parent == target) continue;  // already in it: stays where it is
      target->Children.push_back(file->Parent->Take(file));
      target->Children.back()->Parent = target;
    } else {
      // For a file target, the file joins the target's category just before the target. IndexOf is
      // read after Take, so it already accounts for the removed node: dragging a onto c in [a,b,c]
      // gives [b,c] then [b,a,c].
      TProjectNode* dest = target->Parent;
      std::unique_ptr<TProjectNode> moved = file->Parent->Take(file);
      moved->Parent = dest;
      dest->Children.insert(dest->Children.begin() + dest->IndexOf(target), std::move(moved));
    }
  }
  // The first moved file becomes the focus; the model is neither sorted nor saved here.
  Rebuild(files.front());
}
