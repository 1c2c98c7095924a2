/*
 * A file-browser pane with a toolbar for history, favorites and syncing, a drive combo built from
 * the mount table, a filter combo, and a splitter with the folder list above the file list.
 * GoToFolder is the one call that changes the shown folder. It moves the notifier's single watch,
 * rereads both lists and the drives, and records the visit in the history. Notifier callbacks
 * compare paths with the shown folder and reread only the affected list. Opening files and asking
 * for the active document go through the OpenDocument and ActiveFileName callbacks, and each is
 * checked before use.
 */
#include "app/qt/SupportExplorer.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "app/QuorEditUtils.h"
#include "app/qt/GetMsgQt.h"
#include "controls/qt/QuorEditUtilsQt.h"
#include "controls/qt/VelShellNotifyQt.h"
#include "text/FileIO.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// Ensures a trailing slash so a name can be appended; an empty folder becomes "/".
std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// The root is its own parent, and a path whose directory part comes out empty also maps to the
// root.
std::string ParentOf(const std::string& folder) {
  if (folder == "/") return folder;
  const std::string dir = ExtractFileDir(folder);
  return dir.empty() ? std::string("/") : dir;
}

// The folder an entry lies in, computed the same way as ParentOf.
std::string FolderOf(const std::string& path) { return ParentOf(path); }

}  // namespace

