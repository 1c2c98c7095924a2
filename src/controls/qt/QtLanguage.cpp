/*
 * Keeps one set of Qt translations installed to match the interface language. The installed
 * translators and their locale name live in a function-local static, which FollowInterfaceLanguage
 * swaps and InstalledQtTranslation reads. KeepQtSettingsIn redirects the user-scope QSettings
 * paths.
 */
#include "controls/qt/QtLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>
#include <memory>
#include <vector>

#include "app/VelMultiLanguage.h"
#include "controls/qt/DateTimeFormatQt.h"

namespace {

struct TInstalled {
  QString locale;
  std::vector<std::unique_ptr<QTranslator>> translators;
};

TInstalled& Installed() {
  static TInstalled installed;
  return installed;
}

}  // namespace

void FollowInterfaceLanguage(const TVelMultiLanguage& multiLang) {
  const QLocale locale = InterfaceLocale(multiLang.ActiveLanguage());
  const QString name = locale.name();
  TInstalled& installed = Installed();
  // A repeat for the same locale does nothing, but only while something is installed. After
  // English or a failed load, each call tries again.
  if (name == installed.locale && !installed.translators.empty()) return;
  for (auto& translator : installed.translators) QCoreApplication::removeTranslator(translator.get());
  installed.translators.clear();
  // Old translators are removed and freed before loading, so on any early return below none stays
  // installed and the name reads empty.
  installed.locale.clear();
  if (locale.language() == QLocale::English) return;  // Qt's own texts are English
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  // qtbase holds the dialogs and standard buttons; the print dialogs are in it as well.
  auto translator = std::make_unique<QTranslator>();
  // Looks for qtbase_<locale>.qm in Qt's translations folder, trying the full locale name and then
  // shorter forms, such as ko_KR and then ko.
  if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) return;
  QCoreApplication::installTranslator(translator.get());
  installed.translators.push_back(std::move(translator));
  installed.locale = name;
}

QString InstalledQtTranslation() { return Installed().locale; }

void KeepQtSettingsIn(const QString& folder) {
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}
