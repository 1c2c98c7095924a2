/*
 * Checks that a custom-action file is well-formed XML with <actions> as its root, and adds or
 * removes one <action> element by plain text search so every other byte stays as it was.
 * IsThunarActionList walks the text once. It hands each kind of markup to SkipReference, ReadTag
 * or SkipPast, and keeps a stack of open element names to match end tags. WithThunarAction first
 * calls WithoutThunarAction, which uses FindAction, then inserts the block before the last
 * </actions>, so calling it again still leaves one copy.
 */
#include "shellext/ThunarActions.h"

#include <cctype>
#include <vector>

namespace {

// ASCII letters and digits, '-', '_', '.', ':' and any byte of 0x80 or above count as name
// characters, so multi-byte UTF-8 names pass without further checks.
bool IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' || c == ':' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// Checks an entity or character reference at text[i] == '&'; advances past it.
bool SkipReference(const std::string& text, size_t& i) {
  // The reference runs to the next ';' anywhere later in the text; no ';' at all, or "&;" (end ==
  // i + 1), fails.
  size_t end = text.find(';', i);
  if (end == std::string::npos || end == i + 1) return false;
  std::string name = text.substr(i + 1, end - i - 1);
  // name is non-empty here because end > i + 1; "&#;" and "&#x;" fail the size check, "&#65;"
  // passes as decimal and "&#x4A;" as hex.
  if (name[0] == '#') {
    const bool hex = name.size() > 1 && name[1] == 'x';
    const size_t from = hex ? 2 : 1;
    if (name.size() <= from) return false;
    for (size_t k = from; k < name.size(); ++k)
      if (!(hex ? std::isxdigit(static_cast<unsigned char>(name[k])) : std::isdigit(static_cast<unsigned char>(name[k]))))
        return false;
  } else {
    for (char c : name)
      if (!IsNameChar(c)) return false;
  }
  i = end + 1;
  return true;
}

// Reads a start or end tag at text[i] == '<'; name gets its name, closing/empty its kind.
bool ReadTag(const std::string& text, size_t& i, std::string& name, bool& closing, bool& empty) {
  size_t p = i + 1;
  closing = p < text.size() && text[p] == '/';
  if (closing) ++p;
  const size_t nameStart = p;
  while (p < text.size() && IsNameChar(text[p])) ++p;
  // A '<' not followed by a name character, as in "< a" or "</>", is rejected.
  if (p == nameStart) return false;
  name = text.substr(nameStart, p - nameStart);
  empty = false;
  while (p < text.size()) {
    const char c = text[p];
    if (c == '>') {
      i = p + 1;
      return true;
    }
    // Only a start tag can end in "/>" and be empty.
    if (c == '/' && !closing && p + 1 < text.size() && text[p + 1] == '>') {
      empty = true;
      i = p + 2;
      return true;
    }
    // Quoted values are skipped whole, so a '>' inside them does not end the tag; a '<' before the
    // closing quote, or any quote in an end tag, fails.
    if (c == '"' || c == '\'') {
      if (closing) return false;
      const size_t end = text.find(c, p + 1);
      if (end == std::string::npos || text.find('<', p + 1) < end) return false;
      p = end + 1;
      continue;
    }
    // A bare '<' inside a tag, or reaching the end of the text, means the tag never closed.
    if (c == '<') return false;
    ++p;
  }
  return false;
}

// Moves i just past the next occurrence of end; false when end never occurs.
bool SkipPast(const std::string& text, size_t& i, const char* end) {
  const size_t at = text.find(end, i);
  if (at == std::string::npos) return false;
  i = at + std::string(end).size();
  return true;
}

}  // namespace