TSupportExplorer::TSupportExplorer(QWidget* parent) : QWidget(parent), m_notify(new TVelShellNotifyQt(this)) {
  setObjectName(QStringLiteral("tsExplore"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  m_tbExplore = new QToolBar(this);
  m_tbExplore->setObjectName(QStringLiteral("tbExplore"));
  m_tbExplore->setIconSize(QSize(16, 16));
  // Builds one toolbar button. When menu is given, it creates a menu owned by the button, stores
  // it through the pointer and applies mode; without a menu, mode has no effect.
  auto button = [this](const char* name, QStyle::StandardPixmap icon, const QString& hint, QMenu** menu,
                       QToolButton::ToolButtonPopupMode mode) {
    auto* b = new QToolButton(m_tbExplore);
    b->setObjectName(QString::fromUtf8(name));
    b->setIcon(style()->standardIcon(icon));
    b->setToolTip(hint);
    if (menu) {
      *menu = new QMenu(b);
      b->setMenu(*menu);
      b->setPopupMode(mode);
    }
    m_tbExplore->addWidget(b);
    return b;
  };
  m_back = button("tbiPrevDir", QStyle::SP_ArrowBack, QStringLiteral("뒤로 이동"), &m_backMenu,
                  QToolButton::MenuButtonPopup);
  m_forward = button("tbiNextDir", QStyle::SP_ArrowForward, QStringLiteral("앞으로 이동"), &m_forwardMenu,
                     QToolButton::MenuButtonPopup);
  m_tbExplore->addSeparator();
  m_favorites = button("tbiFavorites", QStyle::SP_DirLinkIcon, QStringLiteral("즐겨 찾기"), &m_favoritesMenu,
                       QToolButton::MenuButtonPopup);
  QToolButton* add = button("tbiAddFavorites", QStyle::SP_FileDialogNewFolder, QStringLiteral("즐겨 찾기에 추가"),
                            nullptr, QToolButton::DelayedPopup);
  // The removal button opens its menu at once, and each entry in it removes that favorite.
  m_removeFavorite = button("tbiRemoveFavorites", QStyle::SP_TrashIcon, QStringLiteral("즐겨찾기에서 삭제"),
                            &m_removeMenu, QToolButton::InstantPopup);
  m_tbExplore->addSeparator();
  QToolButton* sync = button("tbiSyncFolder", QStyle::SP_BrowserReload,
                             QStringLiteral("현재 편집중인 파일의 폴더와 동기화"), nullptr, QToolButton::DelayedPopup);
  layout->addWidget(m_tbExplore);

  m_cbDrive = new QComboBox(this);
  m_cbDrive->setObjectName(QStringLiteral("cbDrive"));
  m_cbFilter = new QComboBox(this);
  m_cbFilter->setObjectName(QStringLiteral("cbFilter"));
  layout->addWidget(m_cbDrive);
  layout->addWidget(m_cbFilter);

  auto* split = new QSplitter(Qt::Vertical, this);
  split->setObjectName(QStringLiteral("splDir"));
  m_lstDir = new QListWidget(split);
  m_lstDir->setObjectName(QStringLiteral("lstDir"));
  m_lstDir->setUniformItemSizes(true);
  m_lstFile = new QListWidget(split);
  m_lstFile->setObjectName(QStringLiteral("lstFile"));
  m_lstFile->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_lstFile->setUniformItemSizes(true);
  // The filter gives the file list its Enter, Delete and F5 handling (see eventFilter).
  m_lstFile->installEventFilter(this);
  m_lstFile->setContextMenuPolicy(Qt::CustomContextMenu);
  split->setSizes({100, 300});
  layout->addWidget(split, 1);

  m_explorerMenu = new QMenu(this);
  m_explorerMenu->setObjectName(QStringLiteral("ExplorerMenu"));
  QAction* open = m_explorerMenu->addAction(QStringLiteral("열기(&O)"), this, &TSupportExplorer::OpenSelected);
  open->setObjectName(QStringLiteral("mnuExplOpen"));
  QAction* del = m_explorerMenu->addAction(QStringLiteral("삭제(&D)"), this, &TSupportExplorer::DeleteSelected);
  del->setObjectName(QStringLiteral("mnuExplDel"));
  QAction* refresh = m_explorerMenu->addAction(QStringLiteral("새로 고침(&R)"), this, &TSupportExplorer::RefreshAll);
  refresh->setObjectName(QStringLiteral("mnuExplRefresh"));
  refresh->setShortcut(QKeySequence(Qt::Key_F5));
  // The click position is in viewport coordinates, so it is mapped from the viewport.
  connect(m_lstFile, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { m_explorerMenu->popup(m_lstFile->viewport()->mapToGlobal(pos)); });

  // activated fires only on the user's choice, so BuildDrives setting the index does not navigate.
  connect(m_cbDrive, &QComboBox::activated, this, [this](int i) { GoToFolder(S(m_cbDrive->itemText(i))); });
  // Any change of filter rereads the files; SetFilters blocks this while it refills the combo.
  connect(m_cbFilter, &QComboBox::currentIndexChanged, this, [this] { ReadFiles(); });
  connect(m_lstDir, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { GoToFolder(S(item->data(Qt::UserRole).toString())); });
  // Double-clicking opens only an existing file, and only when OpenDocument is set.
  connect(m_lstFile, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    const std::string name = WithSlash(m_folder) + S(item->text());
    if (ExistingFile(name) && OpenDocument) OpenDocument(name);
  });
  // The history is moved first, then the folder is shown.
  connect(m_back, &QToolButton::clicked, this, [this] {
    if (!m_history.CanBack()) return;
    const std::string f = m_history.Back();
    UpdateHistoryButtons();
    GoToFolder(f);
  });
  connect(m_forward, &QToolButton::clicked, this, [this] {
    if (!m_history.CanForward()) return;
    const std::string f = m_history.Forward();
    UpdateHistoryButtons();
    GoToFolder(f);
  });
  // The button itself goes to the first favorite; its menu offers all of them.
  connect(m_favorites, &QToolButton::clicked, this, [this] {
    if (!m_favoriteFolders.Folders().empty()) GoToFolder(m_favoriteFolders.Folders().front());
  });
  // Adds the shown folder; the menus are rebuilt only when Add reports success.
  connect(add, &QToolButton::clicked, this, [this] {
    if (!m_folder.empty() && m_favoriteFolders.Add(m_folder)) FavoritesChanged();
  });
  connect(sync, &QToolButton::clicked, this, &TSupportExplorer::SyncFolder);

  // The callbacks are wired before the notifier is activated.
  WireNotifications();
  m_notify->SetRootFolder(artDrives);  // drives through the mount table; folders through the watch set
  m_notify->SetActive(true);
  // At this point no folder is shown, so BuildDrives selects "/".
  BuildDrives();
  UpdateHistoryButtons();
  FavoritesChanged();
}

TSupportExplorer::~TSupportExplorer() { m_notify->SetActive(false); }

// Each callback relates the changed path to m_folder and rereads only what shows it. RefreshFolder
// itself ignores folders other than the shown one.
void TSupportExplorer::WireNotifications() {
  TVelShellNotify& n = *m_notify;
  n.OnCreate = [this](TVelShellNotify*, const std::string& path) {
    if (SameFolder(FolderOf(path), m_folder)) ReadFolders();
    RefreshFolder(FolderOf(path));
  };
  n.OnMakeDir = [this](TVelShellNotify*, const std::string& path) {
    // The folder list shows sub-folders, so a new one appears at once.
    if (SameFolder(FolderOf(path), m_folder)) ReadFolders();
  };
  // A deletion in the shown folder rereads the files. When the shown folder itself is gone, the
  // pane moves to its parent; GoToFolder refuses a parent that does not exist either.
  n.OnDelete = [this](TVelShellNotify*, const std::string& path) {
    if (!SameFolder(FolderOf(path), m_folder)) return;
    if (DirectoryExists(m_folder)) ReadFiles();
    else GoToFolder(ParentOf(m_folder));
  };
  // The old folder's files are reread, and the new folder's too when the entry moved between
  // folders.
  n.OnRename = [this](TVelShellNotify*, const std::string& oldPath, const std::string& newPath) {
    RefreshFolder(FolderOf(oldPath));
    if (!SameFolder(FolderOf(oldPath), FolderOf(newPath))) RefreshFolder(FolderOf(newPath));
  };
  n.OnUpdateDir = [this](TVelShellNotify*, const std::string& path) { RefreshFolder(path); };
  // A renamed shown folder is followed to its new name. A folder renamed into or out of the shown
  // folder rereads the folder list.
  n.OnRenameDir = [this](TVelShellNotify*, const std::string& oldPath, const std::string& newPath) {
    if (SameFolder(oldPath, m_folder)) GoToFolder(newPath);
    else if (SameFolder(ParentOf(oldPath), m_folder) || SameFolder(ParentOf(newPath), m_folder)) ReadFolders();
  };
  // When the shown folder is removed, the pane climbs to the nearest existing ancestor, stopping
  // at "/". Example: showing /a/b/c after /a/b was removed, /a/b is tried and fails, then /a
  // exists and is shown.
  n.OnRemoveDir = [this](TVelShellNotify*, const std::string& path) {
    if (SameFolder(path, m_folder)) {
      std::string up = ParentOf(path);
      while (up != "/" && !DirectoryExists(up)) up = ParentOf(up);
      GoToFolder(up);
    } else if (SameFolder(ParentOf(path), m_folder)) {
      ReadFolders();
    }
  };
  n.OnDriveAdded = [this](TVelShellNotify*, const std::string&) { BuildDrives(); };
  n.OnDriveRemoved = [this](TVelShellNotify*, const std::string&) { BuildDrives(); };
}

// Reads mount points from /proc/self/mountinfo and adds "/". A std::set lists them sorted and
// without duplicates.
void TSupportExplorer::BuildDrives() {
  std::set<std::string> mounts;
  std::ifstream in("/proc/self/mountinfo");
  std::stringstream ss;
  ss << in.rdbuf();
  mounts = ParseMountPoints(ss.str());
  mounts.insert("/");
  const QString current = m_cbDrive->currentText();
  m_cbDrive->clear();
  for (const auto& m : mounts) m_cbDrive->addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), Q(m));
  // The drive of the folder shown: the longest mount point it lies under.
  int best = 0;
  size_t bestLen = 0;
  for (int i = 0; i < m_cbDrive->count(); ++i) {
    const std::string m = S(m_cbDrive->itemText(i));
    // Takes the longest mount point that equals the folder or contains it at a path boundary; "/"
    // always matches, and ties go to the later entry. Example: /home/u/src with mounts / and /home
    // selects /home, while a mount /homework does not match because the test uses "/home/".
    if ((m == "/" || m_folder == m || m_folder.rfind(WithSlash(m), 0) == 0) && m.size() >= bestLen) {
      best = i;
      bestLen = m.size();
    }
  }
  // The computed drive is chosen when a folder is shown or nothing was selected before. Otherwise
  // the previous text is looked up, and findText gives -1, meaning no selection, when that mount
  // is gone.
  m_cbDrive->setCurrentIndex(current.isEmpty() || !m_folder.empty() ? best : m_cbDrive->findText(current));
}

