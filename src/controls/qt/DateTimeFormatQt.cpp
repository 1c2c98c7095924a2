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

}  // namespace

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
      out += locale.dateFormat(QLocale::ShortFormat) + ' ' + locale.timeFormat(QLocale::LongFormat);
      ++i;
    } else if (lower == 't') {
      const int n = run('t');
      out += locale.timeFormat(n >= 2 ? QLocale::LongFormat : QLocale::ShortFormat);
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
      if (n == 5) out += locale.dateFormat(QLocale::ShortFormat);
      else if (n >= 6) out += locale.dateFormat(QLocale::LongFormat);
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

QLocale InterfaceLocale() {
  const TVelMultiLanguage* lang = MessageCatalogue();
  return !lang || lang->ActiveLanguage() <= 0 ? QLocale(QLocale::Korean) : QLocale::system();
}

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
