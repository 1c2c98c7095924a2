// Code templates: a named piece of code with a description, and the template file (.cdt).
//
// A .cdt file is read byte by byte. Tags, recognised without regard to letter case:
//   <N>name  <D>description  (each up to the next "<")
//   <C>, <R>, </R>, </N>, </D>   discard the code collected so far
//   </C>                         adds the template (name, description, code) and empties all three
// Any other text, and any other "<...>", is collected as code. A "<" followed by another "<"
// before any ">" opens no tag (code such as "a < b" or "x << 1"); it is text as well.
// Code after the last </C> is dropped. The writer puts one template per record:
//   <N>name</N><D>description</D><C>code</C> CR LF
// in list order, so a file written by it reads back the same and is written again byte for
// byte. Names and descriptions cannot hold "<", and code cannot hold one of the tags above.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct TCodeTemplateItem {
  std::string Name;
  std::string Description;
  std::string Code;  // may hold line breaks; its first lone "|" is the caret mark
  bool operator==(const TCodeTemplateItem&) const = default;
};

class TCodeTemplateList {
 public:
  void Clear() { m_items.clear(); }
  int Count() const { return static_cast<int>(m_items.size()); }
  // nullptr outside 0 .. Count - 1.
  const TCodeTemplateItem* Items(int index) const;
  void Add(TCodeTemplateItem item) { m_items.push_back(std::move(item)); }
  // By name in the locale's case-sensitive order.
  void Sort();
  // Binary search, letter case ignored; the first match in list order, or -1.
  int IndexOfName(std::string_view name) const;
  // Type-ahead: the first template from start on whose name begins with typed (letter case
  // ignored); after the last one the search goes on from the first when wrap is set, and it
  // stops when it comes back to start. -1 when none.
  int FindPrefix(std::string_view typed, int start, bool wrap) const;

  // A missing file leaves the list as it is. Otherwise the list becomes the file's templates
  // (read from at most MaxTypingAidFileSize bytes), sorted. Read errors raise EFileError.
  void LoadFromFile(const std::string& fileName);
  // Replaces the list by the templates of a file's text, sorted.
  void LoadFromText(std::string_view text);
  std::string SaveToText() const;
  // Writes safely: the old file stays whole until the new one is complete.
  void SaveToFile(const std::string& fileName) const;

 private:
  std::vector<TCodeTemplateItem> m_items;
};
