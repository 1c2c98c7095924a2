// The user's external tools: one item per program with its argument template, capture and
// error-line settings, and the list that is kept in "usertools.qut" and exported as .qut files.
#pragma once

#include <iosfwd>
#include <string>

#include "extensions/VelCollection.h"
#include "extensions/VelCollectionStreaming.h"
#include "extensions/VelKeys.h"

class TVelToolItem : public TVelCollectionItem {
 public:
  static const TVelClassInfo& StaticClassInfo();
  const TVelClassInfo& ClassInfo() const override { return StaticClassInfo(); }
  // The title, or the item's default name when it has none.
  std::string DisplayName() const override;
  // Copies all twenty properties.
  void Assign(const TVelToolItem& source);

  std::string Title, Command, Parameters, WorkDir;
  bool ClearOutput = true, Capture = true, SaveAllFirst = true, SaveActiveFirst = true;
  bool Show = false;
  bool Wait = true;  // stored and edited only: a capturing run is always waited for
  TShortCut ShortCut = 0;
  bool Prompt = false;
  bool DosFormat = false;  // stored and edited; short names do not exist here
  std::string FileRegExpr;
  std::string LineRegExpr, ColumnRegExpr;  // stored only
  int SubExprNoForFile = 0, SubExprNoForLine = 0, SubExprNoForColumn = 0;
  bool NewOutputWindow = false;
};

class TVelTools : public TVelCollectionOf<TVelToolItem> {
 public:
  TVelTools() : TVelCollectionOf<TVelToolItem>("TVelTools") {}
  TVelToolItem& AddTool(const std::string& title, const std::string& command, const std::string& parameters,
                        const std::string& workDir, bool clearOutput, bool capture, bool saveAllFirst,
                        bool saveActiveFirst, bool show, bool wait, TShortCut shortCut, bool prompt,
                        bool dosFormat, const std::string& fileRegExpr, const std::string& lineRegExpr,
                        const std::string& columnRegExpr, int subExprNoForFile, int subExprNoForLine,
                        int subExprNoForColumn, bool newOutputWindow);
  // Swaps the contents of two tools; the items themselves stay where they are.
  void Exchange(int i, int j);
  void Assign(const TVelTools& source);
};

// The Add button of the tool list refuses a sixteenth tool; an imported file may hold more.
inline constexpr int MaxUserTools = 15;

class TVelEditorTools {
 public:
  int Count() const { return m_tools.Count(); }
  TVelTools& Tools() { return m_tools; }
  const TVelTools& Tools() const { return m_tools; }
  void SetTools(const TVelTools& tools) { m_tools.Assign(tools); }
  TVelToolItem& Items(int index) const { return m_tools.Items(index); }

  // A missing file changes nothing. A file that is no tool document leaves the list as it
  // was (reported as not recognised), so an import of the wrong file loses nothing; read
  // errors raise EFileError. Text that is not UTF-8 is read as CP949 (files of older
  // versions).
  TVelLoadReport LoadFromFile(const std::string& fileName);
  TVelLoadReport LoadFromStream(std::istream& stream);
  void SaveToStream(std::ostream& stream) const;
  // Replaces the file safely (a failure leaves the old file); raises EFileError.
  void SaveToFile(const std::string& fileName) const;

 private:
  TVelTools m_tools;
};

// "usertools.qut" in the user's folder.
std::string UserToolsFileName();
