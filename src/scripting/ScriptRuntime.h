// The running side of a compiled script: the executable tree's node types, the routine and
// program records, and the context a run carries (frames, position, exceptions, the hooks of
// the debugger and of the host that keeps its window alive).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "scripting/ScriptTypes.h"

class TScriptContext;
class TScriptLibrary;

enum TScriptFlow : uint8_t { sfNormal, sfBreak, sfContinue, sfExit };

// The most a script may ask for at once: beyond these a request is refused with EOutOfMemory
// instead of letting the system kill the editor for taking all memory.
constexpr int64_t MaxScriptStringLength = int64_t{1} << 28;  // bytes
constexpr int64_t MaxScriptArrayLength = int64_t{1} << 24;   // items

class TScriptStmt {
 public:
  explicit TScriptStmt(TScriptPos pos) : Pos(pos) {}
  virtual ~TScriptStmt() = default;
  virtual TScriptFlow Exec(TScriptContext& ctx) = 0;
  TScriptPos Pos;
  int Index = 0;  // order within its routine: the "byte-code position" of run-time errors
};

// An expression node. Each node implements the evaluation that matches its static type
// (EvalInt for ordinals, EvalFloat, EvalStr, Eval for the rest); the others convert.
class TScriptExpr {
 public:
  TScriptExpr(const TScriptType* type, TScriptPos pos) : Type(type), Pos(pos) {}
  virtual ~TScriptExpr() = default;
  virtual TScriptValue Eval(TScriptContext& ctx) = 0;
  virtual int64_t EvalInt(TScriptContext& ctx) { return Eval(ctx).Int(); }
  virtual double EvalFloat(TScriptContext& ctx) { return Eval(ctx).Float(); }
  virtual std::string EvalStr(TScriptContext& ctx) { return Eval(ctx).Str(); }
  // The object, without touching reference counts when it sits in a variable; hold keeps a
  // temporary object alive while it is used.
  virtual TScriptObject* EvalObj(TScriptContext& ctx, TScriptObjectPtr& hold) {
    hold = Eval(ctx).ObjPtr();
    return hold.get();
  }
  // The storage of a variable, field or element (nullptr for other expressions). keep, when
  // given, receives the dynamic array that holds that storage, for a var parameter to hold.
  virtual TScriptValue* Address(TScriptContext&, std::shared_ptr<void>* keep = nullptr) {
    (void)keep;
    return nullptr;
  }
  virtual bool IsConst() const { return false; }
  virtual bool IsAddressable() const { return false; }

  const TScriptType* Type;
  TScriptPos Pos;
};

using TScriptExprPtr = std::unique_ptr<TScriptExpr>;
using TScriptStmtPtr = std::unique_ptr<TScriptStmt>;

struct TScriptRoutine {
  std::string Name;
  int Index = 0;
  TScriptPos Pos;
  TScriptSignature Sig;
  std::vector<TScriptValue> SlotInit;  // parameters, result, locals and hidden temporaries
  int ResultSlot = -1;
  TScriptStmtPtr Body;
  bool Defined = false;
};

struct TScriptProgram {
  std::vector<std::unique_ptr<TScriptRoutine>> Routines;  // [0] is the main block
  std::vector<TScriptValue> GlobalInit;
  std::vector<std::unique_ptr<TScriptType>> Types;  // declared by the script or made by the compiler
  std::unordered_map<std::string, int> HostVariables;  // lower-case name → global slot
};

// A script exception on its way through C++: the exception object and where it was raised.
struct TScriptException {
  TScriptObjectPtr Object;
  TScriptPos Pos;
  int Proc = 0;
  int Node = 0;
};

// The host stopped the run; not catchable by the script.
struct TScriptAbort {};

// What the slow path of a statement step calls: the engine's debugger and idle handling.
class IScriptMonitor {
 public:
  virtual ~IScriptMonitor() = default;
  virtual void Poll(TScriptContext& ctx) = 0;                            // now and then
  virtual void Statement(TScriptContext& ctx, const TScriptStmt& s) = 0;  // every statement while debugging
};

class TScriptContext {
 public:
  static constexpr int TickInterval = 4096;

  TScriptValue* Frame = nullptr;
  TScriptValue* Globals = nullptr;
  int Depth = 0;
  int Proc = 0;
  int Node = 0;
  TScriptPos Pos;
  int Tick = TickInterval;
  bool Debugging = false;
  IScriptMonitor* Monitor = nullptr;
  const TScriptLibrary* Library = nullptr;
  const char* StackLimit = nullptr;  // below this address a call raises a stack overflow
  int MaxDepth = 100000;
  std::vector<TScriptException> Handling;  // exceptions whose handlers run (for "raise;")
  std::function<void(const std::string&)> DebugOutput;
  std::function<void(const std::string&)> ShowMessage;
  std::mt19937 Random{5489u};

  void Step(const TScriptStmt& s) {
    Pos = s.Pos;
    Node = s.Index;
    if (--Tick <= 0 || Debugging) Slow(&s);
  }
  TScriptFlow Run(TScriptStmt& s) {
    Step(s);
    return s.Exec(*this);
  }
  // For loops whose body may hold no statement at all.
  void CountLoop() {
    if (--Tick <= 0) Slow(nullptr);
  }
  void Slow(const TScriptStmt* s);
  // Raises a script exception of the named class (Exception when unknown) at the current place.
  [[noreturn]] void Raise(const std::string& className, const std::string& message);
  // Raises EStackOverflow when the native stack or the call depth runs out.
  void EnterCall();
};

// Raises EOutOfMemory for a string longer than MaxScriptStringLength.
inline void CheckStringLength(TScriptContext& ctx, size_t length) {
  if (length > static_cast<size_t>(MaxScriptStringLength)) ctx.Raise("EOutOfMemory", "Out of memory: the string is too long");
}

// Keeps the context's place across a call into another routine.
class TScriptCallFrame {
 public:
  TScriptCallFrame(TScriptContext& ctx, TScriptValue* frame, int proc)
      : m_ctx(ctx), m_frame(ctx.Frame), m_proc(ctx.Proc), m_node(ctx.Node), m_pos(ctx.Pos) {
    ctx.EnterCall();
    ctx.Frame = frame;
    ctx.Proc = proc;
    ++ctx.Depth;
  }
  ~TScriptCallFrame() {
    m_ctx.Frame = m_frame;
    m_ctx.Proc = m_proc;
    m_ctx.Node = m_node;
    m_ctx.Pos = m_pos;
    --m_ctx.Depth;
  }
  TScriptCallFrame(const TScriptCallFrame&) = delete;
  TScriptCallFrame& operator=(const TScriptCallFrame&) = delete;

 private:
  TScriptContext& m_ctx;
  TScriptValue* m_frame;
  int m_proc, m_node;
  TScriptPos m_pos;
};
