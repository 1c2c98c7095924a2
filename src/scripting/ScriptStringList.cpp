/*
 * Implements the script classes TStrings and TStringList. TScriptStringListObject holds the items
 * together with the Sorted, CaseSensitive, Duplicates and Delimiter settings, and its methods
 * raise EStringListError through the call context for bad indexes or edits a sorted list forbids.
 * AddStringListClasses registers TPersistent, TStrings and TStringList; each registered lambda
 * fetches the receiving object through Self and forwards to those methods. Whole-list replacements
 * sort in Assign, while sorted Add inserts by binary search. LoadFromFile and SaveToFile convert
 * the script file name to UTF-8 and report file errors as EInOutError.
 */
#include "scripting/ScriptStringList.h"

#include <algorithm>

#include "scripting/ScriptStandardLibrary.h"
#include "text/FileIO.h"
#include "text/VelEditorHelpers.h"

// Every whole-list replacement (Clear, Text, CommaText, DelimitedText, Assign and SplitWord) goes
// through here, so a sorted list stays sorted.
void TScriptStringListObject::Assign(std::vector<std::string> items) {
  m_items = std::move(items);
  if (Sorted) Sort();
}

// Sort and sorted Add order items with CompareTextLocale, ignoring case unless CaseSensitive.
// IndexOf and IndexOfName use exact or ASCII case-insensitive equality instead.
int TScriptStringListObject::Compare(const std::string& a, const std::string& b) const {
  return CompareTextLocale(a, b, CaseSensitive ? 0 : ctlIgnoreCase);
}

// Valid indexes are 0 to limit - 1. Insert passes Count() + 1 so that inserting at index Count
// appends.
void TScriptStringListObject::CheckIndex(TScriptCall& call, int index, int limit) const {
  if (index < 0 || index >= limit) call.Ctx.Raise("EStringListError", "List index out of bounds (" + std::to_string(index) + ")");
}

// An unsorted list appends and always accepts duplicates. A sorted list uses lower_bound to find
// the first item not less than s, and an equal item there is a duplicate: dupIgnore returns its
// index without inserting, dupError raises, and dupAccept inserts before it. For example, adding b
// to the sorted list a, c inserts at 1 and returns 1.
int TScriptStringListObject::Add(TScriptCall& call, const std::string& s) {
  if (!Sorted) {
    m_items.push_back(s);
    return Count() - 1;
  }
  auto at = std::lower_bound(m_items.begin(), m_items.end(), s,
                             [this](const std::string& a, const std::string& b) { return Compare(a, b) < 0; });
  if (at != m_items.end() && Compare(*at, s) == 0) {
    if (Duplicates == dupIgnore) return static_cast<int>(at - m_items.begin());
    if (Duplicates == dupError) call.Ctx.Raise("EStringListError", "String list does not allow duplicates");
  }
  return static_cast<int>(m_items.insert(at, s) - m_items.begin());
}

// Insert on a sorted list raises, because an item at an arbitrary index could break the order.
void TScriptStringListObject::Insert(TScriptCall& call, int index, const std::string& s) {
  if (Sorted) call.Ctx.Raise("EStringListError", "Operation not allowed on sorted list");
  CheckIndex(call, index, Count() + 1);
  m_items.insert(m_items.begin() + index, s);
}

void TScriptStringListObject::Delete(TScriptCall& call, int index) {
  CheckIndex(call, index, Count());
  m_items.erase(m_items.begin() + index);
}

const std::string& TScriptStringListObject::Get(TScriptCall& call, int index) const {
  CheckIndex(call, index, Count());
  return m_items[static_cast<size_t>(index)];
}

void TScriptStringListObject::Put(TScriptCall& call, int index, const std::string& s) {
  if (Sorted) call.Ctx.Raise("EStringListError", "Operation not allowed on sorted list");
  CheckIndex(call, index, Count());
  m_items[static_cast<size_t>(index)] = s;
}

// Linear search that returns the first match, or -1 when there is none.
int TScriptStringListObject::IndexOf(const std::string& s) const {
  for (size_t i = 0; i < m_items.size(); ++i)
    if (CaseSensitive ? m_items[i] == s : SameTextAscii(m_items[i], s)) return static_cast<int>(i);
  return -1;
}

