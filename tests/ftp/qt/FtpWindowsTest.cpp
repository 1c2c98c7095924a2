// The FTP windows and the main window's FTP documents against a real FTP server on 127.0.0.1,
// offscreen.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>

#include "../FtpTestPeers.h"
#include "../TempDir.h"
#include "app/QuorEdit.h"
#include "app/VelEditorDocument.h"
#include "app/VelIniFile.h"
#include "app/qt/fQuorEditMain.h"
#include "ftp/FTPCredentials.h"
#include "ftp/uFTPSite.h"
#include "ftp/qt/FtpSession.h"
#include "ftp/qt/fFTP.h"
#include "ftp/qt/fFTPProgress.h"
#include "ftp/qt/fFTPSite.h"
#include "ftp/qt/fOptionFTP.h"
#include "text/CodePage.h"
#include "text/VelEditor.h"

namespace fs = std::filesystem;
using namespace ftptest;

namespace {

// Cleanup searches every file under the settings folder for this exact text, so it has to be a
// string no test writes on purpose anywhere else.
const std::string Password = "Qt-Pw-4411x";
const std::string Folder = "\xED\x95\x9C\xEA\xB8\x80\xED\x8F\xB4\xEB\x8D\x94";  // 한글폴더
const std::string File = "\xEB\xAC\xB8\xEC\x84\x9C.txt";                      // 문서.txt
// The first line is the first 11 bytes, ending in CRLF; the save test splits the file there to
// build the bytes it expects.
const std::string Cp949Text = "\xC7\xD1\xB1\xDB \xB9\xAE\xBC\xAD\r\n\xE5\xA2\xCC\xAB \xC9\xA1\xFE\xFE\r\n";

// Answers the modal boxes that come up: passwords typed into input boxes, message boxes
// recorded and closed with their default (or the scripted) button.
class ModalAnswers : public QObject {
 public:
  // The timer keeps firing inside the nested event loop a modal dialog runs, so every 30 ms it
  // answers whatever box is on top while this object lives.
  ModalAnswers() {
    m_timer.setInterval(30);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Answer(); });
    m_timer.start();
  }
  // One entry per box handled, in order: the text of each message box, or "input" for each input
  // dialog filled in.
  QStringList Messages;
  // Text put into the line edit of the next input dialog, such as a password prompt.
  QString Typed;
  // Chooses whether a message box gets its Yes-role or its No-role button.
  bool Yes = true;

 private:
  // Only the widget that is active and modal at this tick is handled; anything else is left for a
  // later tick.
  void Answer() {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      Messages << box->text();
      // Clicks the first button with the wanted role, or any button when the box has just one; a
      // box with neither is rejected.
      for (QAbstractButton* b : box->buttons())
        if (box->buttonRole(b) == (Yes ? QMessageBox::YesRole : QMessageBox::NoRole) ||
            (box->buttons().size() == 1)) {
          b->click();
          return;
        }
      // A box with no matching button is still closed, so a test never hangs on it.
      box->reject();
    } else if (modal && !qobject_cast<TfrmFTPProgress*>(modal) && !qobject_cast<TfrmFTP*>(modal) &&
               modal->findChild<QLineEdit*>()) {
      // Any other modal window with a line edit counts as a prompt; the browser and progress
      // windows are skipped because the tests drive those themselves.
      Messages << QStringLiteral("input");
      modal->findChild<QLineEdit*>()->setText(Typed);
      static_cast<QDialog*>(modal)->accept();
    }
  }
  // As a member it is destroyed with the object, which ends the answering when the test scope
  // closes.
  QTimer m_timer;
};

}  // namespace

// Runs each slot under QTEST_MAIN, with init before and cleanup after every test, so each test
// gets fresh folders and a fresh server.
class FtpWindowsTest : public QObject {
  Q_OBJECT
  QTemporaryDir m_runtime;
  // m_home becomes the settings folder through QUOREDIT_HOME; m_root is the folder the FTP server
  // serves. Both are replaced in every init.
  std::unique_ptr<TempDir> m_home, m_root;
  // Stopping the server early is how a test simulates a server that goes away.
  std::unique_ptr<FtpServer> m_server;

  // Turns a server-side path into the local file behind it, so tests can check and change what the
  // server holds directly.
  std::string Remote(const std::string& rel) { return *m_root / rel; }
  // Adds to the shared list returned by FTPSites(), which init empties before every test.
  void AddSite(const std::string& name, int port, const std::string& password) {
    AddTestSite(FTPSites(), name, port, password);
  }
  // The reference dynamic_cast throws std::bad_cast if document i is not a TVelEditorDocument.
  static TVelEditor& Ed(TfrmQuorEditMain& w, size_t i = 0) {
    return dynamic_cast<TVelEditorDocument&>(w.Documents().Items()[i]->Editor()).Editor();
  }

