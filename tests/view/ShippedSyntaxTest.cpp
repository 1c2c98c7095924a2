// Every shipped definition loads, writes itself back byte for byte, is found by its
// extensions, and colours a small piece of its language as a reader expects.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "SyntaxTestUtil.h"
#include "text/FileIO.h"
#include "text/VelEditorStrings.h"
#include "view/VelHighlighter.h"
#include "view/VelSyntaxMap.h"

namespace {

// One check on a sample line: line indexes the case's sample, needle is located at its first
// occurrence in that line's scanned text, and look is the tag the run holding the needle's first
// byte must carry; the needle must also end inside that same run.
struct Expect {
  int line;
  const char* needle;
  const char* look;  // as testutil::Look
};

// stx names a file under data/Syntax, and fileName must resolve to it by extension, including an
// upper-case extension such as "Hello.PAS" or a bare name with a path like "/src/Makefile". Sample
// lines are scanned in order, so a block comment opened on one line is expected to carry on into
// the next.
struct LanguageCase {
  const char* stx;
  const char* fileName;
  std::vector<std::string> sample;
  std::vector<Expect> expects;
};

// DataDir ends with a slash, so "Syntax/" and the definition file names are appended directly.
const std::string DataDir = std::string(QE_SOURCE_DIR) + "/data/";

// Built once on the first call and shared by every test below. EveryFileIsCoveredByACase demands
// one case per shipped .stx file, so adding a definition to data/Syntax also needs an entry here.
// A "-" look checks that an ordinary identifier such as main keeps the default look.
const std::vector<LanguageCase>& Cases() {
  static const std::vector<LanguageCase> cases = {
      {"c.stx", "hello.c",
       {"#include <stdio.h>", "/* block", "   comment */ int x = 0x1F;",
        "int main(void) { return printf(\"hi %d\", 42); } // done"},
       {{0, "#include", "K3"}, {1, "block", "C"}, {2, "comment", "C"}, {2, "int", "K2"}, {2, "0x1F", "N"},
        {2, "=", "O"}, {3, "return", "K1"}, {3, "\"hi %d\"", "S"}, {3, "42", "N"}, {3, "// done", "C"},
        {3, "main", "-"}}},
      {"cpp.stx", "a.hpp",
       {"template <typename T> class Foo { std::string s = \"x\"; }; // c", "/* b */ auto p = nullptr; 3.14"},
       {{0, "template", "K1"}, {0, "class", "K1"}, {0, "std", "K2"}, {0, "::", "O"}, {0, "\"x\"", "S"},
        {0, "// c", "C"}, {1, "b", "C"}, {1, "nullptr", "K4"}, {1, "3.14", "N"}}},
      {"csharp.stx", "a.cs",
       {"using System; // x", "#region Main", "public class A { string s = \"q\"; int n = 0x10; }"},
       {{0, "using", "K1"}, {0, "// x", "C"}, {1, "#region", "K3"}, {2, "public", "K1"}, {2, "string", "K2"},
        {2, "\"q\"", "S"}, {2, "0x10", "N"}, {2, "A", "-"}}},
      {"java.stx", "A.java",
       {"@Override public static void main(String[] args) { /* note */ return 1; }", "String s = \"t\"; // e"},
       {{0, "@Override", "K3"}, {0, "public", "K1"}, {0, "void", "K2"}, {0, "String", "K2"}, {0, "note", "C"},
        {0, "1", "N"}, {1, "\"t\"", "S"}, {1, "// e", "C"}}},
      {"javascript.stx", "app.js",
       {"const $el = document.getElementById(\"id\"); // c", "let n = 0xff; /* b */ return null;"},
       {{0, "const", "K1"}, {0, "$el", "-"}, {0, "document", "K2"}, {0, "\"id\"", "S"}, {0, "// c", "C"},
        {1, "0xff", "N"}, {1, "b", "C"}, {1, "return", "K1"}, {1, "null", "K4"}}},
      {"typescript.stx", "app.ts",
       {"interface Foo { name: string; } // c", "let x: number = 42; const s = \"a\";"},
       {{0, "interface", "K1"}, {0, "string", "K2"}, {0, "// c", "C"}, {1, "number", "K2"}, {1, "42", "N"},
        {1, "\"a\"", "S"}, {1, "let", "K1"}}},
      {"python.stx", "tool.py",
       {"def f(x):  # c", "    return \"s\" + str(0x1f) + None"},
       {{0, "def", "K1"}, {0, "# c", "C"}, {1, "return", "K1"}, {1, "\"s\"", "S"}, {1, "str", "K2"},
        {1, "0x1f", "N"}, {1, "None", "K4"}}},
      {"go.stx", "main.go",
       {"package main // c", "func main() { s := \"x\"; n := 0x1F; fmt.Println(len(s), n, nil) }"},
       {{0, "package", "K1"}, {0, "// c", "C"}, {1, "func", "K1"}, {1, ":=", "O"}, {1, "\"x\"", "S"},
        {1, "0x1F", "N"}, {1, "len", "K3"}, {1, "nil", "K4"}}},
      {"rust.stx", "lib.rs",
       {"fn main() { let s: String = \"x\".to_string(); println!(\"{}\", 42); } // c", "/* b */ None"},
       {{0, "fn", "K1"}, {0, "let", "K1"}, {0, "String", "K2"}, {0, "\"x\"", "S"}, {0, "println", "K3"},
        {0, "42", "N"}, {0, "// c", "C"}, {1, "b", "C"}, {1, "None", "K4"}}},
      {"pascal.stx", "Hello.PAS",
       {"program Hello; // c", "{ block", "  still } (* b2 *)", "BEGIN WriteLn('hi', $FF, 42); end."},
       {{0, "program", "K1"}, {0, "// c", "C"}, {1, "block", "C"}, {2, "still", "C"}, {2, "b2", "C"},
        {3, "BEGIN", "K1"}, {3, "'hi'", "S"}, {3, "$FF", "N"}, {3, "42", "N"}, {3, "end", "K1"}}},
      {"php.stx", "index.php",
       {"<?php $x = \"s\"; # c", "function f() { return NULL; } // d /* e */"},
       {{0, "$x", "-"}, {0, "\"s\"", "S"}, {0, "# c", "C"}, {1, "function", "K1"}, {1, "return", "K1"},
        {1, "NULL", "K4"}, {1, "// d /* e */", "C"}}},
      {"perl.stx", "x.pl",
       {"my $x = \"s\"; # c", "sub f { return 0x1F; }"},
       {{0, "my", "K1"}, {0, "\"s\"", "S"}, {0, "# c", "C"}, {1, "sub", "K1"}, {1, "return", "K1"},
        {1, "0x1F", "N"}}},
      {"ruby.stx", "a.rb",
       {"def f(x) # c", "  puts \"s\", 0x1F", "end", "=begin", "doc", "=end", "nil"},
       {{0, "def", "K1"}, {0, "# c", "C"}, {1, "puts", "K3"}, {1, "\"s\"", "S"}, {1, "0x1F", "N"},
        {2, "end", "K1"}, {4, "doc", "C"}, {6, "nil", "K4"}}},
      {"lua.stx", "init.lua",
       {"local x = \"s\" -- c", "function f() return nil, 0x1F end"},
       {{0, "local", "K1"}, {0, "\"s\"", "S"}, {0, "-- c", "C"}, {1, "function", "K1"}, {1, "nil", "K4"},
        {1, "0x1F", "N"}, {1, "end", "K1"}}},
      {"sql.stx", "q.sql",
       {"SELECT name, COUNT(*) FROM users -- c", "where id = 0x1F /* b */ AND name = 'bob';"},
       {{0, "SELECT", "K1"}, {0, "COUNT", "K3"}, {0, "FROM", "K1"}, {0, "-- c", "C"}, {1, "where", "K1"},
        {1, "0x1F", "N"}, {1, "b", "C"}, {1, "'bob'", "S"}}},
      {"html.stx", "index.HTML",
       {"<!DOCTYPE html>", "<body class=\"main\"><!-- note --> <p>Text 42&nbsp;here</p></body>"},
       {{0, "<!", "O"}, {0, "DOCTYPE", "K3"}, {1, "body", "K1"}, {1, "class", "K2"}, {1, "\"main\"", "S"},
        {1, "note", "C"}, {1, "42", "N"}, {1, "&nbsp", "K4"}, {1, "Text", "-"}, {1, "</", "O"}}},
      {"xml.stx", "a.xml",
       {"<?xml version=\"1.0\"?>", "<root attr=\"v\"><!-- c --><a>42</a></root>"},
       {{0, "<?", "O"}, {0, "xml", "K1"}, {0, "version", "K2"}, {0, "\"1.0\"", "S"}, {1, "c", "C"},
        {1, "42", "N"}, {1, "root", "-"}}},
      {"css.stx", "site.css",
       {"body { color: #ff0000; margin: 0 auto; } /* note */", "@media screen { a { font-size: 12px; } }"},
       {{0, "color", "K1"}, {0, "#ff0000", "N"}, {0, "margin", "K1"}, {0, "auto", "K2"}, {0, "note", "C"},
        {1, "@media", "K3"}, {1, "font-size", "K1"}, {1, "12", "N"}, {1, "px", "K4"}}},
      {"shell.stx", "run.sh",
       {"#!/bin/sh", "if [ -f \"$HOME/x\" ]; then # c", "  echo $HOME 0x1F", "fi"},
       {{0, "#!/bin/sh", "C"}, {1, "if", "K1"}, {1, "\"$HOME/x\"", "S"}, {1, "then", "K1"}, {1, "# c", "C"},
        {2, "echo", "K3"}, {2, "0x1F", "N"}, {3, "fi", "K1"}}},
      {"makefile.stx", "/src/Makefile",
       {"CC = gcc # c", "SRC = $(wildcard *.c)", ".PHONY: all", "ifeq ($(X),1)", "\t$(CC) -o \"out\" x.c", "endif"},
       {{0, "CC", "K4"}, {0, "# c", "C"}, {1, "wildcard", "K3"}, {2, ".PHONY", "K2"}, {3, "ifeq", "K1"},
        {3, "1", "N"}, {4, "\"out\"", "S"}, {5, "endif", "K1"}}},
      {"ini.stx", "app.ini",
       {"[section] ; c", "key = \"value\" # d", "enabled=TRUE", "n=42"},
       {{0, "; c", "C"}, {1, "\"value\"", "S"}, {1, "# d", "C"}, {2, "TRUE", "K1"}, {2, "=", "O"},
        {3, "42", "N"}, {0, "section", "-"}}},
      {"markdown.stx", "README.md",
       {"# Title", "Some `code` here <!-- note -->"},
       {{0, "#", "O"}, {0, "Title", "-"}, {1, "`code`", "S"}, {1, "note", "C"}}},
      {"text.stx", "notes.txt", {"hello 42 world"}, {{0, "hello", "-"}, {0, "42", "N"}}},
  };
  return cases;
}

// Rebuilds the file text from SaveToStrings with CRLF after every line, the last one included, so
// the byte comparison passes only for shipped files written with CRLF that end in one; {"a", "b"}
// becomes "a\r\nb\r\n".
std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

}  // namespace

