// IFindDocument over an editor model, for the main window's document windows and for tests.
#pragma once

#include "search/FindController.h"

class TVelEditor;

class TVelEditorFindDocument : public IFindDocument {
 public:
  // Keeps a reference to editor, so the editor must outlive this object. The name is stored once
  // and returned as DocumentName.
  TVelEditorFindDocument(TVelEditor& editor, std::string name) : m_editor(editor), m_name(std::move(name)) {}
  // Gives callers the wrapped editor itself, for operations the interface does not offer.
  TVelEditor& Editor() { return m_editor; }

  std::string DocumentName() const override { return m_name; }
  const TVelEditorStrings& DocumentLines() const override;
  bool HasSelection() const override;
  bool SelectionOnOneLine() const override;
  std::string SelectedText() const override;
  bool Find(const std::string& text, TVelFindOptions& options) override;
  int ReplaceAll(const std::string& findText, const std::string& replaceText, TVelFindOptions options,
                 TVelEditorReplaceScope scope) override;
  void ReplaceSelection(const std::string& text) override;
  void CollapseSelectionToStart() override;

 private:
  // Not owned. Every override acts on it directly.
  TVelEditor& m_editor;
  std::string m_name;
};