// Parses "name|mask" pairs. A trailing odd part is dropped, and a pair empty on both sides is
// skipped. Example: "Text|*.txt|All|*.*" gives two entries. With no pairs, a single *.* entry is
// used. The old index is kept if still in range, else 0. Files are reread once at the end, because
// the blocker stops the combo's signal.
void TSupportExplorer::SetFilters(const std::string& filterText) {
  const int old = m_cbFilter->currentIndex();
  QSignalBlocker block(m_cbFilter);
  m_cbFilter->clear();
  m_filterMasks.clear();
  const QStringList parts = Q(filterText).split('|');
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty() && parts[i + 1].isEmpty()) continue;
    m_cbFilter->addItem(parts[i]);
    m_filterMasks.push_back(S(parts[i + 1]));
  }
  if (m_filterMasks.empty()) {
    m_cbFilter->addItem(QStringLiteral("*.*"));
    m_filterMasks.push_back("*.*");
  }
  m_cbFilter->setCurrentIndex(old >= 0 && old < m_cbFilter->count() ? old : 0);
  ReadFiles();
}

void TSupportExplorer::SelectFilter(int index) {
  // Out-of-range indexes are ignored; a changed index rereads the files through the combo's
  // signal.
  if (index >= 0 && index < m_cbFilter->count()) m_cbFilter->setCurrentIndex(index);
}

