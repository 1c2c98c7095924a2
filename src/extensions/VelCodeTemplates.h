// The code templates of one editor: its template file, the templates read from it, the look
// of the chooser, and the expansion of a name typed before the caret.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "extensions/VelCodeTemplateList.h"
#include "text/VelEditorTypes.h"
#include "text/VelTypes.h"

class TVelEditor;

class TVelCodeTemplates {
 public:
  int Width() const { return m_width; }
  void SetWidth(int value) { m_width = value; }
  int Height() const { return m_height; }
  void SetHeight(int value) { m_height = value; }
  // The .cdt file; a new name is read on the next use.
  const std::string& FileName() const { return m_fileName; }
  void SetFileName(const std::string& value) { m_fileName = value; }
  // The chooser's font in the settings' font form; empty: the platform's default.
  const std::string& Font() const { return m_font; }
  void SetFont(const std::string& value) { m_font = value; }
  TColor Color() const { return m_color; }
  void SetColor(TColor value) { m_color = value; }
  // Copies the look (Width, Height, Font, Color), not the file.
  void Assign(const TVelCodeTemplates& source);

  TCodeTemplateList& Templates() { return m_templates; }
  const TCodeTemplateList& Templates() const { return m_templates; }
  // The file the templates were last read from ("" before the first read).
  const std::string& LoadedFileName() const { return m_loadedFrom; }
  // Reads FileName when it names an existing file other than the one read last; otherwise
  // the templates read before stay. True when it read. Read errors raise EFileError.
  bool LoadIfChanged();
  // Reads the file read last again when it was rewritten since (its time changed). True when
  // it read. Read errors raise EFileError.
  bool ReloadIfModified();
  // The code of the template with this name (letter case ignored), or "".
  std::string FindCode(std::string_view name);

  // Inserts a chosen template's code; the editor's owner sets it.
  std::function<void(TVelCodeTemplates& sender, const std::string& code)> OnInsertTemplate;
  void InsertTemplate(const std::string& code) {
    if (OnInsertTemplate) OnInsertTemplate(*this, code);
  }

 private:
  int m_width = 400;
  int m_height = 100;
  std::string m_fileName;
  std::string m_font;
  TColor m_color = clWindow;
  std::string m_loadedFrom;
  std::filesystem::file_time_type m_loadedTime{};
  TCodeTemplateList m_templates;
};

// The command "Show Code Templates" up to the chooser: when a template is named before the
// caret its code replaces the name (true). False means the chooser is to open.
bool ExpandCodeTemplate(TVelEditor& editor, TVelCodeTemplates& templates);

// Where the chooser opens (screen coordinates): below the caret row, to the left of the caret
// or above its row when it would leave the desktop on the right or at the bottom.
TVelPixel ChooserPosition(TVelPixel caretTop, int rowHeight, int width, int height, TVelRect desktop);
