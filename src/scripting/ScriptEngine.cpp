/*
 * Compiles script source against a library into a program, then runs the program's first routine
 * as the main block and debugs it. Execute builds a TScriptContext on its own stack and publishes
 * it through m_ctx for the length of the run. ctx.Monitor points at this engine, whose Poll and
 * Statement overrides decide when to call the host and when to pause. StepInto, StepOver, Resume,
 * Pause and Stop only set flags and refresh ctx.Debugging. Stop takes effect as a TScriptAbort
 * thrown from the next callback, and Execute catches it alongside the run-time errors, which it
 * records in m_error.
 */
#include "scripting/ScriptEngine.h"

#include <pthread.h>

#include <algorithm>
#include <unordered_map>

#include "scripting/ScriptCompiler.h"
#include "scripting/ScriptParser.h"
#include "scripting/ScriptStandardLibrary.h"

namespace {

// Poll calls the host's ScriptIdle no more often than once per this interval, however often the
// runtime polls.
constexpr auto IdleInterval = std::chrono::milliseconds(20);

// The lowest address the script's calls may reach: the thread's stack less a reserve for the
// error handling and for the window work done while a script is paused.
const char* StackLimit() {
  // The bounds come from pthread_getattr_np for the calling thread, and any failure yields nullptr
  // rather than a limit.
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return nullptr;
  void* low = nullptr;
  size_t size = 0;
  const bool ok = pthread_attr_getstack(&attr, &low, &size) == 0;
  pthread_attr_destroy(&attr);
  if (!ok || !low) return nullptr;
  // The reserve is a quarter of the stack, capped at 1 MiB: an 8 MiB stack keeps 1 MiB and a 2 MiB
  // stack keeps 512 KiB above its low end.
  const size_t reserve = std::min<size_t>(size / 4, 1024 * 1024);
  return static_cast<const char*>(low) + reserve;
}

}  // namespace

std::string TScriptRuntimeError::Text() const {
  // The class name and its colon are added only when ClassName is set, so an error with only a
  // message reads "Runtime Error: <message> at [...]".
  return "Runtime Error: " + (ClassName.empty() ? Message : ClassName + ": " + Message) + " at [" +
         std::to_string(Row) + ":" + std::to_string(Col) + "] bytecode pos:" + std::to_string(Proc) + ":" +
         std::to_string(Pos);
}

TScriptEngine::TScriptEngine() : m_library(std::make_unique<TScriptLibrary>()) { AddStandardLibrary(*m_library); }

TScriptEngine::~TScriptEngine() = default;

bool TScriptEngine::Compile(std::string_view source) {
  // The old program and messages are dropped first, so after a failed compile Compiled() is false
  // and Execute refuses to run.
  m_program.reset();
  m_messages.clear();
  m_errorPos = {};
  auto program = std::make_unique<TScriptProgram>();
  try {
    TAstPtr ast = ScriptParse(source);
    TScriptCompiler(*m_library, *program).Compile(*ast);
  } catch (const EScriptCompileError& e) {
    m_errorPos = e.Pos;
    m_messages.push_back("[Error] " + m_mainFileName + "(" + std::to_string(e.Pos.Row) + ":" +
                         std::to_string(e.Pos.Col) + "): " + e.what());
    return false;
  }
  // Host values are cleared only on success because their keys are slots of the new program, so
  // SetVariable must follow Compile.
  m_program = std::move(program);
  m_hostValues.clear();
  return true;
}

void TScriptEngine::SetVariable(std::string_view name, TScriptValue value) {
  if (!m_program) return;
  // The name is looked up in lowered form, and a name the program does not declare as a host
  // variable is ignored.
  auto found = m_program->HostVariables.find(LowerName(name));
  if (found != m_program->HostVariables.end()) m_hostValues[found->second] = std::move(value);
}

bool TScriptEngine::Execute() {
  // A second Execute while running or paused is refused, as is one before a successful Compile.
  if (!m_program || m_state != srsIdle) return false;
  m_error.reset();
  m_stopped = false;
  m_stopRequested = false;
  m_pauseRequested = false;
  m_lastRow = m_lastProc = m_lastIndex = -1;
  // Globals and the main frame are fresh copies of their initial values for each run, with host
  // values written over their slots, so no run sees what an earlier run left.
  std::vector<TScriptValue> globals = m_program->GlobalInit;
  for (const auto& [slot, value] : m_hostValues) globals[static_cast<size_t>(slot)] = value;
  TScriptRoutine& main = *m_program->Routines[0];
  std::vector<TScriptValue> frame = main.SlotInit;

  TScriptContext ctx;
  ctx.Globals = globals.data();
  ctx.Frame = frame.data();
  ctx.Library = m_library.get();
  ctx.Monitor = this;
  ctx.StackLimit = StackLimit();
  ctx.DebugOutput = OnDebugOutput;
  ctx.ShowMessage = OnShowMessage;
  // m_ctx points at a local variable and is reset to null before Execute returns; Stop and
  // UpdateDebugging check it before touching the context.
  m_ctx = &ctx;
  m_state = srsRunning;
  m_lastIdle = std::chrono::steady_clock::now();
  // Breakpoints or a StepInto set before the run take effect from the first statement, because
  // this is the first point where m_ctx exists.
  UpdateDebugging();
  bool ok = true;
  try {
    main.Body->Exec(ctx);
  } catch (const TScriptException& e) {
    Fail(e);
    ok = false;
  } catch (const TScriptAbort&) {
    m_stopped = true;
    ok = false;
  } catch (const std::exception& e) {
    // Any other C++ exception becomes an error of class "Exception", placed at the last position
    // the context recorded.
    m_error = std::make_unique<TScriptRuntimeError>();
    m_error->ClassName = "Exception";
    m_error->Message = e.what();
    m_error->Row = ctx.Pos.Row;
    m_error->Col = ctx.Pos.Col;
    m_error->Proc = ctx.Proc;
    m_error->Pos = ctx.Node;
    ok = false;
  }
  m_ctx = nullptr;
  m_state = srsIdle;
  m_step = smNone;
  m_pausedRow = 0;
  return ok;
}