 private slots:
  // The environment variables are set before the application state is rebuilt and InitPaths runs,
  // so its paths point into the new home folder.
  void init() {
    m_home = std::make_unique<TempDir>();
    m_root = std::make_unique<TempDir>();
    qputenv("QUOREDIT_HOME", QByteArray::fromStdString(m_home->Path()));
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
    QuorEdit() = TQuorEdit();
    QuorEdit().InitPaths();
    SetCredentials(nullptr);
    FTPSites().Clear();
    // Clearing Loaded makes the main window load the site file again when it is first shown, which
    // the first test depends on.
    FTPSites().Loaded = false;
    fs::create_directories(Remote(Folder));
    fs::create_directories(Remote("www"));
    // Writes the CP949 bytes unchanged, so the server sends exactly these.
    WriteBytes(Remote(Folder + "/" + File), Cp949Text);
    WriteBytes(Remote("www/index.html"), "<p>old</p>\n");
    ServerOptions o;
    o.Password = Password;
    // The server log goes under the home folder so the password search in cleanup covers it too.
    o.Log = *m_home / "server.log";
    m_server = std::make_unique<FtpServer>(m_root->Path(), o);
    // A port of 0 or less means the server did not start; the test fails here, before it runs.
    QVERIFY(m_server->Port() > 0);
  }
  // The server stops first, so it is no longer writing its log while the folder is searched.
  void cleanup() {
    m_server.reset();
    // Every test ends with no password in clear anywhere in the settings folder or logs.
    QVERIFY(!FolderHolds(m_home->Path(), Password));
    m_home.reset();
    m_root.reset();
  }