// stable_sort keeps items that compare equal in their current relative order.
void TScriptStringListObject::Sort() {
  std::stable_sort(m_items.begin(), m_items.end(),
                   [this](const std::string& a, const std::string& b) { return Compare(a, b) < 0; });
}

// Every item is followed by "\n", so the items a and b give "a\nb\n" and an empty list gives an
// empty string.
std::string TScriptStringListObject::Text() const {
  std::string out;
  for (const auto& s : m_items) out += s + "\n";
  return out;
}

void TScriptStringListObject::SetText(const std::string& text) { Assign(veledit::SplitTextLines(text)); }

// Items are joined by the delimiter. An item is quoted when it is empty or contains a space, a
// double quote or the delimiter, and inner quotes are doubled; with ',' the items `a b` and `c`
// give `"a b",c`.
std::string TScriptStringListObject::DelimitedText(char delimiter) const {
  std::string out;
  for (size_t i = 0; i < m_items.size(); ++i) {
    const std::string& s = m_items[i];
    if (i) out += delimiter;
    const bool quote = s.empty() || s.find_first_of(std::string(" \"") + delimiter) != std::string::npos;
    out += quote ? "\"" + ReplaceString(s, "\"", "\"\"", rfReplaceAll) + "\"" : s;
  }
  return out;
}

// Leading spaces are skipped. A quoted item reads up to its closing quote, with a doubled quote
// giving one quote, and then any text up to a delimiter or space is appended. An unquoted item
// also ends at a space, so with ',' the text `a b,c` gives a, b and c. A delimiter at the very end
// adds an empty last item: "a," gives a and an empty string.
void TScriptStringListObject::SetDelimitedText(const std::string& text, char delimiter) {
  std::vector<std::string> items;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) break;
    std::string item;
    if (text[i] == '"') {
      for (++i; i < text.size(); ++i) {
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') ++i;
          else {
            ++i;
            break;
          }
        }
        item += text[i];
      }
      while (i < text.size() && text[i] != delimiter && text[i] != ' ') item += text[i++];
    } else {
      while (i < text.size() && text[i] != delimiter && text[i] != ' ') item += text[i++];
    }
    items.push_back(item);
    while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size() && text[i] == delimiter) {
      ++i;
      if (i >= text.size()) items.emplace_back();
    }
  }
  Assign(std::move(items));
}

// Compares only the part before the first '=', so items without '=' never match.
int TScriptStringListObject::IndexOfName(const std::string& name) const {
  for (size_t i = 0; i < m_items.size(); ++i) {
    const size_t eq = m_items[i].find('=');
    if (eq != std::string::npos && (CaseSensitive ? m_items[i].substr(0, eq) == name : SameTextAscii(m_items[i].substr(0, eq), name)))
      return static_cast<int>(i);
  }
  return -1;
}

void TScriptStringListObject::Exchange(TScriptCall& call, int a, int b) {
  CheckIndex(call, a, Count());
  CheckIndex(call, b, Count());
  std::swap(m_items[static_cast<size_t>(a)], m_items[static_cast<size_t>(b)]);
}

// Returns argument i as a string list. A nil argument or an object that is not a string list
// raises EAccessViolation, and a freed list raises EInvalidPointer.
TScriptStringListObject& ScriptStringList(TScriptCall& call, int i) {
  auto* list = dynamic_cast<TScriptStringListObject*>(call.Obj(i));
  if (!list) call.Ctx.Raise("EAccessViolation", "Access violation: the string list is nil");
  if (list->Freed()) call.Ctx.Raise("EInvalidPointer", "Invalid pointer operation: the object was freed");
  return *list;
}

