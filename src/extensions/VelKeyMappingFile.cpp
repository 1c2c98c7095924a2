/*
 * Parses key-mapping text into lines that each keep their own line break, finds and edits INI
 * sections on those lines, and applies the Actions and EditorCommand sections to a key map.
 * LoadFromText rejects oversized, UTF-16 and binary text before Clear, so a rejected text leaves
 * the earlier lines in place. Section lookups rescan the lines on every call. AddEntry and
 * SetEntries write new lines with the file's first line break. LoadKeyMappings resets the key map
 * to its defaults before reading, and KeyMappingFileName picks the file to read.
 */
#include "extensions/VelKeyMappingFile.h"

#include <algorithm>
#include <filesystem>

#include "text/FileIO.h"
#include "text/VelStrUtils.h"

namespace {

// Key-mapping files are a few kilobytes; anything this large is not one.
constexpr size_t MaxKeyMappingFileSize = 1 << 20;

// Only spaces and tabs are trimmed; a line never holds CR or LF, because lines are split at both.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// "[Name]" -> true and the name; comments start with ';'.
bool ParseSectionHeader(std::string_view line, std::string_view* name) {
  line = TrimBlanks(line);
  if (line.empty() || line.front() != '[') return false;
  // Text after the first ']' is ignored, so "[Keys] ; note" still names Keys; "[]" gives an empty
  // name.
  size_t close = line.find(']');
  if (close == std::string_view::npos) return false;
  *name = TrimBlanks(line.substr(1, close - 1));
  return true;
}

// Key is the text before the first "=", value the text between the first and second "=".
bool ParseEntry(std::string_view line, std::string* name, std::string* value) {
  std::string_view trimmed = TrimBlanks(line);
  // Blank lines and lines starting with ';' are not entries.
  if (trimmed.empty() || trimmed.front() == ';') return false;
  size_t eq = trimmed.find('=');
  if (eq == std::string_view::npos) return false;
  std::string_view rest = trimmed.substr(eq + 1);
  *name = std::string(TrimBlanks(trimmed.substr(0, eq)));
  *value = std::string(TrimBlanks(rest.substr(0, rest.find('='))));
  return true;
}

// Built by appending: GCC 12 warns falsely (-Wrestrict) about operator+ chains here.
std::string Join(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text.append(part);
  return text;
}

std::string Where(int lineNo) { return Join({"line ", std::to_string(lineNo)}); }

}  // namespace

void TVelKeyMappingFile::Clear() {
  m_bom.clear();
  m_lines.clear();
  // CR LF is the break for added lines until a loaded text supplies its own.
  m_lineBreak = "\r\n";
}

void TVelKeyMappingFile::LoadFromFile(const std::string& fileName) {
  std::error_code error;
  // When the size cannot be read (e.g. a missing file), error is set, the size check is skipped
  // and reading goes on. Otherwise an oversized file is rejected before any of it is read into
  // memory.
  uintmax_t size = std::filesystem::file_size(fileName, error);
  if (!error && size > MaxKeyMappingFileSize)
    throw EFileError(fileName, Join({"not a key-mapping file: ", std::to_string(size), " bytes is far too large"}));
  LoadFromText(ReadWholeFile(fileName), fileName);
}