// Every .stx on disk must name a case, and the count check then catches a case whose file is
// absent, as long as no two cases share an stx name.
TEST(ShippedSyntax, EveryFileIsCoveredByACase) {
  std::vector<std::string> names;
  // Other files in the folder are skipped, and directory order does not matter because only
  // membership is tested.
  for (const auto& e : std::filesystem::directory_iterator(DataDir + "Syntax"))
    if (e.path().extension() == ".stx") names.push_back(e.path().filename().string());
  for (const std::string& n : names) {
    bool found = false;
    for (const auto& c : Cases()) found = found || n == c.stx;
    EXPECT_TRUE(found) << n << " has no sample";
  }
  EXPECT_EQ(names.size(), Cases().size());
}

// ASSERT_NO_THROW ends the whole test at the first definition that fails to load, so the
// definitions after it go unchecked in that run.
TEST(ShippedSyntax, LoadsAndSavesBackByteForByte) {
  for (const auto& c : Cases()) {
    const std::string path = DataDir + "Syntax/" + c.stx;
    TVelSyntax s;
    ASSERT_NO_THROW(s.LoadFromFile(path)) << c.stx;
    EXPECT_FALSE(s.SyntaxName().empty()) << c.stx;
    EXPECT_FALSE(s.Extensions().empty()) << c.stx;
    std::vector<std::string> lines;
    s.SaveToStrings(lines);
    // SaveToStrings must reproduce the file exactly, so any change to how definitions are written
    // has to keep the shipped files stable.
    EXPECT_EQ(Joined(lines), ReadWholeFile(path)) << c.stx;
  }
}

