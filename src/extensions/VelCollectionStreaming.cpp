/*
 * Writes and reads item collections in two text layouts, and reports each problem met while
 * reading with its line and goes on. The tag layout writes each published property of each item as
 * an element, using CDATA where a plain value would not read back, and XmlReader reads it from a
 * string copy of the stream, using the scanner for tags and the string itself for CDATA,
 * look-ahead and line numbers. The comma-separated layout is a class-name line, a header of
 * property names and one record per item, with ReadRecord splitting quoted and unquoted fields.
 * Both readers append items to the collection and assign properties through their text form.
 */
#include "extensions/VelCollectionStreaming.h"

#include <algorithm>
#include <istream>
#include <iterator>
#include <ostream>
#include <sstream>

#include "extensions/VelPropertyText.h"
#include "extensions/VelScanner.h"

namespace {

// The writer puts exactly this text first; ReadHeader also accepts other "<?xml ... ?>" spellings.
constexpr std::string_view XmlDeclaration = "<?xml version = \"1.0\" ?>";
constexpr std::string_view CDataOpen = "<![CDATA[";
constexpr std::string_view CDataClose = "]]>";
constexpr std::string_view CrLf = "\r\n";

// Clearing the state flags and rewinding makes the whole stream be read from its start, even after
// an earlier read moved or failed it.
std::string ReadAll(std::istream& stream) {
  stream.clear();
  stream.seekg(0);
  return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// A short, one-line excerpt of file text for a message.
std::string Excerpt(std::string_view text) {
  // Example: "  a\r\nb  " trims to "a\r\nb" and gives "\"a  b\""; a trimmed text of 50 characters
  // keeps its first 40 and gains "...".
  std::string out(TrimText(text).substr(0, 40));
  std::replace_if(out.begin(), out.end(), [](char ch) { return ch == '\r' || ch == '\n' || ch == '\t'; }, ' ');
  if (TrimText(text).size() > 40) out += "...";
  return "\"" + out + "\"";
}

// ---- Tag layout -------------------------------------------------------------------------

// The plain tag layout loses a value's leading blanks and line breaks and cuts it at "<";
// such values (and "&", which would make the file unreadable to XML tools) go in CDATA.
bool NeedsCData(const TVelPropInfo& property, const std::string& text) {
  if (text.find_first_of("<&") != std::string::npos) return true;
  // A string list's own line ends stay as they are; only a first line that the reader
  // would lose (empty, or starting with a blank) needs protection.
  if (property.Kind == pkStringList)
    return !text.empty() && (text[0] == ' ' || text[0] == '\t' || text[0] == '\r' || text[0] == '\n');
  // For other kinds any line break, anywhere in the value, needs CDATA, as does a leading blank or
  // tab; e.g. "  x" is written as "<![CDATA[  x]]>".
  return text.find_first_of("\r\n") != std::string::npos || (!text.empty() && (text[0] == ' ' || text[0] == '\t'));
}

// Example: "a]]>b" becomes "<![CDATA[a]]]]><![CDATA[>b]]>"; ReadValue joins the two sections back
// into "a]]>b".
std::string CData(const std::string& text) {
  std::string out(CDataOpen);
  size_t start = 0;
  for (size_t at; (at = text.find(CDataClose, start)) != std::string::npos; start = at + 2) {
    out.append(text, start, at + 2 - start);  // "]]" closes this section, ">" opens the next
    out += CDataClose;
    out += CDataOpen;
  }
  out.append(text, start, std::string::npos);
  out += CDataClose;
  return out;
}

class XmlReader {
 public:
  // The members are declared in the order they are built here: m_copy is made from m_text and the
  // scanner reads m_copy, so scanner positions are offsets into m_text.
  XmlReader(std::istream& stream, std::string_view itemTag, TVelCollection& collection)
      : m_text(ReadAll(stream)), m_copy(m_text), m_scanner(&m_copy), m_itemTag(itemTag), m_collection(collection) {}

  // Recognised is set only after the declaration and the root element matched; a failed header
  // leaves the collection untouched and ItemsRead at 0.
  TVelLoadReport Run() {
    if (!ReadHeader()) return m_report;
    m_report.Recognised = true;
    const std::string itemOpen = "<" + m_itemTag + ">";
    const std::string itemClose = "</" + m_itemTag + ">";
    const std::string rootClose = "</" + m_collection.ClassName() + ">";
    bool closed = false;
    TVelCollectionItem* current = nullptr;
    while (!closed) {
      m_scanner.SkipBlanks();
      if (m_scanner.AtEnd()) break;
      const int64_t at = m_scanner.Position();
      const std::string stray = m_scanner.ReadUntil('<', false);
      if (!stray.empty()) {
        // Stray text is reported and skipped; the loop goes on with the "<" that ended it.
        Issue(at, "text outside an element ignored: " + Excerpt(stray));
        continue;
      }
      std::string tag = m_scanner.ReadUntil('>', true);
      // A tag without its closing ">" can only mean the text ran out, so reading stops.
      if (tag.size() < 2 || tag.back() != '>') {
        Issue(at, "the file ends inside a tag " + Excerpt(tag));
        break;
      }
      // A comment may hold ">", so reading goes on tag by tag until one ends with "-->"; the
      // comment is then dropped, or the file just ends.
      if (tag.starts_with("<!--")) {
        while (!tag.ends_with("-->") && !m_scanner.AtEnd()) tag += m_scanner.ReadUntil('>', true);
      } else if (tag == itemOpen) {
        // The unclosed item stays in the collection with what it read; later properties go to the
        // new item.
        if (current) Issue(at, "<" + m_itemTag + "> before the previous item was closed");
        current = &m_collection.AddItem();
        ++m_report.ItemsRead;
      } else if (tag == itemClose) {
        if (!current) Issue(at, tag + " without an open item ignored");
        current = nullptr;
      } else if (tag == rootClose) {
        if (current) Issue(at, "the last item is not closed before " + tag);
        // Nothing after the root's closing tag is read.
        closed = true;
      } else if (tag.starts_with("</")) {
        Issue(at, "unexpected " + tag + " ignored");
      } else {
        // Any other opening tag, including "<Name/>", is a property of the current item.
        ReadProperty(at, tag, current);
      }
    }
    // The position is the text's end, so the issue carries the last line's number.
    if (!closed) Issue(static_cast<int64_t>(m_text.size()), "the file ends before </" + m_collection.ClassName() + ">");
    return m_report;
  }

 private:
  bool ReadHeader() {
    // The declaration is everything up to its first ">", which is the one in "?>" for a
    // well-formed declaration.
    const std::string declaration = m_scanner.ReadUntil('>', true);
    // Hand-written files may space the declaration differently; it only has to be one.
    if (declaration.find(XmlDeclaration) == std::string::npos &&
        !(TrimText(declaration).starts_with("<?xml") && declaration.ends_with("?>"))) {
      Issue(0, "not a collection file: it does not start with " + std::string(XmlDeclaration));
      return false;
    }
    m_scanner.SkipBlanks();
    const int64_t at = m_scanner.Position();
    const std::string root = m_scanner.ReadUntil('>', true);
    // The root tag must match exactly: no attributes or inner blanks.
    if (root != "<" + m_collection.ClassName() + ">") {
      Issue(at, "expected <" + m_collection.ClassName() + ">, found " + Excerpt(root) + "; nothing read");
      return false;
    }
    return true;
  }

  // Example: "<Typed>" gives the name "Typed"; "<Typed />" gives "Typed /", then "Typed" once the
  // slash is cut and the blank trimmed, with an empty value.
  void ReadProperty(int64_t at, const std::string& tag, TVelCollectionItem* item) {
    std::string name = tag.substr(1, tag.size() - 2);
    std::string value;
    if (name.ends_with('/')) {
      name = std::string(TrimText(name.substr(0, name.size() - 1)));  // <Name/>: an empty value
    } else {
      // The blanks skipped here are lost from the value, which is why NeedsCData protects values
      // that begin with one.
      m_scanner.SkipBlanks();
      // The value is read even when it will be rejected, so the scanner moves past the whole
      // element.
      value = ReadValue();
      m_scanner.SkipBlanks();
      const int64_t closeAt = m_scanner.Position();
      const std::string closing = m_scanner.ReadUntil('>', true);
      if (closing != "</" + name + ">") {
        Issue(closeAt, "<" + name + "> is not closed by </" + name + ">");
        // Rewinding lets a tag standing where the close was expected, such as the next property's
        // opening tag, be read normally; the value read is still assigned below.
        m_scanner.SetPosition(closeAt);  // whatever stands there is read as the next tag
      }
    }
    if (!item) {
      Issue(at, "<" + name + "> outside an item ignored");
      return;
    }
    const TVelPropInfo* property = item->ClassInfo().Find(name);
    if (!property) {
      Issue(at, "unknown property <" + name + "> of " + item->ClassInfo().Name() + " ignored");
      return;
    }
    // SetPropertyText answers with a message, empty when the text was taken; a non-empty one is
    // reported under the property's name.
    const std::string problem = SetPropertyText(*item, *property, value);
    if (!problem.empty()) Issue(at, property->Name + ": " + problem);
  }

  // Plain text up to the next "<", and CDATA sections, in any sequence.
  std::string ReadValue() {
    // Example: "ab<![CDATA[<x>]]>cd</P>" gives "ab<x>cd"; the loop stops at the first "<" that
    // does not open CDATA, or at the end.
    std::string value;
    for (;;) {
      if (Accept(CDataOpen)) {
        const int64_t at = m_scanner.Position();
        const size_t end = m_text.find(CDataClose, static_cast<size_t>(at));
        if (end == std::string::npos) {
          // An unterminated section takes the rest of the file as value and moves the scanner to
          // the end, so Run then reports the missing root close.
          Issue(at, "unterminated CDATA section");
          value.append(m_text, static_cast<size_t>(at), std::string::npos);
          m_scanner.SetPosition(static_cast<int64_t>(m_text.size()));
          return value;
        }
        value.append(m_text, static_cast<size_t>(at), end - static_cast<size_t>(at));
        m_scanner.SetPosition(static_cast<int64_t>(end + CDataClose.size()));
        continue;
      }
      const std::string text = m_scanner.ReadUntil('<', false);
      if (text.empty()) return value;
      value += text;
    }
  }

  bool Accept(std::string_view literal) {
    const size_t at = static_cast<size_t>(m_scanner.Position());
    // The literal is compared at the scanner's position in m_text, and the scanner moves only on a
    // match.
    if (m_text.compare(at, literal.size(), literal) != 0) return false;
    m_scanner.SetPosition(static_cast<int64_t>(at + literal.size()));
    return true;
  }

  void Issue(int64_t position, std::string message) {
    const size_t end = std::min(static_cast<size_t>(position), m_text.size());
    const int line = 1 + static_cast<int>(std::count(m_text.begin(), m_text.begin() + static_cast<ptrdiff_t>(end), '\n'));
    m_report.Issues.push_back({line, std::move(message)});
  }

  std::string m_text;
  std::istringstream m_copy;
  TVelScanner m_scanner;
  std::string m_itemTag;
  TVelCollection& m_collection;
  TVelLoadReport m_report;
};

// ---- Comma-separated layout -----------------------------------------------------------

// One record from pos: fields separated by ","; a field that begins with a double quote
// runs to the next double quote that is not doubled (doubled ones become one), anything
// after it up to the next "," is dropped; an unquoted field runs to the next "," or line
// end. With multiLine a quoted field may run over line breaks, which is how values that
// hold a line break are written. Returns the position after the record's line break.
struct CsvRecord {
  // spansLines is set when a quoted field read with multiLine held a line break; quotesClosed is
  // cleared when a quote never closed or text followed the closing quote.
  std::vector<std::string> fields;
  bool spansLines = false;
  bool quotesClosed = true;
};

bool IsBreak(char ch) { return ch == '\r' || ch == '\n'; }

// Past one line break (CR LF, LF or CR) at pos, if there is one.
size_t SkipBreak(std::string_view text, size_t pos) {
  // CR LF counts as one break; a lone CR or LF as one as well.
  if (pos < text.size() && text[pos] == '\r') {
    ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;
  } else if (pos < text.size() && text[pos] == '\n') {
    ++pos;
  }
  return pos;
}

// Example: "\"a \"\"b\"\"\",c" gives the fields a "b" and c; "\"x\"y,z" gives x and z with y
// dropped and quotesClosed cleared.
size_t ReadRecord(std::string_view text, size_t pos, bool multiLine, CsvRecord& record) {
  record = CsvRecord{};
  const size_t n = text.size();
  for (;;) {
    std::string field;
    if (pos < n && text[pos] == '"') {
      bool closed = false;
      for (++pos; pos < n; ++pos) {
        const char ch = text[pos];
        if (ch == '"') {
          if (pos + 1 < n && text[pos + 1] == '"') {
            // A doubled quote puts one quote into the field and skips the second.
            field.push_back(text[++pos]);
            continue;
          }
          ++pos;
          closed = true;
          break;
        }
        if (IsBreak(ch)) {
          // Without multiLine, a break ends an open quoted field, and the record ends at that
          // break.
          if (!multiLine) break;
          record.spansLines = true;
        }
        field.push_back(ch);
      }
      // A closing quote followed by more text is damage, not the end of a value.
      if (!closed || (pos < n && text[pos] != ',' && !IsBreak(text[pos]))) record.quotesClosed = false;
      while (pos < n && text[pos] != ',' && !IsBreak(text[pos])) ++pos;
    } else {
      while (pos < n && text[pos] != ',' && !IsBreak(text[pos])) field.push_back(text[pos++]);
    }
    // A trailing "," adds one more, empty field: "a," gives two fields, and an empty rest of text
    // gives one empty field.
    record.fields.push_back(std::move(field));
    if (pos < n && text[pos] == ',') {
      ++pos;
      continue;
    }
    // Only one break is skipped, so a following empty line is left for the caller.
    return SkipBreak(text, pos);
  }
}

size_t NextLine(std::string_view text, size_t pos) {
  while (pos < text.size() && !IsBreak(text[pos])) ++pos;
  return SkipBreak(text, pos);
}

// CR LF is counted once, at its LF, and a lone CR counts too; e.g. "\r\n\r" holds 2 breaks.
int CountBreaks(std::string_view text, size_t from, size_t to) {
  int breaks = 0;
  for (size_t i = from; i < to; ++i)
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++breaks;
  return breaks;
}

// String lists are left out; the order of SortedProperties fixes both the header and each record's
// fields.
std::vector<const TVelPropInfo*> CsvProperties(const TVelClassInfo& itemClass) {
  std::vector<const TVelPropInfo*> out;
  for (const TVelPropInfo* p : itemClass.SortedProperties())
    if (p->Kind != pkStringList) out.push_back(p);
  return out;
}

// Example: say "hi" becomes "say ""hi""", in its quotes.
std::string Quoted(const std::string& value) {
  std::string out = "\"";
  for (char ch : value) {
    if (ch == '"') out += '"';
    out += ch;
  }
  return out + "\"";
}

}  // namespace

std::string TVelLoadReport::Text() const {
  std::string text;
  for (const TVelLoadIssue& issue : Issues) text += "line " + std::to_string(issue.Line) + ": " + issue.Message + "\n";
  return text;
}

// The file is the declaration and root tag on the first line, then each item with its properties
// indented by tabs, each line ending in CR LF; the item element is named after the item's class,
// and LoadCollectionFromXml finds items only when its itemTag is that name.
void SaveCollectionToXml(const TVelCollection& collection, std::ostream& stream, TVelSaveOptions options) {
  std::string out(XmlDeclaration);
  out += "<" + collection.ClassName() + ">";
  out += CrLf;
  for (int i = 0; i < collection.Count(); ++i) {
    const TVelCollectionItem& item = collection.Items(i);
    const std::string& itemName = item.ClassInfo().Name();
    out += "\t<" + itemName + ">";
    out += CrLf;
    for (const TVelPropInfo* property : item.ClassInfo().SortedProperties()) {
      // An omitted property is not written at all, so a reader leaves the new item's own value
      // there.
      if (options.OmitDefaults && property->IsDefault(item)) continue;
      const std::string text = GetPropertyText(item, *property);
      out += "\t\t<" + property->Name + ">";
      out += NeedsCData(*property, text) ? CData(text) : text;
      out += "</" + property->Name + ">";
      out += CrLf;
    }
    out += "\t</" + itemName + ">";
    out += CrLf;
  }
  out += "</" + collection.ClassName() + ">";
  // The whole text is built first and written in one call, with no line break after the root's
  // closing tag.
  stream.write(out.data(), static_cast<std::streamsize>(out.size()));
}

TVelLoadReport LoadCollectionFromXml(std::istream& stream, std::string_view itemTag, TVelCollection& collection) {
  return XmlReader(stream, itemTag, collection).Run();
}

// The header comes from the first item's class; an empty collection writes only the class-name
// line.
void SaveCollectionToCsv(const TVelCollection& collection, std::ostream& stream) {
  std::string out = collection.ClassName();
  out += CrLf;
  if (collection.Count() > 0) {
    const std::vector<const TVelPropInfo*> properties = CsvProperties(collection.Items(0).ClassInfo());
    for (size_t k = 0; k < properties.size(); ++k) out += (k ? "," : "") + properties[k]->Name;
    out += CrLf;
    for (int i = 0; i < collection.Count(); ++i) {
      const TVelCollectionItem& item = collection.Items(i);
      for (size_t k = 0; k < properties.size(); ++k) {
        if (k) out += ',';
        const std::string text = GetPropertyText(item, *properties[k]);
        // Values of kind pkShortCut are written bare; every other value is quoted.
        out += properties[k]->Kind == pkShortCut ? text : Quoted(text);
      }
      out += CrLf;
    }
  }
  stream.write(out.data(), static_cast<std::streamsize>(out.size()));
}

// Rejecting the first line leaves Recognised false and the collection untouched; a file holding
// only the class-name line is recognised and reads no item.
TVelLoadReport LoadCollectionFromCsv(std::istream& stream, std::string_view itemClassName, TVelCollection& collection) {
  TVelLoadReport report;
  const std::string text = ReadAll(stream);
  const std::string_view all(text);
  size_t pos = NextLine(all, 0);
  std::string_view first = all.substr(0, pos);
  while (!first.empty() && IsBreak(first.back())) first.remove_suffix(1);
  if (first != collection.ClassName()) {
    report.Warning = "Invalid Collection Class";
    report.WarningCaption = collection.ClassName();
    report.Issues.push_back({1, "the first line should name " + collection.ClassName() + "; nothing read"});
    return report;
  }
  report.Recognised = true;
  if (pos >= all.size()) return report;

  const TVelClassInfo& itemClass = collection.ItemClass();
  if (itemClass.Name() != itemClassName)
    report.Issues.push_back({0, "items are read as " + itemClass.Name() + ", not " + std::string(itemClassName)});
  CsvRecord header;
  pos = ReadRecord(all, pos, false, header);
  const std::vector<std::string>& names = header.fields;
  std::vector<const TVelPropInfo*> columns;
  for (const std::string& name : names) {
    // Column names are trimmed before lookup; an unknown column keeps a null entry so its field in
    // each record is skipped.
    columns.push_back(itemClass.Find(TrimText(name)));
    if (!columns.back()) report.Issues.push_back({2, "unknown property \"" + name + "\"; its column is ignored"});
  }
  int lineNo = 3;
  while (pos < all.size()) {
    // Empty lines are skipped, and lineNo still counts them so later issues carry the right line.
    if (IsBreak(all[pos])) {  // an empty line
      const size_t next = SkipBreak(all, pos);
      lineNo += CountBreaks(all, pos, next);
      pos = next;
      continue;
    }
    CsvRecord record;
    size_t end = ReadRecord(all, pos, true, record);
    // A quote left open by damage must not swallow the lines after it: read the line alone.
    if (record.spansLines && (!record.quotesClosed || record.fields.size() != names.size()))
      end = ReadRecord(all, pos, false, record);
    // An issue names the record's first line even when the record runs over several.
    const int recordLine = lineNo;
    lineNo += CountBreaks(all, pos, end);
    pos = end;
    // A record with another field count makes no item at all.
    if (record.fields.size() != names.size()) {
      report.Issues.push_back({recordLine, std::to_string(record.fields.size()) + " fields where the header names " +
                                               std::to_string(names.size()) + "; line skipped"});
      continue;
    }
    // The item is added before its values are set, so a value that fails leaves the item in place
    // with its new-item value for that property.
    TVelCollectionItem& item = collection.AddItem();
    ++report.ItemsRead;
    for (size_t k = 0; k < record.fields.size(); ++k) {
      if (!columns[k]) continue;
      const std::string problem = SetPropertyText(item, *columns[k], record.fields[k]);
      if (!problem.empty()) report.Issues.push_back({recordLine, columns[k]->Name + ": " + problem});
    }
  }
  return report;
}
