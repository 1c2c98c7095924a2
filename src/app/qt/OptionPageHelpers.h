// Small builders shared by the option pages.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QSpinBox>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "text/VelEditorTypes.h"

// A property-saver entry for a key of the settings key table, with the table's page default.
std::string SettingEntry(const char* component, const char* property, const char* section, const char* key);

// Names the page and gives it its column layout, flush with the page area.
QVBoxLayout* BeginOptionPage(QWidget* page, const char* name, const QString& title);

QCheckBox* AddCheckBox(QWidget* parent, QLayout* layout, const char* name, const QString& text);
QLabel* NewBuddyLabel(QWidget* parent, const char* name, const QString& text, QWidget* buddy);
QSpinBox* NewSpinBox(QWidget* parent, const char* name, int min, int max);

// A check box bound to one bit of [Editor Settings] Options.
struct TOptionCheckBox {
  QCheckBox* Box;
  TVelEditorOption Option;
  bool Inverted = false;  // checked means the option is off
};
void ShowEditorOptions(const std::vector<TOptionCheckBox>& boxes, TVelEditorOptions options);
void TakeEditorOptions(const std::vector<TOptionCheckBox>& boxes, TVelEditorOptions& options);
