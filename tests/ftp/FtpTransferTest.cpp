// The wrapper and the transfers against a real FTP server (and a real SOCKS5 proxy) on
// 127.0.0.1.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>

#include "app/VelIniFile.h"
#include "ftp/FTPCredentials.h"
#include "ftp/FtpTransfer.h"
#include "ftp/QuorEditFTP.h"
#include "ftp/uFTPSite.h"
#include "FtpTestPeers.h"
#include "TempDir.h"

namespace fs = std::filesystem;
using namespace ftptest;

namespace {

// The tests scan the home and root folders for this text to show that it is never written out in
// clear.
const std::string Password = "Pw-7Hq2-zeta";
// "한글 문서" and a line of Hanja in CP949, with bytes the code page leaves unassigned.
const std::string Cp949Text = "\xC7\xD1\xB1\xDB \xB9\xAE\xBC\xAD\r\n\xE5\xA2\xCC\xAB\r\n\xC9\xA1\xFE\xFE end\r\n";

// Scripted replies to the wrapper's prompts, with a count of how often each prompt is asked. An
// empty Typed makes the password prompt report a cancel.
class Answers : public IFtpQuestions {
 public:
  std::string Typed;
  int PasswordAsked = 0;
  bool Overwrite = true;
  int OverwriteAsked = 0;
  bool AskPassword(const std::string&, std::string& password) override {
    ++PasswordAsked;
    password = Typed;
    return !Typed.empty();
  }
  bool AskOverwrite(const std::string&) override {
    ++OverwriteAsked;
    return Overwrite;
  }
};

// home holds the INI file, the credential store and the logs, and root is the tree the server
// serves. store is built from home, so home must stay declared before it.
class FtpTransferTest : public ::testing::Test {
 protected:
  TempDir home, root;
  TFileCredentialStore store{home / "ftpcredentials"};
  TFTPSites sites;
  // Filled from OnMessage under logLock as text with its colour; LogHas and LogText read it.
  std::vector<std::pair<std::string, TFtpLogColor>> log;
  std::mutex logLock;
  Answers answers;
  // Held by pointer so each test can start the server with its own options, and the server stops
  // with the fixture.
  std::unique_ptr<FtpServer> server;

  // Every test reads or overwrites these files: an old index.html in www and the CP949 text in the
  // second folder.
  void SetUp() override {
    fs::create_directories(root / "www");
    fs::create_directories(root / "\xED\x95\x9C\xEA\xB8\x80\xED\x8F\xB4\xEB\x8D\x94");  // 한글폴더
    WriteBytes(root / "www/index.html", "<html>old</html>\n");
    WriteBytes(root / "\xED\x95\x9C\xEA\xB8\x80\xED\x8F\xB4\xEB\x8D\x94/\xEB\xAC\xB8\xEC\x84\x9C.txt", Cp949Text);
  }
  // Every server and site uses the same Password, so the leak scan has one text to look for. A
  // port of 0 means the server never reported its PORT line, and the test stops.
  void StartServer(ServerOptions o = {}) {
    o.Password = Password;
    o.Log = home / "server.log";
    server = std::make_unique<FtpServer>(root.Path(), o);
    ASSERT_GT(server->Port(), 0);
    AddSite("work", server->Port(), Password);
  }
  TFTPSite& AddSite(const std::string& name, int port, const std::string& password) {
    return AddTestSite(sites, name, port, password);
  }
  // Each call builds a new wrapper on the same sites, INI file and credential store, and sends its
  // messages to log.
  std::unique_ptr<TQuorEditFTP> Wrapper() {
    auto ftp = std::make_unique<TQuorEditFTP>(sites, home / "QUOREDIT.INI", store);
    ftp->OnMessage = [this](const std::string& text, TFtpLogColor color) {
      std::lock_guard<std::mutex> lock(logLock);
      log.emplace_back(text, color);
    };
    return ftp;
  }
  std::string LogText() {
    std::string text;
    for (const auto& [line, color] : log) text += line + "\n";
    return text;
  }
  // Matches a substring in lines of one colour only; an empty part matches any line of that
  // colour, which is how tests ask for any error at all.
  bool LogHas(const std::string& part, TFtpLogColor color) {
    for (const auto& [line, c] : log)
      if (c == color && line.find(part) != std::string::npos) return true;
    return false;
  }
  void ExpectNoPasswordAnywhere() {
    // The log is written to a file first so that the folder scan covers it as well.
    WriteBytes(home / "ftp.log", LogText());
    EXPECT_FALSE(FolderHolds(home.Path(), Password)) << "a password in the settings or logs";
    EXPECT_FALSE(FolderHolds(root.Path(), Password));
  }
};

}  // namespace