void TVelKeyMappingFile::LoadFromText(std::string_view text, const std::string& fileName) {
  // The name is used only in error messages.
  const std::string name = fileName.empty() ? std::string("key-mapping text") : fileName;
  if (text.size() > MaxKeyMappingFileSize)
    throw EFileError(name, Join({"not a key-mapping file: ", std::to_string(text.size()), " bytes is far too large"}));
  // A UTF-16 byte-order mark in either byte order.
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"))
    throw EFileError(name, "not a key-mapping file: UTF-16 text; save it as ANSI or UTF-8");
  // The offset counts from the start of the text, a UTF-8 mark included, since the mark is not yet
  // removed.
  if (size_t nul = text.find('\0'); nul != std::string_view::npos)
    throw EFileError(name, Join({"not a key-mapping file: binary data (NUL byte at offset ", std::to_string(nul), ")"}));

  // Clear comes only after every check, so a rejected text leaves the object as it was.
  Clear();
  if (text.starts_with("\xEF\xBB\xBF")) {
    m_bom = text.substr(0, 3);
    text.remove_prefix(3);
  }
  bool lineBreakSeen = false;
  size_t pos = 0;
  // Each line keeps its own break. A text ending in a break yields no empty last line, and a last
  // line without a break gets eol "". For example, "a\r\nb" gives ("a", "\r\n") and ("b", "").
  while (pos < text.size()) {
    size_t brk = text.find_first_of("\r\n", pos);
    Line line;
    if (brk == std::string_view::npos) {
      line.text = text.substr(pos);
      pos = text.size();
    } else {
      line.text = text.substr(pos, brk - pos);
      // A CR at the very end of the text, or one followed by anything but LF, is a lone CR break.
      bool crlf = text[brk] == '\r' && brk + 1 < text.size() && text[brk + 1] == '\n';
      size_t eolLength = crlf ? 2 : 1;
      line.eol = crlf ? "\r\n" : text[brk] == '\r' ? "\r" : "\n";
      pos = brk + eolLength;
      // The first break found becomes the break for added lines; a text with no break keeps CR LF
      // from Clear.
      if (!lineBreakSeen) {
        m_lineBreak = line.eol;
        lineBreakSeen = true;
      }
    }
    m_lines.push_back(std::move(line));
  }
}

std::string TVelKeyMappingFile::SaveToText() const {
  // Mark, then each line's text and its own break, so a loaded text is reproduced byte for byte.
  std::string text = m_bom;
  for (const Line& line : m_lines) {
    text += line.text;
    text += line.eol;
  }
  return text;
}

void TVelKeyMappingFile::SaveToFile(const std::string& fileName) const {
  WriteFileSafely(fileName, SaveToText());
}

int TVelKeyMappingFile::SectionHeaderIndex(std::string_view section) const {
  // Returns the first header whose name matches ignoring ASCII case, or -1 when there is none; a
  // later section of the same name is not found here.
  for (size_t i = 0; i < m_lines.size(); ++i) {
    std::string_view name;
    if (ParseSectionHeader(m_lines[i].text, &name) && SameTextAscii(name, section)) return static_cast<int>(i);
  }
  return -1;
}

int TVelKeyMappingFile::SectionEndIndex(int headerIndex) const {
  int end = headerIndex + 1;
  for (int i = headerIndex + 1; i < static_cast<int>(m_lines.size()); ++i) {
    std::string_view name;
    if (ParseSectionHeader(m_lines[i].text, &name)) break;
    // Comment lines count as non-blank. Trailing blank lines stay outside the section, so new
    // entries go before them; a section with no non-blank lines ends at headerIndex + 1.
    if (!TrimBlanks(m_lines[i].text).empty()) end = i + 1;
  }
  return end;
}

std::vector<TVelKeyMappingEntry> TVelKeyMappingFile::Entries(std::string_view section) const {
  std::vector<TVelKeyMappingEntry> entries;
  bool inSection = false;
  // Every section of that name contributes, not just the first; lines before the first header
  // belong to no section.
  for (size_t i = 0; i < m_lines.size(); ++i) {
    std::string_view header;
    if (ParseSectionHeader(m_lines[i].text, &header)) {
      inSection = SameTextAscii(header, section);
      continue;
    }
    TVelKeyMappingEntry entry;
    if (inSection && ParseEntry(m_lines[i].text, &entry.Name, &entry.Value)) {
      entry.LineNo = static_cast<int>(i) + 1;
      entries.push_back(std::move(entry));
    }
  }
  return entries;
}

void TVelKeyMappingFile::AddEntry(std::string_view section, std::string_view name, std::string_view value) {
  std::string text = Join({name, "=", value});
  int header = SectionHeaderIndex(section);
  if (header < 0) {
    // Ends the last line with a break, then separates the new section with one blank line unless
    // the file already ends in a blank line.
    if (!m_lines.empty()) {
      if (m_lines.back().eol.empty()) m_lines.back().eol = m_lineBreak;
      if (!TrimBlanks(m_lines.back().text).empty()) m_lines.push_back({"", m_lineBreak});
    }
    m_lines.push_back({Join({"[", section, "]"}), m_lineBreak});
    m_lines.push_back({std::move(text), m_lineBreak});
    return;
  }
  int at = SectionEndIndex(header);
  // at - 1 is the header or the section's last non-blank line. Giving it a break keeps the
  // inserted line from joining it when saved.
  if (m_lines[at - 1].eol.empty()) m_lines[at - 1].eol = m_lineBreak;
  m_lines.insert(m_lines.begin() + at, Line{std::move(text), m_lineBreak});
}