int TSupportExplorer::FilterIndex() const { return m_cbFilter->currentIndex(); }

void TSupportExplorer::SetShowHidden(bool show) {
  if (show == m_showHidden) return;
  m_showHidden = show;
  ReadFolders();
  ReadFiles();
}

// Returns false and changes nothing for an empty or missing folder. An expanded name that comes
// out empty is taken as "/".
bool TSupportExplorer::GoToFolder(const std::string& folder) {
  if (folder.empty() || !DirectoryExists(folder)) return false;
  m_folder = ExpandFileName(folder);
  if (m_folder.empty()) m_folder = "/";
  // Only one folder is watched at a time; the old watch is dropped before the new one is added.
  if (m_watched != m_folder) {
    if (!m_watched.empty()) m_notify->RemoveWatch(m_watched);
    m_notify->AddWatch(m_folder);
    m_watched = m_folder;
  }
  ReadFolders();
  ReadFiles();
  // Called after m_folder is set, so the drive combo follows the new folder.
  BuildDrives();
  // Every successful call ends in FolderChanged, including moves made from the history.
  FolderChanged();
  return true;
}

void TSupportExplorer::RefreshFolder(const std::string& folder) {
  // Ignored while no folder is shown.
  if (!m_folder.empty() && SameFolder(folder, m_folder)) ReadFiles();
}

void TSupportExplorer::RefreshAll() {
  BuildDrives();
  ReadFolders();
  ReadFiles();
}

// Lists the chain of folders from "/" down to the shown folder, indented two spaces per level and
// selects the last of them. Then it lists that folder's sub-folders one level deeper. Example:
// /usr/lib gives "/", then "usr" at two spaces, "lib" at four, and its children at six. Each item
// keeps its full path in UserRole for the activation handler. With no folder shown, the list stays
// empty.
void TSupportExplorer::ReadFolders() {
  m_lstDir->setUpdatesEnabled(false);
  m_lstDir->clear();
  if (!m_folder.empty()) {
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon), closed = style()->standardIcon(QStyle::SP_DirIcon);
    // The way down from the root, then the folder's own sub-folders, one level deeper.
    std::vector<std::string> chain;
    for (std::string f = m_folder;; f = ParentOf(f)) {
      chain.insert(chain.begin(), f);
      if (f == "/") break;
    }
    int depth = 0;
    for (const auto& f : chain) {
      auto* item = new QListWidgetItem(open, QString(depth * 2, ' ') + (f == "/" ? Q(f) : Q(ExtractFileName(f))),
                                       m_lstDir);
      item->setData(Qt::UserRole, Q(f));
      ++depth;
    }
    m_lstDir->setCurrentRow(m_lstDir->count() - 1);
    for (const auto& name : ListFolder(m_folder, "", m_showHidden).Folders) {
      auto* item = new QListWidgetItem(closed, QString(depth * 2, ' ') + Q(name), m_lstDir);
      item->setData(Qt::UserRole, Q(WithSlash(m_folder) + name));
    }
  }
  m_lstDir->setUpdatesEnabled(true);
}

// Remembers the selected names, refills the list from the current filter's masks and reselects
// names still present. When the filter index has no mask, for example -1 on an empty combo, *.* is
// used.
void TSupportExplorer::ReadFiles() {
  QStringList selected;
  for (QListWidgetItem* item : m_lstFile->selectedItems()) selected << item->text();
  m_lstFile->setUpdatesEnabled(false);
  m_lstFile->clear();
  if (!m_folder.empty()) {
    const int f = m_cbFilter->currentIndex();
    const std::string masks = f >= 0 && f < static_cast<int>(m_filterMasks.size()) ? m_filterMasks[f] : "*.*";
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    for (const auto& name : ListFolder(m_folder, masks, m_showHidden).Files) {
      auto* item = new QListWidgetItem(icon, Q(name), m_lstFile);
      if (!selected.isEmpty() && selected.contains(item->text())) item->setSelected(true);
    }
  }
  m_lstFile->setUpdatesEnabled(true);
}

