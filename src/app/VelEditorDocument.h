// The document interface over the editor model.
#pragma once

#include <memory>

#include "app/DocumentEditor.h"
#include "text/VelEditor.h"

// Implements TDocumentEditor over one owned TVelEditor. File name, modified flag, options and
// content all live in the editor, and nearly every member forwards to it.
class TVelEditorDocument : public TDocumentEditor {
 public:
  TVelEditorDocument() : m_editor(std::make_unique<TVelEditor>()) {}
  // Reaches editor features outside the document interface.
  TVelEditor& Editor() { return *m_editor; }

  TVelEditorStrings& Lines() override { return m_editor->Lines(); }
  bool Modified() const override { return m_editor->Modified(); }
  void SetModified(bool value) override { m_editor->SetModified(value); }
  std::string FileName() const override { return m_editor->FileName(); }
  void SetFileName(const std::string& value) override { m_editor->SetFileName(value); }
  // Read-only is read from the aeoReadOnly option each time, so there is no separate flag that
  // could drift from it.
  bool ReadOnly() const override { return m_editor->Options().Contains(aeoReadOnly); }
  void SetReadOnly(bool value) override;
  TVelEditorCodeType HanguelCodeType() const override { return m_editor->HanguelCodeType(); }
  void SetHanguelCodeType(TVelEditorCodeType value) override { m_editor->SetHanguelCodeType(value); }
  void LoadFromFile(const std::string& fileName) override { m_editor->LoadFromFile(fileName); }
  // The document window has asked about a read-only document already; the editor itself
  // refuses to write one, so the option is lifted for the write.
  void SaveToFile(const std::string& fileName) override;
  void TrimTrailingSpace() override;
  void ReplaceContent(const std::function<void(TVelEditorStrings&)>& fill) override { m_editor->ReplaceContent(fill); }
  int TopLine() const override { return m_editor->TopLine(); }
  void SetTopLine(int value) override { m_editor->SetTopLine(value); }
  int CaretX() const override { return m_editor->CaretX(); }
  int CaretY() const override { return m_editor->CaretY(); }
  // The interface takes the column first; the editor call gets the line first.
  void GoToPos(int column, int lineNo) override { m_editor->GoToPos(lineNo, column); }
  void SetBookmark(int lineIndex, int key) override { m_editor->SetBookmark(lineIndex, key); }
  std::string GetBookmarkStr() const override { return m_editor->GetBookmarkStr(); }
  void ClearBookmarks() override { m_editor->ClearBookmark(); }

 private:
  // Created in the constructor; every forwarder dereferences it.
  std::unique_ptr<TVelEditor> m_editor;
};
