// The parse tree of a script, before names and types are resolved. One node type serves
// every construct; the comment on each kind says what its children are.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scripting/ScriptLexer.h"

enum TAstKind : uint8_t {
  // --- expressions ---
  akIntLit,     // Int
  akFloatLit,   // Float
  akStrLit,     // Text (bytes)
  akNil,
  akIdent,      // Text
  akMember,     // Kids[0] . Text
  akIndex,      // Kids[0] [ Kids[1..] ]
  akCall,       // Kids[0] ( Kids[1..] )
  akUnary,      // Op Kids[0]
  akBinary,     // Kids[0] Op Kids[1]
  akSetCtor,    // [ Kids ] (elements are expressions or akRange)
  akRange,      // Kids[0] .. Kids[1]
  akArrayConst, // ( Kids ) in a typed constant or an initialized variable
  // --- statements ---
  akEmpty,
  akCompound,   // Kids: statements
  akAssign,     // Kids[0] := Kids[1]
  akExprStmt,   // Kids[0]: a call or a routine name
  akIf,         // Kids[0] cond, Kids[1] then, Kids[2] else (optional)
  akWhile,      // Kids[0] cond, Kids[1] body
  akRepeat,     // Kids[0] body (compound), Kids[1] cond
  akFor,        // Kids[0] variable, Kids[1] from, Kids[2] to, Kids[3] body; Int = 1 to, -1 downto
  akCase,       // Kids[0] selector, Kids[1..] akCaseArm, last may be akElse
  akCaseArm,    // Kids[0..n-2] labels (expressions or akRange), Kids[n-1] statement
  akElse,       // Kids[0]: compound
  akTryExcept,  // Kids[0] body, Kids[1..] akOn handlers and an optional akElse, or Kids[1] a compound
  akOn,         // Text = variable name (may be empty), Kids[0] type name (akIdent), Kids[1] statement
  akTryFinally, // Kids[0] body, Kids[1] finally part
  akRaise,      // Kids[0] (optional): the exception object
  akWith,       // Kids[0..n-2] objects or records, Kids[n-1] body
  // --- declarations ---
  akProgram,    // Kids: sections and routines, last: the main compound
  akConstDecl,  // Text name, Kids[0] value, Kids[1] type (optional)
  akTypeDecl,   // Text name, Kids[0] type
  akVarDecl,    // Names, Kids[0] type, Kids[1] initial value (optional)
  akRoutine,    // Text name, Int flags (RoutineFunction, RoutineForward), Kids[0] akParams,
                // Kids[1] result type or akEmpty, Kids[2..n-2] local declarations, Kids[n-1] body
  akParams,     // Kids: akParam
  akParam,      // Names, Int mode (TScriptParamMode), Kids[0] type or akEmpty, Kids[1] default (optional)
  // --- types ---
  akTypeName,   // Text; Int = string length for string[n]
  akEnumType,   // Names
  akSetType,    // Kids[0] element type
  akArrayType,  // Kids[0..n-2] index types or ranges, Kids[n-1] item type; no index: dynamic
  akConstArrayType,  // array of const
  akRecordType, // Kids: akField
  akField,      // Names, Kids[0] type
  akSubrange,   // Kids[0] .. Kids[1]
};

constexpr int64_t RoutineFunction = 1;
constexpr int64_t RoutineForward = 2;

struct TAstNode {
  TAstKind Kind;
  TScriptPos Pos;
  TScriptTok Op = tkEOF;
  std::string Text;
  int64_t Int = 0;
  double Float = 0;
  std::vector<std::string> Names;
  std::vector<TScriptPos> NamePos;
  std::vector<std::unique_ptr<TAstNode>> Kids;
  int Depth = 1;  // height of the subtree, bounded so that walking it cannot exhaust the stack

  TAstNode(TAstKind kind, TScriptPos pos) : Kind(kind), Pos(pos) {}
  TAstNode* Kid(size_t i) const { return i < Kids.size() ? Kids[i].get() : nullptr; }
  void Add(std::unique_ptr<TAstNode> kid) {
    if (kid && kid->Depth + 1 > Depth) Depth = kid->Depth + 1;
    Kids.push_back(std::move(kid));
  }
};

using TAstPtr = std::unique_ptr<TAstNode>;
