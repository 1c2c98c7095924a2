/*
 * Defines the external-tool items, the list that holds them, and its file storage. StaticClassInfo
 * lists each stored property of an item with its name, kind and default. Item Assign copies
 * properties through CopyProperties, and list Assign and Exchange are built on item Assign.
 * TVelEditorTools converts a file that is not UTF-8 from code page 949, reads its XML into a
 * scratch list and replaces its own list only when the document is recognised. Saving writes the
 * whole XML through WriteFileSafely.
 */
#include "tools/VelEditorTools.h"

#include <sstream>

#include "text/CodePage.h"
#include "text/DataFolders.h"
#include "text/FileIO.h"
#include "text/Utf8.h"

const TVelClassInfo& TVelToolItem::StaticClassInfo() {
  using T = TVelToolItem;
  // The description is built once, on the first call, and later calls return the same object.
  static const TVelClassInfo info = TVelClassBuilder<T>("TVelToolItem")
                                        .String("Title", &T::Title)
                                        .String("Command", &T::Command)
                                        .String("Parameters", &T::Parameters)
                                        .String("WorkDir", &T::WorkDir)
                                        .Boolean("ClearOutput", &T::ClearOutput, true)
                                        .Boolean("Capture", &T::Capture, true)
                                        .Boolean("SaveAllFirst", &T::SaveAllFirst, true)
                                        .Boolean("SaveActiveFirst", &T::SaveActiveFirst, true)
                                        .Boolean("Show", &T::Show, false)
                                        .Boolean("Wait", &T::Wait, true)
                                        .ShortCut("ShortCut", &T::ShortCut, TShortCut{0})
                                        .Boolean("Prompt", &T::Prompt, false)
                                        .Boolean("DosFormat", &T::DosFormat, false)
                                        .String("FileRegExpr", &T::FileRegExpr)
                                        .String("LineRegExpr", &T::LineRegExpr)
                                        .String("ColumnRegExpr", &T::ColumnRegExpr)
                                        .Integer("SubExprNoForFile", &T::SubExprNoForFile, 0)
                                        .Integer("SubExprNoForLine", &T::SubExprNoForLine, 0)
                                        .Integer("SubExprNoForColumn", &T::SubExprNoForColumn, 0)
                                        .Boolean("NewOutputWindow", &T::NewOutputWindow, false)
                                        .Build();
  return info;
}

// An untitled tool shows the base item's display name instead.
std::string TVelToolItem::DisplayName() const { return Title.empty() ? TVelCollectionItem::DisplayName() : Title; }

void TVelToolItem::Assign(const TVelToolItem& source) {
  // Copying an item onto itself is skipped.
  if (&source != this) CopyProperties(source, *this);
}

TVelToolItem& TVelTools::AddTool(const std::string& title, const std::string& command, const std::string& parameters,
                                 const std::string& workDir, bool clearOutput, bool capture, bool saveAllFirst,
                                 bool saveActiveFirst, bool show, bool wait, TShortCut shortCut, bool prompt,
                                 bool dosFormat, const std::string& fileRegExpr, const std::string& lineRegExpr,
                                 const std::string& columnRegExpr, int subExprNoForFile, int subExprNoForLine,
                                 int subExprNoForColumn, bool newOutputWindow) {
  // Add appends a new item and returns it, and the arguments are then copied into it field by
  // field.
  TVelToolItem& t = Add();
  t.Title = title;
  t.Command = command;
  t.Parameters = parameters;
  t.WorkDir = workDir;
  t.ClearOutput = clearOutput;
  t.Capture = capture;
  t.SaveAllFirst = saveAllFirst;
  t.SaveActiveFirst = saveActiveFirst;
  t.Show = show;
  t.Wait = wait;
  t.ShortCut = shortCut;
  t.Prompt = prompt;
  t.DosFormat = dosFormat;
  t.FileRegExpr = fileRegExpr;
  t.LineRegExpr = lineRegExpr;
  t.ColumnRegExpr = columnRegExpr;
  t.SubExprNoForFile = subExprNoForFile;
  t.SubExprNoForLine = subExprNoForLine;
  t.SubExprNoForColumn = subExprNoForColumn;
  t.NewOutputWindow = newOutputWindow;
  return t;
}

void TVelTools::Exchange(int i, int j) {
  // Indices out of range or equal do nothing. The swap goes through a temporary item, so the item
  // objects stay in their slots and only their property values move.
  if (i < 0 || j < 0 || i >= Count() || j >= Count() || i == j) return;
  TVelToolItem temp;
  temp.Assign(Items(i));
  Items(i).Assign(Items(j));
  Items(j).Assign(temp);
}

void TVelTools::Assign(const TVelTools& source) {
  if (&source == this) return;
  // The self check matters because Clear would otherwise empty the source before it is copied.
  Clear();
  for (int i = 0; i < source.Count(); ++i) Add().Assign(source.Items(i));
}

TVelLoadReport TVelEditorTools::LoadFromFile(const std::string& fileName) {
  bool exists = true;
  std::string bytes = ReadWholeFile(fileName, &exists);
  // A missing file leaves the list unchanged and returns a default report.
  if (!exists) return {};
  if (!IsWellFormedUtf8(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()))
    bytes = CodePage::Get(949).ToUtf8(bytes);
  std::istringstream stream(bytes);
  return LoadFromStream(stream);
}

TVelLoadReport TVelEditorTools::LoadFromStream(std::istream& stream) {
  // Read into a scratch list first: a file that is no tool document must not empty the list.
  TVelTools fresh;
  // LoadCollectionFromXml reads into `fresh`, so a failed or foreign document leaves m_tools as it
  // was.
  TVelLoadReport report = LoadCollectionFromXml(stream, "TVelToolItem", fresh);
  if (report.Recognised) m_tools.Assign(fresh);
  return report;
}

void TVelEditorTools::SaveToStream(std::ostream& stream) const {
  // Error flags are cleared and the write position reset so that the XML starts at the beginning
  // of the stream.
  stream.clear();
  stream.seekp(0);
  SaveCollectionToXml(m_tools, stream);
}

void TVelEditorTools::SaveToFile(const std::string& fileName) const {
  std::ostringstream stream;
  SaveToStream(stream);
  // The XML is built in memory first, so the file is written by one call.
  WriteFileSafely(fileName, stream.str());
}

std::string UserToolsFileName() { return ProgramFolder() + "usertools.qut"; }
