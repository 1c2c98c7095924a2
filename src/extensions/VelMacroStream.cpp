/*
 * Encodes a macro's steps into the component-stream bytes and decodes them back, reporting any
 * damage as an EFileError. WriteMacroStream emits, per step, a list marker, the Command
 * identifier, an optional Data string and a zero terminator, and PutString picks the shortest
 * string encoding. ReadMacroStream hands the bytes to a MacroReader that walks them with one
 * cursor, m_pos, through Read, ReadStep, ReadCommand and ReadString. Each of these fetches bytes
 * only through Bytes, so every length is checked against what remains before it is used.
 */
#include "extensions/VelMacroStream.h"

#include <cstdint>

#include "text/CodePage.h"
#include "text/FileIO.h"

namespace {

// Value types of the component stream that macro files use.
constexpr uint8_t vaNull = 0x00;
constexpr uint8_t vaList = 0x01;
constexpr uint8_t vaString = 0x06;
constexpr uint8_t vaIdent = 0x07;
constexpr uint8_t vaLString = 0x0C;
constexpr uint8_t vaCollection = 0x0E;
constexpr uint8_t vaWString = 0x12;
constexpr uint8_t vaUTF8String = 0x14;

constexpr std::string_view CommandProperty = "Command";
constexpr std::string_view DataProperty = "Data";

void PutByte(std::string& out, uint8_t b) { out.push_back(static_cast<char>(b)); }

void PutUInt32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) PutByte(out, static_cast<uint8_t>(v >> (8 * i)));
}

void PutShortText(std::string& out, std::string_view text) {
  // One length byte comes before the text; PutString routes only texts of at most 255 bytes here,
  // and the writer passes command and property names.
  PutByte(out, static_cast<uint8_t>(text.size()));
  out += text;
}

bool IsAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<uint8_t>(c) >= 0x80) return false;
  return true;
}

void PutString(std::string& out, std::string_view ansi) {
  if (IsAscii(ansi)) {
    if (ansi.size() <= 255) {
      PutByte(out, vaString);
      PutShortText(out, ansi);
    } else {
      PutByte(out, vaLString);
      PutUInt32(out, static_cast<uint32_t>(ansi.size()));
      out += ansi;
    }
    return;
  }
  const CodePage& page = CodePage::Ansi();
  std::u16string wide = page.ToWide(ansi);
  std::string utf8 = page.ToUtf8(ansi);
  // The test compares payload bytes. A single character that takes 2 UTF-8 bytes ties with its 2
  // UTF-16 bytes, so UTF-16 is used; with one ASCII letter before it, 3 bytes beat 4 and UTF-8 is
  // used.
  if (utf8.size() < 2 * wide.size()) {
    PutByte(out, vaUTF8String);
    PutUInt32(out, static_cast<uint32_t>(utf8.size()));
    out += utf8;
  } else {
    PutByte(out, vaWString);
    PutUInt32(out, static_cast<uint32_t>(wide.size()));
    for (char16_t unit : wide) {
      PutByte(out, static_cast<uint8_t>(unit & 0xFF));
      PutByte(out, static_cast<uint8_t>(unit >> 8));
    }
  }
}

std::string Hex(uint8_t b) {
  static const char digits[] = "0123456789ABCDEF";
  return std::string("0x") + digits[b >> 4] + digits[b & 15];
}

// Reads the stream front to back; every read is checked against what remains.
class MacroReader {
 public:
  MacroReader(std::string_view bytes, const std::string& fileName) : m_bytes(bytes), m_fileName(fileName) {}

  TVelMacro Read() {
    TVelMacro macro;
    // Checked first so an empty file gets its own message rather than the generic end-of-data one
    // from Byte.
    if (m_bytes.empty()) Fail("the file is empty");
    uint8_t first = Byte("the start of the macro");
    if (first != vaCollection) Fail("not a macro file (it starts with " + Hex(first) + ", not 0x0E)", 0);
    for (;;) {
      size_t at = m_pos;
      uint8_t b = Byte("the next step");
      if (b == vaNull) break;
      if (b != vaList) Fail("expected the start of a step (0x01), found " + Hex(b), at);
      ReadStep(macro);
    }
    if (m_pos != m_bytes.size())
      Fail(std::to_string(m_bytes.size() - m_pos) + " unexpected bytes after the end of the macro");
    return macro;
  }

