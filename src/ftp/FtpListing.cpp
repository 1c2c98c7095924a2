/*
 * Turns raw directory listing text into TFtpListItem records. ParseFtpListing cuts the text at LF
 * and hands each line to the parser for the chosen format; in detect mode it tries the MLSD, Unix
 * and MS-DOS parsers in that order until one accepts. Each line parser strips trailing CR and LF
 * itself and reports success through its return value. The small helpers in the unnamed namespace
 * reject malformed text by returning false or 0 and never throw. Only the Unix parser needs the
 * TFtpToday value, to supply the year that recent entries omit.
 */
#include "ftp/FtpListing.h"

#include <array>
#include <cctype>
#include <charconv>

namespace {

// Only space and tab separate words; a CR stays inside a word, which is why the line parsers call
// StripCr before splitting.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Splits at runs of blanks, remembering where each word starts.
struct Word {
  std::string_view Text;
  // Byte offset of the word in the original line. Names are cut from the line at this offset, so
  // runs of blanks inside a file name are kept exactly as the server sent them.
  size_t Start;
};

// Example: "  a  bc" gives {"a", 2} and {"bc", 5}. An empty or all-blank line gives no words.
std::vector<Word> Words(std::string_view line) {
  std::vector<Word> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i >= line.size()) break;
    size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    words.push_back({line.substr(start, i - start), start});
  }
  return words;
}

bool ToInt(std::string_view text, int64_t& value) {
  // Only bare decimal digits are accepted, so "-5", "+5" and " 5" fail. The 18-digit limit keeps
  // any accepted value below the int64 maximum.
  if (text.empty() || text.size() > 18) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && p == text.data() + text.size();
}

bool ToInt(std::string_view text, int& value) {
  int64_t v = 0;
  // The 100000 cap keeps the narrowing cast in range. Years, months, days and clock fields all fit
  // well under it.
  if (!ToInt(text, v) || v > 100000) return false;
  value = static_cast<int>(v);
  return true;
}

// Returns 1..12, or 0 for no month. The first three letters are compared case-insensitively, so
// "JAN" and "January" both give 1. Otherwise leading digits followed by exactly one of two
// accepted suffixes give the number: "12" plus a suffix gives 12, "13" plus a suffix gives 0, and
// a bare "7" gives 0.
int MonthOf(std::string_view word) {
  static const std::array<std::string_view, 12> names = {"jan", "feb", "mar", "apr", "may", "jun",
                                                          "jul", "aug", "sep", "oct", "nov", "dec"};
  if (word.size() >= 3) {
    for (size_t m = 0; m < names.size(); ++m) {
      bool same = true;
      for (size_t k = 0; k < 3; ++k)
        same = same && std::tolower(static_cast<unsigned char>(word[k])) == names[m][k];
      if (same) return static_cast<int>(m) + 1;
    }
  }
  // Korean servers: "1월" .. "12월" (the suffix in UTF-8 or in CP949).
  int month = 0;
  size_t digits = 0;
  while (digits < word.size() && std::isdigit(static_cast<unsigned char>(word[digits]))) ++digits;
  std::string_view rest = word.substr(digits);
  if (digits > 0 && (rest == "\xEC\x9B\x94" || rest == "\xBF\xF9") && ToInt(word.substr(0, digits), month) && month >= 1 &&
      month <= 12)
    return month;
  return 0;
}

// "14:05" gives 14 and 5. An optional seconds field must be numeric or the clock is rejected. Text
// with no colon, such as "2020", fails, which is how the Unix parser tells a year from a clock.
bool ParseClock(std::string_view text, int& hour, int& minute) {
  size_t colon = text.find(':');
  if (colon == std::string_view::npos) return false;
  std::string_view rest = text.substr(colon + 1);
  int second = 0;
  if (size_t c2 = rest.find(':'); c2 != std::string_view::npos) {
    if (!ToInt(rest.substr(c2 + 1), second)) return false;
    rest = rest.substr(0, c2);
  }
  return ToInt(text.substr(0, colon), hour) && ToInt(rest, minute) && hour < 24 && minute < 60;
}

// "2020-01-31" or "01-31-20" / "01-31-2020" (MS-DOS order: month first).
bool ParseDashedDate(std::string_view text, bool monthFirst, TFtpDateTime& t) {
  // A four-character first field means year-month-day. Any other first field needs monthFirst, and
  // then two-digit years pivot at 70: "01-31-20" gives 2020-01-31 and "01-31-85" gives 1985-01-31.
  // Only the month and day are range-checked.
  size_t d1 = text.find('-');
  size_t d2 = d1 == std::string_view::npos ? d1 : text.find('-', d1 + 1);
  if (d2 == std::string_view::npos) return false;
  int a = 0, b = 0, c = 0;
  if (!ToInt(text.substr(0, d1), a) || !ToInt(text.substr(d1 + 1, d2 - d1 - 1), b) || !ToInt(text.substr(d2 + 1), c))
    return false;
  if (d1 == 4) {
    t.Year = a, t.Month = b, t.Day = c;
  } else if (monthFirst) {
    t.Month = a, t.Day = b, t.Year = c < 70 ? 2000 + c : c < 100 ? 1900 + c : c;
  } else {
    return false;
  }
  return t.Month >= 1 && t.Month <= 12 && t.Day >= 1 && t.Day <= 31;
}

