// Compile errors with their places, run-time errors, and scripts that must never bring the
// editor down however broken they are.
#include "scripting/ScriptEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// One compile case: its source and the single message expected from it.
struct CompileCase {
  const char* source;
  const char* message;  // the whole first message
};

TEST(ScriptEngine, CompileErrorsNameRowAndColumn) {
  // Places are row:column, both from 1; the first case has y on row 4 after four spaces, so column
  // 5.
  const CompileCase cases[] = {
      {"var\n  x: Integer;\nbegin\n    y := 1;\nend.", "[Error] untitled(4:5): Unknown identifier 'y'"},
      {"begin\n  DebugOutput('a')\n  DebugOutput('b');\nend.", "[Error] untitled(3:3): ';' expected"},
      {"var s: string;\nbegin\n  s := 1;\nend.", "[Error] untitled(3:8): Incompatible types: 'String' and 'Integer'"},
      {"begin\n  DebugOutput('open\nend.", "[Error] untitled(2:15): Unterminated string"},
      {"begin\n  DebugOutput('a', 'b');\nend.", "[Error] untitled(2:3): Too many actual parameters for 'DebugOutput'"},
      {"begin\n  Break;\nend.", "[Error] untitled(2:3): BREAK or CONTINUE outside of a loop"},
      {"const C = 1;\nbegin\n  C := 2;\nend.", "[Error] untitled(3:3): Left side cannot be assigned to"},
      {"begin\n  if 1 then ;\nend.", "[Error] untitled(2:6): Type of expression must be BOOLEAN"},
      {"procedure P(const s: string);\nbegin\n  s := 'x';\nend;\nbegin\nend.",
       "[Error] untitled(3:3): Cannot change a constant parameter"},
      {"begin\n  Editor.NoSuchThing;\nend.", "[Error] untitled(2:10): Unknown identifier 'NoSuchThing' in TObject"},
      {"procedure P; forward;\nbegin\nend.", "[Error] untitled(1:1): Unsatisfied forward declaration: 'P'"},
      {"begin\n  { never closed\nend.", "[Error] untitled(2:3): Unterminated comment"},
      {"var a: array[1..2] of Integer;\nbegin\n  a[1] := 'x';\nend.",
       "[Error] untitled(3:11): Incompatible types: 'Integer' and 'Char'"},
      {"begin\nend", "[Error] untitled(2:4): '.' expected"},
  };
  for (const auto& c : cases) {
    TScriptEngine engine;
    // Editor is typed as plain TObject, so calling any editor member fails with "in TObject".
    engine.Library().AddVariable("Editor", engine.Library().FindClass("TObject")->Type());
    EXPECT_FALSE(engine.Compile(c.source)) << c.source;
    // Each case must give exactly one message, the first error found.
    ASSERT_EQ(engine.Messages().size(), 1u) << c.source;
    EXPECT_EQ(engine.Messages()[0], c.message) << c.source;
  }
}

TEST(ScriptEngine, MessagesCarryTheMainFileName) {
  TScriptEngine engine;
  engine.SetMainFileName("/home/u/sort.qsc");
  EXPECT_FALSE(engine.Compile("begin x; end."));
  // The main file name replaces "untitled" in the message; "begin " takes 6 columns, so x is at
  // column 7, which ErrorPos also gives.
  EXPECT_EQ(engine.Messages()[0], "[Error] /home/u/sort.qsc(1:7): Unknown identifier 'x'");
  EXPECT_EQ(engine.ErrorPos(), (TScriptPos{1, 7}));
}

TEST(ScriptEngine, RuntimeErrorTextHasPlaceAndPosition) {
  TScriptEngine engine;
  ASSERT_TRUE(engine.Compile("var a, b: Integer;\nbegin\n  b := 0;\n  a := 5 div b;\nend."));
  EXPECT_FALSE(engine.Execute());
  ASSERT_NE(engine.RuntimeError(), nullptr);
  // In "  a := 5 div b;" the 5 is at column 8, where the failing expression starts.
  EXPECT_EQ(engine.RuntimeError()->Text(), "Runtime Error: EDivByZero: Division by zero at [4:8] bytecode pos:0:2");
}

TEST(ScriptEngine, DebugOutputIsWrittenUnchanged) {
  TScriptEngine engine;
  std::string out;
  engine.OnDebugOutput = [&](const std::string& text) { out += text; };
  ASSERT_TRUE(engine.Compile("begin DebugOutput('a'); DebugOutput('a'); end."));
  EXPECT_TRUE(engine.Execute());
  // The texts are joined with nothing added, giving "aa".
  EXPECT_EQ(out, "aa");
}

TEST(ScriptEngine, GlobalsStartFreshOnEveryRun) {
  TScriptEngine engine;
  std::string out;
  engine.OnDebugOutput = [&](const std::string& text) { out += text; };
  ASSERT_TRUE(engine.Compile("var n: Integer = 5; begin Inc(n); DebugOutput(IntToStr(n)); end."));
  EXPECT_TRUE(engine.Execute());
  EXPECT_TRUE(engine.Execute());
  // n is set back to 5 on each run, so each prints 6, not 6 then 7.
  EXPECT_EQ(out, "66");
}

// Every prefix of a real script and a batch of corrupted ones: each must compile or fail
// with a message, and whatever compiles must run to an end, without crashing.
TEST(ScriptEngine, BrokenScriptsFailCleanly) {
  std::ifstream in(std::filesystem::path(QE_TEST_DIR) / "corpus" / "exceptions.qsc", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string source = text.str();
  std::vector<std::string> variants;
  // Every seventh prefix, from the empty one on.
  for (size_t n = 0; n <= source.size(); n += 7) variants.push_back(source.substr(0, n));
  uint32_t seed = 12345;
  for (int k = 0; k < 200; ++k) {
    std::string s = source;
    for (int edits = 0; edits < 3; ++edits) {
      // A fixed-seed linear congruential generator gives the same 200 copies on every run, each
      // with three characters replaced.
      seed = seed * 1103515245u + 12345u;
      // s.size() must not be zero, so the corpus script has to exist and be non-empty.
      const size_t at = (seed >> 8) % s.size();
      // Picks one of the 17 characters of the string.
      s[at] = "();.:=[]' #$begin"[(seed >> 20) % 17];
    }
    variants.push_back(s);
  }
  // Extremes: 600 nested parentheses, 5000 unary minus signs, and a sum of 3000 terms.
  variants.push_back(std::string(600, '(') + "1" + std::string(600, ')'));
  variants.push_back("begin x := " + std::string(5000, '-') + "1; end.");
  std::string chain = "begin DebugOutput(IntToStr(1";
  for (int i = 0; i < 3000; ++i) chain += "+1";
  variants.push_back(chain + ")); end.");
  for (const auto& v : variants) {
    TScriptEngine engine;
    if (engine.Compile(v)) {
      // Whether the run succeeds is ignored; it only has to end.
      engine.Execute();
    } else {
      ASSERT_EQ(engine.Messages().size(), 1u);
      // A failed compile must give one message that carries a place.
      EXPECT_NE(engine.Messages()[0].find("untitled("), std::string::npos);
    }
  }
}

TEST(ScriptEngine, NestingTooDeepIsAnErrorNotACrash) {
  TScriptEngine engine;
  // 2000 nested parentheses exceed the nesting limit and must give a compile error.
  EXPECT_FALSE(engine.Compile("begin x := " + std::string(2000, '(') + "1" + std::string(2000, ')') + "; end."));
  EXPECT_NE(engine.Messages()[0].find("nested too deeply"), std::string::npos);
}

}  // namespace
