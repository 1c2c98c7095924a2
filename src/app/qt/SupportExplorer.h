// The explorer page of the side pane: mounted drives, the folder list, the filter box and the
// file list, with a folder history, favourite folders and live updates from the change notifier.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "app/ExplorerState.h"

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QToolBar;
class QToolButton;
class TVelShellNotifyQt;

class TSupportExplorer : public QWidget {
  Q_OBJECT
 public:
  explicit TSupportExplorer(QWidget* parent);
  ~TSupportExplorer() override;

  std::function<void(const std::string& fileName)> OpenDocument;
  // The active document's name ("" when none), for the sync button.
  std::function<std::string()> ActiveFileName;

  // The built-in filter list ("Description|masks|…") followed by the user's filters.
  void SetFilters(const std::string& filterText);
  void SelectFilter(int index);
  int FilterIndex() const;
  void SetShowHidden(bool show);
  // Goes to the folder when it exists; false otherwise.
  bool GoToFolder(const std::string& folder);
  const std::string& Folder() const { return m_folder; }
  // Re-reads the file list when folder is the one shown.
  void RefreshFolder(const std::string& folder);
  void RefreshAll();
  void LoadFavorites(const std::string& fileName);
  void SaveFavorites(const std::string& fileName) const;
  const TFolderHistory& History() const { return m_history; }
  QListWidget* FileList() const { return m_lstFile; }
  QListWidget* FolderList() const { return m_lstDir; }
  TVelShellNotifyQt& Notifier() const { return *m_notify; }

 private:
  void BuildDrives();
  void ReadFolders();
  void ReadFiles();
  void FolderChanged();
  void UpdateHistoryButtons();
  void FavoritesChanged();
  void OpenSelected();
  void DeleteSelected();
  void SyncFolder();
  bool eventFilter(QObject* watched, QEvent* event) override;
  void WireNotifications();

  QToolBar* m_tbExplore;
  QComboBox* m_cbDrive;
  QComboBox* m_cbFilter;
  QListWidget* m_lstDir;
  QListWidget* m_lstFile;
  QToolButton *m_back, *m_forward, *m_favorites, *m_removeFavorite;
  QMenu *m_backMenu, *m_forwardMenu, *m_favoritesMenu, *m_removeMenu;
  QMenu* m_explorerMenu;
  TVelShellNotifyQt* m_notify;
  std::vector<std::string> m_filterMasks;
  std::string m_folder;
  std::string m_watched;
  TFolderHistory m_history;
  TFavoriteFolders m_favoriteFolders;
  bool m_showHidden = false;
};
