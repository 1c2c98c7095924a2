/*
 * Exercises TShellRegistration against a throwaway data folder and config folder. The fixture
 * supplies a fixed extension-to-MIME table and records the external commands that would be run
 * instead of running them. Each test then checks the exact text of mimeapps.list, the desktop
 * entry or the MIME package file. Together they pin down two behaviours: registering puts
 * quoredit.desktop in front of a type's list and keeps every other line, and unregistering
 * restores the earlier default only while quoredit still holds it. The last test goes through the
 * free RegisterFileType and UnregisterFileType routines, which find their folders through
 * environment variables.
 */
#include "app/ShellRegistration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "TempFolder.h"
#include "app/VelIniFile.h"

namespace {

class ShellRegistrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both folders must exist up front because tests write mimeapps.list into m_config directly
    // with std::ofstream, which does not create folders.
    std::filesystem::create_directories(m_data);
    std::filesystem::create_directories(m_config);
    // The lookup is case-sensitive and returns an empty string for extensions not in m_types;
    // count is checked first so operator[] never inserts. The ".TXT" registration below reaches
    // text/plain only because the extension arrives here lowercased.
    m_reg.MimeForExtension = [this](const std::string& ext) { return m_types.count(ext) ? m_types[ext] : ""; };
    // Records argv and returns 0 without starting anything, so tests can count
    // update-mime-database runs and see their arguments.
    m_reg.RunProgram = [this](const std::vector<std::string>& argv) {
      m_runs.push_back(argv);
      return 0;
    };
  }
  TempFolder m_dir;
  // m_dir is declared before these paths, and m_settings before m_reg, so each member is built
  // from members that are already constructed.
  std::string m_data = m_dir.Path() + "/data", m_config = m_dir.Path() + "/config";
  TVelIniFile m_settings{m_dir.Path() + "/QUOREDIT.INI"};
  TShellRegistration m_reg{m_data, m_config, m_settings};
  std::map<std::string, std::string> m_types = {{".txt", "text/plain"}, {".htm", "text/html"}, {".html", "text/html"}};
  std::vector<std::vector<std::string>> m_runs;
  std::string Apps() { return ReadFile(m_config + "/mimeapps.list"); }
};

TEST_F(ShellRegistrationTest, RegisterThenUnregisterRestoresThePreviousDefault) {
  // The existing file holds a comment line, another program's default for text/plain and an
  // unrelated type; the expectations check that all of it survives byte for byte.
  std::ofstream(m_config + "/mimeapps.list") << "# mine\n[Default Applications]\ntext/plain=gedit.desktop;\n"
                                                "image/png=eog.desktop\n";
  ASSERT_TRUE(m_reg.RegisterFileType(".TXT"));
  // quoredit.desktop is put in front of gedit.desktop rather than replacing it.
  EXPECT_EQ(Apps(), "# mine\n[Default Applications]\ntext/plain=quoredit.desktop;gedit.desktop;\nimage/png=eog.desktop\n");
  std::string desktop = ReadFile(m_data + "/applications/quoredit.desktop");
  EXPECT_NE(desktop.find("Exec=quoredit %F\n"), std::string::npos);
  EXPECT_NE(desktop.find("MimeType=text/plain;\n"), std::string::npos);
  // Unregistering with a different letter case than the registration still finds it.
  ASSERT_TRUE(m_reg.UnregisterFileType(".txt"));
  EXPECT_EQ(Apps(), "# mine\n[Default Applications]\ntext/plain=gedit.desktop;\nimage/png=eog.desktop\n");
  // The rewrite of mimeapps.list leaves no lock file behind.
  EXPECT_FALSE(std::filesystem::exists(m_config + "/mimeapps.list.lock"));
}

TEST_F(ShellRegistrationTest, UnregisterTouchesOnlyWhatWeSet) {
  std::ofstream(m_config + "/mimeapps.list") << "[Default Applications]\ntext/html=firefox.desktop;\n";
  // Never registered by us: the other program's default stays.
  EXPECT_FALSE(m_reg.UnregisterFileType(".htm"));
  EXPECT_EQ(Apps(), "[Default Applications]\ntext/html=firefox.desktop;\n");
  // Registered, then the user picked another default: unregistering leaves the user's choice.
  m_reg.RegisterFileType(".htm");
  // Stands in for the user choosing another default, by rewriting the entry without going through
  // the registration.
  TVelIniFile(m_config + "/mimeapps.list", false).WriteString("Default Applications", "text/html", "chromium.desktop;");
  // Returns true because the extension was registered, even though mimeapps.list is left alone.
  EXPECT_TRUE(m_reg.UnregisterFileType(".htm"));
  EXPECT_EQ(Apps(), "[Default Applications]\ntext/html=chromium.desktop;\n");
}

TEST_F(ShellRegistrationTest, SharedTypeIsRestoredWhenItsLastExtensionGoes) {
  m_reg.RegisterFileType(".htm");
  // .htm and .html share text/html.
  m_reg.RegisterFileType(".html");  // same type: the first remembered default must survive
  EXPECT_EQ(Apps(), "[Default Applications]\ntext/html=quoredit.desktop;\n");
  m_reg.UnregisterFileType(".htm");
  // Removing .htm keeps quoredit as the default because .html still needs text/html.
  EXPECT_EQ(Apps(), "[Default Applications]\ntext/html=quoredit.desktop;\n");
  m_reg.UnregisterFileType(".html");
  // The section header stays even when it has no entries left.
  EXPECT_EQ(Apps(), "[Default Applications]\n");  // there was no default before
}