std::string_view StripCr(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  return line;
}

}  // namespace

bool ParseUnixListLine(std::string_view line, TFtpToday today, TFtpListItem& item) {
  line = StripCr(line);
  if (line.size() < 10) return false;
  const char type = line[0];
  // A "total 12" line fails here on its first character.
  if (std::string_view("-dlbcps").find(type) == std::string_view::npos) return false;
  for (size_t i = 1; i < 10; ++i)
    if (std::string_view("rwxsStTl-").find(line[i]) == std::string_view::npos) return false;
  std::vector<Word> words = Words(line);
  // Find the date: a month word (or an ISO date) right after the size, with the day (or the
  // clock) and the year or clock after it; owner and group columns vary between servers.
  for (size_t m = 2; m < words.size(); ++m) {
    TFtpDateTime t;
    int64_t size = 0;
    if (!ToInt(words[m - 1].Text, size)) continue;
    size_t last;  // index of the last date word
    if (int month = MonthOf(words[m].Text); month && m + 2 < words.size()) {
      int day = 0;
      std::string_view dayText = words[m + 1].Text;
      // "15일" on Korean servers
      if (dayText.ends_with("\xEC\x9D\xBC")) dayText.remove_suffix(3);
      else if (dayText.ends_with("\xC0\xCF")) dayText.remove_suffix(2);
      if (!ToInt(dayText, day) || day < 1 || day > 31) continue;
      t.Month = month;
      t.Day = day;
      std::string_view yearOrClock = words[m + 2].Text;
      if (ParseClock(yearOrClock, t.Hour, t.Minute)) {
        // Recent files: this year, unless that would put them more than a day ahead.
        t.Year = today.Year;
        // Example with today 2024-03-10: "Dec 5 12:00" gives 2023; "Mar 11" gives 2024 because a
        // one-day margin is allowed; "Mar 12" gives 2023.
        if (t.Month > today.Month || (t.Month == today.Month && t.Day > today.Day + 1)) --t.Year;
      } else if (!ToInt(yearOrClock, t.Year)) {
        continue;
      }
      last = m + 2;
    } else if (ParseDashedDate(words[m].Text, false, t) && m + 1 < words.size() &&
               ParseClock(words[m + 1].Text, t.Hour, t.Minute)) {
      last = m + 1;
    } else {
      continue;
    }
    // Exactly one separator after the date is skipped; any further leading blanks become part of
    // the name.
    const size_t nameStart = words[last].Start + words[last].Text.size() + 1;
    // A date with nothing after it ends the attempt for the whole line; later words are not tried.
    if (nameStart >= line.size()) return false;
    std::string_view name = line.substr(nameStart);
    item = TFtpListItem();
    // The types b, c, p, s and - all become plain files.
    item.Kind = type == 'd' ? fikDirectory : type == 'l' ? fikLink : fikFile;
    item.Size = size;
    item.Modified = t;
    item.Permissions = std::string(line.substr(1, 9));
    if (item.Kind == fikLink) {
      // Splitting happens only for links: "a -> b" gives Name "a" and LinkTarget "b". A regular
      // file whose name contains " -> " keeps it whole.
      if (size_t arrow = name.find(" -> "); arrow != std::string_view::npos) {
        item.LinkTarget = std::string(name.substr(arrow + 4));
        name = name.substr(0, arrow);
      }
    }
    item.Name = std::string(name);
    return !item.Name.empty();
  }
  return false;
}

