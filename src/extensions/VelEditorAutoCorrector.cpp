/*
 * Defines an auto-correct entry, text typed and its replacement, as an item with two published
 * string properties, and the corrector that owns a list of them. The list is kept sorted in locale
 * order so IndexOf can search it by halves: LoadFromStream clears it, appends the file's items and
 * sorts, and SaveToText sorts before writing, so the written order is the order read back. The
 * activation key is turned into the set of trigger characters. ProgramAutoCorrector gives one
 * corrector for the whole program.
 */
#include "extensions/VelEditorAutoCorrector.h"

#include <algorithm>
#include <numeric>
#include <sstream>

#include "extensions/VelFileHead.h"
#include "extensions/VelLocaleOrder.h"
#include "text/FileIO.h"

const TVelClassInfo& TVelAutoCorrectItem::StaticClassInfo() {
  using T = TVelAutoCorrectItem;
  // Built once, on the first call; the property names "Typed" and "ReplaceWith" are the header
  // columns of the file.
  static const TVelClassInfo info =
      TVelClassBuilder<T>("TVelAutoCorrectItem").String("Typed", &T::Typed).String("ReplaceWith", &T::ReplaceWith).Build();
  return info;
}

std::string TVelAutoCorrectItem::DisplayName() const {
  // An entry missing either side shows the class name instead.
  if (Typed.empty() || ReplaceWith.empty()) return TVelCollectionItem::DisplayName();
  return Typed + " -> " + ReplaceWith;
}

void TVelAutoCorrectItem::Assign(const TVelAutoCorrectItem& source) {
  Typed = source.Typed;
  ReplaceWith = source.ReplaceWith;
}

TVelAutoCorrectItem& TVelAutoCorrectItems::Add(std::string typed, std::string replaceWith) {
  TVelAutoCorrectItem& item = Add();
  item.Typed = std::move(typed);
  item.ReplaceWith = std::move(replaceWith);
  return item;
}

void TVelAutoCorrectItems::Sort() {
  // The pairs are copied out first because Clear destroys the items; references taken to items
  // before Sort no longer refer into the list afterwards.
  std::vector<std::pair<std::string, std::string>> entries;
  entries.reserve(static_cast<size_t>(Count()));
  for (int i = 0; i < Count(); ++i) entries.emplace_back(Items(i).Typed, Items(i).ReplaceWith);
  std::vector<std::string> keys;
  keys.reserve(entries.size());
  for (const auto& e : entries) keys.push_back(e.first);
  // LocaleOrder gives the indices of keys in sorted order, and the items are rebuilt in that
  // order.
  const std::vector<size_t> order = LocaleOrder(keys);
  Clear();
  for (size_t k : order) Add(std::move(entries[k].first), std::move(entries[k].second));
}

int TVelAutoCorrectItems::IndexOf(std::string_view typed) const {
  // Lower bound by CompareLocaleOrder, so the list must be sorted by Sort; the exact comparison
  // below returns -1 when the item found is equal in locale order but differs byte for byte.
  int low = 0, high = Count();
  while (low < high) {
    const int mid = low + (high - low) / 2;
    if (CompareLocaleOrder(Items(mid).Typed, typed) < 0)
      low = mid + 1;
    else
      high = mid;
  }
  return low < Count() && Items(low).Typed == typed ? low : -1;
}

void TVelAutoCorrectItems::Assign(const TVelAutoCorrectItems& source) {
  // Without this check Clear would empty the source before it is copied.
  if (&source == this) return;
  Clear();
  for (int i = 0; i < source.Count(); ++i) Add().Assign(source.Items(i));
}

TVelEditorAutoCorrector::TVelEditorAutoCorrector() { SetActivationKey(DefaultActivationKey); }

void TVelEditorAutoCorrector::SetActivationKey(const std::string& value) {
  // The early return needs triggers already built, so the constructor's first call always builds
  // them.
  if (value == m_activationKey && !m_triggers.Empty()) return;
  m_activationKey = value;
  // Space and ";" are always added to the activation key, e.g. "." becomes ". ;".
  if (m_activationKey.find(' ') == std::string::npos) m_activationKey += ' ';
  if (m_activationKey.find(';') == std::string::npos) m_activationKey += ';';
  m_triggers = StrToCharSet(m_activationKey);
}

TVelLoadReport TVelEditorAutoCorrector::LoadFromFile(const std::string& fileName) {
  // A missing file gives an empty report, with Recognised false, and leaves the entries as they
  // were.
  if (!ExistingFile(fileName)) return {};
  bool cut = false;
  // Only the first MaxTypingAidFileSize bytes are read; cut tells whether the file was longer.
  std::istringstream stream(ReadFileHead(fileName, MaxTypingAidFileSize, &cut));
  TVelLoadReport report = LoadFromStream(stream);
  if (cut) report.Issues.push_back({0, "the file is larger than the limit; only its beginning was read"});
  return report;
}

TVelLoadReport TVelEditorAutoCorrector::LoadFromStream(std::istream& stream) {
  m_items.Clear();
  TVelLoadReport report = LoadCollectionFromCsv(stream, "TVelAutoCorrectItem", m_items);
  m_items.Sort();
  return report;
}

std::string TVelEditorAutoCorrector::SaveToText() {
  // Sorted first, so that the file reads back in the order it was written.
  m_items.Sort();
  std::ostringstream out;
  SaveCollectionToCsv(m_items, out);
  return out.str();
}

void TVelEditorAutoCorrector::SaveToFile(const std::string& fileName) { WriteFileSafely(fileName, SaveToText()); }

void TVelEditorAutoCorrector::SaveToStream(std::ostream& stream) {
  const std::string text = SaveToText();
  stream.write(text.data(), static_cast<std::streamsize>(text.size()));
}

const std::string* TVelEditorAutoCorrector::FindReplacement(std::string_view typed) const {
  const int k = m_items.IndexOf(typed);
  if (k < 0) return nullptr;
  const TVelAutoCorrectItem& item = m_items.Items(k);
  // An entry whose typed text is empty or a single blank is never used for a replacement.
  if (item.Typed.empty() || item.Typed == " ") return nullptr;
  return &item.ReplaceWith;
}

void TVelEditorAutoCorrector::Corrected() {
  if (m_beepOnCorrect && OnBeep) OnBeep();
}

TVelEditorAutoCorrector& ProgramAutoCorrector() {
  // Created on the first call and shared by every caller after that.
  static TVelEditorAutoCorrector corrector;
  return corrector;
}
