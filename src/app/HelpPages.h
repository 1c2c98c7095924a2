// Where the shipped help pages are: help/<language>/<page> under a data folder. The Korean
// and English pages are shipped; other interface languages read the English ones.
#pragma once

#include <string>
#include <vector>

inline constexpr const char* HelpIndexPage = "index.html";
inline constexpr const char* HelpSupportPage = "support.html";
// Catalogue messages: a page shipped nowhere (page, the folders looked in); no browser opened it.
inline constexpr int MsgHelpNotFound = 3500;
inline constexpr int MsgHelpNotOpened = 3501;

// The help folder names to try for an interface language (index as in the Language menu:
// 0 Korean, 1 English, 2 Japanese, 3 and 4 Chinese), best first.
std::vector<std::string> HelpLanguageFolders(int languageIndex);
// The first existing help/<language>/<page> over the data folders (each ending in "/"),
// languages in HelpLanguageFolders order; "" when none is shipped.
std::string FindHelpPage(const std::vector<std::string>& dataFolders, int languageIndex, const std::string& page);
