// Readers of directory listings as servers send them: Unix "ls -l", MS-DOS/IIS and MLSD.
// Pure functions over the bytes, so every oddity a server may send is safe to feed them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum TFtpItemKind { fikFile, fikDirectory, fikLink };

struct TFtpDateTime {
  int Year = 0;  // 0: unknown
  int Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
  bool Utc = false;  // MLSD gives UTC; the other listings the server's local time
  bool operator==(const TFtpDateTime&) const = default;
};

struct TFtpListItem {
  std::string Name;  // the server's bytes
  TFtpItemKind Kind = fikFile;
  int64_t Size = -1;  // -1: not given
  TFtpDateTime Modified;
  std::string LinkTarget;
  std::string Permissions;  // "rwxr-xr-x" from Unix listings, "" otherwise
  bool operator==(const TFtpListItem&) const = default;
};

enum TFtpListingFormat { flfDetect, flfUnix, flfDos, flfMlsd };

// The date a listing is read on: Unix listings give no year for recent files.
struct TFtpToday {
  int Year = 1970;
  int Month = 1;
  int Day = 1;
};

// One item per line that reads as an entry; "total" lines, "." and blank lines are skipped.
// flfDetect tries MLSD facts, then Unix, then MS-DOS for each line.
std::vector<TFtpListItem> ParseFtpListing(std::string_view listing, TFtpListingFormat format, TFtpToday today);

bool ParseUnixListLine(std::string_view line, TFtpToday today, TFtpListItem& item);
bool ParseDosListLine(std::string_view line, TFtpListItem& item);
bool ParseMlsdLine(std::string_view line, TFtpListItem& item);
