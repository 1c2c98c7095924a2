// Copies listed properties of a window's controls to and from the settings file, and keeps the
// window's placement. The window itself is reached through TVelPropertyOwner, so the engine
// knows no GUI; the Qt side supplies the owner (app/qt/VelPropSaverQt.h).
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class TVelIniFile;

enum TVelPropKind {
  apkNone,        // no such property: the entry is skipped
  apkInteger,     // decimal
  apkColor,       // six hex digits rrggbb
  apkChar,        // stored as its integer code
  apkEnumeration, // the value's name (Booleans: "True"/"False")
  apkFloat,
  apkString,
  apkSet,         // "[a,b]"
  apkStringList,  // lines joined with 0x02
  apkObject,      // "|"-joined fields
  apkComponent    // a reference to another control: never stored
};

enum TVelRootKey {
  artHKEY_CURRENT_USER,
  artHKEY_LOCAL_MACHINE,
  artHKEY_USERS,
  artHKEY_PERFORMANCE_DATA,
  artHKEY_CURRENT_CONFIG,
  artHKEY_DYN_DATA
};

struct TVelPlacement {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool Maximized = false;
};

// What the saver needs from the owning window. Values cross as their settings-file text.
class TVelPropertyOwner {
 public:
  virtual ~TVelPropertyOwner() = default;
  virtual std::string OwnerName() const = 0;
  // component is the owner's own name for the window itself.
  virtual TVelPropKind PropertyKind(const std::string& component, const std::string& property) const = 0;
  virtual std::string GetPropertyText(const std::string& component, const std::string& property) const = 0;
  virtual void SetPropertyText(const std::string& component, const std::string& property,
                               const std::string& text) = 0;
  // Placement; only windows without a parent take part.
  virtual bool IsTopLevel() const = 0;
  virtual TVelPlacement NormalPlacement() const = 0;  // the not-maximised rectangle
  virtual void ApplyPlacement(const TVelPlacement& placement) = 0;
  // The area a restored window must overlap to be reachable; width/height of the desktop.
  virtual void DesktopArea(int& left, int& top, int& width, int& height) const = 0;
};

class EPropSaverError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One PropList entry: "component;property;section;key;default".
struct TVelPropEntry {
  std::string Component, Property, Section, Key, Default;
};
TVelPropEntry ParsePropEntry(const std::string& entry);

class TVelPropSaver {
 public:
  explicit TVelPropSaver(TVelPropertyOwner& owner) : m_owner(owner) {}

  bool Active = false;
  std::string INIFileName;
  bool ManageFormState = false;
  std::string FormStateSection;  // empty: owner's name + "_State"
  std::vector<std::string> PropList;
  TVelRootKey RootKey = artHKEY_CURRENT_USER;
  // The registry has no place here: its keys are kept as sections of the settings file too.
  bool SaveToRegistry = true;
  std::function<void()> OnLoaded, OnSaved;
  std::string About() const { return "TVelPropSaver,1.5"; }

  void LoadProperties();
  void SaveProperties();
  void RestoreFormState();
  void SaveFormState();
  // The owner's show and close, as the window reports them.
  void OwnerShown();
  void OwnerClosing();

  int ReadInteger(const std::string& section, const std::string& key, int defaultValue) const;
  std::string ReadString(const std::string& section, const std::string& key, const std::string& defaultValue) const;
  void WriteInteger(const std::string& section, const std::string& key, int value);

  std::string StateSection() const;
  // Placement to restore, or none when nothing was saved; pure so it can be tested.
  static std::optional<TVelPlacement> ReadPlacement(const TVelIniFile& ini, const std::string& section,
                                                    const TVelPlacement& current, int deskLeft, int deskTop,
                                                    int deskWidth, int deskHeight);

 private:
  std::string StoreFile(const char* operation) const;
  TVelPropertyOwner& m_owner;
};
