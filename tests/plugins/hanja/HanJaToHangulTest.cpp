// The plug-in is loaded with dlopen and used only through its C exports, the
// way a host program sees it. Texts are CP949 byte strings.

#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "plugins/hanja/qeditcv.h"

namespace {

struct Plugin {
  void* handle = nullptr;
  decltype(&::GetName) getName = nullptr;
  decltype(&::GetAuthor) getAuthor = nullptr;
  decltype(&::GetCopyright) getCopyright = nullptr;
  decltype(&::GetMajorVersion) getMajorVersion = nullptr;
  decltype(&::GetMinorVersion) getMinorVersion = nullptr;
  decltype(&::GetCommandCount) getCommandCount = nullptr;
  decltype(&::HanJaToHangul) hanJaToHangul = nullptr;
};

template <typename F>
void Resolve(void* handle, const char* name, F& fn) {
  fn = reinterpret_cast<F>(dlsym(handle, name));
  ASSERT_NE(fn, nullptr) << name << ": " << dlerror();
}

class HanJaPlugin : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    p.handle = dlopen(QEDITCV_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(p.handle, nullptr) << dlerror();
    Resolve(p.handle, "GetName", p.getName);
    Resolve(p.handle, "GetAuthor", p.getAuthor);
    Resolve(p.handle, "GetCopyright", p.getCopyright);
    Resolve(p.handle, "GetMajorVersion", p.getMajorVersion);
    Resolve(p.handle, "GetMinorVersion", p.getMinorVersion);
    Resolve(p.handle, "GetCommandCount", p.getCommandCount);
    Resolve(p.handle, "HanJaToHangul", p.hanJaToHangul);
  }
  static void TearDownTestSuite() {
    if (p.handle != nullptr)
      dlclose(p.handle);
    p = Plugin{};
  }
  void SetUp() override { ASSERT_NE(p.hanJaToHangul, nullptr) << "plug-in did not load"; }

  // Converts into a buffer that is a copy of the source, as the editor does
  // with a line, and returns the whole buffer.
  static std::string Convert(const std::string& source) {
    std::string dest = source;
    char* result = p.hanJaToHangul(source.c_str(), dest.data());
    EXPECT_EQ(result, dest.data());
    return dest;
  }

  static std::uint16_t ConvertCode(unsigned lead, unsigned trail) {
    const char src[3] = {static_cast<char>(lead), static_cast<char>(trail), 0};
    char dst[2] = {};
    p.hanJaToHangul(src, dst);
    return static_cast<std::uint16_t>(static_cast<unsigned char>(dst[0]) << 8 |
                                      static_cast<unsigned char>(dst[1]));
  }

  static Plugin p;
};

Plugin HanJaPlugin::p;

// Defined global symbols in the library's dynamic symbol table.
std::set<std::string> ExportedSymbols(const char* path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::set<std::string> names;
  if (file.size() < sizeof(Elf64_Ehdr) || std::memcmp(file.data(), ELFMAG, SELFMAG) != 0 ||
      file[EI_CLASS] != ELFCLASS64)
    return names;
  Elf64_Ehdr eh;
  std::memcpy(&eh, file.data(), sizeof eh);
  auto section = [&](std::size_t index) {
    Elf64_Shdr sh;
    std::memcpy(&sh, file.data() + eh.e_shoff + index * eh.e_shentsize, sizeof sh);
    return sh;
  };
  for (std::size_t s = 0; s < eh.e_shnum; ++s) {
    const Elf64_Shdr sh = section(s);
    if (sh.sh_type != SHT_DYNSYM)
      continue;
    const Elf64_Shdr strtab = section(sh.sh_link);
    for (std::size_t off = 0; off + sizeof(Elf64_Sym) <= sh.sh_size; off += sizeof(Elf64_Sym)) {
      Elf64_Sym sym;
      std::memcpy(&sym, file.data() + sh.sh_offset + off, sizeof sym);
      const int bind = ELF64_ST_BIND(sym.st_info);
      if (sym.st_shndx != SHN_UNDEF && (bind == STB_GLOBAL || bind == STB_WEAK))
        names.insert(file.data() + strtab.sh_offset + sym.st_name);
    }
  }
  return names;
}

TEST_F(HanJaPlugin, DescribesItselfAsAPlugin) {
  EXPECT_STREQ(p.getName(), "HanJa Converter");
  EXPECT_GT(std::strlen(p.getAuthor()), 0u);
  EXPECT_GT(std::strlen(p.getCopyright()), 0u);
  EXPECT_EQ(p.getMajorVersion(), 1);
  EXPECT_EQ(p.getMinorVersion(), 0);
  EXPECT_EQ(p.getCommandCount(), 1);
  // The texts are static: asking again gives the same storage.
  EXPECT_EQ(p.getName(), p.getName());
}

TEST_F(HanJaPlugin, ExportsOnlyItsPluginFunctions) {
  const std::set<std::string> expected = {"GetName",         "GetAuthor",       "GetCopyright",
                                          "GetMajorVersion", "GetMinorVersion", "GetCommandCount",
                                          "HanJaToHangul"};
  EXPECT_EQ(ExportedSymbols(QEDITCV_PATH), expected);
  EXPECT_EQ(dlsym(p.handle, "HanJaReadings"), nullptr);
}

