/*
 * Renders a line range as HTML or RTF from the token runs the syntax scanner yields. ForEachLine
 * clamps the range, converts Johab lines to Wansung and hands each line's runs to a visitor; HTML
 * wraps coloured runs in FONT tags, while RTF refers to runs by index into a fixed 13-entry colour
 * table. Output lines end with CR LF, and buffers are reserved up front from EstimatedSize.
 */
#include "view/VelEditorExport.h"

#include <algorithm>
#include <cstdio>
#include <vector>
#include <strings.h>

#include "text/CodePage.h"
#include "text/FileIO.h"
#include "text/HangulCode.h"
#include "text/VelEditorStrings.h"
#include "view/VelHighlighter.h"

namespace {

const char* const CRLF = "\r\n";

// Every line gets CR LF, whatever its original break: CR, LF and CR LF each count once, and a last
// line without a break still gets one. Example: "a\rb\r\nc" becomes "a\r\nb\r\nc\r\n"; empty text
// adds nothing.
void AppendTextLines(std::string& out, std::string_view text) {
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    out.append(text.substr(start, i - start)).append(CRLF);
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) out.append(text.substr(start)).append(CRLF);
}

// RTF character set and Hangul font for the process code page.
int RtfCharset(int codePage) {
  switch (codePage) {
    case 949: return 129;
    case 1361: return 130;
    case 932: return 128;
    case 936: return 134;
    case 950: return 136;
    default: return 0;
  }
}

void AppendRtfByte(std::string& out, uint8_t b, bool doubleByte) {
  static const char hex[] = "0123456789abcdef";
  // Bytes of double-byte characters are always written as \'hh hex escapes, so no lead or trail
  // byte can be read as an RTF control character.
  if (doubleByte) {
    out += "\\'";
    out += hex[b >> 4];
    out += hex[b & 15];
    return;
  }
  switch (b) {
    case 0: break;
    case '\t': out += "\\tab "; break;
    case '\f': out += "\\page "; break;
    case '\r': out += "\\line "; break;
    case '\'': out += "\\'27"; break;
    case '\\': out += "\\\\"; break;
    case '{': out += "\\{"; break;
    case '}': out += "\\}"; break;
    default: out += static_cast<char>(b);
  }
}

// Marks the bytes of a line that belong to double-byte characters (scan from the first byte).
void ClassifyLine(std::string_view line, std::vector<uint8_t>& dbcs) {
  const CodePage& cp = CodePage::Ansi();
  dbcs.assign(line.size(), 0);
  for (size_t i = 0; i < line.size(); ++i) {
    // A lead byte in the last position has no trail to pair with, so it stays marked single-byte.
    if (cp.IsLeadByte(static_cast<uint8_t>(line[i])) && i + 1 < line.size()) {
      dbcs[i] = dbcs[i + 1] = 1;
      ++i;
    }
  }
}

// Escapes text, writing "\f0 " or "\f1 " before every maximal piece of single-byte or
// double-byte characters when withFontSwitch is set.
void AppendRtfPieces(std::string& out, std::string_view text, const uint8_t* dbcs, bool withFontSwitch) {
  int currentFont = -1;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool doubleByte = dbcs[i] != 0;
    if (withFontSwitch && currentFont != (doubleByte ? 1 : 0)) {
      currentFont = doubleByte ? 1 : 0;
      out += doubleByte ? "\\f1 " : "\\f0 ";
    }
    AppendRtfByte(out, static_cast<uint8_t>(text[i]), doubleByte);
  }
}

void AppendRtfText(std::string& out, std::string_view text) {
  std::vector<uint8_t> dbcs;
  ClassifyLine(text, dbcs);
  AppendRtfPieces(out, text, dbcs.data(), false);
}

std::string RtfColor(TColor c) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "\\red%d\\green%d\\blue%d;", ColorRed(c), ColorGreen(c), ColorBlue(c));
  return buf;
}

}  // namespace

namespace {

void AppendEscapedHTML(std::string& out, std::string_view text) {
  size_t plain = 0;  // start of the stretch that needs no escaping
  // Text between special characters is copied in one append. Example: "a<b" appends "a", then
  // "&lt;", and the tail "b" after the loop.
  for (size_t i = 0; i < text.size(); ++i) {
    const char* entity;
    switch (text[i]) {
      case '&': entity = "&amp;"; break;
      case '<': entity = "&lt;"; break;
      case '>': entity = "&gt;"; break;
      case '"': entity = "&quot;"; break;
      case '\t': entity = "&nbsp;"; break;
      default: continue;
    }
    out.append(text.substr(plain, i - plain)).append(entity);
    plain = i + 1;
  }
  out.append(text.substr(plain));
}

// '<FONT COLOR="#rrggbb">' for a $00BBGGRR colour, lower-case digits.
void AppendFontTag(std::string& out, TColor c) {
  static const char hex[] = "0123456789abcdef";
  char tag[] = "<FONT COLOR=\"#000000\">";
  const uint8_t bytes[3] = {ColorRed(c), ColorGreen(c), ColorBlue(c)};
  for (int i = 0; i < 3; ++i) {
    // Offsets 14 to 19 are the six zeros after '#' in the template; each colour byte fills two of
    // them, so a red of 0x12 writes "12" at 14 and 15.
    tag[14 + 2 * i] = hex[bytes[i] >> 4];
    tag[15 + 2 * i] = hex[bytes[i] & 15];
  }
  out.append(tag, sizeof tag - 1);
}

}  // namespace

