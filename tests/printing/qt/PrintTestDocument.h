// The document the printing window tests print: 300 lines of C with Korean comments (block
// comments over several lines, line comments, tabs, lines long enough to wrap), loaded through
// the editor from a file in the Korean code page, with the shipped C definition.
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>
#include <fstream>
#include <string>

#include "app/VelMultiLanguage.h"
#include "printing/VelEditorPrintingSystem.h"
#include "printing/qt/VelPrintFlow.h"
#include "text/CodePage.h"
#include "text/VelEditor.h"
#include "view/VelSyntax.h"

namespace printqt {

inline std::string KoreanCSource() {
  std::string text;
  for (int f = 0; f < 30; ++f) {
    const std::string n = std::to_string(f);
    text += "/* 함수 " + n + ": 한글 주석이 여러 줄에 걸쳐\n";
    text += " * 이어집니다 (블록 주석) */\n";
    text += "static int sum_" + n + "(const int *values, int count)\n";
    text += "{\n";
    text += "\tint total = 0; // 합계를 0으로 시작\n";
    text += "\tfor (int i = 0; i < count; ++i) total += values[i];\n";
    text += "\tprintf(\"합계 %d\\n\", total); /* 결과를 출력하고 다음 함수로 넘어가기 전에 긴 설명을 "
            "덧붙여서 인쇄할 때 줄바꿈이 일어나게 합니다 */\n";
    text += "\treturn total;\n";
    text += "}\n";
    text += "\n";
  }
  return text;  // 300 lines
}

struct TestDocument {
  QTemporaryDir dir;
  TVelEditor editor;
  TVelSyntax syntax;
  TVelMultiLanguage korean;
  std::string fileName;
  std::string iniFileName;

  TestDocument() {
    CodePage::SetAnsi(949);
    fileName = dir.path().toStdString() + "/한글주석.c";
    std::ofstream(fileName, std::ios::binary) << CodePage::Ansi().FromUtf8(KoreanCSource());
    editor.SetTabSize(4);
    editor.LoadFromFile(fileName);
    editor.SetOption(aeoHighlightSyntax, true);
    syntax.LoadFromFile(std::string(QE_SOURCE_DIR) + "/data/Syntax/c.stx");
    iniFileName = dir.path().toStdString() + "/QUOREDIT.INI";
    korean.ConfigureEditorLanguages();
    korean.SetLanguageFolder(std::string(QE_SOURCE_DIR) + "/data/Languages/");
    korean.LoadLanguage(0);
    SetMessageCatalogue(&korean);
  }
  ~TestDocument() { SetMessageCatalogue(nullptr); }
  void WriteIni(const std::string& printSettings) {
    std::ofstream(iniFileName, std::ios::binary) << "[Print Settings]\n" << printSettings;
  }
  QString Path(const char* name) const { return dir.path() + '/' + QString::fromUtf8(name); }
  TVelPrintDocument Document() { return {&editor, &syntax, fileName, {}}; }
  // The pagination a flow printed with: the same printer and options.
  void Paginate(TVelPrintFlow& flow, TVelEditorPrintingSystem& ps, TVelPrintPainter& painter) {
    ps.SetPrintOptions(&flow.Options());
    ps.SetEditor(&editor, &syntax);
    ps.SetMetrics(painter.Measure(flow.Printer(), flow.Options(), {}));
    ps.Paginate(false);
  }
};

// Standard output of a program run to its end.
inline QString RunProgram(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Pages of a PDF file by pdfinfo; -1 when it cannot tell.
inline int PdfPageCount(const QString& pdf) {
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(RunProgram(QStringLiteral("pdfinfo"), {pdf}));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace printqt
