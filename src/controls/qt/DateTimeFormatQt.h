// Dates and times in the class-library format letters the settings use ("yyyy'년' M'월' d'일'
// dddd", "c", "t", "ampm hh:mm:ss", "gg" for the era), formatted through Qt.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// The same format in Qt's letters (they differ for minutes, months, the am/pm marker and the
// whole-format letters c, t, tt, ddddd and dddddd).
QString QtDateTimeFormat(const QString& format, const QLocale& locale);
QString FormatDateTimeText(const QString& format, const QDateTime& when, const QLocale& locale);
// The locale dates are written in: Korean while the interface is Korean (the built-in language),
// otherwise the system's.
QLocale InterfaceLocale();
// A Qt format (the locale's own long formats) in the class-library letters.
QString ClassLibraryDateTimeFormat(const QString& qtFormat);
