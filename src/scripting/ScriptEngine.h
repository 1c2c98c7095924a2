// The script engine: compiles a script against its library, runs it, and debugs it (break
// points, stepping into and over, pausing, stopping). The host keeps its window alive through
// IScriptDebugHost: the engine calls it every few milliseconds while a script runs and hands
// it control whenever the script pauses.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "scripting/ScriptLibrary.h"
#include "scripting/ScriptRuntime.h"

class IScriptDebugHost {
 public:
  virtual ~IScriptDebugHost() = default;
  // While a script runs: process pending window events (called about every 20 ms).
  virtual void ScriptIdle() {}
  // The script stopped at a line (1-based row); returns once the user chose how to go on
  // (StepInto, StepOver, Resume or Stop on the engine).
  virtual void ScriptPaused(int row, int col) = 0;
};

// A run-time error: what, and where (1-based row and column, routine and statement numbers).
struct TScriptRuntimeError {
  std::string ClassName;
  std::string Message;
  int Row = 0;
  int Col = 0;
  int Proc = 0;
  int Pos = 0;
  // "Runtime Error: <text> at [row:col] bytecode pos:proc:pos"
  std::string Text() const;
};

enum TScriptRunState : uint8_t { srsIdle, srsRunning, srsPaused };

class TScriptEngine : private IScriptMonitor {
 public:
  TScriptEngine();
  ~TScriptEngine() override;
  TScriptEngine(const TScriptEngine&) = delete;
  TScriptEngine& operator=(const TScriptEngine&) = delete;

  // The library: the standard routines and classes; the host adds its own before compiling.
  TScriptLibrary& Library() { return *m_library; }

  // The name compiler messages carry ("untitled" for a new script).
  void SetMainFileName(std::string name) { m_mainFileName = std::move(name); }
  const std::string& MainFileName() const { return m_mainFileName; }

  // Compiles; false with the messages ("[Error] untitled(3:5): Unknown identifier 'x'").
  bool Compile(std::string_view source);
  bool Compiled() const { return m_program != nullptr; }
  const std::vector<std::string>& Messages() const { return m_messages; }
  // The first error's place (1-based row and column); 0 when there is none.
  TScriptPos ErrorPos() const { return m_errorPos; }

  // Sets a host variable (Editor, Self, Application) of the compiled program.
  void SetVariable(std::string_view name, TScriptValue value);

  // Runs the compiled main block; false after a run-time error or when stopped.
  bool Execute();
  const TScriptRuntimeError* RuntimeError() const { return m_error ? m_error.get() : nullptr; }
  bool WasStopped() const { return m_stopped; }
  TScriptRunState State() const { return m_state; }

  // Where DebugOutput and ShowMessage go.
  std::function<void(const std::string&)> OnDebugOutput;
  std::function<void(const std::string&)> OnShowMessage;

  // --- debugger ---
  void SetDebugHost(IScriptDebugHost* host) { m_host = host; }
  void SetBreakpoint(int row, bool on);
  bool IsBreakpoint(int row) const { return m_breakpoints.count(row) != 0; }
  const std::set<int>& Breakpoints() const { return m_breakpoints; }
  void ClearBreakpoints() { m_breakpoints.clear(); }
  // Before Execute: pause at the first line. While paused: go on.
  void StepInto();
  void StepOver();
  void Resume();
  // While running: pause at the next line.
  void Pause();
  // Ends the run at the next line (also while paused); the script cannot catch it.
  void Stop();
  // While paused: where (1-based row).
  int PausedRow() const { return m_pausedRow; }

 private:
  enum StepMode : uint8_t { smNone, smInto, smOver };
  void Poll(TScriptContext& ctx) override;
  void Statement(TScriptContext& ctx, const TScriptStmt& s) override;
  void UpdateDebugging();
  void PauseAt(TScriptContext& ctx, const TScriptStmt& s);
  void Fail(const TScriptException& e);

  std::unique_ptr<TScriptLibrary> m_library;
  std::unique_ptr<TScriptProgram> m_program;
  std::string m_mainFileName = "untitled";
  std::vector<std::string> m_messages;
  TScriptPos m_errorPos;
  std::unordered_map<int, TScriptValue> m_hostValues;  // global slot → value
  std::unique_ptr<TScriptRuntimeError> m_error;
  TScriptContext* m_ctx = nullptr;
  IScriptDebugHost* m_host = nullptr;
  TScriptRunState m_state = srsIdle;
  bool m_stopped = false;
  bool m_stopRequested = false;
  bool m_pauseRequested = false;
  StepMode m_step = smNone;
  int m_stepDepth = 0;
  std::set<int> m_breakpoints;
  int m_pausedRow = 0;
  // The last line event: a new one starts when the row, the routine or the loop round changes.
  int m_lastRow = -1, m_lastProc = -1, m_lastIndex = -1;
  std::chrono::steady_clock::time_point m_lastIdle;
};
