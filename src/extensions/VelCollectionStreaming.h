// The two file layouts of item collections: the tag layout (user tools, FTP sites) and
// the comma-separated layout (auto-correct list).
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "extensions/VelCollection.h"

// What a reader could not take as it stood. Reading goes on after each of these.
struct TVelLoadIssue {
  int Line = 0;  // 1-based line of the file
  std::string Message;
};

struct TVelLoadReport {
  bool Recognised = false;  // the file had the expected declaration and collection name
  int ItemsRead = 0;
  std::vector<TVelLoadIssue> Issues;
  // For a comma-separated file of another collection: the warning box text and caption.
  std::string Warning;
  std::string WarningCaption;

  bool Clean() const { return Recognised && Issues.empty(); }
  // One "line N: message" per issue, for a log or a message box.
  std::string Text() const;
};

struct TVelSaveOptions {
  // Leave out properties that hold their published default (readers then keep the
  // new-item value). The list files write every property.
  bool OmitDefaults = false;
};

// Tag layout. Values with "<", "&" or a line break, or starting with a blank or tab, are
// written as CDATA sections so that they read back as they were; all other values are
// written unchanged.
void SaveCollectionToXml(const TVelCollection& collection, std::ostream& stream, TVelSaveOptions options = {});
// Appends the items found to collection; itemTag is the element name of an item.
TVelLoadReport LoadCollectionFromXml(std::istream& stream, std::string_view itemTag, TVelCollection& collection);

// Comma-separated layout; string lists are not part of it. A value with a line break
// stays inside its quotes and is read back whole.
void SaveCollectionToCsv(const TVelCollection& collection, std::ostream& stream);
// Appends the items found. The first line must name the collection's class.
TVelLoadReport LoadCollectionFromCsv(std::istream& stream, std::string_view itemClassName, TVelCollection& collection);
