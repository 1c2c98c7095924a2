// A project group: files sorted into categories, kept in a ".qpj" text file with one node per
// line (a category name, then each of its files after a tab). The tree lives here without any
// window; the side pane shows it and the main window's commands change it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct TProjectNode {
  std::string NodeName;  // column 0: the name without folder
  std::string Folder;    // column 1 of a file: its folder as stored (ends with "/"), else empty
  TProjectNode* Parent = nullptr;
  std::vector<std::unique_ptr<TProjectNode>> Children;

  int Level() const;  // 0 the group, 1 a category, 2 a file, deeper levels as read
  TProjectNode* AddChild(std::string name, std::string folder);
  // Inserts at index (clamped to the end).
  TProjectNode* InsertChild(size_t index, std::string name, std::string folder);
  // Detaches the child and hands it over.
  std::unique_ptr<TProjectNode> Take(TProjectNode* child);
  int IndexOf(const TProjectNode* child) const;
};

// The part of a stored text after its last separator, and the part up to and including it.
std::string ProjectNameOf(std::string_view text);
std::string ProjectFolderOf(std::string_view text);

// Builds the tree below root (which is cleared; its NodeName is left alone) from a file's text.
// Any line becomes a node: a line indented like the previous node is its child, one level less
// its sibling, anything else a new category.
void ParseProjectGroup(std::string_view text, TProjectNode& root);
// The file text: every node below root in depth-first order, level - 1 tabs, Folder, NodeName,
// CR LF. An empty group is an empty text.
std::string SerializeProjectGroup(const TProjectNode& root);

// Sorts every level by NodeName in the user's collation, ignoring case, punctuation counted.
void SortProjectTree(TProjectNode& node);

// The folder part of fileName as stored for a group kept in groupFile: relative to the group
// file's folder ("../" steps, then the remaining folders) when both are local names, otherwise
// the full folder. Ends with "/" unless empty.
std::string ProjectRelativeFolder(const std::string& groupFile, const std::string& fileName);
// The full name of a file node (level 2); empty for any other node.
std::string ProjectNodeFileName(const TProjectNode& node, const std::string& groupFile);
// Whether a file node of the group resolves to fileName.
bool ProjectHoldsFile(const TProjectNode& root, const std::string& groupFile, const std::string& fileName);

// Adds fileName beside or under the focused node: a category receives it as its child, a file
// gives it a sibling; the group node or a deeper node receives nothing. With allowDuplicates
// false a file already in the group is refused. Returns the new node or nullptr. Does not sort.
TProjectNode* AddFileToProjectTree(TProjectNode& root, TProjectNode* focused, const std::string& groupFile,
                                   const std::string& fileName, bool allowDuplicates);

// Reads and writes group files; both throw EFileError.
void LoadProjectGroupFile(const std::string& fileName, TProjectNode& root);
void SaveProjectGroupFile(const std::string& fileName, const TProjectNode& root);
