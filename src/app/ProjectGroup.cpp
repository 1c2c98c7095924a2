/*
 * Keeps a project group as a tree of TProjectNode objects: root at level 0, categories at level 1,
 * files at level 2. Each parent owns its children through unique_ptr, and each child keeps a raw
 * back pointer. ParseProjectGroup and SerializeProjectGroup turn the tree into the tab-indented
 * file text and back. The remaining functions turn a file's full name into the folder stored for
 * the group and back, and add files to categories.
 */
#include "app/ProjectGroup.h"

#include <algorithm>

#include "app/QuorEditUtils.h"
#include "text/FileIO.h"
#include "text/VelStrUtils.h"

namespace {

// Local names separate folders with "/" only; ":" and "\" belong to names here.
size_t LastSeparator(std::string_view text) { return text.rfind('/'); }

// Only a leading "/" marks an absolute local folder. An "FTP:" name does not count as one.
bool IsAbsoluteFolder(std::string_view folder) { return !folder.empty() && folder[0] == '/'; }

void Serialize(const TProjectNode& node, std::string& out) {
  for (const auto& child : node.Children) {
    // The tab count is level - 1, so a category gets no tab and a file gets one. This is the
    // indent that ParseProjectGroup compares against the previous node's level.
    out.append(static_cast<size_t>(child->Level() - 1), '\t');
    out += child->Folder;
    out += child->NodeName;
    out += "\r\n";
    Serialize(*child, out);
  }
}

}  // namespace

int TProjectNode::Level() const {
  int level = 0;
  // The level is counted by walking Parent pointers up to the root, so it costs one step per
  // ancestor on each call.
  for (const TProjectNode* p = Parent; p; p = p->Parent) ++level;
  return level;
}

TProjectNode* TProjectNode::AddChild(std::string name, std::string folder) {
  return InsertChild(Children.size(), std::move(name), std::move(folder));
}

TProjectNode* TProjectNode::InsertChild(size_t index, std::string name, std::string folder) {
  auto node = std::make_unique<TProjectNode>();
  node->NodeName = std::move(name);
  node->Folder = std::move(folder);
  // Parent is set before the node is stored, and the raw pointer is taken before the unique_ptr is
  // moved, so it stays valid after the insert.
  node->Parent = this;
  TProjectNode* raw = node.get();
  Children.insert(Children.begin() + static_cast<std::ptrdiff_t>(std::min(index, Children.size())),
                  std::move(node));
  return raw;
}

std::unique_ptr<TProjectNode> TProjectNode::Take(TProjectNode* child) {
  const int i = IndexOf(child);
  if (i < 0) return nullptr;
  std::unique_ptr<TProjectNode> node = std::move(Children[static_cast<size_t>(i)]);
  // The child's slot is erased after its pointer has been moved out; the detached node gets a null
  // Parent, so its Level becomes 0 until it is placed again.
  Children.erase(Children.begin() + i);
  node->Parent = nullptr;
  return node;
}

int TProjectNode::IndexOf(const TProjectNode* child) const {
  for (size_t i = 0; i < Children.size(); ++i)
    if (Children[i].get() == child) return static_cast<int>(i);
  return -1;
}

std::string ProjectNameOf(std::string_view text) {
  const size_t p = LastSeparator(text);
  return std::string(p == std::string_view::npos ? text : text.substr(p + 1));
}

std::string ProjectFolderOf(std::string_view text) {
  const size_t p = LastSeparator(text);
  return p == std::string_view::npos ? std::string() : std::string(text.substr(0, p + 1));
}

void ParseProjectGroup(std::string_view text, TProjectNode& root) {
  // The previous node starts at root; each line is placed relative to the node made just before
  // it.
  root.Children.clear();
  TProjectNode* previous = &root;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // CR LF, LF and a lone CR all end a line.
    pos = end;
    // One line break is consumed: CR LF counts as two characters, a lone CR or LF as one. A final
    // line break therefore adds no empty node, but an empty line in between does.
    if (pos < text.size()) pos += text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n' ? 2 : 1;

    size_t indent = 0;
    while (indent < line.size() && (line[indent] == '\t' || line[indent] == ' ')) ++indent;
    const std::string_view rest = line.substr(indent);
    const int level = previous->Level();
    // The indent counts tabs and spaces alike, one level each, and is capped so the int conversion
    // cannot overflow.
    const int depth = static_cast<int>(std::min<size_t>(indent, 1u << 20));
    // Example: "Docs", then "\ta/b.txt", then "\tc.txt", then "Src". Docs (indent 0, previous root
    // at 0) becomes a category with no folder. b.txt (indent 1, previous Docs at 1) becomes its
    // child with folder "a/". c.txt (indent 1, previous at 2) becomes a sibling. Src (indent 0,
    // previous at 2) falls to the else branch as a new category.
    if (depth == level) {
      // Only a node created at level 2 gets its folder split off; a category line keeps its whole
      // text as the name with no folder.
      const bool file = level + 1 == 2;
      previous = previous->AddChild(ProjectNameOf(rest), file ? ProjectFolderOf(rest) : std::string());
    } else if (depth + 1 == level) {
      previous = previous->Parent->AddChild(ProjectNameOf(rest), ProjectFolderOf(rest));
    } else {
      previous = root.AddChild(ProjectNameOf(rest), std::string());
    }
  }
}

