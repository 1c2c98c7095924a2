// Shell routines shared by the main window, the document windows and the option pages.
// Everything here is free of the GUI; routines that show boxes live in app/qt.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/FileIO.h"
#include "text/VelStrUtils.h"

// True for documents that live on an FTP server: their names start with "FTP:".
bool IsFtpName(std::string_view name);

// ListToBarText, BarTextToList and AddToHistory come from text/VelStrUtils.h.

// File-dialog filter texts: "Description|Patterns|Description|Patterns...".
// FilterExtension: first mask of entry index (1-based) without its "*." part; defaultExt when
// that is empty or "*". FilterDescription: description of entry index + 1 up to its first "(".
std::string FilterExtension(std::string_view filter, int index, const std::string& defaultExt);
std::string FilterDescription(std::string_view filter, int index);

// Command-line arguments: "name/L:line/C:col".
struct TLineSuffix {
  std::string fileName;
  std::string suffix;  // from the first "/L:" on, or empty
};
TLineSuffix SplitLineSuffix(std::string_view arg);
struct TLineColumn {
  int line = 0;    // 1-based; 0 = no line given
  int column = 1;  // 1-based
};
TLineColumn ParseLineColumn(std::string_view suffix);

// One-key readers and writers of the settings file (each opens and closes the file).
bool ReadIniBool(const std::string& file, const std::string& section, const std::string& key, bool defaultValue);
int ReadIniInteger(const std::string& file, const std::string& section, const std::string& key, int defaultValue);
std::string ReadIniString(const std::string& file, const std::string& section, const std::string& key,
                          const std::string& defaultValue);
void WriteIniInteger(const std::string& file, const std::string& section, const std::string& key, int value);
void WriteIniString(const std::string& file, const std::string& section, const std::string& key,
                    const std::string& value);

// Appends folder + name of every regular file (no FIFO, socket or device) matching one of masks
// (separated by blanks, commas or semicolons); with recurse, sub-folders come first. Linked folders are not entered,
// so a link to an ancestor cannot recurse without end.
void CollectFiles(const std::string& folder, const std::string& masks, std::vector<std::string>& list,
                  bool recurse);

std::string GetEnvironmentText(const std::string& name);
// -1 when the file cannot be examined.
std::int64_t GetFileSize64(const std::string& fileName);

// A new empty file "<prefix>XXXXXX" in the system's temporary folder, readable by the user
// only (mkstemp: no other program can have put a file or link there first). Throws EFileError.
std::string CreateTempFile(const std::string& prefix);

// True when the file exists but cannot be opened for reading (or writing); then reason holds
// the text to show: the name in double quotes, two line breaks and the system's reason.
bool IsFileLocked(const std::string& fileName, bool forReading, std::string* reason = nullptr);

// Loads the context-menu library and calls its register or unregister entry. False when the
// library cannot be loaded, lacks the entry or the entry fails; error then says why.
bool RegisterContextMenu(const std::string& libraryPath, bool doRegister, std::string* error = nullptr);

// Path helpers for local names: "/" is the only separator.
std::string ExtractFileName(std::string_view path);
std::string ExtractFileDir(std::string_view path);   // without trailing "/"
std::string ExtractFileExt(std::string_view path);   // with its dot, or empty
std::string ChangeFileExt(std::string_view path, std::string_view ext);
std::string UpperCaseAscii(std::string_view text);
// ExpandFileName, ExistingFile and DirectoryExists come from text/FileIO.h.