TEST_F(FtpTransferTest, KoreanFileComesAndGoesByteForByte) {
  StartServer();
  auto ftp = Wrapper();
  ASSERT_TRUE(ftp->PrepareSite("work", &answers));
  const std::string name = "FTP:work:/\xED\x95\x9C\xEA\xB8\x80\xED\x8F\xB4\xEB\x8D\x94/\xEB\xAC\xB8\xEC\x84\x9C.txt";
  // DownloadFtpName parses the FTP: name and makes its own connection; the CP949 bytes must come
  // back unchanged.
  ASSERT_TRUE(DownloadFtpName(*ftp, name, home / "down.txt"));
  EXPECT_EQ(ReadBytes(home / "down.txt"), Cp949Text);
  EXPECT_FALSE(ftp->Connected());  // a connection made for one transfer ends with it

  const std::string edited = Cp949Text + "\xB4\xD9\xC0\xBD \xC1\xD9\r\n";  // "다음 줄"
  WriteBytes(home / "up.txt", edited);
  ASSERT_TRUE(ftp->PrepareSite("work", &answers));
  ASSERT_TRUE(UploadFtpName(*ftp, home / "up.txt", name, false, &answers));
  EXPECT_EQ(ReadBytes(root / "\xED\x95\x9C\xEA\xB8\x80\xED\x8F\xB4\xEB\x8D\x94/\xEB\xAC\xB8\xEC\x84\x9C.txt"), edited);
  // No .qe-part file may be left next to the target after the upload.
  EXPECT_FALSE(fs::exists(root / "\xED\x95\x9C\xEA\xB8\x80\xED\x8F\xB4\xEB\x8D\x94/.\xEB\xAC\xB8\xEC\x84\x9C.txt.qe-part"));
  EXPECT_TRUE(LogHas("> PASS ****", flcSent));
  EXPECT_TRUE(LogHas("- Connected", flcStatus));
  ExpectNoPasswordAnywhere();
}