// The user folder points at a path that does not exist, so no user-side definition can be found
// and each name must resolve to the shipped file.
TEST(ShippedSyntax, ResolvedFromTheirExtensions) {
  TVelDataFolders folders;
  folders.User = "/nonexistent-user-folder/";
  folders.Shared = DataDir;
  TVelMemorySettings ini;
  // The default entries are written into in-memory settings, and Resolve reads them back from
  // there, so both the defaults and their trip through settings are covered.
  TVelSyntaxMap::WriteEntries(ini, TVelSyntaxMap::DefaultEntries(folders));
  for (const auto& c : Cases())
    EXPECT_EQ(TVelSyntaxMap::Resolve(c.fileName, ini, folders), DataDir + "Syntax/" + c.stx) << c.fileName;
}

TEST(ShippedSyntax, SamplesAreColouredAsTheirLanguage) {
  for (const auto& c : Cases()) {
    TVelSyntax s;
    s.LoadFromFile(DataDir + "Syntax/" + c.stx);
    TVelEditorStrings lines;
    for (const auto& l : c.sample) lines.Add(l);
    TVelHighlighter hl(lines, s, 8);
    std::vector<std::vector<std::pair<std::string, std::string>>> runs;  // per line: (text, look)
    std::vector<std::string> expanded;
    TVelScanState st;
    for (int i = 0; i < lines.Count(); ++i) {
      st = hl.ScanLine(i, st);
      runs.emplace_back();
      std::string text;
      // Tokens holds only the runs of the last scanned line, so their text and look are copied out
      // before the next ScanLine replaces them.
      for (const auto& r : s.Tokens()) {
        runs.back().emplace_back(std::string(r.Text), testutil::Look(r));
        text += r.Text;
      }
      expanded.push_back(text);
    }
    for (const Expect& e : c.expects) {
      const std::string& line = expanded[e.line];
      // A missing needle stops the test with ASSERT, because offsets from npos would be
      // meaningless.
      const size_t at = line.find(e.needle);
      ASSERT_NE(at, std::string::npos) << c.stx << ": " << e.needle;
      size_t offset = 0;
      bool checked = false;
      for (const auto& [text, look] : runs[e.line]) {
        if (at >= offset && at < offset + text.size()) {
          EXPECT_LE(at + std::strlen(e.needle), offset + text.size())
              << c.stx << ": '" << e.needle << "' is split, its run is '" << text << "'";
          EXPECT_EQ(look, e.look) << c.stx << ": '" << e.needle << "' in run '" << text << "' of line "
                                  << e.line << ": " << testutil::Picture(s.Tokens());
          checked = true;
          break;
        }
        offset += text.size();
      }
      EXPECT_TRUE(checked) << c.stx << ": " << e.needle;
    }
  }
}

// The sample test above expects "42" in text.stx to carry the number look. Here every run's Color
// must still be clNone, so in this definition a number gets no colour of its own.
TEST(ShippedSyntax, PlainTextNumbersKeepTheTextColour) {
  TVelSyntax s;
  s.LoadFromFile(DataDir + "Syntax/text.stx");
  bool inComment = false;
  int depth = 0;
  s.ParseLine("a 42", inComment, depth);
  for (const auto& r : s.Tokens()) EXPECT_EQ(r.Color, clNone);
}
