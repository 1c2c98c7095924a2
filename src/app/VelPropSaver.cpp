/*
 * Copies the values named by PropList entries between the owner's controls and a settings file,
 * and saves or restores the owner's window placement in a state section of the same file. Every
 * operation opens its own TVelIniFile on the path from StoreFile, which throws EPropSaverError
 * when no file name is set and SaveToRegistry is off. OwnerShown restores placement before loading
 * properties, and OwnerClosing saves placement before saving properties; each step runs only when
 * its flag (ManageFormState, Active) is set. Values cross the owner interface as text.
 */
#include "app/VelPropSaver.h"

#include <algorithm>
#include <charconv>

#include "app/QuorEdit.h"
#include "app/VelIniFile.h"

namespace {

// Strips spaces and tabs at both ends only; an empty or all-blank string gives "" because
// find_first_not_of returns npos.
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// The whole trimmed text must parse as a decimal int: " 12 " gives 12, while "12px", "", or a
// number out of int range gives 0.
int IntOrZero(const std::string& text) {
  std::string t = Trim(text);
  int v = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  return ec == std::errc() && p == t.data() + t.size() ? v : 0;
}

}  // namespace

// Splits on every ';' and trims each field; the appended ';' makes the last field count, and the
// resize pads short entries with empty fields so the five reads stay in range. For
// "Edit1;Text;Main", Key and Default are "", and fields past the fifth are dropped.
TVelPropEntry ParsePropEntry(const std::string& entry) {
  std::vector<std::string> fields;
  std::string field;
  for (char c : entry + ";") {
    if (c == ';') {
      fields.push_back(Trim(field));
      field.clear();
    } else {
      field += c;
    }
  }
  fields.resize(std::max<size_t>(fields.size(), 5));
  return {fields[0], fields[1], fields[2], fields[3], fields[4]};
}

// An explicit INIFileName wins; otherwise, with SaveToRegistry on, the file is IniBaseName in the
// program folder. `operation` only names the caller in the exception text.
std::string TVelPropSaver::StoreFile(const char* operation) const {
  if (!INIFileName.empty()) return INIFileName;
  if (SaveToRegistry) return ProgramFolder() + IniBaseName;
  throw EPropSaverError(std::string(operation) + " : Property INIFileName not properly assigned");
}

void TVelPropSaver::LoadProperties() {
  TVelIniFile ini(StoreFile("LoadProperty"));
  for (const auto& line : PropList) {
    TVelPropEntry e = ParsePropEntry(line);
    // Loading needs only a component and property; an empty section or key is passed to the reads
    // as it is.
    if (e.Component.empty() || e.Property.empty()) continue;
    // Unknown properties and references to other controls are never set.
    TVelPropKind kind = m_owner.PropertyKind(e.Component, e.Property);
    switch (kind) {
      case apkNone:
      case apkComponent:
        continue;
      case apkInteger:
      case apkChar:
        // Integer and char kinds are read as numbers, with the entry's default parsed by
        // IntOrZero, and handed to the owner as decimal text; every other kind takes the stored
        // string or the default text unchanged.
        m_owner.SetPropertyText(e.Component, e.Property,
                                std::to_string(ini.ReadInteger(e.Section, e.Key, IntOrZero(e.Default))));
        break;
      default:
        m_owner.SetPropertyText(e.Component, e.Property, ini.ReadString(e.Section, e.Key, e.Default));
        break;
    }
  }
  // Fires after the whole list, even when every entry was skipped.
  if (OnLoaded) OnLoaded();
}

void TVelPropSaver::SaveProperties() {
  TVelIniFile ini(StoreFile("SaveProperty"));
  ini.BeginUpdate();
  for (const auto& line : PropList) {
    TVelPropEntry e = ParsePropEntry(line);
    // Saving also needs a section and key, since there must be a place to write.
    if (e.Component.empty() || e.Property.empty() || e.Section.empty() || e.Key.empty()) continue;
    TVelPropKind kind = m_owner.PropertyKind(e.Component, e.Property);
    if (kind == apkNone || kind == apkComponent) continue;
    // Every kind, integers included, is written as the owner's text.
    ini.WriteString(e.Section, e.Key, m_owner.GetPropertyText(e.Component, e.Property));
  }
  ini.EndUpdate();
  if (OnSaved) OnSaved();
}

std::string TVelPropSaver::StateSection() const {
  // An owner named MainForm with no FormStateSection uses "MainForm_State".
  return FormStateSection.empty() ? m_owner.OwnerName() + "_State" : FormStateSection;
}

