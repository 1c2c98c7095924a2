// Date and time routines. A TDateTime is a real number of days since 1899-12-30, the time of
// day in its fraction; texts use ISO dates and 24-hour times, and English day and month names.
#include <chrono>
#include <cmath>
#include <ctime>

#include "scripting/ScriptStandardLibrary.h"

namespace {

// Subtracting this from a count of days since 1970-01-01 gives a TDateTime day number, and adding
// it goes back, so 1970-01-01 is TDateTime 25569.
constexpr int64_t DelphiEpochDays = -25569;  // 1899-12-30 counted from 1970-01-01

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // The year is taken to begin on 1 March, so January and February count with the previous year
  // and the leap day falls at the year's end.
  y -= m <= 2;
  // Rounds toward minus infinity so that years before 0 land in the right 400-year era of 146097
  // days.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Day of the year counted from 1 March; the 153/5 term reproduces the 30/31-day month pattern:
  // March 1 gives 0, January 1 (month 1 plus 9) gives (1530 + 2) / 5 = 306.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // Rebases from the era origin to 1970-01-01: for that date the era is 4, doe is 135080, and 4 *
  // 146097 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, int64_t& m, int64_t& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // The leap days are removed before dividing by 365, so the last day of a leap year still maps to
  // its own year of the era.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp + (mp < 10 ? 3 : -9);
  y = yoe + era * 400 + (m <= 2);
}

// The defaults are TDateTime 0, midnight of 1899-12-30, a Saturday (7 with 1 = Sunday); Decode
// returns them unchanged for input it rejects.
struct TParts {
  int64_t Year = 1899, Month = 12, Day = 30, Hour = 0, Minute = 0, Second = 0, Milli = 0, DayOfWeek = 7;
};

TParts Decode(double dateTime) {
  TParts p;
  // NaN, infinities and values beyond three million days in either direction yield the defaults.
  if (!std::isfinite(dateTime) || std::fabs(dateTime) > 3.0e6) return p;
  // Floor rather than truncation keeps the fraction in [0, 1): -1.25 becomes day -2 at 18:00.
  const double whole = std::floor(dateTime);
  int64_t millis = std::llround((dateTime - whole) * 86400000.0);
  int64_t days = static_cast<int64_t>(whole);
  // A fraction within half a millisecond of 1 rounds to 86400000; it carries into the next day at
  // 00:00:00.000 instead of showing hour 24.
  if (millis >= 86400000) {
    millis -= 86400000;
    ++days;
  }
  CivilFromDays(days + DelphiEpochDays, p.Year, p.Month, p.Day);
  p.Hour = millis / 3600000;
  p.Minute = millis / 60000 % 60;
  p.Second = millis / 1000 % 60;
  p.Milli = millis % 1000;
  // Adding 7 keeps the remainder non-negative for days before 1970, and 4 offsets it by Thursday's
  // index; TDateTime 25569 gives (0 + 7 + 4) % 7 + 1 = 5.
  p.DayOfWeek = ((days + DelphiEpochDays) % 7 + 7 + 4) % 7 + 1;  // 1970-01-01 was a Thursday; 1 = Sunday
  return p;
}

double NowValue() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  // The local calendar date becomes a TDateTime day number, and the local clock time plus
  // milliseconds is added as a fraction of 86400000.
  const int64_t days = DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) - DelphiEpochDays;
  return static_cast<double>(days) +
         (local.tm_hour * 3600000.0 + local.tm_min * 60000.0 + local.tm_sec * 1000.0 + static_cast<double>(ms)) / 86400000.0;
}

std::string Two(int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); }

const char* const MonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
const char* const DayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Tokens are runs of one letter, ignoring case, and the run length picks the form; quoted text is
// copied without its quotes.
std::string FormatDateTimeText(const std::string& format, double value) {
  const TParts p = Decode(value);
  std::string out;
  bool afterHour = false;
  size_t i = 0;
  auto run = [&](char letter) {
    size_t n = 0;
    while (i + n < format.size() && (format[i + n] | 0x20) == letter) ++n;
    return n;
  };
  while (i < format.size()) {
    const char c = format[i];
    const char lower = static_cast<char>(c | 0x20);
    if (c == '\'' || c == '"') {
      const size_t end = format.find(c, i + 1);
      out += format.substr(i + 1, (end == std::string::npos ? format.size() : end) - i - 1);
      i = end == std::string::npos ? format.size() : end + 1;
      continue;
    }
    if (format.compare(i, 5, "am/pm") == 0 || format.compare(i, 5, "AM/PM") == 0) {
      out += p.Hour < 12 ? "AM" : "PM";
      i += 5;
      continue;
    }
    if (format.compare(i, 4, "ampm") == 0 || format.compare(i, 4, "AMPM") == 0) {
      out += p.Hour < 12 ? "AM" : "PM";
      i += 4;
      continue;
    }
    // A non-letter is a one-character token, while a letter token spans its whole run, so "yyyy"
    // is handled once with n = 4.
    const size_t n = (lower >= 'a' && lower <= 'z') ? run(lower) : 1;
    switch (lower) {
      case 'y': out += n <= 2 ? Two(p.Year % 100) : std::to_string(p.Year); break;
      case 'm':
        // m means minutes only when the token just before it was an h run: "hhmm" at 14:05 gives
        // "1405". Any other token in between clears afterHour.
        if (afterHour && n <= 2) out += n == 1 ? std::to_string(p.Minute) : Two(p.Minute);
        else if (n == 1) out += std::to_string(p.Month);
        else if (n == 2) out += Two(p.Month);
        else if (n == 3) out += std::string(MonthNames[p.Month - 1]).substr(0, 3);
        else out += MonthNames[p.Month - 1];
        break;
      case 'd':
        if (n == 1) out += std::to_string(p.Day);
        else if (n == 2) out += Two(p.Day);
        else if (n == 3) out += std::string(DayNames[p.DayOfWeek - 1]).substr(0, 3);
        else out += DayNames[p.DayOfWeek - 1];
        break;
      case 'h': out += n == 1 ? std::to_string(p.Hour) : Two(p.Hour); break;
      case 'n': out += n == 1 ? std::to_string(p.Minute) : Two(p.Minute); break;
      case 's': out += n == 1 ? std::to_string(p.Second) : Two(p.Second); break;
      case 'z': {
        std::string ms = std::to_string(p.Milli);
        // Three or more z pad to three digits (7 ms gives "007"); one or two z print the bare
        // number.
        out += n >= 3 ? std::string(3 - ms.size(), '0') + ms : ms;
        break;
      }
      case 'c':
        out += FormatDateTimeText("yyyy-mm-dd", value);
        // The time is added only when the value has a nonzero fraction, so a whole date prints
        // without "00:00:00".
        if (value != std::floor(value)) out += " " + FormatDateTimeText("hh:nn:ss", value);
        break;
      case 't': out += FormatDateTimeText(n >= 2 ? "hh:nn:ss" : "hh:nn", value); break;
      default: out.append(format, i, n);
    }
    afterHour = lower == 'h';
    i += n;
  }
  return out;
}

}  // namespace

