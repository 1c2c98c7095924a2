// Conversions between the document's ANSI bytes and Qt strings at the dialog edges.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "text/CodePage.h"

inline QString AnsiToQString(std::string_view text) {
  return QString::fromStdString(CodePage::Ansi().ToUtf8(text));
}

inline std::string QStringToAnsi(const QString& text) { return CodePage::Ansi().FromUtf8(text.toStdString()); }

// File names are UTF-8 paths and never pass through the code page.
inline QString PathToQString(const std::string& path) { return QString::fromStdString(path); }
inline std::string QStringToPath(const QString& path) { return path.toStdString(); }
