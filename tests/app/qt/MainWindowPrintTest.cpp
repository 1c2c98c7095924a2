// The print commands of the main window on a real document: preview, print to a PDF file
// through the print dialog, print all, printer set-up; and the block sum shown in full.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <fstream>
#include <functional>

#include "../../printing/qt/PrintTestDocument.h"
#include "app/QuorEdit.h"
#include "app/VelEditorDocument.h"
#include "app/qt/MainCommandSet.h"
#include "app/qt/fQuorEditMain.h"
#include "printing/qt/VelEditorPrintPreview.h"
#include "printing/qt/fPrintPreview.h"
#include "text/CodePage.h"

class MainWindowPrintTest : public QObject {
  Q_OBJECT
  QTemporaryDir m_home, m_work, m_runtime;

  std::string Work(const char* name) { return (m_work.path() + "/" + name).toStdString(); }
  // Refreshes the command set's enabled states before the lookup, so the check sees the current
  // state of the action. When the action is absent or disabled, QVERIFY2 records the failure and
  // returns from Run without triggering anything.
  static void Run(TfrmQuorEditMain& w, const char* name) {
    w.Commands().IdleUpdate();
    QAction* a = w.findChild<QAction*>(name);
    QVERIFY2(a && a->isEnabled(), name);
    a->trigger();
  }
  // Answers the next modal window with `answer` once it is up.
  void WhenModal(std::function<void(QWidget*)> answer) {
    // Parented to the test object rather than to a scope, so the timer outlives this call. It has
    // to poll: trigger() blocks inside the modal window's own event loop, and the timer's ticks
    // arrive inside that nested loop.
    auto* timer = new QTimer(this);
    timer->setInterval(20);
    connect(timer, &QTimer::timeout, this, [timer, answer] {
      QWidget* modal = QApplication::activeModalWidget();
      // Ticks that come before a modal window exists, or before it is shown, just wait for the
      // next tick.
      if (!modal || !modal->isVisible()) return;
      // Stopped before `answer` runs, so a second answer can never start while the first is
      // running. deleteLater is used because this runs inside the timer's own slot.
      timer->stop();
      timer->deleteLater();
      answer(modal);
    });
    timer->start();
  }
  // Accepts the print dialog with its output file set to `pdf`.
  void PrintDialogToFile(const QString& pdf) {
    // `pdf` is captured by value because the lambda runs after PrintDialogToFile has returned.
    WhenModal([pdf](QWidget* modal) {
      auto* dialog = qobject_cast<QPrintDialog*>(modal);
      QVERIFY(dialog);
      // Relies on Qt's own print dialog having a line edit named "filename" for the output file.
      // If no such child exists, the QVERIFY ends only this lambda.
      QLineEdit* file = dialog->findChild<QLineEdit*>("filename");
      QVERIFY(file);
      file->setText(pdf);
      dialog->accept();
    });
  }
 private slots:
  void initTestCase() {
    qputenv("QUOREDIT_HOME", m_home.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
    CodePage::SetAnsi(949);
    // FromUtf8 converts into the code page set on the line above, so these two steps must stay in
    // this order. The 150 lines of a.c are there so that the preview has more than one page.
    std::ofstream(Work("a.c"), std::ios::binary) << CodePage::Ansi().FromUtf8(std::string(
        [] {
          std::string text;
          for (int i = 0; i < 150; ++i) text += "int v" + std::to_string(i) + " = " + std::to_string(i) + "; // 값 설명\n";
          return text;
        }()));
    std::ofstream(Work("b.txt"), std::ios::binary) << "one\ntwo\n";
  }

  void PreviewThenPrintToPdf() {
    TfrmQuorEditMain w({Work("a.c")});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    int previewPages = 0;
    // `previewPages` is captured by reference. That is valid because Run returns only after the
    // preview window has closed.
    WhenModal([&previewPages](QWidget* modal) {
      auto* preview = qobject_cast<TfrmPrintPreview*>(modal);
      QVERIFY(preview);
      previewPages = preview->Preview().PageCount();
      QCOMPARE(preview->lblPage->text(), QStringLiteral("1 / %1").arg(previewPages));
      preview->btnNext->click();
      QCOMPARE(preview->lblPage->text(), QStringLiteral("2 / %1").arg(previewPages));
      preview->btnClose->click();
    });
    Run(w, "actPrintPreview");
    // Stays 0 if no preview window came up, so this check also catches a preview that never
    // opened.
    QVERIFY(previewPages >= 2);

    const QString pdf = m_work.path() + "/a.pdf";
    PrintDialogToFile(pdf);
    Run(w, "actPrint");
    // The page count of the PDF is compared only when a pdfinfo executable is on the path.
    // Otherwise the test only checks that the file exists.
    if (!QStandardPaths::findExecutable("pdfinfo").isEmpty()) QCOMPARE(printqt::PdfPageCount(pdf), previewPages);
    else QVERIFY(QFileInfo::exists(pdf));
  }

  void PrintAllGivesEachDocumentItsFile() {
    TfrmQuorEditMain w({Work("a.c"), Work("b.txt")});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.Documents().Items().size(), size_t(2));
    const QString pdf = m_work.path() + "/all.pdf";
    PrintDialogToFile(pdf);
    // One print dialog serves every document. The first document's output keeps the chosen name,
    // and the second's gets "-2" before the extension.
    Run(w, "actPrintAll");
    QVERIFY(QFileInfo::exists(pdf));
    QVERIFY(QFileInfo::exists(m_work.path() + "/all-2.pdf"));
  }

  void PrinterSetupOpensThePageSetup() {
    TfrmQuorEditMain w({Work("b.txt")});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    bool shown = false;
    WhenModal([&shown](QWidget* modal) {
      shown = qobject_cast<QPageSetupDialog*>(modal) != nullptr;
      // close() dismisses the page setup without accepting it.
      modal->close();
    });
    // Found and triggered directly, without Run. There is no IdleUpdate and no enabled check for
    // this menu item.
    QAction* item = w.findChild<QAction*>("mnuPrinterSetup");
    QVERIFY(item);
    item->trigger();
    QVERIFY(shown);
  }

  void BlockSumShowsTheFullFigure() {
    std::ofstream(Work("sum.txt"), std::ios::binary) << "1234567.5\n1000000\n";
    TfrmQuorEditMain w({Work("sum.txt")});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    TVelEditor& ed = dynamic_cast<TVelEditorDocument&>(w.Documents().Items()[0]->Editor()).Editor();
    ed.SetBlockMode(abmColumn);
    ed.SetSelStart({0, 0});
    // A column block from (0,0) to (9,1) covers nine columns of both lines, "1234567.5" and
    // "1000000". Their sum must appear with its fraction and all of its digits.
    ed.SetSelEnd({9, 1});
    QString shown;
    WhenModal([&shown](QWidget* modal) {
      if (auto* box = qobject_cast<QMessageBox*>(modal)) shown = box->text();
      modal->close();
    });
    Run(w, "actSumSelectedBlock");
    QCOMPARE(shown, QStringLiteral("2234567.5"));
  }
};

QTEST_MAIN(MainWindowPrintTest)
#include "MainWindowPrintTest.moc"
