/*
 * Tests a saver that binds window properties to INI keys through PropList entries of the form
 * "component;property;section;key;default". LoadProperties reads each key and sets the property
 * through the owner interface. SaveProperties writes the owner's current texts back. OwnerClosing
 * and OwnerShown save and restore the window placement in an "<owner>_State" section. The last
 * test checks the text forms used for colours, sets, string lists and fonts.
 */
#include "app/VelPropSaver.h"

#include <gtest/gtest.h>

#include <map>

#include "TempFolder.h"
#include "app/VelIniFile.h"
#include "app/VelIniValueForms.h"

namespace {

// A window with a few controls, held as plain values.
class FormOwner : public TVelPropertyOwner {
 public:
  // Keys are "component.property", each mapped to its kind and text. An unknown pair reports
  // apkNone, which lets the saver pass over the "gone" and "Nope" entries.
  std::map<std::string, std::pair<TVelPropKind, std::string>> props = {
      {"chkMonitorFile.Checked", {apkEnumeration, "False"}},
      {"spTabSize.Value", {apkInteger, "4"}},
      {"frmFind.Caption", {apkString, "찾기"}},
      {"lstHistory.Items", {apkStringList, ""}},
      {"edtFind.PopupMenu", {apkComponent, "pm"}}};
  // The fields are Left, Top, Width, Height and Maximized, in that order, as the placement tests
  // read them.
  TVelPlacement placement{10, 20, 300, 200, false};
  bool topLevel = true;
  std::string OwnerName() const override { return "frmFind"; }
  TVelPropKind PropertyKind(const std::string& c, const std::string& p) const override {
    auto it = props.find(c + "." + p);
    return it == props.end() ? apkNone : it->second.first;
  }
  std::string GetPropertyText(const std::string& c, const std::string& p) const override {
    // at() throws for an unknown pair, so the saver must check PropertyKind before asking for the
    // text.
    return props.at(c + "." + p).second;
  }
  void SetPropertyText(const std::string& c, const std::string& p, const std::string& text) override {
    props[c + "." + p].second = text;
  }
  bool IsTopLevel() const override { return topLevel; }
  TVelPlacement NormalPlacement() const override { return placement; }
  void ApplyPlacement(const TVelPlacement& p) override { placement = p; }
  // A 1920x1080 desktop at the origin, which restored placements are fitted into.
  void DesktopArea(int& l, int& t, int& w, int& h) const override { l = 0, t = 0, w = 1920, h = 1080; }
};

class VelPropSaverTest : public ::testing::Test {
 protected:
  TempFolder m_dir;
  std::string m_ini = m_dir.Path() + "/QUOREDIT.INI";
  FormOwner m_owner;
  // The saver holds the owner by reference. m_owner is declared before it, so it is built first.
  TVelPropSaver m_saver{m_owner};
  void SetUp() override {
    m_saver.INIFileName = m_ini;
    m_saver.SaveToRegistry = false;
    // Besides valid entries, the list holds a component-kind property, an unknown component and an
    // unknown property. None of these three may be loaded into the owner or written to the file.
    m_saver.PropList = {"chkMonitorFile;Checked;General;MonitorFile;True", "spTabSize;Value;Editor Settings;TabSize;2",
                        "frmFind;Caption;Find;Caption;", "lstHistory;Items;Find;History;",
                        "edtFind;PopupMenu;Find;Menu;x", "gone;Checked;General;Gone;True", "chkMonitorFile;Nope;A;B;C"};
  }
};

TEST_F(VelPropSaverTest, LoadAppliesDefaultsAndSaveWritesEveryKnownProperty) {
  int loaded = 0, saved = 0;
  m_saver.OnLoaded = [&] { ++loaded; };
  m_saver.OnSaved = [&] { ++saved; };
  // A value that is not a number makes the load fall back to the entry's default, 2.
  TVelIniFile(m_ini).WriteString("Editor Settings", "TabSize", "not a number");
  m_saver.LoadProperties();
  EXPECT_EQ(m_owner.props["chkMonitorFile.Checked"].second, "True");
  EXPECT_EQ(m_owner.props["spTabSize.Value"].second, "2");
  // The component-kind PopupMenu is not touched by the load, so it keeps "pm" despite its default
  // "x".
  EXPECT_EQ(m_owner.props["edtFind.PopupMenu"].second, "pm");
  EXPECT_EQ(m_owner.props["frmFind.Caption"].second, "");  // missing key: the entry's empty default
  EXPECT_EQ(loaded, 1);

  // The loaded empty caption is replaced so that the save has a real text to write.
  m_owner.props["frmFind.Caption"].second = "찾기";

  m_owner.props["spTabSize.Value"].second = "8";
  m_owner.props["lstHistory.Items"].second = StringListToIniText({"a", "b"});
  m_saver.SaveProperties();
  EXPECT_EQ(saved, 1);
  TVelIniFile ini(m_ini);
  EXPECT_EQ(ini.ReadInteger("Editor Settings", "TabSize", 0), 8);
  EXPECT_EQ(ini.ReadString("General", "MonitorFile", ""), "True");
  EXPECT_EQ(ini.ReadString("Find", "Caption", ""), "찾기");
  EXPECT_EQ(IniTextToStringList(ini.ReadString("Find", "History", "")), (std::vector<std::string>{"a", "b"}));
  // The component-kind entry and the unknown ones are never written, so their keys stay absent.
  EXPECT_FALSE(ini.ValueExists("Find", "Menu"));
  EXPECT_FALSE(ini.ValueExists("General", "Gone"));
}

TEST_F(VelPropSaverTest, MissingFileNameIsAnError) {
  m_saver.INIFileName.clear();
  try {
    m_saver.LoadProperties();
    FAIL();
  } catch (const EPropSaverError& e) {
    // The load reports an empty INIFileName with this exact message instead of reading from an
    // unnamed file.
    EXPECT_STREQ(e.what(), "LoadProperty : Property INIFileName not properly assigned");
  }
  EXPECT_THROW(m_saver.SaveProperties(), EPropSaverError);
}

TEST_F(VelPropSaverTest, PlacementRoundTripAndRecovery) {
  m_saver.ManageFormState = true;
  // There is no state section yet, so showing the window leaves the owner's placement as it was.
  m_saver.OwnerShown();  // nothing saved yet: the window keeps its place
  EXPECT_EQ(m_owner.placement.Left, 10);
  m_owner.placement = {100, 50, 640, 480, true};
  m_saver.OwnerClosing();
  TVelIniFile ini(m_ini);
  // Closing writes the "frmFind_State" section with Maximized and Saved both as "1".
  EXPECT_EQ(ini.ReadString("frmFind_State", "Maximized", ""), "1");
  EXPECT_EQ(ini.ReadString("frmFind_State", "Saved", ""), "1");
  // The placement is cleared so the restore below can only have come from the file.
  m_owner.placement = {};
  m_saver.OwnerShown();
  EXPECT_EQ(m_owner.placement.Left, 100);
  EXPECT_EQ(m_owner.placement.Width, 640);
  EXPECT_TRUE(m_owner.placement.Maximized);

  struct Case {
    int left, top;
    int expLeft, expTop;
    const char* maximized;
    bool expMax;
  };
  // The saved size is 640x480. For 2000,1200 the position is wrapped by the desktop size:
  // 2000-1920=80 and 1200-1080=120. For 1900,1000 it is pulled back to 1920-640=1280 and
  // 1080-480=600. Negative values clamp to 0.
  const Case cases[] = {
      {2000, 1200, 80, 120, "0", false},   // beyond the desktop: wrapped back by its size
      {-5000, -300, 0, 0, "0", false},     // far off to the left or top: pulled in
      {1900, 1000, 1280, 600, "1", true},  // partly outside: kept whole on the desktop
  };
  for (const auto& c : cases) {
    ini.WriteInteger("frmFind_State", "Left", c.left);
    ini.WriteInteger("frmFind_State", "Top", c.top);
    ini.WriteString("frmFind_State", "Maximized", c.maximized);
    // The arguments are the INI, the section, a fallback placement and the desktop left, top,
    // width and height. The result is empty unless Saved is "1", as the last check shows.
    auto p = TVelPropSaver::ReadPlacement(ini, "frmFind_State", {}, 0, 0, 1920, 1080);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Left, c.expLeft) << c.left;
    EXPECT_EQ(p->Top, c.expTop) << c.top;
    EXPECT_EQ(p->Maximized, c.expMax);
  }
  ini.WriteString("frmFind_State", "Saved", "0");
  EXPECT_FALSE(TVelPropSaver::ReadPlacement(ini, "frmFind_State", {}, 0, 0, 1920, 1080));
}