void TScriptEngine::Fail(const TScriptException& e) {
  m_error = std::make_unique<TScriptRuntimeError>();
  if (auto* object = dynamic_cast<TScriptExceptionObject*>(e.Object.get())) {
    m_error->ClassName = object->Class()->Name();
    m_error->Message = object->Message;
  } else if (e.Object) {
    m_error->ClassName = e.Object->Class()->Name();
  }
  m_error->Row = e.Pos.Row;
  m_error->Col = e.Pos.Col;
  m_error->Proc = e.Proc;
  m_error->Pos = e.Node;
}

void TScriptEngine::UpdateDebugging() {
  if (!m_ctx) return;
  // Debugging stays true only while a breakpoint, step, pause request or stop request is pending.
  m_ctx->Debugging = !m_breakpoints.empty() || m_step != smNone || m_pauseRequested || m_stopRequested;
}

void TScriptEngine::SetBreakpoint(int row, bool on) {
  if (on) m_breakpoints.insert(row);
  else m_breakpoints.erase(row);
  UpdateDebugging();
}

void TScriptEngine::StepInto() {
  m_step = smInto;
  UpdateDebugging();
}

void TScriptEngine::StepOver() {
  m_step = m_state == srsIdle ? smInto : smOver;  // a run starts by stepping into the first line
  UpdateDebugging();
}

void TScriptEngine::Resume() {
  m_step = smNone;
  UpdateDebugging();
}

void TScriptEngine::Pause() {
  if (m_state != srsRunning) return;
  m_pauseRequested = true;
  UpdateDebugging();
}

void TScriptEngine::Stop() {
  if (m_state == srsIdle) return;
  m_stopRequested = true;
  if (m_ctx) m_ctx->Tick = 0;
  UpdateDebugging();
}

void TScriptEngine::Poll(TScriptContext&) {
  // Stop is checked both before and after ScriptIdle, because the host may call Stop while it
  // processes window events.
  if (m_stopRequested) throw TScriptAbort();
  const auto now = std::chrono::steady_clock::now();
  if (now - m_lastIdle >= IdleInterval) {
    m_lastIdle = now;
    if (m_host) m_host->ScriptIdle();
    if (m_stopRequested) throw TScriptAbort();
  }
}

void TScriptEngine::Statement(TScriptContext& ctx, const TScriptStmt& s) {
  if (m_stopRequested) throw TScriptAbort();
  // A statement starts a new line event when the routine or row changes, or when its index is not
  // above the last one. For example, if statements 4 and 5 share row 10 inside a loop, reaching 4
  // again after 5 starts a new event, so each loop round can pause.
  const bool lineEvent = ctx.Proc != m_lastProc || s.Pos.Row != m_lastRow || s.Index <= m_lastIndex;
  m_lastProc = ctx.Proc;
  m_lastRow = s.Pos.Row;
  m_lastIndex = s.Index;
  if (!lineEvent) return;
  // Step over pauses only at a depth no deeper than the depth recorded when stepping began, so
  // lines inside called routines run through.
  const bool pause = m_pauseRequested || m_step == smInto || (m_step == smOver && ctx.Depth <= m_stepDepth) ||
                     m_breakpoints.count(s.Pos.Row) != 0;
  if (pause) PauseAt(ctx, s);
}

void TScriptEngine::PauseAt(TScriptContext& ctx, const TScriptStmt& s) {
  // The request and step flags are cleared before the host is called, so whatever the user chooses
  // while paused sets them afresh.
  m_pauseRequested = false;
  m_step = smNone;
  m_state = srsPaused;
  m_pausedRow = s.Pos.Row;
  if (m_host) m_host->ScriptPaused(s.Pos.Row, s.Pos.Col);
  m_state = srsRunning;
  m_pausedRow = 0;
  m_lastIdle = std::chrono::steady_clock::now();
  // m_step now holds the user's choice; a step over records the current depth as the level at
  // which to pause next.
  if (m_step == smOver) m_stepDepth = ctx.Depth;
  UpdateDebugging();
  // A Stop chosen while paused ends the run here instead of at the next statement.
  if (m_stopRequested) throw TScriptAbort();
}
