// Dates and times in the class-library format letters the settings use ("yyyy'년' M'월' d'일'
// dddd", "c", "t", "ampm hh:mm:ss", "gg" for the era), formatted through Qt.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

enum TLocaleFormat { lfShortDate, lfLongDate, lfShortTime, lfLongTime };
// One of the locale's whole formats in Qt's letters, as a user of that locale writes it, never
// with the time zone.
QString LocaleDateTimeFormat(const QLocale& locale, TLocaleFormat kind);
// The same format in Qt's letters (they differ for minutes, months, the am/pm marker and the
// whole-format letters c, t, tt, ddddd and dddddd).
QString QtDateTimeFormat(const QString& format, const QLocale& locale);
QString FormatDateTimeText(const QString& format, const QDateTime& when, const QLocale& locale);
// The locale dates are written in: that of the interface language (Korean, the built-in one,
// when none is chosen).
QLocale InterfaceLocale();
// A Qt format (the locale's own long formats) in the class-library letters.
QString ClassLibraryDateTimeFormat(const QString& qtFormat);