TEST_F(FtpTransferTest, ListsKoreanFoldersAndWorksInThem) {
  StartServer();
  auto ftp = Wrapper();
  std::string initial;
  ASSERT_TRUE(ftp->PrepareSite("work", &answers, &initial));
  // Connect is called directly here, and the connection stays open across all the commands that
  // follow.
  ftp->Connect();
  ASSERT_TRUE(ftp->Connected());
  EXPECT_EQ(ftp->CurrentDir(), "/");
  ASSERT_TRUE(ftp->List(true));
  ASSERT_TRUE(ftp->InListing("\xED\x95\x9C\xEA\xB8\x80\xED\x8F\xB4\xEB\x8D\x94"));
  EXPECT_EQ(ftp->FindInListing("www")->Kind, fikDirectory);
  ASSERT_TRUE(ftp->ChangeDir("\xED\x95\x9C\xEA\xB8\x80\xED\x8F\xB4\xEB\x8D\x94"));
  EXPECT_EQ(ftp->CurrentDir(), "/\xED\x95\x9C\xEA\xB8\x80\xED\x8F\xB4\xEB\x8D\x94");
  ASSERT_TRUE(ftp->List(true));
  ASSERT_TRUE(ftp->InListing("\xEB\xAC\xB8\xEC\x84\x9C.txt"));
  EXPECT_EQ(ftp->FindInListing("\xEB\xAC\xB8\xEC\x84\x9C.txt")->Size, static_cast<int64_t>(Cp949Text.size()));
  // The size the server reports must match the size in the listing, the byte length of the CP949
  // text.
  EXPECT_EQ(ftp->FileSize("\xEB\xAC\xB8\xEC\x84\x9C.txt"), static_cast<int64_t>(Cp949Text.size()));

  // Folder commands: make, rename, delete, remove.
  ASSERT_TRUE(ftp->MakeDir("\xEC\x83\x88 \xED\x8F\xB4\xEB\x8D\x94"));  // "새 폴더"
  EXPECT_TRUE(fs::is_directory(root / "\xED\x95\x9C\xEA\xB8\x80\xED\x8F\xB4\xEB\x8D\x94/\xEC\x83\x88 \xED\x8F\xB4\xEB\x8D\x94"));
  ASSERT_TRUE(ftp->Rename("\xEB\xAC\xB8\xEC\x84\x9C.txt", "renamed.txt"));
  ASSERT_TRUE(ftp->DeleteFile("renamed.txt"));
  ASSERT_TRUE(ftp->RemoveDir("\xEC\x83\x88 \xED\x8F\xB4\xEB\x8D\x94"));
  EXPECT_TRUE(fs::is_empty(root / "\xED\x95\x9C\xEA\xB8\x80\xED\x8F\xB4\xEB\x8D\x94"));
  // Deleting a missing file fails, and the server's 550 reply is logged as received.
  EXPECT_FALSE(ftp->DeleteFile("missing.txt"));
  EXPECT_TRUE(LogHas("550", flcReceived));
  EXPECT_FALSE(ftp->DeleteFile("x\r\nDELE y"));  // a name cannot smuggle in a second command
  ASSERT_TRUE(ftp->ChangeDirUp());
  EXPECT_EQ(ftp->CurrentDir(), "/");
  EXPECT_FALSE(ftp->ChangeDir("nowhere"));
  // A failed ChangeDir leaves the current folder as it was.
  EXPECT_EQ(ftp->CurrentDir(), "/");

  // Keep-alive: the folder question, then plain NOOPs, on the same connection.
  ftp->KeepAliveTick();
  // Two ticks are needed to see both PWD and NOOP sent.
  ftp->KeepAliveTick();
  EXPECT_TRUE(LogHas("> PWD", flcSent));
  EXPECT_TRUE(LogHas("> NOOP", flcSent));
  EXPECT_TRUE(ftp->Connected());
  ftp->Disconnect();
  EXPECT_FALSE(ftp->Connected());
  EXPECT_TRUE(LogHas("- Disconnected", flcStatus));
}

