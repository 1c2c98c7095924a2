/*
 * Provides the out-of-line parts of TScriptContext: the slow path of statement stepping, which
 * polls the monitor, raising script exceptions, and the recursion check made on entry to every
 * call.
 */
#include "scripting/ScriptRuntime.h"

#include <cstdint>

#include "scripting/ScriptLibrary.h"

void TScriptContext::Slow(const TScriptStmt* s) {
  if (Tick <= 0) {
    Tick = TickInterval;
    if (Monitor) Monitor->Poll(*this);
  }
  if (Debugging && s && Monitor) Monitor->Statement(*this, *s);
}

void TScriptContext::Raise(const std::string& className, const std::string& message) {
  TScriptObjectPtr object = Library ? Library->MakeException(className, message) : nullptr;
  throw TScriptException{std::move(object), Pos, Proc, Node};
}

void TScriptContext::EnterCall() {
  // An address below StackLimit counts as a native stack overflow. A null StackLimit leaves only
  // the MaxDepth count.
  const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  if ((StackLimit && here < reinterpret_cast<uintptr_t>(StackLimit)) || Depth >= MaxDepth)
    Raise("EStackOverflow", "Stack overflow: the script calls its routines too deeply (endless recursion?)");
}