TEST_F(ShellRegistrationTest, UnknownExtensionGetsItsOwnTypeAndLosesIt) {
  // .xyz has no type in m_types, so registration creates application/x-quoredit-xyz with a glob
  // package and runs update-mime-database once over m_data/mime. Unregistering deletes the package
  // and runs the tool a second time.
  ASSERT_TRUE(m_reg.RegisterFileType(".xyz"));
  std::string package = m_data + "/mime/packages/quoredit-xyz.xml";
  EXPECT_NE(ReadFile(package).find("<glob pattern=\"*.xyz\"/>"), std::string::npos);
  EXPECT_EQ(Apps(), "[Default Applications]\napplication/x-quoredit-xyz=quoredit.desktop;\n");
  ASSERT_EQ(m_runs.size(), 1u);
  EXPECT_EQ(m_runs[0], (std::vector<std::string>{"update-mime-database", m_data + "/mime"}));
  m_reg.UnregisterFileType(".xyz");
  EXPECT_FALSE(std::filesystem::exists(package));
  EXPECT_EQ(Apps(), "[Default Applications]\n");
  EXPECT_EQ(m_runs.size(), 2u);
  // The extension ends up in a file name and in the XML of the package, so a slash or angle
  // brackets make registration refuse it.
  EXPECT_FALSE(m_reg.RegisterFileType(".a/b"));
  EXPECT_FALSE(m_reg.RegisterFileType(".<x>"));
}

TEST_F(ShellRegistrationTest, HtmlEditorIsOfferedWithoutBecomingTheDefault) {
  std::ofstream(m_config + "/mimeapps.list") << "[Added Associations]\ntext/html=firefox.desktop;\n";
  // true appends quoredit after the existing entries of [Added Associations] and lists text/html
  // in the desktop file's MimeType; [Default Applications] is not touched.
  m_reg.RegisterAsHtmlEditor(true);
  EXPECT_EQ(Apps(), "[Added Associations]\ntext/html=firefox.desktop;quoredit.desktop;\n");
  EXPECT_NE(ReadFile(m_reg.DesktopFile()).find("text/html;"), std::string::npos);
  m_reg.RegisterAsHtmlEditor(false);
  EXPECT_EQ(Apps(), "[Added Associations]\ntext/html=firefox.desktop;\n");
}

TEST(ShellRegistrationGlobs, SystemDatabaseKnowsCommonTypes) {
  // GlobMimeType is given data folders and reads the shared MIME database under them, so the test
  // is skipped where that database is missing.
  if (!std::filesystem::exists("/usr/share/mime/globs2")) GTEST_SKIP() << "no shared MIME database";
  EXPECT_EQ(TShellRegistration::GlobMimeType(".txt", {"/usr/share"}), "text/plain");
  EXPECT_EQ(TShellRegistration::GlobMimeType(".html", {"/usr/share"}), "text/html");
  EXPECT_EQ(TShellRegistration::GlobMimeType(".c", {"/usr/share"}), "text/x-csrc");
  // An extension that no glob matches gives an empty string.
  EXPECT_EQ(TShellRegistration::GlobMimeType(".qqqzzz", {"/usr/share"}), "");
}

}  // namespace

namespace {

TEST(ShellRegistrationUser, RoutinesUseTheUsersFoldersAndOurSettings) {
  if (!std::filesystem::exists("/usr/share/mime/globs2")) GTEST_SKIP() << "no shared MIME database";
  TempFolder dir;
  // The free routines take the data, config and settings folders from these variables, so pointing
  // them into dir keeps the test away from the real home.
  setenv("XDG_DATA_HOME", (dir.Path() + "/data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (dir.Path() + "/config").c_str(), 1);
  setenv("QUOREDIT_HOME", (dir.Path() + "/home").c_str(), 1);
  std::filesystem::create_directories(dir.Path() + "/config");
  std::ofstream(dir.Path() + "/config/mimeapps.list") << "[Default Applications]\ntext/plain=other.desktop;\n";
  EXPECT_TRUE(RegisterFileType(".txt", "ignored"));
  EXPECT_EQ(ReadFile(dir.Path() + "/config/mimeapps.list"),
            "[Default Applications]\ntext/plain=quoredit.desktop;other.desktop;\n");
  EXPECT_TRUE(std::filesystem::exists(dir.Path() + "/data/applications/quoredit.desktop"));
  EXPECT_TRUE(std::filesystem::exists(dir.Path() + "/home/QUOREDIT.INI"));
  EXPECT_TRUE(UnregisterFileType(".txt"));
  EXPECT_EQ(ReadFile(dir.Path() + "/config/mimeapps.list"), "[Default Applications]\ntext/plain=other.desktop;\n");
  // The environment is process-wide, so it is cleared for later tests in the same binary.
  for (const char* v : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "QUOREDIT_HOME"}) unsetenv(v);
}

}  // namespace