std::string TVelEditorExport::EscapeHTML(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 16);
  AppendEscapedHTML(out, text);
  return out;
}

TColor TVelEditorExport::DefaultColor(TColor color) {
  if (!(color & clSystemColor)) return color & 0xFFFFFF;
  // RGB of the classic desktop scheme, by system colour index.
  static const uint32_t rgb[] = {
      0xC8C8C8, 0x000000, 0x0054E3, 0x7A96DF, 0xFFFFFF, 0xFFFFFF, 0x000000, 0x000000, 0x000000, 0xFFFFFF,
      0xD4D0C8, 0xD4D0C8, 0x808080, 0x316AC5, 0xFFFFFF, 0xECE9D8, 0xACA899, 0xACA899, 0x000000, 0xD8E4F8,
      0xFFFFFF, 0x716F64, 0xF1EFE2, 0x000000, 0xFFFFE1, 0xB5B5B5, 0x0000FF, 0x3D95FF, 0x9DB9EB, 0x316AC5,
      0xECE9D8};
  const uint32_t index = color & 0xFF;
  // A system colour index past the end of the table gives 0.
  if (index >= sizeof rgb / sizeof rgb[0]) return 0;
  const uint32_t v = rgb[index];
  return RGBColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

void TVelEditorExport::ForEachLine(int firstLine, int lastLine,
                                   const std::function<void(const std::vector<TVelTokenRun>&)>& visit) {
  // Clamping means that when lastLine ends up below firstLine, as in an empty document where it
  // becomes -1, visit is never called.
  firstLine = std::max(firstLine, 0);
  lastLine = std::min(lastLine, m_lines.Count() - 1);
  // A Johab document is exported in Wansung, line by line, as painting shows it.
  std::string converted;
  // The returned view may point into converted, which the next call overwrites, so visit must
  // finish with a line's runs before the next line is read.
  auto lineText = [&](int i) -> std::string_view {
    if (!m_johab) return m_lines.Strings(i);
    converted.assign(m_lines.Strings(i));
    ConvertHangulCodeInPlace(converted, ToWansung);
    return converted;
  };
  if (!m_syntax) {
    std::vector<TVelTokenRun> one(1);
    for (int i = firstLine; i <= lastLine; ++i) {
      one[0].Text = lineText(i);
      visit(one);
    }
    return;
  }
  TVelHighlighter highlighter(m_lines, *m_syntax, m_tabSize);
  // The state above the range is computed the way painting does it, so a range that starts
  // inside a comment of a never-painted region still exports as comment.
  TVelScanState state = highlighter.PeekStartState(firstLine);
  for (int i = firstLine; i <= lastLine; ++i) {
    // Each line is scanned with the state the previous one left, so a multi-line comment carries
    // across the range.
    state = highlighter.ScanText(lineText(i), state);
    visit(m_syntax->Tokens());
  }
}

std::string TVelEditorExport::HTML(int firstLine, int lastLine, std::string_view header, std::string_view footer) {
  std::string out;
  out.reserve(EstimatedSize(firstLine, lastLine) * 8 + header.size() + footer.size() + 64);
  // The header is re-broken into CR LF lines, while the footer is appended as given.
  AppendTextLines(out, header);
  out.append("<PRE>").append(CRLF);
  ForEachLine(firstLine, lastLine, [&](const std::vector<TVelTokenRun>& runs) {
    for (const TVelTokenRun& run : runs) {
      if (run.Color == clNone) {
        AppendEscapedHTML(out, run.Text);
        continue;
      }
      AppendFontTag(out, Resolved(run.Color));
      AppendEscapedHTML(out, run.Text);
      out.append("</FONT>");
    }
    out.append(CRLF);
  });
  out.append("</PRE>").append(CRLF);
  out.append(footer);
  return out;
}

// Coloured output is several times the text; untouched reserved pages cost nothing, while
// growing a buffer of tens of megabytes copies it.
size_t TVelEditorExport::EstimatedSize(int firstLine, int lastLine) const {
  size_t total = 0;
  // Each line counts two more bytes for its CR LF; lines outside the document are skipped rather
  // than treated as an error.
  for (int i = std::max(firstLine, 0); i <= lastLine && i < m_lines.Count(); ++i) total += m_lines.Strings(i).size() + 2;
  return total;
}

std::string TVelEditorExport::RTF(int firstLine, int lastLine) {
  const CodePage& cp = CodePage::Ansi();
  std::string out;
  out.reserve(EstimatedSize(firstLine, lastLine) * 8 + 512);
  // Font 0 is the editor font and font 1 the one that double-byte pieces switch to; its charset
  // comes from the process code page.
  out.append("{\\rtf1\\ansi\\deff0{\\fonttbl {\\f0\\fnil ");
  AppendRtfText(out, m_font.Name);
  out += ";}{\\f1\\fnil\\fcharset" + std::to_string(RtfCharset(cp.Number())) + " ";
  // "굴림" in the Korean code page; other pages name the editor font again.
  AppendRtfText(out, cp.Number() == 949 ? std::string_view("\xB1\xBC\xB8\xB2") : std::string_view(m_font.Name));
  out += ";}}";
  out += CRLF;

  const TColor fontColor = Resolved(m_fontColor);
  // Colour slots: 0 text, 1 background, 2 comment, 3 to 8 keyword groups 1 to 6, 9 number, 10
  // operator, 11 string; slot 12, and every slot without a definition, repeats the text colour.
  TColor table[13];
  table[0] = fontColor;
  table[1] = Resolved(m_backColor);
  for (int i = 2; i < 13; ++i) table[i] = fontColor;
  if (m_syntax) {
    table[2] = Resolved(m_syntax->CommentColor());
    for (int g = 1; g <= 6; ++g) table[2 + g] = Resolved(m_syntax->KeywordColor(g));
    table[9] = Resolved(m_syntax->NumberColor());
    table[10] = Resolved(m_syntax->OperatorColor());
    table[11] = Resolved(m_syntax->StringColor());
  }
  out += "{\\colortbl";
  for (TColor c : table) out += RtfColor(c);
  out += "}";
  out += CRLF;
  // \fs counts half points, so a 10-point font writes \fs20; \cf0\cb1 select the text and
  // background slots.
  out += "{\\fs" + std::to_string(m_font.Size * 2) + "\\cf0\\cb1 ";
  out += CRLF;

  std::string colorWords[13];
  for (int i = 0; i < 13; ++i) colorWords[i] = "\\cf" + std::to_string(i) + " ";
  std::vector<uint8_t> dbcs;
  ForEachLine(firstLine, lastLine, [&](const std::vector<TVelTokenRun>& runs) {
    // Runs are consecutive pieces of one line: classify the line once, across run borders.
    const std::string_view line =
        runs.empty() ? std::string_view{}
                     : std::string_view(runs.front().Text.data(),
                                        runs.back().Text.data() + runs.back().Text.size() - runs.front().Text.data());
    ClassifyLine(line, dbcs);
    size_t offset = 0;
    for (const TVelTokenRun& run : runs) {
      // A run takes the first slot with an equal colour; an uncoloured run or a colour missing
      // from the table falls back to slot 0. Example: a comment colour equal to the text colour
      // resolves to 0, not 2.
      int index = 0;
      if (run.Color != clNone) {
        const TColor c = Resolved(run.Color);
        for (int i = 0; i < 13; ++i)
          if (table[i] == c) {
            index = i;
            break;
          }
      }
      out.append(colorWords[index]);
      // offset keeps each run aligned with its bytes in the whole line's classification, so a
      // double-byte character split across two runs keeps both bytes marked.
      AppendRtfPieces(out, run.Text, dbcs.data() + offset, true);
      offset += run.Text.size();
    }
    out += "\\line ";
    out += CRLF;
  });
  // The first brace closes the group opened with \fs, the second the \rtf1 document group.
  out += "}";
  out += CRLF;
  out += "}";
  out += CRLF;
  return out;
}

void TVelEditorExport::SaveAsHTML(const std::string& fileName, std::string_view header, std::string_view footer) {
  // The footer goes through AppendTextLines here rather than through HTML, so the saved file's
  // footer lines also end with CR LF.
  std::string text = HTML(0, m_lines.Count() - 1, header, {});
  AppendTextLines(text, footer);
  WriteFileSafely(fileName, text);
}

void TVelEditorExport::SaveAsRTF(const std::string& fileName) { WriteFileSafely(fileName, RTF(0, m_lines.Count() - 1)); }

void TVelEditorExport::ReadHeaderFooter(const TVelKeyValueSettings& settings, const TVelDataFolders& folders,
                                        std::string& header, std::string& footer) {
  header.clear();
  footer.clear();
  const std::string use = settings.ReadString("General", "UseHeaderFooterOnHTML", "False");
  // Only the value False, in any letter case, turns the texts off; a missing key reads as False,
  // and any other value, such as "0", turns them on.
  if (strcasecmp(use.c_str(), "False") == 0) return;
  for (auto [name, text] : {std::pair{HeaderFile, &header}, std::pair{FooterFile, &footer}}) {
    const std::string path = folders.Find(name);
    if (!path.empty()) *text = ReadOptionalFile(path);
  }
}
