// Qt's own windows (file, font and print dialogs, standard buttons) in the interface language,
// and their remembered state inside the program's folder.
#pragma once

#include <QString>

class TVelMultiLanguage;

// Installs Qt's translations for the language in force in multiLang (none for English),
// replacing those of the previous call; open Qt dialogs re-label themselves at once.
void FollowInterfaceLanguage(const TVelMultiLanguage& multiLang);
// The locale name whose Qt translations are installed ("" for none).
QString InstalledQtTranslation();

// Qt's dialogs keep their state in a settings file of their own ("QtProject.conf"); it goes to
// folder, so nothing of the program lands outside its settings folder.
void KeepQtSettingsIn(const QString& folder);
