// Dates and times in the class-library format letters the settings use ("yyyy'년' M'월' d'일'
// dddd", "c", "t", "ampm hh:mm:ss", "gg" for the era).
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// "c" is the locale's short date and "t" its short time; "tt" the long time without a time-zone
// name. Letters are read without regard to case; "m" after an hour means minutes; text in single
// or double quotes stands as it is; "ampm", "am/pm" and "a/p" make hours run from 1 to 12.
QString FormatDateTimeText(const QString& format, const QDateTime& when, const QLocale& locale);

enum TLocaleFormat { lfShortDate, lfLongDate, lfShortTime, lfLongTime };
// One of the locale's whole formats in Qt's letters, as a user of that locale writes it, never
// with a time-zone name.
QString LocaleDateTimeFormat(const QLocale& locale, TLocaleFormat kind);

// The locale of a user-interface language (index into the language list; Korean for none).
QLocale InterfaceLocale(int activeLanguage);
// The same for the language of the program-wide catalogue.
QLocale InterfaceLocale();
int InterfaceLanguage();  // the catalogue's active language, -1 when none

// A Qt format (the locale's own long formats) in the class-library letters.
QString ClassLibraryDateTimeFormat(const QString& qtFormat);
