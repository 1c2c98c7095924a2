// Conversions at the GUI's edge: lines and search texts are code-page bytes, file names UTF-8.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "text/CodePage.h"

inline QString AnsiToQString(std::string_view text) {
  return QString::fromStdU16String(CodePage::Ansi().ToWide(text));
}
inline std::string QStringToAnsi(const QString& text) {
  return CodePage::Ansi().FromWide(text.toStdU16String());
}
inline QString Utf8ToQString(const std::string& text) { return QString::fromStdString(text); }