namespace {

TScriptStringListObject& Self(TScriptCall& c) { return ScriptSelf<TScriptStringListObject>(c); }
// Clamps the 64-bit script value to int range, so an index of 2^32 becomes INT32_MAX and fails the
// bounds check instead of wrapping to 0.
int Index(TScriptCall& c, int i) { return static_cast<int>(std::clamp<int64_t>(c.Int(i), INT32_MIN, INT32_MAX)); }

// Takes the file name from argument 0, converts it from ANSI to UTF-8, and replaces the whole list
// with the file's lines.
void ReadFile(TScriptCall& c, TScriptStringListObject& list) {
  try {
    list.SetText(ReadWholeFile(ScriptToFileName(c.Str(0))));
  } catch (const EFileError& e) {
    c.Ctx.Raise("EInOutError", e.what());
  }
}

void WriteFile(TScriptCall& c, const TScriptStringListObject& list) {
  try {
    WriteFileSafely(ScriptToFileName(c.Str(0)), list.Text());
  } catch (const EFileError& e) {
    c.Ctx.Raise("EInOutError", e.what());
  }
}

void AddStringsMembers(TScriptLibrary& lib, TScriptClass* strings) {
  lib.AddMethod(strings, "function Add(const S : string) : Integer", [](TScriptCall& c) { c.Result = Self(c).Add(c, c.Str(0)); });
  lib.AddMethod(strings, "procedure Append(const S : string)", [](TScriptCall& c) { Self(c).Add(c, c.Str(0)); });
  lib.AddMethod(strings, "procedure Insert(Index : Integer; const S : string)",
                [](TScriptCall& c) { Self(c).Insert(c, Index(c, 0), c.Str(1)); });
  lib.AddMethod(strings, "procedure Delete(Index : Integer)", [](TScriptCall& c) { Self(c).Delete(c, Index(c, 0)); });
  lib.AddMethod(strings, "procedure Clear", [](TScriptCall& c) { Self(c).Assign({}); });
  lib.AddMethod(strings, "function IndexOf(const S : string) : Integer", [](TScriptCall& c) { c.Result = Self(c).IndexOf(c.Str(0)); });
  lib.AddMethod(strings, "function IndexOfName(const Name : string) : Integer",
                [](TScriptCall& c) { c.Result = Self(c).IndexOfName(c.Str(0)); });
  lib.AddMethod(strings, "procedure Exchange(Index1, Index2 : Integer)",
                [](TScriptCall& c) { Self(c).Exchange(c, Index(c, 0), Index(c, 1)); });
  // Deletes the item, then inserts it at NewIndex counted in the shortened list. Delete and Insert
  // apply their own index checks.
  lib.AddMethod(strings, "procedure Move(CurIndex, NewIndex : Integer)", [](TScriptCall& c) {
    auto& list = Self(c);
    const std::string s = list.Get(c, Index(c, 0));
    list.Delete(c, Index(c, 0));
    list.Insert(c, Index(c, 1), s);
  });
  lib.AddMethod(strings, "procedure AddStrings(Strings : TStrings)", [](TScriptCall& c) {
    auto& list = Self(c);
    // The source items are copied first, so adding a list to itself walks a fixed snapshot and
    // ends.
    const std::vector<std::string> items = ScriptStringList(c, 0).Items();
    for (const auto& s : items) list.Add(c, s);
  });
  lib.AddMethod(strings, "procedure Assign(Source : TStrings)",
                [](TScriptCall& c) { Self(c).Assign(ScriptStringList(c, 0).Items()); });
  lib.AddMethod(strings, "procedure LoadFromFile(const FileName : string)", [](TScriptCall& c) { ReadFile(c, Self(c)); });
  lib.AddMethod(strings, "procedure SaveToFile(const FileName : string)", [](TScriptCall& c) { WriteFile(c, Self(c)); });
  // BeginUpdate and EndUpdate are accepted and have no effect.
  lib.AddMethod(strings, "procedure BeginUpdate", [](TScriptCall&) {});
  lib.AddMethod(strings, "procedure EndUpdate", [](TScriptCall&) {});

  lib.AddProperty(strings, "property Count : Integer", [](TScriptCall& c) { c.Result = Self(c).Count(); }, nullptr);
  lib.AddProperty(
      strings, "property Strings[Index : Integer] : string",
      [](TScriptCall& c) { c.Result = Self(c).Get(c, Index(c, 0)); },
      [](TScriptCall& c) { Self(c).Put(c, Index(c, 0), c.Str(1)); }, true);
  lib.AddProperty(
      strings, "property Text : string", [](TScriptCall& c) { c.Result = Self(c).Text(); },
      [](TScriptCall& c) { Self(c).SetText(c.Str(0)); });
  lib.AddProperty(
      strings, "property CommaText : string", [](TScriptCall& c) { c.Result = Self(c).DelimitedText(','); },
      [](TScriptCall& c) { Self(c).SetDelimitedText(c.Str(0), ','); });
  lib.AddProperty(
      strings, "property DelimitedText : string",
      [](TScriptCall& c) { c.Result = Self(c).DelimitedText(Self(c).Delimiter); },
      [](TScriptCall& c) { Self(c).SetDelimitedText(c.Str(0), Self(c).Delimiter); });
  lib.AddProperty(
      strings, "property Delimiter : Char", [](TScriptCall& c) { c.Result = int64_t{static_cast<uint8_t>(Self(c).Delimiter)}; },
      [](TScriptCall& c) { Self(c).Delimiter = static_cast<char>(c.Int(0)); });
  lib.AddProperty(
      strings, "property Names[Index : Integer] : string",
      [](TScriptCall& c) {
        const std::string& s = Self(c).Get(c, Index(c, 0));
        const size_t eq = s.find('=');
        c.Result = eq == std::string::npos ? std::string() : s.substr(0, eq);
      },
      nullptr);
  lib.AddProperty(
      strings, "property Values[const Name : string] : string",
      [](TScriptCall& c) {
        auto& list = Self(c);
        const int i = list.IndexOfName(c.Str(0));
        // The value is the text after "Name=", found by skipping the requested name's length plus
        // one. A name that is not found gives an empty string.
        c.Result = i < 0 ? std::string() : list.Items()[static_cast<size_t>(i)].substr(c.Str(0).size() + 1);
      },
      [](TScriptCall& c) {
        auto& list = Self(c);
        const int i = list.IndexOfName(c.Str(0));
        if (c.Str(1).empty()) {
          if (i >= 0) list.Delete(c, i);
        } else if (i < 0) {
          list.Add(c, c.Str(0) + "=" + c.Str(1));
        } else {
          list.Put(c, i, c.Str(0) + "=" + c.Str(1));
        }
      });
}

}  // namespace

