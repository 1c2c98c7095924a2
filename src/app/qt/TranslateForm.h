// Re-labelling of Qt windows from the sections of a language file.
#pragma once

#include "app/VelMultiLanguage.h"

#include <QString>

class QWidget;

// The section name of a window: its dynamic property "formClass" when set, else its Qt class name
// (windows are classes named like their sections, TfrmFind for [TfrmFind]).
QString FormClassName(const QWidget* form);

// Applies the active language's section for the window's class: each key is a property path of
// class-library names (Caption, Hint, Items, Lines, Text, Font.Name…) starting at the window or at
// one of its descendants named by objectName. Unknown components and properties are skipped.
// Also gives the window the language's font. Does nothing unless `lang.CanTranslate()`.
void TranslateForm(QWidget* form, const TVelMultiLanguage& lang);
// The same with the program-wide catalogue (SetMessageCatalogue); nothing when none is set.
void TranslateForm(QWidget* form);

// Applies one property path to a window; false when the path is skipped. Exposed for tests.
bool ApplyLanguageLine(QWidget* form, const std::string& path, const std::string& value);

// Makes `lang` re-label every existing window whenever it loads a language file: top-level
// windows and any widget whose class has a section in the file (document windows, docked panes).
// From then on such windows are also labelled on creation (before first shown) from the
// program-wide catalogue (SetMessageCatalogue).
void InstallFormTranslation(TVelMultiLanguage& lang);
