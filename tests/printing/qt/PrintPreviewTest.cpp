// The preview window on the print flow: page moves and their label, zoom modes and their scale,
// several pages per sheet, the paper drawn, and printing from the window.
#include <QApplication>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolButton>
#include <QtTest>

#include "PrintTestDocument.h"
#include "printing/qt/VelEditorPrintPreview.h"
#include "printing/qt/VelPrintFlow.h"
#include "printing/qt/fOptionPrint.h"
#include "printing/qt/fPrintPreview.h"

using namespace printqt;

// Each test installs its checks as the flow's preview hook and then calls Preview, so the checks
// run on the window the flow built.
class PrintPreviewTest : public QObject {
  Q_OBJECT

  // Runs checks on the preview window in place of its modal loop.
  static void Exercise(TVelPrintFlow& flow, std::function<void(TfrmPrintPreview&)> checks) {
    // The checks are captured by value, so they outlive the parameter; returning 0 ends the
    // preview as the modal loop would.
    flow.RunPreview = [checks](TfrmPrintPreview& w) {
      checks(w);
      return 0;
    };
  }

 private slots:
  void PagesAndZoom() {
    TestDocument doc;
    doc.WriteIni("PrintLineNo=True\n");
    TVelPrintFlow flow(nullptr, doc.iniFileName);
    // Stays false unless the flow actually reached the preview hook.
    bool ran = false;
    Exercise(flow, [&](TfrmPrintPreview& w) {
      ran = true;
      // A fixed window size gives a known viewport for the fit and scroll comparisons.
      w.resize(900, 700);
      w.show();
      // Geometry is only final once the window is exposed; the paper rectangle depends on it.
      QVERIFY(QTest::qWaitForWindowExposed(&w));
      TVelEditorPrintPreview& preview = w.Preview();
      const int count = preview.PageCount();
      // More than three pages, so first, next, last and PageUp each land on a different page.
      QVERIFY(count > 3);
      // The label is the 1-based current page over the count; CurrentPage itself is 0-based.
      QCOMPARE(w.lblPage->text(), QStringLiteral("1 / %1").arg(count));
      QVERIFY(!w.btnPrev->isEnabled());
      w.btnNext->click();
      QCOMPARE(w.lblPage->text(), QStringLiteral("2 / %1").arg(count));
      w.btnLast->click();
      QCOMPARE(w.lblPage->text(), QStringLiteral("%1 / %1").arg(count));
      QVERIFY(!w.btnNext->isEnabled());
      // From the last page (count - 1) PageUp moves one page back, to count - 2.
      QTest::keyClick(&preview, Qt::Key_PageUp);
      QCOMPARE(preview.CurrentPage(), count - 2);
      QTest::keyClick(&preview, Qt::Key_Home);
      QCOMPARE(preview.CurrentPage(), 0);

      // Fit page: the whole paper inside the window, 40 pixels to spare in one direction.
      const QRect fit = preview.PaperRect();
      const QSize client = preview.viewport()->size();
      QVERIFY(fit.width() <= client.width() - 40 && fit.height() <= client.height() - 40);
      // The paper keeps its shape, so only the limiting side meets the 40-pixel margin exactly.
      QVERIFY(fit.width() == client.width() - 40 || fit.height() == client.height() - 40);
      // Zoom in is disabled while fitting the page and enabled again at 100 % below.
      QVERIFY(!w.btnZoomIn->isEnabled());
      QCOMPARE(w.lblZoom->text(), QStringLiteral("%1 %").arg(preview.ZoomScale()));
      w.btnFitWidth->click();
      QCOMPARE(preview.PaperRect().width(), client.width() - 40);
      w.btnZoomAll->click();
      QCOMPARE(w.lblZoom->text(), QStringLiteral("100 %"));
      QVERIFY(w.btnZoomIn->isEnabled());
      const int full = preview.PaperRect().width();
      w.btnZoomIn->click();
      QCOMPARE(w.lblZoom->text(), QStringLiteral("110 %"));
      // Zoom steps by 10 points of scale: a 800-pixel paper at 100 % becomes 880 at 110 %.
      QCOMPARE(preview.PaperRect().width(), full * 110 / 100);
      // A right click on the paper zooms out one step, 110 back to 100.
      QTest::mouseClick(preview.viewport(), Qt::RightButton);  // click zoom: out by 10
      QCOMPARE(preview.ZoomScale(), 100);
      // A paper larger than the window starts 20 pixels in and scrolls.
      QCOMPARE(preview.PaperRect().top(), 20);
      QTest::keyClick(&preview, Qt::Key_Down);
      QVERIFY(preview.PaperRect().top() < 20);

      // The paper is white with text on it.
      w.btnFitPage->click();
      const QImage shot = preview.viewport()->grab().toImage();
      const QRect paper = preview.PaperRect();
      // Three pixels in from the corner is still inside the paper's margin, where nothing is
      // printed.
      QCOMPARE(shot.pixelColor(paper.left() + 3, paper.top() + 3), QColor(Qt::white));
      int dark = 0;
      // Counts dark pixels over the top third of the paper; more than 200 means text was actually
      // drawn there.
      for (int y = paper.top(); y < paper.top() + paper.height() / 3; ++y)
        for (int x = paper.left(); x < paper.right(); ++x) dark += shot.pixelColor(x, y).lightness() < 128;
      QVERIFY(dark > 200);
      w.btnClose->click();
    });
    // Runs the whole flow, which calls the hook above in place of showing the preview modally.
    flow.Preview(doc.Document());
    QVERIFY(ran);
  }

