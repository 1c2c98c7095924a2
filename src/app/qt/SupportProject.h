// The project page of the side pane: the tree of the open project group over the model in
// app/ProjectGroup.h, with the group's commands. The tree widget is rebuilt from the model after
// each change, so the model is the only copy of the group.
#pragma once

#include <QTreeWidget>
#include <functional>
#include <string>
#include <vector>

#include "app/ProjectGroup.h"

class TProjectTreeWidget;

class TSupportProject : public QObject {
  Q_OBJECT
 public:
  explicit TSupportProject(QWidget* parent);
  QTreeWidget* Tree() const;

  // Opens a file node's file.
  std::function<void(const std::string& fileName)> OpenDocument;
  // Reports a write failure; the command ends there.
  std::function<void(const std::string& message)> ShowError;

  // Nothing when the file does not exist; false then.
  bool LoadProjectGroup(const std::string& fileName);
  // False when the file could not be written (the group's name stays as it was).
  bool SaveProjectGroup(const std::string& fileName);
  void ClearProjectGroup();
  void AddCategory(const std::string& name);
  // Adds beside or under the focused node and saves; nothing without one.
  void AddFilesToProject(const std::vector<std::string>& names);
  void RemoveProjectNode();
  void SortProject();
  void OpenProjectNode();
  void SetColumnTitles();

  bool HasFocusedNode() const { return FocusedNode() != nullptr; }
  bool FocusedBelowTop() const;
  const TProjectNode& Root() const { return m_root; }
  // The group's node count below the top, for tests and benchmarks.
  size_t NodeCount() const;

 private:
  friend class TProjectTreeWidget;
  TProjectNode* FocusedNode() const;
  TProjectNode* NodeOf(const QTreeWidgetItem* item) const;
  void Rebuild(const TProjectNode* focus);
  void AddFileToProject(const std::string& fileName);
  void CategoryEdited(QTreeWidgetItem* item);
  // Moves dragged file nodes onto target (a category: last children; a file: before it).
  void MoveFiles(const std::vector<TProjectNode*>& files, TProjectNode* target);

  TProjectTreeWidget* m_tree;
  TProjectNode m_root;
  bool m_loaded = false;  // the group node exists
  bool m_rebuilding = false;
};