std::optional<TVelPlacement> TVelPropSaver::ReadPlacement(const TVelIniFile& ini, const std::string& section,
                                                          const TVelPlacement& current, int deskLeft, int deskTop,
                                                          int deskWidth, int deskHeight) {
  // Written as 1 or 0, so read as numbers: "0" must not count as true.
  if (ini.ReadInteger(section, "Saved", 0) == 0) return std::nullopt;
  // Each missing coordinate falls back to the window's current normal rectangle.
  TVelPlacement p;
  p.Left = ini.ReadInteger(section, "Left", current.Left);
  p.Top = ini.ReadInteger(section, "Top", current.Top);
  p.Width = ini.ReadInteger(section, "Width", current.Width);
  p.Height = ini.ReadInteger(section, "Height", current.Height);
  p.Maximized = ini.ReadInteger(section, "Maximized", 0) != 0;
  // An edge past the desktop's size moves back by one desktop size only once: Left 2500 on a
  // 1920-wide desktop becomes 580, and 4000 becomes 2080, which the clamp below then pulls in.
  if (deskWidth > 0 && p.Left > deskWidth) p.Left -= deskWidth;
  if (deskHeight > 0 && p.Top > deskHeight) p.Top -= deskHeight;
  // A window saved on a screen that is gone, or far off to the left or top, is pulled back
  // so that it can be reached again.
  if (deskWidth > 0 && deskHeight > 0) {
    // The std::max keeps the upper bound at least the lower one when the desktop is smaller than
    // 100×60, since std::clamp needs lo <= hi. Example: desk 0,0,1920,1080 with Width 800 keeps
    // 800, and Left 580 may range over 0..1120, so it stays.
    p.Width = std::clamp(p.Width, 100, std::max(100, deskWidth));
    p.Height = std::clamp(p.Height, 60, std::max(60, deskHeight));
    // The std::max(0, …) covers a window still wider than a tiny desktop, pinning it to the
    // desktop's left edge.
    p.Left = std::clamp(p.Left, deskLeft, deskLeft + std::max(0, deskWidth - p.Width));
    p.Top = std::clamp(p.Top, deskTop, deskTop + std::max(0, deskHeight - p.Height));
  }
  return p;
}

void TVelPropSaver::RestoreFormState() {
  // Returns quietly in the cases where StoreFile would throw, and for windows that have a parent.
  if ((INIFileName.empty() && !SaveToRegistry) || !m_owner.IsTopLevel()) return;
  TVelIniFile ini(StoreFile("LoadProperty"));
  int l = 0, t = 0, w = 0, h = 0;
  m_owner.DesktopArea(l, t, w, h);
  if (auto p = ReadPlacement(ini, StateSection(), m_owner.NormalPlacement(), l, t, w, h)) m_owner.ApplyPlacement(*p);
}

void TVelPropSaver::SaveFormState() {
  if ((INIFileName.empty() && !SaveToRegistry) || !m_owner.IsTopLevel()) return;
  TVelIniFile ini(StoreFile("SaveProperty"));
  // The normal rectangle is stored even for a maximised window, with the flag beside it; Saved=1
  // is what ReadPlacement checks before using any of it.
  TVelPlacement p = m_owner.NormalPlacement();
  std::string s = StateSection();
  ini.BeginUpdate();
  ini.WriteInteger(s, "Left", p.Left);
  ini.WriteInteger(s, "Top", p.Top);
  ini.WriteInteger(s, "Width", p.Width);
  ini.WriteInteger(s, "Height", p.Height);
  ini.WriteInteger(s, "Maximized", p.Maximized ? 1 : 0);
  ini.WriteInteger(s, "Saved", 1);
  ini.EndUpdate();
}

void TVelPropSaver::OwnerShown() {
  // Placement comes before the properties on both show and close.
  if (ManageFormState) RestoreFormState();
  if (Active) LoadProperties();
}

void TVelPropSaver::OwnerClosing() {
  if (ManageFormState) SaveFormState();
  if (Active) SaveProperties();
}

int TVelPropSaver::ReadInteger(const std::string& section, const std::string& key, int defaultValue) const {
  // Each call opens the file anew and throws like LoadProperties when no file is set.
  return TVelIniFile(StoreFile("LoadProperty")).ReadInteger(section, key, defaultValue);
}

std::string TVelPropSaver::ReadString(const std::string& section, const std::string& key,
                                      const std::string& defaultValue) const {
  return TVelIniFile(StoreFile("LoadProperty")).ReadString(section, key, defaultValue);
}

void TVelPropSaver::WriteInteger(const std::string& section, const std::string& key, int value) {
  TVelIniFile(StoreFile("SaveProperty")).WriteInteger(section, key, value);
}
