/*
 * Reads a text of tagged templates into items, keeps them in locale order of their names, finds
 * them by exact name or by typed prefix, and writes them back in the same tag form. TCdtReader
 * scans the text once: plain text gathers as code, "<N>" and "<D>" take the text up to the next
 * "<" as name and description, and "</C>" closes an item. Loading always sorts afterwards, which
 * the binary search by name relies on.
 */
#include "extensions/VelCodeTemplateList.h"

#include <sstream>

#include "extensions/VelFileHead.h"
#include "extensions/VelLocaleOrder.h"
#include "extensions/VelScanner.h"
#include "text/CodePage.h"
#include "text/FileIO.h"
#include "text/VelStrUtils.h"

namespace {

enum TTag { tgNone, tgName, tgDescription, tgDiscard, tgEnd };

// Tags match ignoring ASCII case; a discard tag throws away the code gathered so far, so only the
// text between "<C>" and "</C>" is kept as code.
TTag TagOf(std::string_view tag) {
  if (SameTextAscii(tag, "<N>")) return tgName;
  if (SameTextAscii(tag, "<D>")) return tgDescription;
  if (SameTextAscii(tag, "</C>")) return tgEnd;
  for (const char* discard : {"<C>", "<R>", "</R>", "</N>", "</D>"})
    if (SameTextAscii(tag, discard)) return tgDiscard;
  return tgNone;
}

class TCdtReader {
 public:
  explicit TCdtReader(std::istream& stream) : m_scanner(&stream) {}

  std::vector<TCodeTemplateItem> Run() {
    while (!m_scanner.AtEnd()) {
      std::string text = m_scanner.ReadUntil('<', false);
      if (!text.empty()) {
        m_code += text;
        continue;
      }
      std::string tag;
      if (!ReadTag(tag)) {
        m_code += tag;
        continue;
      }
      Apply(tag);
    }
    return std::move(m_items);
  }

 private:
  // From a "<" to the next ">". False, with the text read, when another "<" or the end
  // comes first: that "<" opened no tag.
  bool ReadTag(std::string& tag) {
    static const TVelScanner::TStoppers stoppers = TVelScanner::Stoppers("<>");
    // Takes the "<" at which the text before it ended.
    tag.assign(1, m_scanner.ReadChar());
    tag += m_scanner.ReadUntil(stoppers, false);
    if (m_scanner.AtEnd()) return false;
    const char next = m_scanner.ReadChar();
    if (next != '>') {
      // The "<" is left unread so that it can open a tag of its own: in "a<b<N>" the text "<b"
      // goes to the code and "<N>" is still seen as a tag.
      m_scanner.PutBack(1);
      return false;
    }
    tag += next;
    return true;
  }

  void Apply(const std::string& tag) {
    switch (TagOf(tag)) {
      case tgName: m_name = m_scanner.ReadUntil('<', false); break;
      case tgDescription: m_description = m_scanner.ReadUntil('<', false); break;
      case tgDiscard: m_code.clear(); break;
      case tgEnd:
        // An item is made only by "</C>"; one without "<N>" gets an empty name.
        m_items.push_back({std::move(m_name), std::move(m_description), std::move(m_code)});
        // Moved-from strings have unspecified contents, so they are cleared for the next item.
        m_name.clear();
        m_description.clear();
        m_code.clear();
        break;
      case tgNone: m_code += tag; break;
    }
  }

  TVelScanner m_scanner;
  std::string m_name, m_description, m_code;
  std::vector<TCodeTemplateItem> m_items;
};

}  // namespace

const TCodeTemplateItem* TCodeTemplateList::Items(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return &m_items[static_cast<size_t>(index)];
}

void TCodeTemplateList::Sort() {
  std::vector<std::string> names;
  names.reserve(m_items.size());
  for (const auto& item : m_items) names.push_back(item.Name);
  std::vector<TCodeTemplateItem> sorted;
  sorted.reserve(m_items.size());
  for (size_t k : LocaleOrder(names)) sorted.push_back(std::move(m_items[k]));
  m_items = std::move(sorted);
}

int TCodeTemplateList::IndexOfName(std::string_view name) const {
  int low = 0, high = Count();
  // Finds the first item not ordered before the name, so of several equal names the first is
  // returned; this holds only if Sort's order agrees with CompareLocaleIgnoreCase.
  while (low < high) {
    const int mid = low + (high - low) / 2;
    if (CompareLocaleIgnoreCase(m_items[static_cast<size_t>(mid)].Name, name) < 0)
      low = mid + 1;
    else
      high = mid;
  }
  return low < Count() && CompareLocaleIgnoreCase(m_items[static_cast<size_t>(low)].Name, name) == 0 ? low : -1;
}

int TCodeTemplateList::FindPrefix(std::string_view typed, int start, bool wrap) const {
  if (m_items.empty()) return -1;
  const CodePage& cp = CodePage::Ansi();
  const std::string wanted = cp.UpperCase(typed);
  // With three items, start 2 and wrap, the items are checked in the order 2, 0, 1; without wrap
  // only 2 is checked.
  if (start < 0 || start >= Count()) start = 0;
  int i = start;
  do {
    const std::string name = cp.UpperCase(m_items[static_cast<size_t>(i)].Name);
    if (name.compare(0, wanted.size(), wanted) == 0) return i;
    if (++i >= Count()) {
      if (!wrap) return -1;
      i = 0;
    }
  } while (i != start);
  return -1;
}

void TCodeTemplateList::LoadFromFile(const std::string& fileName) {
  if (!ExistingFile(fileName)) return;
  LoadFromText(ReadFileHead(fileName, MaxTypingAidFileSize));
}

void TCodeTemplateList::LoadFromText(std::string_view text) {
  std::istringstream stream{std::string(text)};
  m_items = TCdtReader(stream).Run();
  Sort();
}

std::string TCodeTemplateList::SaveToText() const {
  std::string out;
  for (const auto& item : m_items)
    out += "<N>" + item.Name + "</N><D>" + item.Description + "</D><C>" + item.Code + "</C>\r\n";
  return out;
}

void TCodeTemplateList::SaveToFile(const std::string& fileName) const { WriteFileSafely(fileName, SaveToText()); }