TEST_F(FtpTransferTest, ThroughSocks5ProxyWithAndWithoutAuthentication) {
  StartServer();
  for (bool authenticate : {false, true}) {
    SocksProxy proxy(authenticate ? "pu" : "", authenticate ? "Socks-9pw" : "");
    TVelIniFile ini(home / "QUOREDIT.INI");
    // The wrapper reads these proxy settings from the INI file; the proxy password is kept only in
    // the credential store under proxy:socks.
    ini.WriteInteger("SOCKS Proxy", "ProxyType", 3);
    ini.WriteString("SOCKS Proxy", "Host", "127.0.0.1");
    ini.WriteString("SOCKS Proxy", "Port", std::to_string(proxy.Port()));
    ini.WriteBool("SOCKS Proxy", "UseUsernamePassword", authenticate);
    ini.WriteString("SOCKS Proxy", "User", "pu");
    store.Store("proxy:socks", "Socks-9pw");
    // A new wrapper each round, so it reads the INI file just written.
    auto ftp = Wrapper();
    ASSERT_TRUE(ftp->PrepareSite("work", &answers));
    ftp->Connect();
    ASSERT_TRUE(ftp->Connected()) << LogText();
    ASSERT_TRUE(ftp->ChangeDir("/\xED\x95\x9C\xEA\xB8\x80\xED\x8F\xB4\xEB\x8D\x94"));
    ASSERT_TRUE(ftp->List(true));
    EXPECT_TRUE(ftp->InListing("\xEB\xAC\xB8\xEC\x84\x9C.txt"));
    ASSERT_TRUE(DownloadFtpName(*ftp, "FTP:work:/www/index.html", home / "down.html"));
    EXPECT_EQ(ReadBytes(home / "down.html"), "<html>old</html>\n");
    ftp->Disconnect();
    if (authenticate) {
      // With authentication on, a wrong stored proxy password must make Connect fail and log an
      // error.
      store.Store("proxy:socks", "wrong");
      ASSERT_TRUE(ftp->PrepareSite("work", &answers));
      ftp->Connect();
      EXPECT_FALSE(ftp->Connected());
      EXPECT_TRUE(LogHas("", flcError));
    }
  }
  // The proxy password must not appear in any file either.
  EXPECT_FALSE(FolderHolds(home.Path(), "Socks-9pw"));
  ExpectNoPasswordAnywhere();
}

TEST_F(FtpTransferTest, WrongPasswordAndDeadServerFailCleanly) {
  StartServer();
  // An empty stored password makes PrepareSite ask, exactly once. The typed answer is kept in
  // TypedPassword until the 530 rejection clears it, so the next PrepareSite asks again.
  TFTPSite& bad = AddSite("bad", server->Port(), "");
  answers.Typed = "not-the-password";
  auto ftp = Wrapper();
  ASSERT_TRUE(ftp->PrepareSite("bad", &answers));
  EXPECT_EQ(answers.PasswordAsked, 1);
  EXPECT_FALSE(bad.TypedPassword.empty());
  ftp->Connect();
  EXPECT_FALSE(ftp->Connected());
  EXPECT_TRUE(LogHas("530", flcReceived));
  EXPECT_TRUE(LogHas("530", flcError));
  EXPECT_TRUE(bad.TypedPassword.empty());  // asked again next time
  ASSERT_TRUE(ftp->PrepareSite("bad", &answers));
  EXPECT_EQ(answers.PasswordAsked, 2);
  answers.Typed.clear();  // cancelled prompt: nothing happens
  // TypedPassword still holds the last answer, so it is cleared to make the empty prompt take
  // effect.
  bad.TypedPassword.clear();
  EXPECT_EQ(ftp->PrepareSite("bad", &answers), nullptr);
  EXPECT_FALSE(DownloadFtpName(*ftp, "FTP:bad:/www/index.html", home / "x"));

  // FreePort gives a port that nothing listens on, so the connection itself is refused.
  AddSite("dead", FreePort(), Password);
  ASSERT_TRUE(ftp->PrepareSite("dead", &answers));
  // The log is cleared so that the error check sees only this connection.
  log.clear();
  ftp->Connect();
  EXPECT_FALSE(ftp->Connected());
  EXPECT_TRUE(LogHas("", flcError));
  EXPECT_FALSE(DownloadFtpName(*ftp, "FTP:dead:/www/index.html", home / "x"));
  EXPECT_EQ(ftp->PrepareSite("unknown", &answers), nullptr);
}

TEST_F(FtpTransferTest, FullDiskKeepsTheRemoteOriginal) {
  ServerOptions o;
  // A 1000-byte quota against a 5000-byte upload makes the server fail the upload with 426, and
  // the old index.html must stay intact with no part file left.
  o.Quota = 1000;
  StartServer(o);
  WriteBytes(home / "big.txt", std::string(5000, 'x'));
  auto ftp = Wrapper();
  ASSERT_TRUE(ftp->PrepareSite("work", &answers));
  EXPECT_FALSE(UploadFtpName(*ftp, home / "big.txt", "FTP:work:/www/index.html", false, &answers));
  EXPECT_EQ(ReadBytes(root / "www/index.html"), "<html>old</html>\n");
  EXPECT_FALSE(fs::exists(root / "www/.index.html.qe-part"));
  EXPECT_TRUE(LogHas("426", flcError)) << LogText();
}

