// What a document window needs from its editor. The names are those of TVelEditor, which
// plugs in behind this interface; TPlainDocumentEditor is the simple stand-in used where no
// caret or undo is needed.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "text/VelEditorStrings.h"

class TDocumentEditor {
 public:
  virtual ~TDocumentEditor() = default;
  virtual TVelEditorStrings& Lines() = 0;
  virtual bool Modified() const = 0;
  virtual void SetModified(bool value) = 0;
  virtual std::string FileName() const = 0;
  virtual void SetFileName(const std::string& value) = 0;
  virtual bool ReadOnly() const = 0;  // the editor option aeoReadOnly
  virtual void SetReadOnly(bool value) = 0;
  virtual TVelEditorCodeType HanguelCodeType() const = 0;
  virtual void SetHanguelCodeType(TVelEditorCodeType value) = 0;
  virtual void LoadFromFile(const std::string& fileName) = 0;  // raises EFileError
  virtual void SaveToFile(const std::string& fileName) = 0;    // raises EFileError
  virtual void TrimTrailingSpace() = 0;
  // Puts new lines into the emptied store (a recovered text): caret and undo start afresh and
  // the document is modified.
  virtual void ReplaceContent(const std::function<void(TVelEditorStrings&)>& fill) {
    Lines().Clear();
    fill(Lines());
    if (Lines().Count() == 0) Lines().Add("");
    SetModified(true);
  }
  virtual int TopLine() const = 0;
  virtual void SetTopLine(int value) = 0;
  virtual int CaretX() const = 0;  // 0-based column
  virtual int CaretY() const = 0;  // 0-based line
  // column 0-based, lineNo 1-based
  virtual void GoToPos(int column, int lineNo) = 0;
  virtual void SetBookmark(int lineIndex, int key) = 0;
  virtual std::string GetBookmarkStr() const = 0;
  virtual void ClearBookmarks() = 0;
};

// A line store with a caret and bookmark fields but no editing logic.
class TPlainDocumentEditor : public TDocumentEditor {
 public:
  TVelEditorStrings& Lines() override { return m_lines; }
  bool Modified() const override { return m_modified; }
  void SetModified(bool value) override { m_modified = value; }
  std::string FileName() const override { return m_fileName; }
  void SetFileName(const std::string& value) override { m_fileName = value; }
  bool ReadOnly() const override { return m_readOnly; }
  void SetReadOnly(bool value) override { m_readOnly = value; }
  TVelEditorCodeType HanguelCodeType() const override { return m_codeType; }
  void SetHanguelCodeType(TVelEditorCodeType value) override { m_codeType = value; }
  void LoadFromFile(const std::string& fileName) override;
  void SaveToFile(const std::string& fileName) override;
  void TrimTrailingSpace() override;
  int TopLine() const override { return m_topLine; }
  void SetTopLine(int value) override { m_topLine = value < 1 ? 1 : value; }
  int CaretX() const override { return m_caretX; }
  int CaretY() const override { return m_caretY; }
  void GoToPos(int column, int lineNo) override;
  void SetBookmark(int lineIndex, int key) override;
  std::string GetBookmarkStr() const override;
  void ClearBookmarks() override;

 private:
  TVelEditorStrings m_lines;
  bool m_modified = false;
  bool m_readOnly = false;
  std::string m_fileName;
  TVelEditorCodeType m_codeType = aectWansung;
  int m_topLine = 1, m_caretX = 0, m_caretY = 0;
};