void TSupportExplorer::FolderChanged() {
  m_history.Visit(m_folder);
  UpdateHistoryButtons();
}

void TSupportExplorer::UpdateHistoryButtons() {
  m_back->setEnabled(m_history.CanBack());
  m_forward->setEnabled(m_history.CanForward());
  // Each menu entry carries its history index. Choosing one jumps there with GoTo, refreshes the
  // buttons, then shows the folder.
  auto fill = [this](QMenu* menu, const std::vector<std::pair<int, std::string>>& list) {
    menu->clear();
    for (const auto& [index, folder] : list)
      menu->addAction(Q(folder), this, [this, index = index] {
        const std::string f = m_history.GoTo(index);
        UpdateHistoryButtons();
        GoToFolder(f);
      });
  };
  fill(m_backMenu, m_history.BackList());
  fill(m_forwardMenu, m_history.ForwardList());
}

// Rebuilds both menus from the favorite list; each removal entry removes its folder and rebuilds
// again. Both buttons are disabled while the list is empty.
void TSupportExplorer::FavoritesChanged() {
  m_favoritesMenu->clear();
  m_removeMenu->clear();
  for (const auto& folder : m_favoriteFolders.Folders()) {
    m_favoritesMenu->addAction(Q(folder), this, [this, folder] { GoToFolder(folder); });
    m_removeMenu->addAction(Q(folder), this, [this, folder] {
      m_favoriteFolders.Remove(folder);
      FavoritesChanged();
    });
  }
  const bool any = !m_favoriteFolders.Folders().empty();
  m_favorites->setEnabled(any);
  m_removeFavorite->setEnabled(any);
}

void TSupportExplorer::LoadFavorites(const std::string& fileName) {
  m_favoriteFolders.Load(fileName);
  FavoritesChanged();
}

// Only EFileError is caught; other exceptions still propagate.
void TSupportExplorer::SaveFavorites(const std::string& fileName) const {
  try {
    m_favoriteFolders.Save(fileName);
  } catch (const EFileError&) {
    // Closing: nothing to tell the user with; the old list stays on disk.
  }
}

// Walks every row and deselects each selected item before passing its path to OpenDocument. Unlike
// a double-click, there is no existence check, and without a callback the items are only
// deselected.
void TSupportExplorer::OpenSelected() {
  for (int i = 0; i < m_lstFile->count(); ++i) {
    QListWidgetItem* item = m_lstFile->item(i);
    if (!item->isSelected()) continue;
    item->setSelected(false);
    if (OpenDocument) OpenDocument(WithSlash(m_folder) + S(item->text()));
  }
}

// Nothing happens with no selection or when the user declines. Each selected file is removed with
// unlink, then the list is reread.
void TSupportExplorer::DeleteSelected() {
  const QList<QListWidgetItem*> items = m_lstFile->selectedItems();
  if (items.isEmpty() || !::AskYesNo(GetMsgQ(66), QStringLiteral("QuorEdit"))) return;
  for (QListWidgetItem* item : items) ::unlink((WithSlash(m_folder) + S(item->text())).c_str());
  ReadFiles();
}

// Shows the active document's folder. It is skipped with no callback, an empty name, an FTP name,
// or a name without a slash.
void TSupportExplorer::SyncFolder() {
  const std::string name = ActiveFileName ? ActiveFileName() : std::string();
  if (name.empty() || IsFtpName(name) || name.find('/') == std::string::npos) return;
  GoToFolder(ExtractFileDir(name));
}

bool TSupportExplorer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_lstFile && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // These keys cover the explorer menu's actions on the file list. Any other event goes to the
    // default filter.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Delete || key == Qt::Key_F5) {
      if (event->type() == QEvent::KeyRelease) {
        if (key == Qt::Key_Delete) DeleteSelected();
        else if (key == Qt::Key_F5) RefreshAll();
        else OpenSelected();
      }
      return true;  // acted on when released, consumed both ways
    }
  }
  return QWidget::eventFilter(watched, event);
}
