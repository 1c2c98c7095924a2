/*
 * Formats dates and times with a letter set read by FormatDateTimeText, on top of QLocale.
 * LocaleDateTimeFormat gives a locale's four standard formats as Qt patterns, using fixed patterns
 * for Korean. Formatter walks a format once, left to right, turning letter runs, quoted text and
 * am/pm markers into text. ClassLibraryDateTimeFormat turns a Qt pattern into that letter set.
 * InterfaceLocale maps the message catalogue's active language number to a QLocale.
 */
#include "controls/qt/DateTimeFormatQt.h"

#include "app/VelMultiLanguage.h"

namespace {

// Qt's long time format may carry a time-zone name ("t"); the format letters never show one.
QString WithoutTimeZone(const QString& qtFormat) {
  QString out;
  bool quoted = false;
  for (QChar c : qtFormat) {
    // Quoting toggles, so a 't' inside quoted text is kept.
    if (c == '\'') quoted = !quoted;
    if (!quoted && c == 't') continue;
    out += c;
  }
  // simplified collapses the blanks left by the removed zone, so "h:mm:ss t" becomes "h:mm:ss".
  return out.simplified();
}

}  // namespace

QString LocaleDateTimeFormat(const QLocale& locale, TLocaleFormat kind) {
  // Korean desktops write the short date with hyphens and the times without the zone; Qt's
  // Korean forms ("yy. M. d.", "AP h시 m분 s초 t") read as foreign in a source file.
  if (locale.language() == QLocale::Korean) {
    switch (kind) {
      case lfShortDate: return QStringLiteral("yyyy-MM-dd");
      // The Korean long date is Qt's own format, unchanged.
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

namespace {

bool StartsWithNoCase(const QString& text, int at, QLatin1StringView word) {
  // Near the end of the text, mid returns fewer characters, so the comparison fails there.
  return text.mid(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// An am/pm marker anywhere outside quotes ('...' or "...") switches every hour in the format to
// 12-hour form.
bool HasAmPm(const QString& format) {
  QChar quote;
  for (int i = 0; i < format.size(); ++i) {
    const QChar c = format[i];
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
      continue;
    }
    if (c == '\'' || c == '"') quote = c;
    else if (StartsWithNoCase(format, i, QLatin1StringView("am/pm")) || StartsWithNoCase(format, i, QLatin1StringView("a/p")) ||
             StartsWithNoCase(format, i, QLatin1StringView("ampm")))
      return true;
  }
  return false;
}

QString EraName(const QLocale& locale) { return locale.language() == QLocale::Korean ? QStringLiteral("서기") : QStringLiteral("AD"); }

QString Pad(int value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); }

class Formatter {
 public:
  Formatter(const QString& format, const QDateTime& when, const QLocale& locale)
      : m_f(format), m_date(when.date()), m_time(when.time()), m_locale(locale), m_twelve(HasAmPm(format)) {}

  QString Run() {
    while (m_i < m_f.size()) Step();
    return m_out;
  }

 private:
  // Counts a run of one letter without regard to case and consumes it; the letter passed in must
  // be lower case.
  int Run(QChar letter) {
    int n = 0;
    while (m_i + n < m_f.size() && m_f[m_i + n].toLower() == letter) ++n;
    m_i += n;
    return n;
  }

  void Step() {
    const QChar c = m_f[m_i];
    const QChar lower = c.toLower();
    if (c == '\'' || c == '"') {
      const int end = m_f.indexOf(c, m_i + 1);
      const int stop = end < 0 ? static_cast<int>(m_f.size()) : end;
      // The quoted text is copied without its quotes, and an unclosed quote takes the rest of the
      // format. For example, 'at' gives "at".
      m_out += m_f.mid(m_i + 1, stop - m_i - 1);
      m_i = stop + 1;
    } else if (StartsWithNoCase(m_f, m_i, QLatin1StringView("ampm"))) {
      m_out += m_time.hour() < 12 ? m_locale.amText() : m_locale.pmText();
      m_i += 4;
    } else if (StartsWithNoCase(m_f, m_i, QLatin1StringView("am/pm"))) {
      // Uses the format's own spelling: at 15:00, "AM/PM" gives "PM" and "am/pm" gives "pm".
      const QString text = m_time.hour() < 12 ? m_f.mid(m_i, 2) : m_f.mid(m_i + 3, 2);
      m_out += text;
      m_i += 5;
    } else if (StartsWithNoCase(m_f, m_i, QLatin1StringView("a/p"))) {
      m_out += m_time.hour() < 12 ? m_f[m_i] : m_f[m_i + 2];
      m_i += 3;
    } else if (lower == 'c' || lower == 't') {
      Short(lower);
    } else if (lower == 'y') {
      const int n = Run('y');
      // For 2024, "yy" and "y" give "24", and "yyy" or longer gives "2024".
      m_out += n <= 2 ? Pad(m_date.year() % 100, 2) : QString::number(m_date.year());
    } else if (lower == 'm') {
      Month();
    } else if (lower == 'd') {
      Day();
    } else if (lower == 'g') {
      Run('g');
      m_out += EraName(m_locale);
    } else if (lower == 'h') {
      const int n = Run('h');
      int hour = m_time.hour();
      // Hour 0 becomes 12 and hour 13 becomes 1.
      if (m_twelve) hour = hour % 12 == 0 ? 12 : hour % 12;
      m_out += n >= 2 ? Pad(hour, 2) : QString::number(hour);
      // An "m" run that follows an hour then reads as minutes, as in "h:mm".
      m_afterHour = true;
    } else if (lower == 'n') {
      Minute(Run('n'));
    } else if (lower == 's') {
      const int n = Run('s');
      m_out += n >= 2 ? Pad(m_time.second(), 2) : QString::number(m_time.second());
    } else if (lower == 'z') {
      const int n = Run('z');
      m_out += n >= 3 ? Pad(m_time.msec(), 3) : QString::number(m_time.msec());
    } else {
      m_out += c;
      ++m_i;
    }
  }

  void Short(QChar letter) {
    const int n = Run(letter);
    // "c" gives the short date only; "t" gives the short time and "tt" or longer the long time.
    if (letter == 'c') m_out += m_locale.toString(m_date, LocaleDateTimeFormat(m_locale, lfShortDate));
    else m_out += m_locale.toString(m_time, LocaleDateTimeFormat(m_locale, n >= 2 ? lfLongTime : lfShortTime));
  }

  void Minute(int n) { m_out += n >= 2 ? Pad(m_time.minute(), 2) : QString::number(m_time.minute()); }

  void Month() {
    const int n = Run('m');
    // Only Month clears the flag, so in "hh 'x' mm" the "mm" still means minutes, while in
    // "d/m/yy" the "m" is the month.
    if (m_afterHour && n <= 2) {
      Minute(n);
    } else if (n >= 4) {
      m_out += m_locale.monthName(m_date.month(), QLocale::LongFormat);
    } else if (n == 3) {
      m_out += m_locale.monthName(m_date.month(), QLocale::ShortFormat);
    } else {
      m_out += n == 2 ? Pad(m_date.month(), 2) : QString::number(m_date.month());
    }
    m_afterHour = false;
  }

  void Day() {
    const int n = Run('d');
    // Five d's give the short date, and six or more the long date.
    switch (n) {
      case 1: m_out += QString::number(m_date.day()); break;
      case 2: m_out += Pad(m_date.day(), 2); break;
      case 3: m_out += m_locale.dayName(m_date.dayOfWeek(), QLocale::ShortFormat); break;
      case 4: m_out += m_locale.dayName(m_date.dayOfWeek(), QLocale::LongFormat); break;
      case 5: m_out += m_locale.toString(m_date, LocaleDateTimeFormat(m_locale, lfShortDate)); break;
      default: m_out += m_locale.toString(m_date, LocaleDateTimeFormat(m_locale, lfLongDate)); break;
    }
  }

  const QString m_f;
  const QDate m_date;
  const QTime m_time;
  const QLocale m_locale;
  const bool m_twelve;
  int m_i = 0;
  bool m_afterHour = false;
  QString m_out;
};

}  // namespace

QString FormatDateTimeText(const QString& format, const QDateTime& when, const QLocale& locale) {
  return Formatter(format, when, locale).Run();
}

QLocale InterfaceLocale(int activeLanguage) {
  switch (activeLanguage) {
    case 1: return QLocale(QLocale::English, QLocale::UnitedStates);
    case 2: return QLocale(QLocale::Japanese, QLocale::Japan);
    case 3: return QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China);
    case 4: return QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan);
    // Any other number, including -1 when there is no catalogue, gives Korean.
    default: return QLocale(QLocale::Korean, QLocale::SouthKorea);
  }
}

int InterfaceLanguage() {
  const TVelMultiLanguage* lang = MessageCatalogue();
  return lang ? lang->ActiveLanguage() : -1;
}

QLocale InterfaceLocale() { return InterfaceLocale(InterfaceLanguage()); }

// Quoted text is kept, am/pm markers become "ampm", the time zone and the blanks before it are
// removed, and H becomes h. For example, "HH:mm:ss t" gives "hh:mm:ss".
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
      // The marker may be "AP", "ap", "A" or "a"; a trailing p is consumed with it.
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
