// An FTP document's unsaved edits survive the editor: restored under its FTP name, saving it
// uploads to the real server (pyftpdlib on 127.0.0.1) what saving the lost one would have.
#include <QTemporaryDir>

#include "RecoveryTestEditor.h"
#include "app/VelEditorDocument.h"
#include "ftp/FTPCredentials.h"
#include "ftp/uFTPSite.h"
#include "text/CodePage.h"

// The FTP tests' server helper finds its script beside those tests.
#undef QE_TEST_DIR
// Redefined so the included server helper looks for its script under tests/ftp rather than in this
// folder.
#define QE_TEST_DIR QE_SOURCE_DIR "/tests/ftp"
#include "../../ftp/FtpTestPeers.h"

class FtpRecoveryTest : public QObject {
  Q_OBJECT
  QTemporaryDir m_home, m_root, m_runtime;

 private slots:
  void initTestCase() {
    // The profile and runtime folders are private temporary ones, set before the editor state is
    // reset and its paths are set up.
    qputenv("QUOREDIT_HOME", m_home.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
    QuorEdit() = TQuorEdit();
    QuorEdit().InitPaths();
  }

  void ftpDocumentComesBackUnderItsFtpName() {
    const std::string password = "Recovery-Pw-93";
    const std::string remote = (m_root.path() + "/page.txt").toStdString();
    const CodePage& cp = CodePage::Ansi();
    WriteBytes(remote, cp.FromUtf8("서버의 첫 줄\r\n"));
    ftptest::ServerOptions options;
    options.Password = password;
    ftptest::FtpServer server(m_root.path().toStdString(), options);
    QVERIFY(server.Port() > 0);
    SetCredentials(nullptr);
    FTPSites().Clear();
    ftptest::AddTestSite(FTPSites(), "work", server.Port(), password);
    // The site and its password are stored, then dropped from memory and marked unloaded, so the
    // editors below must read them back as a fresh start would.
    FTPSites().SaveToFile(FTPSitesFileName());
    FTPSites().SavePasswords(Credentials());
    FTPSites().Clear();
    FTPSites().Loaded = false;
    const std::string name = "FTP:work:/page.txt";
    const QString folder = m_home.path() + "/recovery";
    std::string expected;
    {
      TfrmQuorEditMain lost({});
      lost.show();
      QVERIFY(QTest::qWaitForWindowExposed(&lost));
      TDocument* doc = lost.Documents().OpenDocument(name);
      QVERIFY(doc);
      TVelEditor& editor = VelEditorOf(*doc);
      editor.SetCaretXY({0, 1});
      // The edit goes in through the editor widget's own text, so the recovery keeper sees it as a
      // change.
      editor.SetSelText(cp.FromUtf8("고친 둘째 줄\r\n"));
      QVERIFY(WaitForCurrentRecoveryFiles(lost, folder));
      expected = doc->Editor().Lines().EncodeText();
    }  // the window goes without the close question: the file stays for the next start
    QCOMPARE(RecoveryFilesIn(folder).size(), size_t{1});

    QuorEdit() = TQuorEdit();
    WhenRecoveryWindowShows([](TfrmRecovery& window) {
      // An FTP document has no local file to compare against.
      QVERIFY2(!window.btnCompare->isEnabled(), "an FTP document has no file on this disk");
      window.btnRestoreAll->click();
    });
    TfrmQuorEditMain next({});
    next.show();
    QVERIFY(QTest::qWaitForWindowExposed(&next));
    QTRY_COMPARE(next.Documents().Items().size(), size_t{1});
    TDocument& doc = *next.Documents().Items()[0];
    QCOMPARE(QString::fromStdString(doc.FileName()), QString::fromStdString(name));
    QVERIFY(doc.IsNamed);
    QVERIFY(doc.Editor().Modified());
    QVERIFY(next.Documents().Save(doc));
    // The server now holds exactly the bytes the lost editor would have saved.
    QCOMPARE(QByteArray::fromStdString(ReadBytes(remote)), QByteArray::fromStdString(expected));
    next.Recovery()->Step();
    // Settle after the step lets the keeper remove the file of the now saved document before the
    // folder is checked.
    next.Recovery()->Keeper()->Settle(TRecoveryKeeper::Clock::now());
    QVERIFY(RecoveryFilesIn(folder).empty());
  }
};

QTEST_MAIN(FtpRecoveryTest)
#include "FtpRecoveryTest.moc"
