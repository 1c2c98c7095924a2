// The debugger: break points, stepping into and over, pausing, and stopping a script that
// would never end, driven by a host that plays the user.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "scripting/ScriptEngine.h"

namespace {

// Script rows are 1-based, as the trailing numbers show; the tests below expect pauses at these
// rows.
const char* const Source =
    "var i, n: Integer;\n"          // 1
    "procedure Bump;\n"             // 2
    "begin\n"                       // 3
    "  Inc(n);\n"                   // 4
    "  Inc(n);\n"                   // 5
    "end;\n"                        // 6
    "begin\n"                       // 7
    "  n := 0;\n"                   // 8
    "  Bump;\n"                     // 9
    "  for i := 1 to 2 do\n"        // 10
    "    Inc(n);\n"                 // 11
    "  DebugOutput(IntToStr(n));\n" // 12
    "end.\n";

// Records where the script paused and answers each pause with the next command.
class PlayingHost : public IScriptDebugHost {
 public:
  explicit PlayingHost(TScriptEngine& engine) : m_engine(engine) {}
  // Records each paused row, then runs the next queued command; with none left it resumes, so a
  // run always ends.
  void ScriptPaused(int row, int) override {
    rows.push_back(row);
    if (commands.empty()) m_engine.Resume();
    else {
      auto command = commands.front();
      commands.erase(commands.begin());
      command();
    }
  }
  // Called while a script runs, which lets a test count the calls and stop or pause from onIdle.
  void ScriptIdle() override {
    ++idles;
    if (onIdle) onIdle();
  }
  std::vector<int> rows;
  std::vector<std::function<void()>> commands;
  std::function<void()> onIdle;
  int idles = 0;

 private:
  TScriptEngine& m_engine;
};

// host is declared after engine, so it is built once engine exists and can hold a reference to it;
// out collects all DebugOutput text.
struct Fixture {
  Fixture() : host(engine) {
    engine.SetDebugHost(&host);
    engine.OnDebugOutput = [this](const std::string& text) { out += text; };
  }
  TScriptEngine engine;
  PlayingHost host;
  std::string out;
};

TEST(ScriptDebugger, StepIntoVisitsEveryLineOnce) {
  Fixture f;
  ASSERT_TRUE(f.engine.Compile(Source));
  // 20 queued steps are more than the run needs, and the unused ones stay queued; the StepInto
  // before Execute makes the run pause on its first line.
  for (int k = 0; k < 20; ++k) f.host.commands.push_back([&] { f.engine.StepInto(); });
  f.engine.StepInto();
  EXPECT_TRUE(f.engine.Execute());
  // Row 8, the call on 9, both lines of Bump, the loop header once, its body for i = 1 and 2, then
  // 12; n = 2 from Bump plus 2 from the loop gives "4".
  EXPECT_EQ(f.host.rows, (std::vector<int>{8, 9, 4, 5, 10, 11, 11, 12}));
  EXPECT_EQ(f.out, "4");
}

TEST(ScriptDebugger, StepOverSkipsTheCalledRoutine) {
  Fixture f;
  ASSERT_TRUE(f.engine.Compile(Source));
  for (int k = 0; k < 20; ++k) f.host.commands.push_back([&] { f.engine.StepOver(); });
  f.engine.StepOver();  // a run starts by stepping into the first line
  EXPECT_TRUE(f.engine.Execute());
  // Same path as stepping into, except that rows 4 and 5 inside Bump are skipped.
  EXPECT_EQ(f.host.rows, (std::vector<int>{8, 9, 10, 11, 11, 12}));
}

TEST(ScriptDebugger, BreakpointsPauseEachTimeTheirLineRuns) {
  Fixture f;
  ASSERT_TRUE(f.engine.Compile(Source));
  f.engine.SetBreakpoint(5, true);
  f.engine.SetBreakpoint(11, true);
  EXPECT_TRUE(f.engine.Execute());
  // Row 5 is hit once, since Bump is called once, and row 11 twice; after clearing 11 only 5 is
  // left.
  EXPECT_EQ(f.host.rows, (std::vector<int>{5, 11, 11}));
  f.engine.SetBreakpoint(11, false);
  f.host.rows.clear();
  EXPECT_TRUE(f.engine.Execute());
  EXPECT_EQ(f.host.rows, (std::vector<int>{5}));
}

TEST(ScriptDebugger, StopWhilePausedEndsTheRun) {
  Fixture f;
  ASSERT_TRUE(f.engine.Compile(Source));
  f.engine.SetBreakpoint(9, true);
  f.host.commands.push_back([&] { f.engine.Stop(); });
  // Stopping at row 9 ends the run before any output, without a runtime error, and leaves the
  // engine idle.
  EXPECT_FALSE(f.engine.Execute());
  EXPECT_TRUE(f.engine.WasStopped());
  EXPECT_EQ(f.engine.RuntimeError(), nullptr);
  EXPECT_EQ(f.out, "");
  EXPECT_EQ(f.engine.State(), srsIdle);
}

TEST(ScriptDebugger, EndlessLoopYieldsToTheHostAndCanBeStopped) {
  Fixture f;
  // Neither a handler nor a finally block may keep a stopped script alive.
  ASSERT_TRUE(f.engine.Compile("begin\n  while True do\n    try\n    finally\n    end;\nend."));
  f.host.onIdle = [&] {
    // Stops on the third idle call; exactly 3 calls prove the loop yields no more once stopped.
    if (f.host.idles == 3) f.engine.Stop();
  };
  EXPECT_FALSE(f.engine.Execute());
  EXPECT_TRUE(f.engine.WasStopped());
  EXPECT_EQ(f.host.idles, 3);
}

TEST(ScriptDebugger, EmptyLoopBodiesYieldToo) {
  Fixture f;
  // A repeat with an empty body still yields to the host.
  ASSERT_TRUE(f.engine.Compile("begin repeat until False; end."));
  f.host.onIdle = [&] { f.engine.Stop(); };
  EXPECT_FALSE(f.engine.Execute());
  EXPECT_TRUE(f.engine.WasStopped());
}

TEST(ScriptDebugger, PauseStopsAtTheNextLine) {
  Fixture f;
  ASSERT_TRUE(f.engine.Compile("var i: Integer;\nbegin\n  while True do\n    Inc(i);\nend."));
  // Pause on idle makes the next line reached pause there, row 4, the loop body; the queued Stop
  // then ends the run, so just one pause is recorded.
  f.host.onIdle = [&] { f.engine.Pause(); };
  f.host.commands.push_back([&] { f.engine.Stop(); });
  EXPECT_FALSE(f.engine.Execute());
  ASSERT_EQ(f.host.rows.size(), 1u);
  EXPECT_EQ(f.host.rows[0], 4);
}

}  // namespace
