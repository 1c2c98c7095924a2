// What the user tools need of the main window, apart from the tools themselves so the window's
// header stays light.
#pragma once

#include <string>

#include "tools/ToolArguments.h"

// What the tools need of the main window.
class IUserToolsHost {
 public:
  virtual ~IUserToolsHost() = default;
  // The active document and the rest the placeholders refer to.
  virtual TToolContext ToolContext() = 0;
  // The main window's Save and Save All; false when a document stayed unsaved.
  virtual bool SaveActiveDocument() = 0;
  virtual bool SaveAllDocuments() = 0;
  // Opens the file or brings its window forward, focuses its editor, goes to the 1-based line
  // (0 or beyond the end: the caret stays) and puts the caret in column - 1.
  virtual void OpenMessageFile(const std::string& fileName, int line, int column) = 0;
};