TEST_F(FtpTransferTest, CancelMidTransferKeepsTheRemoteOriginal) {
  ServerOptions o;
  // At 64 KiB/s a 1 MiB file takes about 16 seconds, so the first progress call comes well before
  // the end and aborts from inside OnWork through the raw pointer.
  o.Rate = 64 * 1024;
  StartServer(o);
  WriteBytes(home / "big.txt", std::string(1 << 20, 'y'));
  WriteBytes(root / "www/big.bin", std::string(1 << 20, 'z'));
  auto ftp = Wrapper();
  TQuorEditFTP* raw = ftp.get();
  int64_t seen = 0;
  ftp->OnWork = [&](int64_t done, int64_t) {
    seen = done;
    raw->Abort();
  };
  ASSERT_TRUE(ftp->PrepareSite("work", &answers));
  EXPECT_FALSE(UploadFtpName(*ftp, home / "big.txt", "FTP:work:/www/index.html", false, &answers));
  EXPECT_GT(seen, 0);
  EXPECT_TRUE(ftp->Aborted());
  EXPECT_EQ(ReadBytes(root / "www/index.html"), "<html>old</html>\n");
  EXPECT_FALSE(fs::exists(root / "www/.index.html.qe-part"));

  ASSERT_TRUE(ftp->PrepareSite("work", &answers));
  // OnWork still aborts at the first progress call, so the download of the 1 MiB file fails as
  // well.
  EXPECT_FALSE(DownloadFtpName(*ftp, "FTP:work:/www/big.bin", home / "part.bin"));
  EXPECT_TRUE(ftp->Aborted());
}

TEST_F(FtpTransferTest, ServerWithoutSizeOrMlsdAndWith250Replies) {
  ServerOptions o;
  o.NoSize = true;
  o.NoMlsd = true;
  o.Reply250 = true;
  StartServer(o);
  auto ftp = Wrapper();
  ASSERT_TRUE(ftp->PrepareSite("work", &answers));
  // Without SIZE or MLSD the download must still succeed, and a 250 reply after the data counts as
  // completion.
  ASSERT_TRUE(DownloadFtpName(*ftp, "FTP:work:/www/index.html", home / "a.html")) << LogText();
  EXPECT_EQ(ReadBytes(home / "a.html"), "<html>old</html>\n");
  EXPECT_TRUE(LogHas("250 Transfer complete", flcReceived));
  ASSERT_TRUE(ftp->PrepareSite("work", &answers));
  EXPECT_FALSE(DownloadFtpName(*ftp, "FTP:work:/www/missing.html", home / "b.html"));

  // Active mode and an overwrite question answered No.
  sites[0].Passive = false;
  WriteBytes(home / "new.html", "<html>new</html>\n");
  answers.Overwrite = false;
  ASSERT_TRUE(ftp->PrepareSite("work", &answers));
  // With true the upload asks before replacing an existing file; the answer No fails it and leaves
  // the old text in place.
  EXPECT_FALSE(UploadFtpName(*ftp, home / "new.html", "FTP:work:/www/index.html", true, &answers));
  EXPECT_EQ(answers.OverwriteAsked, 1);
  EXPECT_EQ(ReadBytes(root / "www/index.html"), "<html>old</html>\n");
  answers.Overwrite = true;
  ASSERT_TRUE(ftp->PrepareSite("work", &answers));
  ASSERT_TRUE(UploadFtpName(*ftp, home / "new.html", "FTP:work:/www/index.html", true, &answers)) << LogText();
  EXPECT_EQ(ReadBytes(root / "www/index.html"), "<html>new</html>\n");
  EXPECT_TRUE(LogHas("> PORT", flcSent) || LogHas("> EPRT", flcSent));
}