 private:
  void ReadStep(TVelMacro& macro) {
    // The step is added before its properties are read, so its command stays aecNone until a
    // Command property arrives. A property given twice is set twice, and the later value is set
    // last.
    TVelMacroItem& step = macro.AddStep(aecNone);
    for (;;) {
      size_t at = m_pos;
      uint8_t nameLength = Byte("a property name");
      // A zero-length name is the step's closing zero byte, the same value as vaNull.
      if (nameLength == 0) return;
      std::string name(Bytes(nameLength, "a property name"));
      if (name == CommandProperty) {
        step.SetCommand(ReadCommand());
      } else if (name == DataProperty) {
        step.SetData(ReadString());
      } else {
        Fail("unknown property \"" + name + "\"", at);
      }
    }
  }

  TVelEditorCommand ReadCommand() {
    size_t at = m_pos;
    uint8_t type = Byte("the command");
    if (type != vaIdent) Fail("the command is not an identifier (value type " + Hex(type) + ")", at);
    // The offset moves past the type byte so an unknown name is reported where its length byte
    // starts.
    at = m_pos;
    uint8_t length = Byte("the command name");
    std::string_view name = Bytes(length, "the command name");
    std::optional<TVelEditorCommand> command = EditorCommandFromName(name);
    if (!command) Fail("unknown editor command \"" + std::string(name) + "\"", at);
    return *command;
  }

  std::string ReadString() {
    size_t at = m_pos;
    uint8_t type = Byte("a text value");
    switch (type) {
      case vaString:
        return std::string(Bytes(Byte("a text length"), "a text"));
      case vaLString:
        return std::string(Bytes(UInt32("a text length"), "a text"));
      case vaUTF8String:
        return CodePage::Ansi().FromUtf8(Bytes(UInt32("a text length"), "a UTF-8 text"));
      case vaWString: {
        // Held in 64 bits so that units * 2 cannot overflow before Bytes compares it with the
        // bytes that remain.
        uint64_t units = UInt32("a text length");
        std::string_view raw = Bytes(units * 2, "a UTF-16 text");
        std::u16string wide(units, u'\0');
        for (size_t i = 0; i < units; ++i)
          wide[i] = static_cast<char16_t>(static_cast<uint8_t>(raw[2 * i]) | static_cast<uint8_t>(raw[2 * i + 1]) << 8);
        return CodePage::Ansi().FromWide(wide);
      }
      default:
        Fail("the text value has an unsupported value type " + Hex(type), at);
    }
  }

  uint8_t Byte(const char* what) { return static_cast<uint8_t>(Bytes(1, what)[0]); }

  uint32_t UInt32(const char* what) {
    std::string_view raw = Bytes(4, what);
    uint32_t v = 0;
    // Walks from the last byte down, shifting left each time, so 34 12 00 00 yields 0x1234,
    // matching PutUInt32's low-byte-first order.
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(raw[i]);
    return v;
  }

  std::string_view Bytes(uint64_t count, const char* what) {
    // m_pos advances only after this check, so it never passes m_bytes.size() and the subtraction
    // cannot wrap.
    uint64_t remaining = m_bytes.size() - m_pos;
    if (count > remaining)
      Fail(std::string("the file ends inside ") + what + " (" + std::to_string(count) + " bytes needed, " +
               std::to_string(remaining) + " left)",
           m_pos);
    std::string_view part = m_bytes.substr(m_pos, count);
    m_pos += count;
    return part;
  }

  [[noreturn]] void Fail(const std::string& what) { Fail(what, m_pos); }
  [[noreturn]] void Fail(const std::string& what, size_t offset) {
    throw EFileError(m_fileName, "damaged macro file: " + what + " at offset " + std::to_string(offset));
  }

  std::string_view m_bytes;
  // Held by reference, so the name must outlive the reader; ReadMacroStream uses the reader only
  // as a temporary within one expression.
  const std::string& m_fileName;
  size_t m_pos = 0;
};

}  // namespace

std::string WriteMacroStream(const TVelMacro& macro) {
  std::string out;
  PutByte(out, vaCollection);
  for (const TVelMacroItem& step : macro) {
    PutByte(out, vaList);
    PutShortText(out, CommandProperty);
    PutByte(out, vaIdent);
    PutShortText(out, EditorCommandName(step.Command()));
    // Empty data is left out, and on reading the step then keeps the data AddStep gave it.
    if (!step.Data().empty()) {
      PutShortText(out, DataProperty);
      PutString(out, step.Data());
    }
    PutByte(out, vaNull);
  }
  // The zero after the last step closes the collection, so an empty macro is just the two bytes 0E
  // 00.
  PutByte(out, vaNull);
  return out;
}

TVelMacro ReadMacroStream(std::string_view bytes, const std::string& fileName) {
  return MacroReader(bytes, fileName).Read();
}