TEST_F(HanJaPlugin, ConvertsText) {
  struct Case {
    const char* what;
    std::string source;
    std::string expected;
  };
  const Case cases[] = {
      {"two Hanja", "\xF9\xD3\xED\xAE", "\xC7\xD1\xC0\xDA"},
      {"four Hanja", "\xD3\xDE\xF9\xDB\xDA\xC5\xCF\xD0", "\xB4\xEB\xC7\xD1\xB9\xCE\xB1\xB9"},
      {"Hanja then blank and digits", "\xF9\xCA\xCE\xE8 123", "\xC7\xD0\xB1\xB3 123"},
      {"gold filed under geum", "\xD0\xDD", "\xB1\xDD"},
      {"gold filed under gim", "\xD1\xD1", "\xB1\xE8"},
      {"Hangul, ASCII and symbols stay", "\xB0\xA1\xB3\xAA\xB4\xD9 a=1; \xA1\xDA\xA1\xD8\xA8\xE7\xA3\xC1",
       "\xB0\xA1\xB3\xAA\xB4\xD9 a=1; \xA1\xDA\xA1\xD8\xA8\xE7\xA3\xC1"},
      {"Hanja among Hangul", "\xB0\xA1\xCA\xA1\xB0\xA1", "\xB0\xA1\xB0\xA1\xB0\xA1"},
      // 0xB0CA is a Hangul syllable whose trail looks like a Hanja lead; the
      // A1 A1 after it is a symbol, not the Hanja 0xCAA1.
      {"trail byte that looks like a lead", "\xB0\xCA\xA1\xA1", "\xB0\xCA\xA1\xA1"},
      // Extended Hangul with an ASCII trail byte; the Hanja after it converts.
      {"ASCII-range trail byte", "\x81\x41\xCA\xA1", "\x81\x41\xB0\xA1"},
      {"lone lead byte at the end", std::string("\xCA\xA1") + "\xCA", "\xB0\xA1\xCA"},
      {"lone Hangul lead at the end", "ab\xB0", "ab\xB0"},
      {"lead 0xFE is not Hanja", "\xFE\xA1\xCA\xA1", "\xFE\xA1\xB0\xA1"},
      {"trail outside A1-FE", "\xCA\x41\xFD\x7A\xCA\xA1", "\xCA\x41\xFD\x7A\xB0\xA1"},
      // The run 0xCBFB-0xCCA3 spans two lead bytes; the codes between its
      // ends that have no Hanja trail byte are not in it.
      {"no Hanja trail inside a run across leads", "\xCB\xFF\xCC\x41\xCC\xA0",
       "\xCB\xFF\xCC\x41\xCC\xA0"},
      {"both ends of a run across leads", "\xCB\xFB\xCC\xA3", "\xB0\xCB\xB0\xCB"},
      {"first and last Hanja codes", "\xCA\xA1\xFD\xFE", "\xB0\xA1\xC8\xFA"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string result = Convert(c.source);
    EXPECT_EQ(result.size(), c.source.size());
    EXPECT_EQ(result, c.expected);
  }
}

TEST_F(HanJaPlugin, WritesExactlyTheSourceLengthAndNoNul) {
  const std::string source = "\xF9\xD3\xED\xAE x";
  std::string dest(source.size() + 4, '\x55');
  p.hanJaToHangul(source.c_str(), dest.data());
  EXPECT_EQ(dest, std::string("\xC7\xD1\xC0\xDA x") + "\x55\x55\x55\x55");
}

TEST_F(HanJaPlugin, StopsAtAnEmbeddedNul) {
  // A line holding a NUL: the bytes after it keep what the copy had.
  const std::string line = std::string("\xCA\xA1", 2) + '\0' + "\xCA\xA1";
  EXPECT_EQ(Convert(line), std::string("\xB0\xA1", 2) + '\0' + "\xCA\xA1");
}

TEST_F(HanJaPlugin, RefusesNullBuffers) {
  char dest[2] = {'x', 'y'};
  EXPECT_EQ(p.hanJaToHangul(nullptr, dest), dest);
  EXPECT_EQ(dest[0], 'x');
  EXPECT_EQ(p.hanJaToHangul("\xCA\xA1", nullptr), nullptr);
}

TEST_F(HanJaPlugin, KnownRunsOfTheTable) {
  struct Row {
    std::uint16_t first, last, hangul;
  };
  const Row rows[] = {
      {0xCAA1, 0xCABD, 0xB0A1}, {0xCABE, 0xCAC8, 0xB0A2}, {0xCAC9, 0xCAE0, 0xB0A3},
      {0xCAE1, 0xCAEA, 0xB0A5}, {0xFDE9, 0xFDE9, 0xC8EF}, {0xFDEA, 0xFDFD, 0xC8F1},
      {0xFDFE, 0xFDFE, 0xC8FA},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << std::hex << r.first << "-" << r.last);
    for (unsigned code = r.first; code <= r.last; ++code) {
      if ((code & 0xFF) < 0xA1 || (code & 0xFF) == 0xFF)
        continue;  // a run crossing into the next lead byte
      EXPECT_EQ(ConvertCode(code >> 8, code & 0xFF), r.hangul) << std::hex << code;
    }
  }
}

// Every Hanja code converts to a KS X 1001 Hangul syllable, and the standard's
// order by reading means the readings never go backwards in code order.
TEST_F(HanJaPlugin, EveryHanJaCodeReadsAsHangulInOrder) {
  std::uint16_t previous = 0;
  int distinct = 0;
  for (unsigned lead = 0xCA; lead <= 0xFD; ++lead) {
    for (unsigned trail = 0xA1; trail <= 0xFE; ++trail) {
      const std::uint16_t hangul = ConvertCode(lead, trail);
      ASSERT_GE(hangul, 0xB0A1) << std::hex << lead << trail;
      ASSERT_LE(hangul, 0xC8FE) << std::hex << lead << trail;
      ASSERT_GE(hangul & 0xFF, 0xA1) << std::hex << lead << trail;
      ASSERT_GE(hangul, previous) << std::hex << lead << trail;
      distinct += hangul != previous;
      previous = hangul;
    }
  }
  EXPECT_GT(distinct, 400);  // many readings, not one catch-all
}

}  // namespace
