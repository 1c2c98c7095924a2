// Runs a script against a document file the way the script menu does, for the corpus and the
// side-by-side timings: ScriptTool script.qsc [document] [--print-document]. DebugOutput goes
// to standard output; errors go to standard error with exit code 1.
#include <cstdio>
#include <cstring>

#include "scripting/ScriptFile.h"
#include "scripting/ScriptSession.h"
#include "text/CodePage.h"
#include "text/VelMemoryClipboard.h"

int main(int argc, char* argv[]) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s script.qsc [document] [--print-document]\n", argv[0]);
    return 2;
  }
  CodePage::SetAnsi(949);
  bool printDocument = false;
  std::string document;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--print-document") == 0) printDocument = true;
    else document = argv[i];
  }

  TVelEditor editor;
  TVelMemoryClipboard clipboard;
  editor.SetClipboard(&clipboard);
  if (!document.empty()) editor.LoadFromFile(document);
  TScriptModelEditor target(editor);
  TScriptSession session;
  session.SetEditor(&target);
  session.Engine().OnDebugOutput = [](const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); };
  session.Engine().OnShowMessage = [](const std::string& text) { std::printf("[ShowMessage] %s\n", text.c_str()); };
  if (!session.Compile(ReadScriptText(argv[1]))) {
    for (const auto& m : session.Engine().Messages()) std::fprintf(stderr, "%s\n", m.c_str());
    return 1;
  }
  const bool ok = session.Run();
  if (printDocument)
    for (int i = 0; i < editor.LineCount(); ++i) std::printf("%s\n", editor.LineString(i).c_str());
  if (!ok && session.Engine().RuntimeError()) {
    std::fprintf(stderr, "%s\n", session.Engine().RuntimeError()->Text().c_str());
    return 1;
  }
  return ok ? 0 : 1;
}
