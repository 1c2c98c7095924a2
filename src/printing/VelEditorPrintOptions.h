// What the user sets about printing: margins, fonts, line numbers, word wrap, separators,
// pages per sheet, colours, date and time formats and the page header and footer.
// The main window owns one set, read from [Print Settings]; the option page edits the same keys.
#pragma once

#include <cstdint>
#include <string>

#include "app/VelIniValueForms.h"

class TVelKeyValueSettings;

enum TVelPagesPerSheet : uint8_t { apps1, apps4, apps9, apps16 };

// Logical pages along each side of a sheet: 1, 2, 3 or 4.
constexpr int PagesPerSide(TVelPagesPerSheet value) { return static_cast<int>(value) + 1; }

// "굴림체", 10 points: the font of the body and of both bands until the user picks another.
TVelFontDesc DefaultPrintFont();

// A page band (header or footer): three texts, which may hold placeholders (VelPrintNoteText.h).
struct TVelPrintNote {
  std::string TextLeft;
  std::string TextCenter;
  std::string TextRight;
  TVelFontDesc Font = DefaultPrintFont();
  bool Visible = true;
  bool operator==(const TVelPrintNote&) const = default;
};

// The formats the date and time placeholders use when the settings name none: the system's
// long formats in the class-library letters. The GUI sets them from the locale at start-up.
struct TVelSystemDateTimeFormats {
  std::string LongDate = "yyyy'년' M'월' d'일' dddd";
  std::string LongTime = "ampm h:mm:ss";
};
TVelSystemDateTimeFormats& SystemDateTimeFormats();

struct TVelEditorPrintOptions {
  static constexpr const char* Section = "Print Settings";
  static constexpr int DefaultMargin = 15;

  int MarginLeft = DefaultMargin;  // millimetres from the paper edges
  int MarginRight = DefaultMargin;
  int MarginTop = DefaultMargin;
  int MarginBottom = DefaultMargin;
  bool WordWrap = false;
  TVelFontDesc Font = DefaultPrintFont();
  bool PrintLineNo = false;
  bool PrintSeperator = false;
  TVelPagesPerSheet PagesPerSheet = apps1;
  std::string DateFormat = SystemDateTimeFormats().LongDate;
  std::string TimeFormat = SystemDateTimeFormats().LongTime;
  bool SyntaxHighlight = true;
  TVelPrintNote Header;
  TVelPrintNote Footer;

  // Missing keys take the reader defaults (separators on, both bands visible, margins 15).
  void LoadFromIni(const TVelKeyValueSettings& settings, const std::string& section = Section);
  // Writes every key in the file's order.
  void SaveToIni(TVelKeyValueSettings& settings, const std::string& section = Section) const;
  // The same on a settings file, written once at the end (EIniFileError when it cannot be).
  void LoadFromIni(const std::string& fileName, const std::string& section = Section);
  void SaveToIni(const std::string& fileName, const std::string& section = Section) const;

  bool operator==(const TVelEditorPrintOptions&) const = default;
};
