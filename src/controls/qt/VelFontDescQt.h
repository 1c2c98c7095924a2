// The settings' font text form (Charset|Color|Height|Name|Pitch|Size|Style) and QFont.
#pragma once

#include <QFont>
#include <string>

#include "app/VelIniValueForms.h"

// Fields the description leaves empty (no name, no size) keep base's value.
QFont FontFromDesc(const TVelFontDesc& desc, const QFont& base = QFont());
TVelFontDesc DescFromFont(const QFont& font);
// The same through the text form; an empty text gives base unchanged.
QFont FontFromIniText(const std::string& text, const QFont& base = QFont());
std::string FontToIniText(const QFont& font);
