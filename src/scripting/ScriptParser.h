// Builds the parse tree of a script. Errors raise EScriptCompileError with the row and column
// of the offending token; nesting deeper than MaxScriptNesting is refused rather than walked.
#pragma once

#include <string_view>

#include "scripting/ScriptAst.h"

constexpr int MaxScriptNesting = 500;

// A whole script: [program X;] [uses …;] declarations, begin … end.
TAstPtr ScriptParse(std::string_view source);
// A host declaration: "function Name(params) : Type", "procedure Name(params)", or
// "property Name[index params] : Type" (as akRoutine with Text "property …" marked by Int 4).
TAstPtr ScriptParseDeclaration(std::string_view text);
constexpr int64_t RoutineProperty = 4;
