// Splits script text into tokens. Keywords and identifiers are case-insensitive; comments are
// "//" to the end of the line, "{ }" and "(* *)"; string literals join quoted runs and #nn
// character codes ('a'#13#10'b').
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "scripting/ScriptTypes.h"

enum TScriptTok : uint8_t {
  tkEOF,
  tkIdent,
  tkInt,
  tkFloat,
  tkString,
  // symbols
  tkPlus, tkMinus, tkStar, tkSlash, tkEq, tkNe, tkLt, tkGt, tkLe, tkGe, tkAssign,
  tkLParen, tkRParen, tkLBracket, tkRBracket, tkComma, tkSemi, tkColon, tkDot, tkDotDot, tkCaret, tkAt,
  // reserved words
  kwAnd, kwArray, kwAs, kwBegin, kwCase, kwClass, kwConst, kwDiv, kwDo, kwDownto, kwElse, kwEnd,
  kwExcept, kwFinally, kwFor, kwFunction, kwGoto, kwIf, kwIn, kwIs, kwLabel, kwMod, kwNil, kwNot,
  kwOf, kwOr, kwProcedure, kwProgram, kwRaise, kwRecord, kwRepeat, kwSet, kwShl, kwShr, kwThen,
  kwTo, kwTry, kwType, kwUntil, kwUses, kwVar, kwWhile, kwWith, kwXor,
};

struct TScriptToken {
  TScriptTok Kind = tkEOF;
  TScriptPos Pos;
  std::string Text;  // identifier as written, string literal bytes
  int64_t Int = 0;
  double Float = 0;
};

// A compile error: where and what (the message is complete, without position).
class EScriptCompileError : public std::runtime_error {
 public:
  EScriptCompileError(TScriptPos pos, const std::string& text) : std::runtime_error(text), Pos(pos) {}
  TScriptPos Pos;
};

// The whole text at once; raises EScriptCompileError for a bad character, an unterminated
// string or comment, or a number that does not fit.
std::vector<TScriptToken> ScriptTokenize(std::string_view source);
// How a token kind is written, for messages ("';'", "BEGIN", "identifier").
std::string ScriptTokenText(TScriptTok kind);
