/*
 * Describes the main status bar's thirteen panels through a fixed geometry table and a function.
 * That function turns a snapshot of the active document into per-panel text through a
 * caller-supplied message function; CatalogueStatusMessage is the catalogue-backed one.
 */
#include "app/MainStatusPanels.h"

#include "app/ShellMessages.h"

// Indexed by panel number. Panel 11 alone is bold red, and panels 11 and 12 are not centred.
const std::array<TStatusPanelSpec, MainStatusPanelCount>& MainStatusPanelSpecs() {
  static const std::array<TStatusPanelSpec, MainStatusPanelCount> specs = {{
      {0, true, false},  {70, true, false}, {48, true, false}, {76, true, false}, {44, true, false},
      {32, true, false}, {36, true, false}, {22, true, false}, {80, true, false}, {32, true, false},
      {60, true, false}, {32, false, true}, {100, false, false},
  }};
  return specs;
}

std::array<TStatusPanelText, MainStatusPanelCount> MainStatusPanelTexts(const TStatusState& s,
                                                                        const TStatusMessageFn& msg) {
  std::array<TStatusPanelText, MainStatusPanelCount> p;
  p[CapsPanel].Keep = true;
  // Without a document every panel except CAPS comes back empty. Panel 12 is kept only when a
  // document exists.
  if (!s.HasDocument) return p;
  p[12].Keep = true;
  p[0].Text = std::to_string(s.CaretX);
  p[1].Text = std::to_string(s.CaretY);
  p[2].Text = s.HexCode;
  p[3].Text = msg(41, std::to_string(s.LineCount));
  p[5] = {msg(s.Overwrite ? 43 : 42, {}), s.Overwrite, false};
  if (s.KoreanKeyboard) p[6] = {msg(s.HangulInput ? 44 : 45, {}), s.HangulInput, false};
  p[7] = {msg(s.ColumnBlockMode ? 47 : 46, {}), s.ColumnBlockMode, false};
  p[8].Text = s.EncodingText;
  if (s.LanguageIndex == 0) p[9].Text = msg(s.Johab ? 67 : 68, {});
  if (s.ReadOnly) p[10].Text = msg(48, {});
  if (s.MacroRecording) p[11].Text = msg(16, {});
  return p;
}

std::string CatalogueStatusMessage(int number, const std::string& arg) {
  // An argument made only of digits and shorter than ten characters fits in an int and becomes
  // one, so "1234" reaches a "%d" as a number. Anything else, such as "-5", goes as text.
  if (arg.empty()) return ShellMessage(number);
  if (arg.find_first_not_of("0123456789") == std::string::npos && arg.size() < 10)
    return ShellMessage(number, std::stoi(arg));
  return ShellMessage(number, arg);
}
