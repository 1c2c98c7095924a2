// What the FTP browser shows of a listing: the entries in their order, the file mask, and the
// names in the name field.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ftp/FtpListing.h"

// Image numbers of the entries, which also order them: "..", then folders and links, then files.
enum TFtpEntryImage { feiParent = 129, feiFolder = 130, feiLink = 131, feiFile = 132 };

struct TFtpEntry {
  TFtpListItem Item;
  TFtpEntryImage Image = feiFile;
};

// Case-insensitive wildcard match with "*" and "?"; several masks may be separated by ";".
bool MatchesFileMask(const std::string& name, const std::string& mask);

// The listing as the browser lists it: files only when they match mask (an empty mask lets
// all through), a ".." entry when the listing brought none and folder is not the root,
// sorted by image and, within a kind, by compare (less than zero: a before b).
std::vector<TFtpEntry> FtpBrowserEntries(const std::vector<TFtpListItem>& listing, const std::string& mask,
                                         const std::string& folder,
                                         const std::function<int(const std::string&, const std::string&)>& compare);

// The name field for the selected files: each name in double quotes followed by one blank.
std::string QuotedNames(const std::vector<std::string>& names);
// The names in a name field: without a double quote the whole text is one name; with quotes,
// every quoted part (text between quoted parts is ignored). Never loops on odd text.
std::vector<std::string> SplitQuotedNames(const std::string& text);
