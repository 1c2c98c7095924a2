// Item classes for the collection tests: a tool list shaped like the user-tool file, and
// an item with one property of every kind.
#pragma once

#include <string>
#include <vector>

#include "extensions/VelCollection.h"
#include "extensions/VelPropertyText.h"

namespace samples {

// The class info maps each key to a member and its default, and the collection code works through
// that info.
class TVelToolItem : public TVelCollectionItem {
 public:
  static const TVelClassInfo& StaticClassInfo() {
    using T = TVelToolItem;
    // The function-local static is built once, on first use, and shared by every item.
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
                                          .ShortCut("ShortCut", &T::ShortCut, 0)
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
  // Collection code reaches the same static info through this virtual call, whatever the item's
  // static type.
  const TVelClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  std::string Title, Command, Parameters, WorkDir;
  // These initializers repeat the defaults given to the builder, e.g. Capture is true in both
  // places; a change to one should change the other.
  bool ClearOutput = true, Capture = true, SaveAllFirst = true, SaveActiveFirst = true, Show = false, Wait = true;
  TShortCut ShortCut = 0;
  bool Prompt = false, DosFormat = false;
  std::string FileRegExpr, LineRegExpr, ColumnRegExpr;
  int SubExprNoForFile = 0, SubExprNoForLine = 0, SubExprNoForColumn = 0;
  bool NewOutputWindow = false;
};

// The enumerators' order matches the names passed to Enumeration, so smFast is name index 1.
enum TSampleMode { smNone, smFast, smCareful };

// Every kind, through getters and setters.
class TSampleItem : public TVelCollectionItem {
 public:
  static const TVelClassInfo& StaticClassInfo() {
    using T = TSampleItem;
    // Unlike TVelToolItem, every property here goes through a getter and a setter, and the key
    // "name" starts in lower case.
    static const TVelClassInfo info =
        TVelClassBuilder<T>("TSampleItem")
            .String("name", &T::Name, &T::SetName)
            .Integer("Count", &T::Count, &T::SetCount, 7)
            .Color("Color", &T::Color, &T::SetColor, clWindow)
            .Char("Separator", &T::Separator, &T::SetSeparator, ',')
            .Enumeration<TSampleMode>("Mode", {"smNone", "smFast", "smCareful"}, &T::Mode, &T::SetMode, smFast)
            .Float("Ratio", &T::Ratio, &T::SetRatio, 1.5)
            .Set<TFontStyle>("Style", FontStyleNames, &T::Style, &T::SetStyle, TFontStyles{})
            .StringList("Lines", &T::Lines, &T::SetLines)
            .ShortCut("Key", &T::Key, &T::SetKey)
            .Build();
    return info;
  }
  const TVelClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  const std::string& Name() const { return m_name; }
  void SetName(const std::string& v) { m_name = v; }
  int Count() const { return m_count; }
  void SetCount(int v) { m_count = v; }
  TColor Color() const { return m_color; }
  void SetColor(TColor v) { m_color = v; }
  char Separator() const { return m_separator; }
  void SetSeparator(char v) { m_separator = v; }
  TSampleMode Mode() const { return m_mode; }
  void SetMode(TSampleMode v) { m_mode = v; }
  double Ratio() const { return m_ratio; }
  void SetRatio(double v) { m_ratio = v; }
  TFontStyles Style() const { return m_style; }
  void SetStyle(TFontStyles v) { m_style = v; }
  const std::vector<std::string>& Lines() const { return m_lines; }
  // The setter replaces the whole list, so every line comes from the value given.
  void SetLines(const std::vector<std::string>& v) { m_lines = v; }
  TShortCut Key() const { return m_key; }
  void SetKey(TShortCut v) { m_key = v; }

 private:
  std::string m_name;
  int m_count = 7;
  TColor m_color = clWindow;
  char m_separator = ',';
  TSampleMode m_mode = smFast;
  double m_ratio = 1.5;
  // A default-built TFontStyles matches the TFontStyles{} default given for "Style".
  TFontStyles m_style;
  std::vector<std::string> m_lines;
  // A zero key matches the zero that TVelToolItem passes as its ShortCut default.
  TShortCut m_key = 0;
};

using TVelTools = TVelCollectionOf<TVelToolItem>;
using TSampleItems = TVelCollectionOf<TSampleItem>;

}  // namespace samples