void AddStringListClasses(TScriptLibrary& lib) {
  lib.AddClass("TPersistent", "TObject");
  TScriptClass* strings = lib.AddClass("TStrings", "TPersistent");
  AddStringsMembers(lib, strings);
  TScriptClass* list = lib.AddClass("TStringList", "TStrings");
  // Create captures the TStringList class so that each new object is built with that class.
  lib.AddConstructor(list, "constructor Create", [list](TScriptCall& c) {
    c.Result = TScriptObjectPtr(std::make_shared<TScriptStringListObject>(list));
  });
  lib.AddMethod(list, "procedure Sort", [](TScriptCall& c) { Self(c).Sort(); });
  lib.AddEnum("TDuplicates", {"dupIgnore", "dupAccept", "dupError"});
  // Setting Sorted to true sorts at once; setting it to false keeps the current order.
  lib.AddProperty(
      list, "property Sorted : Boolean", [](TScriptCall& c) { c.Result = Self(c).Sorted; },
      [](TScriptCall& c) {
        Self(c).Sorted = c.Bool(0);
        if (c.Bool(0)) Self(c).Sort();
      });
  lib.AddProperty(
      list, "property CaseSensitive : Boolean", [](TScriptCall& c) { c.Result = Self(c).CaseSensitive; },
      [](TScriptCall& c) { Self(c).CaseSensitive = c.Bool(0); });
  // The setter clamps the value to 0..2, the range of the three TDuplicates names registered
  // above.
  lib.AddProperty(
      list, "property Duplicates : TDuplicates", [](TScriptCall& c) { c.Result = int64_t{Self(c).Duplicates}; },
      [](TScriptCall& c) { Self(c).Duplicates = static_cast<TScriptDuplicates>(std::clamp<int64_t>(c.Int(0), 0, 2)); });
}
