// The document the printing benchmarks paginate and preview: C with Korean comments, about
// 60 bytes a line, every fourth line long enough to wrap, highlighted with the shipped C rules.
#pragma once

#include <string>
#include <vector>

#include "printing/VelEditorPrintingSystem.h"
#include "text/CodePage.h"
#include "text/VelEditor.h"
#include "view/VelSyntax.h"

struct PrintBenchDocument {
  TVelEditor editor;
  TVelSyntax syntax;
  TVelEditorPrintOptions options;
  TVelEditorPrintingSystem ps;

  explicit PrintBenchDocument(int lines) {
    CodePage::SetAnsi(949);
    static const char* const block[] = {
        "/* \xC7\xD1\xB1\xDB \xC1\xD6\xBC\xAE: block comment */",
        "static int total_\xB0\xA1(const char *text, size_t length)",
        "{",
        "\tfor (size_t i = 0; i < length; ++i) { if (text[i] == ' ') ++words; } // \xB4\xDC\xBE\xEE "
        "\xBC\xBC\xB1\xE2 and a comment that runs beyond the right edge of the page",
    };
    std::vector<std::string> text;
    text.reserve(static_cast<size_t>(lines));
    for (int i = 0; i < lines; ++i) text.emplace_back(block[i % 4]);
    editor.SetLines(text);
    editor.SetTabSize(4);
    editor.SetOption(aeoHighlightSyntax, true);
    syntax.LoadFromFile(std::string(QE_SOURCE_DATA_DIR) + "/Syntax/c.stx");
    options.PrintLineNo = true;
    ps.SetPrintOptions(&options);
    ps.SetEditor(&editor, &syntax);
  }
  // A4 at 600 dpi with 10-point fonts.
  static TVelPrintMetrics A4At600Dpi() {
    TVelPrintMetrics m;
    m.Body = {50, 100};
    m.Header = m.Footer = m.Body;
    return m;
  }
};
