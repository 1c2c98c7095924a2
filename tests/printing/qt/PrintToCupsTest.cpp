// Printing to a CUPS printer: a private scheduler (cupsd on a socket in a temporary folder)
// with one queue whose backend keeps each job's document. The document goes out through the
// print flow exactly as to a real printer, and the job that arrives holds the model's pages.
// Skipped when the CUPS scheduler is not installed.
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "PrintTestDocument.h"
#include "printing/qt/VelPrintFlow.h"

using namespace printqt;

namespace {

void WriteText(const QString& path, const QString& text) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(text.toUtf8());
}

}  // namespace

class PrintToCupsTest : public QObject {
  Q_OBJECT

  QTemporaryDir m_root;
  QProcess m_cupsd;
  QString m_output;

  // Configuration, folders and the backend of a scheduler that lives in m_root only.
  void Configure(const QString& root) {
    for (const char* dir : {"spool", "cache", "state", "log", "tmp", "bin/backend", "out"}) QDir(root).mkpath(dir);
    QFile::setPermissions(root, QFileDevice::Permissions(0x7755));
    QFile::link("/usr/lib/cups/daemon", root + "/bin/daemon");
    QFile::setPermissions(root + "/out", QFileDevice::Permissions(0x7777));  // the backend runs as lp
    WriteText(root + "/cupsd.conf", "Listen " + root + "/cups.sock\nWebInterface No\n"
                                    "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                    "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n");
    WriteText(root + "/cups-files.conf",
              QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/tmp\nCacheDir %1/cache\n"
                             "StateDir %1/state\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                             "PageLog %1/log/page_log\nServerBin %1/bin\nDataDir /usr/share/cups\n")
                  .arg(root));
    const QString backend = root + "/bin/backend/qetest";
    WriteText(backend,
              "#!/bin/sh\n"
              "if [ $# -eq 0 ]; then echo 'direct qetest \"Unknown\" \"QuorEdit test printer\"'; exit 0; fi\n"
              "out=\"${DEVICE_URI#qetest:}\"\n"
              "if [ -n \"$6\" ]; then cat \"$6\" > \"$out.part\"; else cat > \"$out.part\"; fi\n"
              "mv \"$out.part\" \"$out\"\n");
    QFile::setPermissions(backend, QFileDevice::Permissions(0x7555));
  }

  bool Lpadmin(const QStringList& args) {
    QProcess p;
    p.start(QStandardPaths::findExecutable("lpadmin", {"/usr/sbin", "/usr/bin"}), args);
    return p.waitForFinished(20000) && p.exitCode() == 0;
  }

 private slots:
  void initTestCase() {
    const QString cupsd = QStandardPaths::findExecutable("cupsd", {"/usr/sbin"});
    if (cupsd.isEmpty() || QStandardPaths::findExecutable("lpadmin", {"/usr/sbin", "/usr/bin"}).isEmpty())
      QSKIP("the CUPS scheduler (cups-daemon, cups-client) is not installed");
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty()) QSKIP("pdfinfo (poppler-utils) is not installed");
    QVERIFY(m_root.isValid());
    const QString root = m_root.path();
    Configure(root);
    // Before any printer is looked at: the print support finds the scheduler through it.
    qputenv("CUPS_SERVER", (root + "/cups.sock").toUtf8());
    m_cupsd.start(cupsd, {"-f", "-c", root + "/cupsd.conf", "-s", root + "/cups-files.conf"});
    QVERIFY(m_cupsd.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(root + "/cups.sock"), 10000);
    m_output = root + "/out/job.pdf";
    if (!Lpadmin({"-p", "qetest", "-E", "-v", "qetest:" + m_output})) QSKIP("the private scheduler refused the queue");
  }

  void cleanupTestCase() {
    if (m_cupsd.state() == QProcess::NotRunning) return;
    m_cupsd.terminate();
    m_cupsd.waitForFinished(10000);
  }

  void JobReachesThePrinterWithTheModelsPages() {
    QVERIFY(QPrinterInfo::availablePrinterNames().contains("qetest"));
    TestDocument doc;
    doc.WriteIni("PrintLineNo=True\nHeaderCenter=%p% / %P%\n");
    TVelPrintFlow flow(nullptr, doc.iniFileName);
    flow.RunPrintDialog = [&flow](QPrintDialog&) {
      flow.Printer().setPrinterName("qetest");
      flow.Printer().setOutputFormat(QPrinter::NativeFormat);
      flow.Printer().setPrintRange(QPrinter::AllPages);
      return static_cast<int>(QDialog::Accepted);
    };
    QCOMPARE(flow.Print(doc.Document()), aprPrinted);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_output), 20000);

    TVelEditorPrintingSystem ps;
    TVelPrintPainter painter;
    doc.Paginate(flow, ps, painter);
    QCOMPARE(PdfPageCount(m_output), ps.PageCount());
    QVERIFY(RunProgram("pdfinfo", {m_output}).contains(QStringLiteral("한글주석.c")));  // the job's title
  }
};

QTEST_MAIN(PrintToCupsTest)
#include "PrintToCupsTest.moc"
