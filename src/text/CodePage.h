// The ANSI code page of the process: byte classes, conversion to and from UTF-16 and
// length-preserving case mapping. CP949 unless a caller chooses another.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

enum TByteType { btSingle, btLead, btTrail };

class CodePage {
 public:
  // The process-wide ANSI code page (949 by default).
  static const CodePage& Ansi();
  // Chooses the ANSI code page by number (949, 932, 936, 950, 1252, 1361 …); throws
  // std::invalid_argument for a page iconv does not know.
  static void SetAnsi(int number);
  // A code page by number, built once and cached.
  static const CodePage& Get(int number);

  int Number() const { return m_number; }
  bool IsDoubleByte() const { return m_doubleByte; }
  bool IsLeadByte(uint8_t b) const { return m_doubleByte && m_lead[b]; }
  // True when b is the second byte of at least one character of the page. A lead byte before
  // any other byte (a line break, a blank) is converted on its own, never with that byte.
  bool CanBeTrailByte(uint8_t b) const { return m_doubleByte && m_trail[b]; }
  // Class of the byte at 1-based bytePos, found by scanning from the first byte.
  TByteType ByteType(std::string_view text, int bytePos) const;
  // Length in bytes of the character that starts at 0-based offset (1 or 2; 1 at the end).
  int CharLength(std::string_view text, size_t offset) const {
    return offset + 1 < text.size() && IsLeadByte(static_cast<uint8_t>(text[offset])) ? 2 : 1;
  }

  // Every byte sequence decodes reversibly: bytes the code page does not define map to
  // private-use characters that encode back to the same bytes.
  std::u16string ToWide(std::string_view text) const;
  void AppendWide(std::string_view text, std::u16string& out) const;
  // Characters the code page cannot hold become '?' and set *lossy.
  std::string FromWide(std::u16string_view text, bool* lossy = nullptr) const;
  void AppendFromWide(std::u16string_view text, std::string& out, bool* lossy = nullptr) const;
  // Straight from UTF-8 to this code page (strict decoding, U+FFFD for bad sequences).
  std::string FromUtf8(std::string_view utf8, bool* lossy = nullptr) const;
  // Raw forms for whole files: out must hold as many bytes as the input has; returns the length.
  // No character comes out longer than it went in, so out may be the input itself (in place).
  size_t FromUtf8(std::string_view utf8, char* out, bool* lossy) const;
  // The same for guessing an encoding: std::string_view::npos at the first sequence that is not
  // well formed (out is then partly written); *high is set when a byte above 0x7F was met.
  size_t FromWellFormedUtf8(std::string_view utf8, char* out, bool* lossy, bool* high) const;
  size_t FromUtf16Bytes(const char* bytes, size_t units, bool bigEndian, char* out, bool* lossy) const;
  std::string ToUtf8(std::string_view text) const;

  // Case mapping per character that keeps byte length and never touches a trail byte alone.
  std::string UpperCase(std::string_view text) const;
  std::string LowerCase(std::string_view text) const;
  void UpperCaseInPlace(std::string& text) const;
  void LowerCaseInPlace(std::string& text) const;
  // Case of one single-byte character.
  uint8_t UpperByte(uint8_t b) const { return m_upper1[b]; }
  uint8_t LowerByte(uint8_t b) const { return m_lower1[b]; }

  ~CodePage();
  struct Tables;

 private:
  explicit CodePage(int number);
  // The character that starts at text[i]; i is left on its last byte.
  char32_t DecodeAt(std::string_view text, size_t& i) const;
  int m_number;
  bool m_doubleByte = false;
  bool m_lead[256] = {};
  bool m_trail[256] = {};
  uint8_t m_upper1[256];
  uint8_t m_lower1[256];
  std::unique_ptr<Tables> m_tables;
};
