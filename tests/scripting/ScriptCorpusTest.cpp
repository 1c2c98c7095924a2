// The conformance corpus: every corpus/*.qsc runs against an editor holding corpus/<name>.txt
// (an empty document when there is none); its DebugOutput text, followed by any compile or
// run-time error, must equal corpus/<name>.out byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <stdlib.h>
#include <unistd.h>

#include "scripting/ScriptFile.h"
#include "scripting/ScriptSession.h"
#include "text/CodePage.h"
#include "text/VelMemoryClipboard.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// What a corpus script prints, with its error (if any) on a line of its own.
std::string RunCorpusScript(const fs::path& script) {
  TVelEditor editor;
  TVelMemoryClipboard clipboard;
  editor.SetClipboard(&clipboard);
  fs::path document = script;
  document.replace_extension(".txt");
  if (fs::exists(document)) editor.LoadFromFile(document.string());
  TScriptModelEditor target(editor);
  TScriptSession session;
  session.SetEditor(&target);
  std::string output;
  session.Engine().OnDebugOutput = [&](const std::string& text) { output += text; };
  session.Engine().OnShowMessage = [&](const std::string& text) { output += "[ShowMessage] " + text + "\n"; };
  session.Engine().SetMainFileName(script.filename().string());
  if (!session.Compile(ReadScriptText(script.string()))) {
    for (const auto& m : session.Engine().Messages()) output += m + "\n";
  } else if (!session.Run() && session.Engine().RuntimeError()) {
    output += session.Engine().RuntimeError()->Text() + "\n";
  }
  return output;
}

std::vector<fs::path> CorpusScripts() {
  std::vector<fs::path> scripts;
  for (const auto& entry : fs::directory_iterator(fs::path(QE_TEST_DIR) / "corpus"))
    if (entry.path().extension() == ".qsc") scripts.push_back(entry.path());
  std::sort(scripts.begin(), scripts.end());
  return scripts;
}

// Scripts that write files use relative names: each runs in a fresh scratch folder.
class ScratchFolder {
 public:
  ScratchFolder() : m_previous(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / "qe-corpus-XXXXXX").string();
    m_path = mkdtemp(pattern.data());
    fs::current_path(m_path);
  }
  ~ScratchFolder() {
    fs::current_path(m_previous);
    fs::remove_all(m_path);
  }

 private:
  fs::path m_previous, m_path;
};

TEST(ScriptCorpus, EveryScriptPrintsItsExpectedOutput) {
  CodePage::SetAnsi(949);
  const auto scripts = CorpusScripts();
  ASSERT_FALSE(scripts.empty());
  for (const auto& script : scripts) {
    fs::path expected = script;
    expected.replace_extension(".out");
    ASSERT_TRUE(fs::exists(expected)) << expected;
    ScratchFolder scratch;
    EXPECT_EQ(RunCorpusScript(script), Slurp(expected)) << script.filename();
  }
}

}  // namespace