  void FourPagesPerSheetStepBySheet() {
    TestDocument doc;
    // Stored value 1 means four pages to a sheet, so every page move steps by four.
    doc.WriteIni("PagesPerSheet=1\n");
    TVelPrintFlow flow(nullptr, doc.iniFileName);
    Exercise(flow, [&](TfrmPrintPreview& w) {
      w.show();
      TVelEditorPrintPreview& preview = w.Preview();
      const int count = preview.PageCount();
      QCOMPARE(preview.PageStep(), 4);
      w.btnNext->click();
      QCOMPARE(preview.CurrentPage(), 4);
      w.btnLast->click();
      // Last goes to the first page of the last sheet: with 10 pages, 4 * (9 / 4) = 8.
      QCOMPARE(preview.CurrentPage(), 4 * ((count - 1) / 4));
      w.btnPrev->click();
      QCOMPARE(preview.CurrentPage(), 4 * ((count - 1) / 4) - 4);
    });
    flow.Preview(doc.Document());
  }

  void PrintButtonPrintsAndOptionsRepaginate() {
    TestDocument doc;
    TVelPrintFlow flow(nullptr, doc.iniFileName);
    int before = 0, after = 0;
    // Stands in for the options dialog: saves nine pages to a sheet and wider margins to the ini
    // file, reloads them into the flow, and returns true so the preview repaginates.
    flow.EditOptions = [&](QWidget*) {
      TVelEditorPrintOptions o = flow.Options();
      o.PagesPerSheet = apps9;
      o.MarginTop = o.MarginBottom = 50;  // fewer rows to a page
      o.SaveToIni(doc.iniFileName);
      flow.LoadOptions();
      return true;
    };
    Exercise(flow, [&](TfrmPrintPreview& w) {
      w.show();
      before = w.Preview().PageCount();
      QVERIFY(w.btnOptions->isVisible());
      w.btnOptions->click();
      after = w.Preview().PageCount();
      QCOMPARE(w.Preview().PageStep(), 9);
      // The print button opens the print dialog through RunPrintDialog, which is installed below
      // before Preview runs.
      w.btnPrint->click();
    });
    const QString pdf = doc.Path("from-preview.pdf");
    flow.RunPrintDialog = [&](QPrintDialog& dialog) {
      // Output goes to a PDF file so the test can check that printing from the preview produced
      // one.
      flow.Printer().setOutputFormat(QPrinter::PdfFormat);
      flow.Printer().setOutputFileName(pdf);
      flow.Printer().setPrintRange(QPrinter::AllPages);
      // The print options are a tab of the dialog.
      const QList<TfrmOptionPrint*> pages = dialog.findChildren<TfrmOptionPrint*>();
      // The dialog is accepted only when it carries exactly one options page, so the PDF appears
      // only if the options tab was there.
      if (pages.size() != 1) return 0;
      return static_cast<int>(QDialog::Accepted);
    };
    flow.Preview(doc.Document());
    QVERIFY(after > before);
    QVERIFY(QFileInfo::exists(pdf));
  }
};

QTEST_MAIN(PrintPreviewTest)
#include "PrintPreviewTest.moc"
