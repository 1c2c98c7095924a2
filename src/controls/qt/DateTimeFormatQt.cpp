#include "controls/qt/DateTimeFormatQt.h"

#include "app/VelMultiLanguage.h"

namespace {

// Letters that are not format letters in Qt are quoted so they print as they stand.
QString Literal(const QString& text) {
  QString quoted = text;
  quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
  return '\'' + quoted + '\'';
}

QString EraName(const QLocale& locale) {
  return locale.language() == QLocale::Korean ? QStringLiteral("서기") : QStringLiteral("AD");
}

// Drops the time-zone letter (and the blanks beside it) from one of Qt's locale formats: a
// date stamped into a document never carries the zone's name.
QString WithoutTimeZone(const QString& qtFormat) {
  QString out;
  bool quoted = false;
  for (QChar c : qtFormat) {
    if (c == '\'') quoted = !quoted;
    if (c == 't' && !quoted) continue;
    out += c;
  }
  return out.simplified();
}

}  // namespace

QString LocaleDateTimeFormat(const QLocale& locale, TLocaleFormat kind) {
  // Korean desktops write the short date with hyphens and the long time without the zone;
  // Qt's Korean forms ("yy. M. d.", "AP h시 m분 s초 t") read as foreign in a source file.
  if (locale.language() == QLocale::Korean) {
    switch (kind) {
      case lfShortDate: return QStringLiteral("yyyy-MM-dd");
      case lfLongDate: return locale.dateFormat(QLocale::LongFormat);
      case lfShortTime: return QStringLiteral("AP h:mm");
      case lfLongTime: return QStringLiteral("AP h:mm:ss");
    }
  }
  switch (kind) {
    case lfShortDate: return WithoutTimeZone(locale.dateFormat(QLocale::ShortFormat));
    case lfLongDate: return WithoutTimeZone(locale.dateFormat(QLocale::LongFormat));
    case lfShortTime: return WithoutTimeZone(locale.timeFormat(QLocale::ShortFormat));
    case lfLongTime: return WithoutTimeZone(locale.timeFormat(QLocale::LongFormat));
  }
  return {};
}

QString QtDateTimeFormat(const QString& format, const QLocale& locale) {
  QString out;
  bool afterHour = false;
  for (int i = 0; i < format.size();) {
    const QChar c = format[i];
    const QChar lower = c.toLower();
    auto run = [&](QChar ch) {
      int n = 0;
      while (i + n < format.size() && format[i + n].toLower() == ch) ++n;
      return n;
    };
    if (c == '\'' || c == '"') {
      int end = format.indexOf(c, i + 1);
      if (end < 0) end = static_cast<int>(format.size());
      out += Literal(format.mid(i + 1, end - i - 1));
      i = end + 1;
    } else if (format.mid(i, 4).compare(QLatin1String("ampm"), Qt::CaseInsensitive) == 0) {
      out += QStringLiteral("AP");
      i += 4;
    } else if (format.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
      out += QStringLiteral("ap");
      i += 5;
    } else if (format.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
      out += QStringLiteral("ap");
      i += 3;
    } else if (lower == 'c') {
      // The date alone: the insert commands add the time themselves with "t".
      out += LocaleDateTimeFormat(locale, lfShortDate);
      ++i;
    } else if (lower == 't') {
      const int n = run('t');
      out += LocaleDateTimeFormat(locale, n >= 2 ? lfLongTime : lfShortTime);
      i += n;
    } else if (lower == 'g') {
      out += Literal(EraName(locale));
      i += run('g');
    } else if (lower == 'm') {
      const int n = run('m');
      out += QString(n, afterHour ? QChar('m') : QChar('M'));
      afterHour = false;
      i += n;
    } else if (lower == 'n') {
      const int n = run('n');
      out += QString(n, QChar('m'));
      i += n;
    } else if (lower == 'h') {
      const int n = run('h');
      out += QString(n, QChar('h'));
      afterHour = true;
      i += n;
    } else if (lower == 'd') {
      const int n = run('d');
      if (n == 5) out += LocaleDateTimeFormat(locale, lfShortDate);
      else if (n >= 6) out += LocaleDateTimeFormat(locale, lfLongDate);
      else out += QString(n, QChar('d'));
      i += n;
    } else if (lower == 'y' || lower == 's' || lower == 'z') {
      const int n = run(lower);
      out += QString(n, lower);
      i += n;
    } else {
      if (c.isLetter()) out += Literal(QString(c));
      else out += c;
      ++i;
    }
  }
  return out;
}

QLocale InterfaceLocale() { return QLocale(QString::fromStdString(InterfaceLocaleName(MessageCatalogue()))); }

QString FormatDateTimeText(const QString& format, const QDateTime& when, const QLocale& locale) {
  return locale.toString(when, QtDateTimeFormat(format, locale));
}

QString ClassLibraryDateTimeFormat(const QString& qtFormat) {
  QString out;
  for (int i = 0; i < qtFormat.size();) {
    const QChar c = qtFormat[i];
    auto run = [&](QChar ch) {
      int n = 0;
      while (i + n < qtFormat.size() && qtFormat[i + n] == ch) ++n;
      return n;
    };
    if (c == '\'') {
      int end = qtFormat.indexOf('\'', i + 1);
      if (end < 0) end = static_cast<int>(qtFormat.size());
      out += '\'' + qtFormat.mid(i + 1, end - i - 1) + '\'';
      i = end + 1;
    } else if (c == 'A' || c == 'a') {
      // "AP", "ap", "A", "a": the am/pm marker in the locale's words
      out += QStringLiteral("ampm");
      i += run(c);
      if (i < qtFormat.size() && qtFormat[i].toLower() == 'p') ++i;
    } else if (c == 't') {
      i += run('t');  // the time zone has no letter: left out
      while (!out.isEmpty() && out.back() == ' ') out.chop(1);
    } else if (c == 'H') {
      const int n = run('H');
      out += QString(n, QChar('h'));
      i += n;
    } else {
      out += c;
      ++i;
    }
  }
  return out.trimmed();
}
