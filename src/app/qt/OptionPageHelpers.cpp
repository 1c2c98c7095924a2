/*
 * Small builders for option pages, each naming its widget with setObjectName, plus two helpers.
 * SettingEntry builds a property-saver entry from the settings key table, and ShowEditorOptions
 * and TakeEditorOptions map check boxes to editor option bits.
 */
#include "app/qt/OptionPageHelpers.h"

#include <stdexcept>

#include "app/SettingsKeys.h"

// Joins five fields with semicolons, the last being the table's page default. For example, cbX,
// Checked, Editor Settings, Wrap with default 1 give "cbX;Checked;Editor Settings;Wrap;1". Throws
// logic_error when the key is not in the table or has no page default.
std::string SettingEntry(const char* component, const char* property, const char* section, const char* key) {
  const TSettingKey* k = FindSettingKey(section, key);
  if (!k || !k->PageDefault) throw std::logic_error(std::string("no page default for ") + key);
  return std::string(component) + ";" + property + ";" + section + ";" + key + ";" + k->PageDefault;
}

QVBoxLayout* BeginOptionPage(QWidget* page, const char* name, const QString& title) {
  page->setObjectName(name);
  page->setWindowTitle(title);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  return layout;
}

QCheckBox* AddCheckBox(QWidget* parent, QLayout* layout, const char* name, const QString& text) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(name);
  layout->addWidget(box);
  return box;
}

QLabel* NewBuddyLabel(QWidget* parent, const char* name, const QString& text, QWidget* buddy) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setBuddy(buddy);
  return label;
}

QSpinBox* NewSpinBox(QWidget* parent, const char* name, int min, int max) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(name);
  spin->setRange(min, max);
  spin->setMaximumWidth(120);
  return spin;
}

void ShowEditorOptions(const std::vector<TOptionCheckBox>& boxes, TVelEditorOptions options) {
  // Inverted flips the mapping: an option that is present shows as unchecked.
  for (const TOptionCheckBox& b : boxes) b.Box->setChecked(options.Contains(b.Option) != b.Inverted);
}

void TakeEditorOptions(const std::vector<TOptionCheckBox>& boxes, TVelEditorOptions& options) {
  // Writes back only the bits that have a box; other option bits keep their values.
  for (const TOptionCheckBox& b : boxes) options.Set(b.Option, b.Box->isChecked() != b.Inverted);
}