  // Open, edit and save back a Korean CP949 file byte for byte, from the main window.
  void documentComesEditedAndGoesBack() {
    // The site is written to the file and the store and then dropped from memory, so the window
    // must get back both the site and its password on its own.
    AddSite("work", m_server->Port(), Password);
    FTPSites().SaveToFile(FTPSitesFileName());
    FTPSites().SavePasswords(Credentials());
    FTPSites().Clear();
    TfrmQuorEditMain w({});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(FTPSites().Count(), 1);  // loaded at the first show, password from the store
    // Created after the window is up; an empty Messages at the end shows the whole round trip
    // raised no box at all.
    ModalAnswers answers;
    // An FTP document is named "FTP:" plus the site name, a colon, and the absolute remote path.
    const std::string name = "FTP:work:/" + Folder + "/" + File;
    TDocument* doc = w.Documents().OpenDocument(name);
    QVERIFY(doc);
    QCOMPARE(QString::fromStdString(doc->FileName()), QString::fromStdString(name));
    TVelEditor& ed = Ed(w);
    const CodePage& cp = CodePage::Ansi();
    QCOMPARE(QString::fromStdString(cp.ToUtf8(ed.Lines()[0])), QStringLiteral("한글 문서"));
    ed.SetCaretXY({0, 1});
    ed.SetSelText(cp.FromUtf8("셋째 줄"));
    QVERIFY(ed.Modified());
    QVERIFY(w.Documents().Save(*doc));
    QVERIFY(!ed.Modified());
    QCOMPARE(QByteArray::fromStdString(ReadBytes(Remote(Folder + "/" + File))),
             QByteArray::fromStdString(Cp949Text.substr(0, 11) + cp.FromUtf8("셋째 줄") + Cp949Text.substr(11)));
    // The upload must leave no ".<name>.qe-part" file next to the target once the save is done.
    QVERIFY(!fs::exists(Remote(Folder + "/." + File + ".qe-part")));
    QVERIFY(answers.Messages.isEmpty());

    // Reload fetches it again; the recent files hold the FTP name.
    WriteBytes(Remote(Folder + "/" + File), "server side\r\n");
    // Reload must fetch the file from the server again, not reuse the earlier copy.
    w.Documents().Reload(*doc, ateUnknown);
    QCOMPARE(QString::fromStdString(std::string(ed.Lines()[0])), QStringLiteral("server side"));
    QCOMPARE(QString::fromStdString(doc->FileName()), QString::fromStdString(name));
    // Looks in the system temp folder for any file starting with "QE" that still holds the
    // reloaded text.
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path()))
      QVERIFY2(entry.path().filename().string().rfind("QE", 0) != 0 ||
                   ReadBytes(entry.path().string()).find("server side") == std::string::npos,
               "a temporary copy was left behind");
  }

  // "FTP로 저장": the browser in save mode picks the folder; the document takes the FTP name.
  void saveToFtpFromTheMainWindow() {
    AddSite("work", m_server->Port(), Password);
    TfrmQuorEditMain w({});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.Documents().NewFile();
    TVelEditor& ed = Ed(w);
    ed.SetSelText(CodePage::Ansi().FromUtf8("새 문서"));
    bool driven = false;
    QTimer::singleShot(100, [&] {
      auto* ftp = qobject_cast<TfrmFTP*>(QApplication::activeModalWidget());
      if (!ftp) return;
      ftp->SelectSite("work");
      ftp->ConnectSite();
      ftp->ChangeFolder("www");
      ftp->NameField()->setText(QStringLiteral("새 문서.txt"));
      driven = true;
      ftp->Confirm();
    });
    // The trigger returns only after the browser closes, so the save has finished by the next
    // line.
    w.findChild<QAction*>("actSaveToFTP")->trigger();
    QVERIFY(driven);
    // The new file is the window's only document.
    TDocument* doc = w.Documents().Items().front().get();
    QCOMPARE(QString::fromStdString(doc->FileName()), QStringLiteral("FTP:work:/www/새 문서.txt"));
    QVERIFY(!ed.Modified());
    // The saved bytes end in CRLF even though none was typed.
    QCOMPARE(QByteArray::fromStdString(ReadBytes(Remote("www/새 문서.txt"))),
             QByteArray::fromStdString(CodePage::Ansi().FromUtf8("새 문서") + "\r\n"));
  }

  // Failures are reported, never shown as success, and leave the document modified.
  void failuresAreReported() {
    // One working site, one on a port where no server listens, and one with an empty password, so
    // opening it must ask for one.
    AddSite("work", m_server->Port(), Password);
    AddSite("dead", FreePort(), Password);
    AddSite("asks", m_server->Port(), "");
    TfrmQuorEditMain w({});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    ModalAnswers answers;
    // Each failed open must add exactly one message box and open no document.
    QVERIFY(!w.Documents().OpenDocument("FTP:dead:/www/index.html"));
    QCOMPARE(answers.Messages.size(), 1);
    QVERIFY(!w.Documents().OpenDocument("FTP:work:/www/missing.html"));
    QCOMPARE(answers.Messages.size(), 2);
    QVERIFY(w.Documents().Items().empty());

    // A wrong typed password: asked, refused, reported; asked again the next time.
    answers.Typed = "wrong";
    // The typed password is refused. The last message must quote the server's 530 reply.
    QVERIFY(!w.Documents().OpenDocument("FTP:asks:/www/index.html"));
    QVERIFY(answers.Messages.contains(QStringLiteral("input")));
    QVERIFY(answers.Messages.last().contains(QStringLiteral("530")));
    // A refused typed password is not kept, so the next open asks again.
    QVERIFY(FTPSites().FindByName("asks")->TypedPassword.empty());
    answers.Typed = QString::fromStdString(Password);
    answers.Messages.clear();
    TDocument* doc = w.Documents().OpenDocument("FTP:asks:/www/index.html");
    QVERIFY(doc);
    // The second open asks once and shows no message box at all.
    QCOMPARE(answers.Messages, QStringList{QStringLiteral("input")});

    // The server goes away: the save fails, says so, and the document stays modified.
    Ed(w).SetSelText("x");
    // The edit comes first, so the save has a change to send when it finds the server gone.
    m_server.reset();
    answers.Messages.clear();
    QVERIFY(!w.Documents().Save(*doc));
    QVERIFY(doc->Editor().Modified());
    QCOMPARE(answers.Messages.size(), 1);
  }

  // The browser: connect, list Korean folders, walk in, open a file, come back up.
  void browserWalksAndOpens() {
    AddSite("work", m_server->Port(), Password);
    // Shown without a modal loop. OnOpen collects the names it would open instead of opening them.
    TfrmFTP ftp;
    std::vector<std::string> opened;
    ftp.OnOpen = [&](const std::string& name) { opened.push_back(name); };
    ftp.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ftp));
    ftp.SelectSite("work");
    ftp.ConnectSite();
    QVERIFY(ftp.Session().Ftp().Connected());
    QCOMPARE(QString::fromStdString(ftp.Folder()), QStringLiteral("/"));
    QTreeWidget* list = ftp.List();
    QStringList names;
    for (int i = 0; i < list->topLevelItemCount(); ++i) names << list->topLevelItem(i)->text(0);
    QCOMPARE(names, (QStringList{QStringLiteral("www"), QStringLiteral("한글폴더")}));
    ftp.ActivateEntry(list->topLevelItem(1));
    QCOMPARE(QString::fromStdString(ftp.Folder()), QStringLiteral("/한글폴더"));
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral(".."));
    QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("문서.txt"));
    // The size column shows the file's size in bytes.
    QCOMPARE(list->topLevelItem(1)->text(1), QString::number(Cp949Text.size()));
    list->topLevelItem(1)->setSelected(true);
    // Selecting an entry copies its name into the name field that Confirm uses.
    QCOMPARE(ftp.NameField()->text(), QStringLiteral("문서.txt"));
    ftp.findChild<QCheckBox*>("chkCloseAfter")->setChecked(false);
    ftp.Confirm();
    QVERIFY(ftp.isVisible());
    QCOMPARE(opened, std::vector<std::string>{"FTP:work:/" + Folder + "/" + File});

    // Rename refuses a taken name, then renames; delete removes it; ".." goes up.
    WriteBytes(Remote(Folder + "/other.txt"), "o");
    // other.txt was written straight to disk, so the list needs a refresh to show it.
    ftp.Refresh();
    QTreeWidgetItem* doc = list->findItems(QStringLiteral("문서.txt"), Qt::MatchExactly).value(0);
    QVERIFY(doc);
    // Renaming onto a name already in the folder must fail.
    QVERIFY(!ftp.RenameEntry(doc, QStringLiteral("other.txt")));
    QVERIFY(ftp.RenameEntry(doc, QStringLiteral("새 이름.txt")));
    QVERIFY(fs::exists(Remote(Folder + "/새 이름.txt")));
    list->clearSelection();
    list->findItems(QStringLiteral("other.txt"), Qt::MatchExactly).value(0)->setSelected(true);
    ftp.DeleteSelected(false);
    QVERIFY(!fs::exists(Remote(Folder + "/other.txt")));
    // Row 0 is ".." inside a folder, so activating it goes back to the root.
    ftp.ActivateEntry(list->topLevelItem(0));
    QCOMPARE(QString::fromStdString(ftp.Folder()), QStringLiteral("/"));
    ftp.DisconnectSite();
    QVERIFY(!ftp.Session().Ftp().Connected());
  }

  // The site dialog keeps passwords out of the file; the option page keeps them out of the INI.
  void siteDialogAndOptionPageStoreNoClearPasswords() {
    // The site dialog writes its site to the file and its password to the credential store.
    TfrmFTPSite sites;
    sites.show();
    sites.NewHost(QStringLiteral("집"));
    sites.findChild<QLineEdit*>("txtAddress")->setText(QStringLiteral("127.0.0.1"));
    sites.findChild<QLineEdit*>("txtPassword")->setText(QString::fromStdString(Password));
    QVERIFY(sites.SaveSite());
    sites.accept();
    QVERIFY(fs::exists(FTPSitesFileName()));
    QVERIFY(ReadBytes(FTPSitesFileName()).find("<Name>집</Name>") != std::string::npos);
    // The password is filed under the key made from the site's name.
    QCOMPARE(Credentials().Lookup(SiteCredentialKey("집")).value_or(""), Password);

    TfrmOptionFTP page;
    // Index 3 enables the SOCKS user fields and index 1 disables them. Switching back to 3 before
    // saving checks that the typed password survives the switch.
    page.findChild<QComboBox*>("cbSocksType")->setCurrentIndex(3);
    page.findChild<QCheckBox*>("chkSocksAuth")->setChecked(true);
    QVERIFY(page.findChild<QLineEdit*>("txtSocksUser")->isEnabled());
    page.findChild<QLineEdit*>("txtSocksPassword")->setText(QString::fromStdString(Password));
    page.findChild<QComboBox*>("cbSocksType")->setCurrentIndex(1);
    QVERIFY(!page.findChild<QLineEdit*>("txtSocksUser")->isEnabled());
    page.findChild<QComboBox*>("cbSocksType")->setCurrentIndex(3);
    // SaveSettings stores the proxy type in the INI and the password in the store under
    // "proxy:socks".
    page.SaveSettings();
    TVelIniFile ini(QuorEdit().IniFileName);
    QCOMPARE(ini.ReadInteger("SOCKS Proxy", "ProxyType", 0), 3);
    QCOMPARE(Credentials().Lookup("proxy:socks").value_or(""), Password);
    // A fresh page gets the password back from the store, not from the INI.
    TfrmOptionFTP again;
    again.LoadSettings();
    QCOMPARE(again.findChild<QLineEdit*>("txtSocksPassword")->text(), QString::fromStdString(Password));
  }
};

// Creates the QApplication and runs every private slot of the test object.
QTEST_MAIN(FtpWindowsTest)
#include "FtpWindowsTest.moc"