TEST(VelIniValueForms, ColoursSetsListsAndFonts) {
  struct ColorCase {
    const char* text;
    TColor expected;
  };
  // Colours are six hex digits in red-green-blue order, read case-insensitively. A pair that is
  // not hex counts as zero, so "zz00ff" is blue. Fewer than six digits, or none, give clBtnFace.
  const ColorCase colors[] = {{"0000FF", clBlue}, {"0000ff", clBlue}, {"ff0000", clRed},
                              {"0000F", clBtnFace}, {"zz00ff", clBlue}, {"", clBtnFace}};
  for (const auto& c : colors) EXPECT_EQ(IniTextToColor(c.text), c.expected) << c.text;
  EXPECT_EQ(ColorToIniText(RGBColor(0x12, 0xAB, 0x0F)), "12ab0f");
  EXPECT_EQ(SetToIniText({"aeoAutoIndent", "aeoShowGutter"}), "[aeoAutoIndent,aeoShowGutter]");
  // The set test is a case-sensitive search for the name anywhere in the text, brackets or not.
  EXPECT_TRUE(IniSetContains("junk aeoShowGutter junk", "aeoShowGutter"));
  EXPECT_FALSE(IniSetContains("[aeoshowgutter]", "aeoShowGutter"));
  // Each item is followed by "\x02", so an empty item survives as two separators in a row.
  EXPECT_EQ(StringListToIniText({"a", "", "b"}), "a\x02\x02" "b\x02");
  EXPECT_EQ(IniTextToStringList("a\x02\x02" "b\x02"), (std::vector<std::string>{"a", "", "b"}));

  // The seven fields are separated by "|". The first is the charset, the fourth the name, the
  // sixth the size and the last the style set.
  TVelFontDesc font = IniTextToFont("129|0|-13|굴림체|fpDefault|10|[fsBold]");
  EXPECT_EQ(font.Charset, 129);
  EXPECT_EQ(font.Name, "굴림체");
  EXPECT_EQ(font.Size, 10);
  EXPECT_TRUE(font.Style.Contains(fsBold));
  EXPECT_FALSE(font.Style.Contains(fsItalic));
  EXPECT_EQ(FontToIniText(font), "129|0|-13|굴림체|fpDefault|10|[fsBold]");
  font.Color = clWindowText;
  // The round trip must keep Color as well, so a font read back equals the one written.
  EXPECT_EQ(IniTextToFont(FontToIniText(font)), font);
}

}  // namespace