void TVelKeyMappingFile::SetEntries(std::string_view section, const std::vector<TVelKeyMappingEntry>& entries) {
  int header = SectionHeaderIndex(section);
  if (header >= 0) {
    int end = SectionEndIndex(header);
    std::string name, value;
    // Walks backward so an erase does not shift lines still to be visited. Only entry lines
    // between the header and the end go; comments and blank lines stay.
    for (int i = end - 1; i > header; --i)
      if (ParseEntry(m_lines[i].text, &name, &value)) m_lines.erase(m_lines.begin() + i);
  }
  // AddEntry finds the section again on each call, so the entries follow the lines that remain, in
  // the given order.
  for (const TVelKeyMappingEntry& entry : entries) AddEntry(section, entry.Name, entry.Value);
  // With no entries and no existing section, the header alone is written, so the section still
  // exists.
  if (entries.empty() && header < 0) {
    if (!m_lines.empty() && m_lines.back().eol.empty()) m_lines.back().eol = m_lineBreak;
    m_lines.push_back({Join({"[", section, "]"}), m_lineBreak});
  }
}

std::vector<TVelActionShortCut> ApplyKeyMappingFile(const TVelKeyMappingFile& file, TVelEditorShortCut& keyMap,
                                                    std::vector<std::string>* warnings) {
  auto warn = [warnings](const std::string& text) {
    if (warnings) warnings->push_back(text);
  };
  // Resetting first means that applying a file twice does not stack bindings from the earlier run.
  keyMap.LoadDefault();
  std::vector<TVelActionShortCut> actions;
  for (const TVelKeyMappingEntry& entry : file.Entries(TVelKeyMappingFile::ActionsSection)) {
    TShortCut shortCut = MenuTextToShortCut(entry.Value);
    // An empty value means no shortcut and gives no warning; an unknown text warns, and the action
    // is still returned with scNone.
    if (shortCut == scNone && !entry.Value.empty())
      warn(Where(entry.LineNo) + ": unknown shortcut \"" + entry.Value + "\" for " + entry.Name);
    actions.push_back({entry.Name, shortCut});
  }
  for (const TVelKeyMappingEntry& entry : file.Entries(TVelKeyMappingFile::EditorCommandSection)) {
    std::optional<TVelEditorCommand> command = EditorCommandFromName(entry.Name);
    if (!command) warn(Where(entry.LineNo) + ": unknown editor command \"" + entry.Name + "\"");
    TShortCut shortCut = MenuTextToShortCut(entry.Value);
    if (shortCut == scNone && !entry.Value.empty())
      warn(Where(entry.LineNo) + ": unknown shortcut \"" + entry.Value + "\" for " + entry.Name);
    // Invalid entries are still added: an unknown command binds aecUnknownCommand, and an unknown
    // shortcut gives key 0 with no modifiers.
    keyMap.ShortCut().AddShortCut(command.value_or(aecUnknownCommand), ShortCutKey(shortCut), ShortCutShift(shortCut));
  }
  return actions;
}

std::vector<TVelActionShortCut> LoadKeyMappings(TVelEditorShortCut& keyMap, const std::string& fileName,
                                                std::vector<std::string>* warnings) {
  keyMap.LoadDefault();
  if (fileName.empty() || !FileExists(fileName)) return {};
  TVelKeyMappingFile file;
  file.LoadFromFile(fileName);
  std::vector<std::string> found;
  std::vector<TVelActionShortCut> actions = ApplyKeyMappingFile(file, keyMap, &found);
  if (warnings)
    for (std::string& text : found) warnings->push_back(fileName + ": " + text);
  return actions;
}

std::string KeyMappingFileName(const std::string& configured, const std::vector<std::string>& folders) {
  if (!configured.empty() && FileExists(configured)) return configured;
  for (const std::string& folder : folders) {
    // Empty folder entries are skipped instead of probing "/default.qkm".
    if (folder.empty()) continue;
    // A slash is added only when the folder does not already end in one.
    std::string candidate = folder.back() == '/' ? folder + "default.qkm" : folder + "/default.qkm";
    if (FileExists(candidate)) return candidate;
  }
  return {};
}