// Example: "01-31-20  02:05PM  <DIR>  My Docs" gives 2020-01-31 14:05, a directory and the name
// "My Docs". The name is cut from the line, so its inner blanks survive. A directory keeps Size -1
// from the reset below.
bool ParseDosListLine(std::string_view line, TFtpListItem& item) {
  line = StripCr(line);
  std::vector<Word> words = Words(line);
  if (words.size() < 4) return false;
  TFtpDateTime t;
  if (!ParseDashedDate(words[0].Text, true, t)) return false;
  std::string_view clock = words[1].Text;
  bool pm = false, am = false;
  if (clock.size() > 2) {
    std::string_view suffix = clock.substr(clock.size() - 2);
    pm = suffix == "PM" || suffix == "pm";
    am = suffix == "AM" || suffix == "am";
    if (pm || am) clock.remove_suffix(2);
  }
  if (!ParseClock(clock, t.Hour, t.Minute)) return false;
  // The clock is converted from 12-hour form: 1:00PM becomes 13:00, 12:30AM becomes 0:30, and
  // 12:30PM stays 12:30.
  if (pm && t.Hour < 12) t.Hour += 12;
  if (am && t.Hour == 12) t.Hour = 0;
  item = TFtpListItem();
  if (words[2].Text == "<DIR>") {
    item.Kind = fikDirectory;
  } else if (!ToInt(words[2].Text, item.Size)) {
    return false;
  }
  item.Modified = t;
  item.Name = std::string(line.substr(words[3].Start));
  return true;
}

bool ParseMlsdLine(std::string_view line, TFtpListItem& item) {
  line = StripCr(line);
  const size_t blank = line.find(' ');
  // The facts must end with ";" right before the first space. Unix and MS-DOS lines fail this
  // test, which lets detect mode fall through to them.
  if (blank == std::string_view::npos || blank == 0 || line[blank - 1] != ';') return false;
  std::string_view facts = line.substr(0, blank);
  item = TFtpListItem();
  // Everything after the first space is the name, blanks included: "type=file;size=42; a b.txt"
  // gives "a b.txt".
  item.Name = std::string(line.substr(blank + 1));
  bool typed = false;
  size_t start = 0;
  while (start < facts.size()) {
    size_t end = facts.find(';', start);
    if (end == std::string_view::npos) end = facts.size();
    std::string_view fact = facts.substr(start, end - start);
    start = end + 1;
    const size_t eq = fact.find('=');
    if (eq == std::string_view::npos) continue;
    std::string key(fact.substr(0, eq));
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string_view value = fact.substr(eq + 1);
    if (key == "type") {
      std::string v(value);
      for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (v == "cdir" || v == "pdir") return false;  // "." and ".." of the listed folder
      // A type value containing "symlink" is a link; any value other than dir, cdir or pdir is a
      // file.
      item.Kind = v == "dir" ? fikDirectory : v.find("symlink") != std::string::npos ? fikLink : fikFile;
      typed = true;
    } else if (key == "size" || key == "sizd") {
      int64_t size = 0;
      // A size that is not a plain number leaves Size at -1.
      if (ToInt(value, size)) item.Size = size;
    } else if (key == "modify" && value.size() >= 14) {
      TFtpDateTime& t = item.Modified;
      // A time out of range ("20240231991299") is no time: the date stays unknown.
      if (ToInt(value.substr(0, 4), t.Year) && ToInt(value.substr(4, 2), t.Month) && ToInt(value.substr(6, 2), t.Day) &&
          ToInt(value.substr(8, 2), t.Hour) && ToInt(value.substr(10, 2), t.Minute) &&
          ToInt(value.substr(12, 2), t.Second) && t.Month >= 1 && t.Month <= 12 && t.Day >= 1 && t.Day <= 31 &&
          t.Hour < 24 && t.Minute < 60 && t.Second <= 60)
        t.Utc = true;
      else
        t = TFtpDateTime();
    } else if (key == "unix.mode") {
      item.Permissions = std::string(value);
    }
  }
  // This runs after every fact is read, so a directory reports -1 even when a size or sizd fact
  // was given.
  if (item.Kind == fikDirectory) item.Size = -1;
  // A line without a type fact is rejected even if it has a name.
  return typed && !item.Name.empty();
}

std::vector<TFtpListItem> ParseFtpListing(std::string_view listing, TFtpListingFormat format, TFtpToday today) {
  std::vector<TFtpListItem> items;
  size_t start = 0;
  while (start < listing.size()) {
    // Lines are cut at LF only; CR is left for the line parsers. A final LF yields no extra empty
    // line, because the loop stops once start reaches the end.
    size_t end = listing.find('\n', start);
    if (end == std::string_view::npos) end = listing.size();
    std::string_view line = listing.substr(start, end - start);
    start = end + 1;
    TFtpListItem item;
    bool ok = false;
    switch (format) {
      case flfMlsd: ok = ParseMlsdLine(line, item); break;
      case flfUnix: ok = ParseUnixListLine(line, today, item); break;
      case flfDos: ok = ParseDosListLine(line, item); break;
      case flfDetect:
        ok = ParseMlsdLine(line, item) || ParseUnixListLine(line, today, item) || ParseDosListLine(line, item);
        break;
    }
    // Only "." is dropped here; ".." is kept when a parser accepts it.
    if (ok && item.Name != ".") items.push_back(std::move(item));
  }
  return items;
}