std::string SerializeProjectGroup(const TProjectNode& root) {
  std::string out;
  Serialize(root, out);
  return out;
}

void SortProjectTree(TProjectNode& node) {
  // A stable sort, so names that compare equal keep their file order.
  std::stable_sort(node.Children.begin(), node.Children.end(), [](const auto& a, const auto& b) {
    return CompareTextLocale(a->NodeName, b->NodeName, ctlIgnoreCase | ctlStringSort) < 0;
  });
  for (auto& child : node.Children) SortProjectTree(*child);
}

std::string ProjectRelativeFolder(const std::string& groupFile, const std::string& fileName) {
  std::string folder = ProjectFolderOf(fileName);
  // The stored folder is returned as it stands for FTP names, relative folders, or a group not yet
  // saved to a file.
  if (IsFtpName(fileName) || IsFtpName(groupFile) || !IsAbsoluteFolder(folder) || groupFile.empty()) return folder;
  const std::string base = ExtractFileDir(ExpandFileName(groupFile));
  auto split = [](std::string_view path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
      size_t slash = path.find('/', start);
      if (slash == std::string_view::npos) slash = path.size();
      if (slash > start) parts.emplace_back(path.substr(start, slash - start));
      start = slash + 1;
    }
    return parts;
  };
  // Example: group "/home/u/p/g.qpj" and file "/home/u/src/a.c" give ["home","u","p"] and
  // ["home","u","src"]. Two folders are shared, so the result is "../src/". A file in the group's
  // own folder gives an empty text.
  const std::vector<std::string> from = split(base), to = split(ExtractFileDir(ExpandFileName(fileName)));
  size_t common = 0;
  while (common < from.size() && common < to.size() && from[common] == to[common]) ++common;
  std::string result;
  for (size_t i = common; i < from.size(); ++i) result += "../";
  for (size_t i = common; i < to.size(); ++i) result += to[i] + "/";
  return result;
}

std::string ProjectNodeFileName(const TProjectNode& node, const std::string& groupFile) {
  // Only level-2 nodes name files. Categories and any deeper nodes read from a file give an empty
  // name.
  if (node.Level() != 2) return {};
  if (IsAbsoluteFolder(node.Folder) || IsFtpName(node.Folder)) return node.Folder + node.NodeName;
  // A relative folder is resolved against the folder of the group file.
  return ExpandFileName(node.Folder + node.NodeName, ExtractFileDir(ExpandFileName(groupFile)));
}

bool ProjectHoldsFile(const TProjectNode& root, const std::string& groupFile, const std::string& fileName) {
  // The wanted name is expanded the same way ProjectNodeFileName expands stored ones, so a
  // relative and an absolute spelling of one local file compare equal.
  const std::string wanted = IsFtpName(fileName) ? fileName : ExpandFileName(fileName);
  for (const auto& category : root.Children)
    for (const auto& file : category->Children)
      if (ProjectNodeFileName(*file, groupFile) == wanted) return true;
  return false;
}

TProjectNode* AddFileToProjectTree(TProjectNode& root, TProjectNode* focused, const std::string& groupFile,
                                   const std::string& fileName, bool allowDuplicates) {
  if (!focused || fileName.empty()) return nullptr;
  // The duplicate check runs before anything is added, so a refused file leaves the tree
  // unchanged.
  if (!allowDuplicates && ProjectHoldsFile(root, groupFile, fileName)) return nullptr;
  TProjectNode* category = nullptr;
  if (focused->Level() == 1) category = focused;
  else if (focused->Level() == 2) category = focused->Parent;
  if (!category) return nullptr;
  // The folder is stored relative to the group file where possible, so the group still resolves
  // its files after being moved together with them.
  return category->AddChild(ProjectNameOf(fileName), ProjectRelativeFolder(groupFile, fileName));
}

void LoadProjectGroupFile(const std::string& fileName, TProjectNode& root) {
  ParseProjectGroup(ReadWholeFile(fileName), root);
}

void SaveProjectGroupFile(const std::string& fileName, const TProjectNode& root) {
  WriteFileSafely(fileName, SerializeProjectGroup(root));
}
