// A most-recently-used list (recent files, project groups, fonts) and its settings keys:
// "<prefix>1" … "<prefix><count>" in the list's own section.
#pragma once

#include <functional>
#include <string>
#include <vector>

// The few settings operations a list needs; the settings file class implements them.
class TMruStore {
 public:
  virtual ~TMruStore() = default;
  virtual std::string ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const = 0;
  virtual void WriteString(const std::string& section, const std::string& key, const std::string& value) = 0;
  virtual void DeleteKey(const std::string& section, const std::string& key) = 0;
  // Groups the writes of one save (one file write instead of one per key).
  virtual void BeginUpdate() {}
  virtual void EndUpdate() {}
};

class TMruList {
 public:
  TMruList(std::string section, std::string keyPrefix, int maxItems);

  const std::string& Section() const { return m_section; }
  const std::string& KeyPrefix() const { return m_keyPrefix; }
  int MaxItems() const { return m_maxItems; }
  const std::vector<std::string>& Items() const { return m_items; }
  int Count() const { return static_cast<int>(m_items.size()); }

  // Moves an equal entry (exact text) to the top, else inserts at the top; the oldest entry
  // falls off beyond the maximum. Empty text is ignored.
  void Add(const std::string& item);
  void Remove(const std::string& item);
  void Clear() { m_items.clear(); }
  // Drops the entries that name nothing that exists, checked from the last entry to the first.
  // Returns how many were dropped.
  int RemoveMissing(const std::function<bool(const std::string&)>& exists);

  // Reads "<prefix>1" … "<prefix><max>"; empty values are skipped, duplicates kept once.
  void Load(const TMruStore& store);
  // Writes the entries and deletes the keys beyond the current count up to the maximum.
  void Save(TMruStore& store) const;

 private:
  std::string m_section;
  std::string m_keyPrefix;
  int m_maxItems;
  std::vector<std::string> m_items;
};

// The three lists of the main window with their sections, prefixes and sizes.
TMruList MakeFileMru();     // "MRU Items", "MRU_FILE", 16
TMruList MakeProjectMru();  // "Project Group MRU Items", "MRU", 16
TMruList MakeFontMru();     // "MRU Fonts", "MRU_FONTS", 10

// A recent-fonts entry: "name, size, script" (script empty when unknown).
struct TMruFontEntry {
  std::string Name;
  int Size = 10;
  std::string Script;
};
std::string ComposeMruFont(const TMruFontEntry& font);
// First field (trimmed) the name, second the size (10 when not a number), third the script.
TMruFontEntry ParseMruFont(const std::string& text);