// Unregister compares a file against this exact string to tell whether nothing but the added
// action was in it.
std::string EmptyThunarActions() { return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n</actions>\n"; }

bool IsThunarActionList(const std::string& text) {
  // Names of the elements opened and not yet closed; empty means the scan is outside the root.
  std::vector<std::string> open;
  bool sawRoot = false;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '&') {
      if (!SkipReference(text, i)) return false;
      continue;
    }
    if (c != '<') {
      // text outside the root element may only be blank
      if (open.empty() && !std::isspace(static_cast<unsigned char>(c))) return false;
      ++i;
      continue;
    }
    // Comments may stand anywhere, CDATA only inside the root, and <?...?> or <!...> declarations
    // only outside it, each skipped to its first terminator.
    if (text.compare(i, 4, "<!--") == 0) {
      if (!SkipPast(text, i, "-->")) return false;
    } else if (text.compare(i, 9, "<![CDATA[") == 0) {
      if (open.empty() || !SkipPast(text, i, "]]>")) return false;
    } else if (text.compare(i, 2, "<?") == 0 || text.compare(i, 2, "<!") == 0) {
      if (!open.empty() || !SkipPast(text, i, ">")) return false;
    } else {
      std::string name;
      bool closing = false, empty = false;
      if (!ReadTag(text, i, name, closing, empty)) return false;
      if (closing) {
        if (open.empty() || open.back() != name) return false;
        open.pop_back();
      } else {
        // A start tag at depth zero is the root: it must be named actions and may appear only
        // once, so a second top-level element fails.
        if (open.empty()) {
          if (sawRoot || name != "actions") return false;
          sawRoot = true;
        }
        // An empty root <actions/> sets sawRoot without being pushed, and is accepted.
        if (!empty) open.push_back(name);
      }
    }
  }
  // Empty text fails because no root was seen; so does text with an element left open.
  return sawRoot && open.empty();
}

namespace {

// [start, end) of the action element with the unique id, widened to its line; npos if none.
std::pair<size_t, size_t> FindAction(const std::string& text, const std::string& uniqueId) {
  // Only this exact text, with no blanks inside the tags, identifies the action.
  const std::string idTag = "<unique-id>" + uniqueId + "</unique-id>";
  for (size_t from = 0;;) {
    const size_t begin = text.find("<action>", from);
    if (begin == std::string::npos) return {std::string::npos, 0};
    const size_t close = text.find("</action>", begin);
    if (close == std::string::npos) return {std::string::npos, 0};
    size_t end = close + 9;
    // The id counts only when it comes before the first </action> after this <action>.
    if (text.find(idTag, begin) < close) {
      // Blanks back to the previous other character are taken too, and one '\n' after </action>;
      // for "\t<action>…</action>\n", start is one byte before the '<' and end one past the '\n'.
      size_t start = begin;
      while (start > 0 && (text[start - 1] == ' ' || text[start - 1] == '\t')) --start;
      if (end < text.size() && text[end] == '\n') ++end;
      return {start, end};
    }
    // The next search starts after this element, so each <action> is checked once.
    from = end;
  }
}

}  // namespace

std::string WithoutThunarAction(const std::string& text, const std::string& uniqueId) {
  auto [start, end] = FindAction(text, uniqueId);
  // With no matching action the text comes back unchanged, which lets Unregister skip rewriting
  // the file.
  if (start == std::string::npos) return text;
  return text.substr(0, start) + text.substr(end);
}

std::string WithThunarAction(const std::string& text, const std::string& block, const std::string& uniqueId) {
  std::string out = WithoutThunarAction(text, uniqueId);
  // The last closing tag is used; without one the text is returned with only the old action taken
  // out.
  size_t at = out.rfind("</actions>");
  if (at == std::string::npos) return out;
  // before the blanks that indent the closing tag, so taking the block out (with the blanks
  // before it and its line break) gives back these bytes exactly
  while (at > 0 && (out[at - 1] == ' ' || out[at - 1] == '\t')) --at;
  // ThunarActionBlock begins with a tab and ends with '\n', so inserting it before the indentation
  // of </actions> keeps that tag's own indentation after it.
  return out.insert(at, block);
}
