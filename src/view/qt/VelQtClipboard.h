// The system clipboard for the editor model: text in the code page, column blocks marked by a
// private type, RTF and HTML offered beside the text.
#pragma once

#include <string>
#include <string_view>

#include "text/VelEditorTypes.h"

class TVelQtClipboard : public IVelClipboard {
 public:
  static constexpr const char* ColumnBlockMime = "application/x-quoredit-column-block";
  bool HasText() const override;
  std::string GetText() const override;
  bool IsColumnBlock() const override;
  void SetText(std::string_view text, bool columnBlock) override;
  // Rich copies (export): the plain text plus text/rtf or text/html.
  static void SetRich(std::string_view plainAnsi, std::string_view rich, const char* mimeType);
};
