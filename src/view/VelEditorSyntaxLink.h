// Lets the editing model ask a syntax definition what it needs (delimiters, block words, case).
#pragma once

#include "text/VelEditorTypes.h"
#include "view/VelSyntax.h"

class TVelEditorSyntaxLink : public IVelEditorSyntax {
 public:
  explicit TVelEditorSyntaxLink(const TVelSyntax& syntax) : m_syntax(syntax) {}
  TCharSet WordDelimiters() const override { return m_syntax.DelimiterSet(); }
  std::string BlockBeginWord() const override { return m_syntax.BlockBegin(); }
  bool CaseSensitive() const override { return m_syntax.CaseSensitive(); }
  TCharSet BlockCommentChars() const override { return m_syntax.CommentCharSet(); }

 private:
  const TVelSyntax& m_syntax;
};
