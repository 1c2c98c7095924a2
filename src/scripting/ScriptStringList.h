// TStrings and TStringList as scripts see them: a list of byte strings with optional sorting.
#pragma once

#include <string>
#include <vector>

#include "scripting/ScriptLibrary.h"

enum TScriptDuplicates : uint8_t { dupIgnore, dupAccept, dupError };

class TScriptStringListObject : public TScriptObject {
 public:
  using TScriptObject::TScriptObject;

  int Count() const { return static_cast<int>(m_items.size()); }
  const std::vector<std::string>& Items() const { return m_items; }
  void Assign(std::vector<std::string> items);
  // The index of the string; a sorted list skips an ignored duplicate and raises for dupError.
  int Add(TScriptCall& call, const std::string& s);
  void Insert(TScriptCall& call, int index, const std::string& s);
  void Delete(TScriptCall& call, int index);
  const std::string& Get(TScriptCall& call, int index) const;
  void Put(TScriptCall& call, int index, const std::string& s);
  int IndexOf(const std::string& s) const;
  void Sort();
  std::string Text() const;
  void SetText(const std::string& text);
  std::string DelimitedText(char delimiter) const;
  void SetDelimitedText(const std::string& text, char delimiter);
  int IndexOfName(const std::string& name) const;
  void Exchange(TScriptCall& call, int a, int b);

  bool Sorted = false;
  bool CaseSensitive = false;
  TScriptDuplicates Duplicates = dupIgnore;
  char Delimiter = ',';

 private:
  int Compare(const std::string& a, const std::string& b) const;
  void CheckIndex(TScriptCall& call, int index, int limit) const;
  std::vector<std::string> m_items;
};

// The TStrings argument i of a call; nil or a freed list raises.
TScriptStringListObject& ScriptStringList(TScriptCall& call, int i);