void AddDateRoutines(TScriptLibrary& lib) {
  lib.AddFunction("function Now : TDateTime", [](TScriptCall& c) { c.Result = NowValue(); });
  lib.AddFunction("function Date : TDateTime", [](TScriptCall& c) { c.Result = std::floor(NowValue()); });
  lib.AddFunction("function Time : TDateTime", [](TScriptCall& c) {
    const double now = NowValue();
    c.Result = now - std::floor(now);
  });
  lib.AddFunction("function DateToStr(D : TDateTime) : string",
                  [](TScriptCall& c) { c.Result = FormatDateTimeText("yyyy-mm-dd", c.Float(0)); });
  lib.AddFunction("function TimeToStr(T : TDateTime) : string",
                  [](TScriptCall& c) { c.Result = FormatDateTimeText("hh:nn:ss", c.Float(0)); });
  lib.AddFunction("function DateTimeToStr(DateTime : TDateTime) : string",
                  [](TScriptCall& c) { c.Result = FormatDateTimeText("yyyy-mm-dd hh:nn:ss", c.Float(0)); });
  lib.AddFunction("function FormatDateTime(const Format : string; DateTime : TDateTime) : string",
                  [](TScriptCall& c) { c.Result = FormatDateTimeText(c.Str(0), c.Float(1)); });
  lib.AddFunction("function EncodeDate(Year, Month, Day : Word) : TDateTime", [](TScriptCall& c) {
    const int64_t y = c.Int(0), m = c.Int(1), d = c.Int(2);
    int64_t cy = 0, cm = 0, cd = 0;
    // Checked by a round trip: an impossible day such as 2023-02-29 normalizes to 2023-03-01, so
    // cm differs from m and EConvertError is raised.
    CivilFromDays(DaysFromCivil(y, m, d), cy, cm, cd);
    if (y < 1 || y > 9999 || m < 1 || m > 12 || cd != d || cm != m)
      c.Ctx.Raise("EConvertError", "Invalid argument to date encode");
    c.Result = static_cast<double>(DaysFromCivil(y, m, d) - DelphiEpochDays);
  });
  lib.AddFunction("function EncodeTime(Hour, Min, Sec, MSec : Word) : TDateTime", [](TScriptCall& c) {
    // Only upper limits are checked; the result is the fraction of a day, so 12:00:00.000 gives
    // 0.5.
    if (c.Int(0) > 23 || c.Int(1) > 59 || c.Int(2) > 59 || c.Int(3) > 999)
      c.Ctx.Raise("EConvertError", "Invalid argument to time encode");
    c.Result = (c.Int(0) * 3600000.0 + c.Int(1) * 60000.0 + c.Int(2) * 1000.0 + static_cast<double>(c.Int(3))) / 86400000.0;
  });
  lib.AddFunction("procedure DecodeDate(const DateTime : TDateTime; var Year, Month, Day : Word)", [](TScriptCall& c) {
    const TParts p = Decode(c.Float(0));
    c.Var(1) = p.Year;
    c.Var(2) = p.Month;
    c.Var(3) = p.Day;
  });
  lib.AddFunction("procedure DecodeTime(const DateTime : TDateTime; var Hour, Min, Sec, MSec : Word)",
                  [](TScriptCall& c) {
                    const TParts p = Decode(c.Float(0));
                    c.Var(1) = p.Hour;
                    c.Var(2) = p.Minute;
                    c.Var(3) = p.Second;
                    c.Var(4) = p.Milli;
                  });
  lib.AddFunction("function DayOfWeek(const DateTime : TDateTime) : Integer",
                  [](TScriptCall& c) { c.Result = Decode(c.Float(0)).DayOfWeek; });
}
