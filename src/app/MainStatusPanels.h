// The 13 panels of the main status bar: their geometry and the texts shown for the active
// document. Texts come from the message catalogue through the function given.
#pragma once

#include <array>
#include <functional>
#include <string>

inline constexpr int MainStatusPanelCount = 13;
inline constexpr int CapsPanel = 4;

struct TStatusPanelSpec {
  int Width;          // pixels; 0 for panel 0 (the platform's width) and panel 12 (the rest)
  bool Centred;
  bool BoldRed;       // panel 11 (macro recording)
};
const std::array<TStatusPanelSpec, MainStatusPanelCount>& MainStatusPanelSpecs();

struct TStatusState {
  bool HasDocument = false;
  int CaretX = 1, CaretY = 1;  // the editor's 1-based Position
  std::string HexCode;         // code of the character at the caret
  int LineCount = 0;
  bool Overwrite = false;
  bool KoreanKeyboard = false;  // the input method's language is Korean
  bool HangulInput = false;
  bool ColumnBlockMode = false;
  std::string EncodingText;  // "ANSI-DOS", "U8-UNIX", …
  bool Johab = false;
  int LanguageIndex = 0;
  bool ReadOnly = false;
  bool MacroRecording = false;
};

struct TStatusPanelText {
  std::string Text;
  bool Emphasis = false;  // shown in blue bold (overwrite, Hangul input, column mode)
  bool Keep = false;      // not written by this update (panel 4, panel 12)
};

using TStatusMessageFn = std::function<std::string(int number, const std::string& arg)>;
// The catalogue's texts for the panels: a count goes to a "%d" placeholder as a number.
std::string CatalogueStatusMessage(int number, const std::string& arg);

// Panel 4 (CAPS) and panel 12 (macro playing progress) are left alone, except that without a
// document every panel but 4 is emptied.
std::array<TStatusPanelText, MainStatusPanelCount> MainStatusPanelTexts(const TStatusState& state,
                                                                        const TStatusMessageFn& msg);
