// The script engine's speed: a loop of 10 million integer additions, and a million calls of
// an editor function, each well under two seconds on the project's machine.
#include <benchmark/benchmark.h>

#include "scripting/ScriptSession.h"

namespace {

// Compiles once before the timed loop, so each iteration times only Run of the already compiled
// script. If compilation fails, the first engine message is reported and the timed loop never
// starts.
void RunScript(benchmark::State& state, const char* source, TVelEditor* editor) {
  // Declared before the session, so it is destroyed after the session that was handed its address.
  TScriptModelEditor target(*editor);
  TScriptSession session;
  session.SetEditor(&target);
  std::string out;
  // Captures out by reference, and each DebugOutput call overwrites it. Passing out to
  // DoNotOptimize keeps the script's final result observable.
  session.Engine().OnDebugOutput = [&](const std::string& text) { out = text; };
  if (!session.Compile(source)) {
    state.SkipWithError(session.Engine().Messages()[0].c_str());
    return;
  }
  for (auto _ : state) {
    // A failed run marks the benchmark as errored instead of reporting a time.
    if (!session.Run()) state.SkipWithError("the script failed");
    benchmark::DoNotOptimize(out);
  }
}

void BM_IntegerAdditions10M(benchmark::State& state) {
  TVelEditor editor;
  RunScript(state,
            "var i, s: Integer;\n"
            "begin\n"
            "  s := 0;\n"
            "  for i := 1 to 10000000 do s := s + i;\n"
            "  DebugOutput(IntToStr(s));\n"
            "end.",
            &editor);
}
// Three fixed iterations reported in milliseconds, as for every benchmark here.
BENCHMARK(BM_IntegerAdditions10M)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EditorFunctionCalls1M(benchmark::State& state) {
  TVelEditor editor;
  editor.SetLines({"\tsome text on the first line", "second"});
  RunScript(state,
            "var i, n: Integer;\n"
            "begin\n"
            "  n := 0;\n"
            "  for i := 1 to 1000000 do n := n + Editor.ExpandedLineLength(0);\n"
            "  DebugOutput(IntToStr(n));\n"
            "end.",
            &editor);
}
BENCHMARK(BM_EditorFunctionCalls1M)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EditorPropertyReads1M(benchmark::State& state) {
  TVelEditor editor;
  RunScript(state,
            "var i, n: Integer;\n"
            "begin\n"
            "  for i := 1 to 1000000 do n := n + Editor.CaretX;\n"
            "  DebugOutput(IntToStr(n));\n"
            "end.",
            &editor);
}
BENCHMARK(BM_EditorPropertyReads1M)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StringBuilding100K(benchmark::State& state) {
  TVelEditor editor;
  // The result printed is 588,895: 488,895 digits for the numbers 1 to 100,000 (9, 180, 2,700,
  // 36,000 and 450,000 for one to five digits, plus 6 for 100,000) and 100,000 commas.
  RunScript(state,
            "var i: Integer; s: string;\n"
            "begin\n"
            "  for i := 1 to 100000 do s := s + IntToStr(i) + ',';\n"
            "  DebugOutput(IntToStr(Length(s)));\n"
            "end.",
            &editor);
}
BENCHMARK(BM_StringBuilding100K)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RecursiveCalls(benchmark::State& state) {
  TVelEditor editor;
  // Fib(25) prints 75,025 and makes 2 × Fib(26) − 1 = 242,785 calls of Fib, so the run is
  // dominated by call overhead.
  RunScript(state,
            "function Fib(n: Integer): Integer;\n"
            "begin\n"
            "  if n < 2 then Result := n else Result := Fib(n - 1) + Fib(n - 2);\n"
            "end;\n"
            "begin\n"
            "  DebugOutput(IntToStr(Fib(25)));\n"
            "end.",
            &editor);
}
BENCHMARK(BM_RecursiveCalls)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
