/*
 * Resolves a help page to a file; language order outranks folder order, so a page in the preferred
 * language wins from any folder.
 */
#include "app/HelpPages.h"

#include "text/FileIO.h"

std::vector<std::string> HelpLanguageFolders(int languageIndex) {
  if (languageIndex == 0) return {"ko", "en"};
  return {"en", "ko"};
}

std::string FindHelpPage(const std::vector<std::string>& dataFolders, int languageIndex, const std::string& page) {
  for (const std::string& language : HelpLanguageFolders(languageIndex))
    for (const std::string& folder : dataFolders) {
      std::string path = folder + "help/" + language + "/" + page;
      if (ExistingFile(path)) return path;
    }
  return {};
}
