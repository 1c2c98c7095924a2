// Printing a document to PDF through the print flow: the file holds exactly the pages the model
// computed, each page's text as pdftotext reads it; cancelling between pages leaves no file;
// a file that cannot be written is reported.
#include <QApplication>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

#include "PrintTestDocument.h"
#include "printing/qt/VelPrintFlow.h"
#include "printing/qt/fPrintStatus.h"

using namespace printqt;

namespace {

// Standard output of a program, through the shared helper.
QString Run(const QString& program, const QStringList& args) { return RunProgram(program, args); }

// Lines of text without blank ones, blanks collapsed: what a page says, whatever the spacing.
QStringList Normalized(const QStringList& lines) {
  // Trims every line and collapses inner runs of blanks, so "  12   int x; " becomes "12 int x;"
  // and blank lines drop out.
  QStringList out;
  for (QString line : lines) {
    line = line.simplified();
    if (!line.isEmpty()) out << line;
  }
  return out;
}

// Model text is in the Ansi code page that TestDocument sets; it is converted to UTF-8 to compare
// with pdftotext's output.
QString Utf8(const std::string& ansi) { return QString::fromStdString(CodePage::Ansi().ToUtf8(ansi)); }

// The page's text as the model has it: the header's texts, the rows (number and runs), the footer.
QStringList ModelPage(const TVelEditorPrintingSystem& ps, int index, const TVelPrintNoteContext& context) {
  QStringList lines;
  // The texts of one band are joined by single spaces, and a band with no texts adds no line.
  auto band = [&](const TVelPrintBand& b) {
    QStringList parts;
    for (const TVelPrintBandText& t : b.Texts) parts << Utf8(t.Text);
    if (!parts.isEmpty()) lines << parts.join(' ');
  };
  band(ps.HeaderBand(index, context));
  std::vector<TVelPrintRow> rows;
  ps.PageRows(index, rows);
  for (const TVelPrintRow& row : rows) {
    std::string text;
    for (const TVelPrintRun& run : row.Runs) {
      // Pads with spaces up to the run's column, so each run lands where it is printed: "int"
      // followed by a run at column 4 gives "int " and then the run.
      text.resize(static_cast<size_t>(run.Col), ' ');
      text += run.Text;
    }
    // Continuation rows have an empty number, so after normalizing they begin with their text
    // rather than a digit.
    lines << Utf8(row.Number) + "  " + Utf8(text);
  }
  band(ps.FooterBand(index, context));
  return Normalized(lines);
}

}  // namespace

class PrintToPdfTest : public QObject {
  Q_OBJECT

  // Answers the print dialog: to a PDF file, the range given (pages preset from 1 to the count).
  static void AnswerWithPdf(TVelPrintFlow& flow, const QString& pdf, QPrinter::PrintRange range = QPrinter::AllPages,
                            int from = 0, int to = 0) {
    // The flow is captured by reference and the rest by value, since AnswerWithPdf returns long
    // before the dialog is shown.
    flow.RunPrintDialog = [&flow, pdf, range, from, to](QPrintDialog& dialog) {
      flow.Printer().setOutputFormat(QPrinter::PdfFormat);
      flow.Printer().setOutputFileName(pdf);
      flow.Printer().setPrintRange(range);
      flow.Printer().setFromTo(from, to);
      // Accepting only when the dialog was preset to pages 1 through more than 1 checks that the
      // flow set the range before showing it.
      return dialog.minPage() == 1 && dialog.maxPage() > 1 ? static_cast<int>(QDialog::Accepted) : 0;
    };
  }

 private slots:
  void initTestCase() {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed");
  }

  void PagesInThePdfAreThePagesOfTheModel() {
    TestDocument doc;
    doc.WriteIni(
        "PrintLineNo=True\nPrintWordWrap=True\nPrintSeperator=True\nHeaderLeft=%f%\nHeaderCenter=%p% / %P%\n"
        "HeaderRight=%d%\nFooterLeft=%F%\nFooterRight=%t%\nPrintDateFormat=yyyy-mm-dd\nPrintTimeFormat=hh:nn\n");
    const QString pdf = doc.Path("out.pdf");
    TVelPrintFlow flow(nullptr, doc.iniFileName);
    AnswerWithPdf(flow, pdf);
    QString error;
    // Keeps the flow's error message instead of showing it, for the check below.
    flow.ShowError = [&error](const QString& text) { error = text; };
    QCOMPARE(flow.Print(doc.Document()), aprPrinted);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(QFileInfo::exists(pdf));

    // The same pagination again, on the same printer and options.
    TVelEditorPrintingSystem ps;
    TVelPrintPainter painter;
    doc.Paginate(flow, ps, painter);
    QVERIFY(ps.PageCount() > 3);
    QCOMPARE(PdfPageCount(pdf), ps.PageCount());

    // Qt's "yyyy-MM-dd" gives the same text as the class-library "yyyy-mm-dd" written to the ini
    // file.
    const QString date = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    TVelPrintNoteContext context{date.toStdString(), "", doc.fileName, 0, 0};
    bool sawContinuation = false;
    for (int page = 0; page < ps.PageCount(); ++page) {
      const QString n = QString::number(page + 1);
      // One page at a time, with layout kept, to standard output.
      QStringList text = Normalized(Run("pdftotext", {"-layout", "-f", n, "-l", n, pdf, "-"}).split('\n'));
      // The time is whatever the clock said while printing: take it from the page.
      QVERIFY2(!text.isEmpty() && text.last().contains(QRegularExpression("\\d\\d:\\d\\d$")), qPrintable(text.join('|')));
      // The clock time cannot be known ahead, so the page's own five-character time goes into the
      // context the model page is built with.
      context.Time = text.last().right(5).toStdString();
      const QStringList expected = ModelPage(ps, page, context);
      QCOMPARE(text, expected);
      // %f% prints the bare file name, followed by the page over the count and the date.
      QVERIFY(expected.first().startsWith(QStringLiteral("한글주석.c %1 / %2 ").arg(page + 1).arg(ps.PageCount())));
      QVERIFY(expected.last().startsWith(QString::fromStdString(doc.fileName)));
      // Between header and footer, a row that starts with something other than a digit is a
      // wrapped continuation.
      for (int i = 1; i + 1 < expected.size(); ++i) sawContinuation |= !expected[i].front().isDigit();
    }
    QVERIFY(sawContinuation);  // wrapped rows print without a number
    // When QE_KEEP_PDF is set, a copy of the PDF is kept for looking at by hand.
    if (qEnvironmentVariableIsSet("QE_KEEP_PDF")) QFile::copy(pdf, qEnvironmentVariable("QE_KEEP_PDF"));
    const QString all = Run("pdftotext", {"-layout", pdf, "-"});
    QVERIFY(all.contains(QStringLiteral("한글 주석이 여러 줄에 걸쳐")));
    // Every placeholder was expanded, none printed literally.
    QVERIFY(!all.contains(QStringLiteral("%p%")) && !all.contains(QStringLiteral("%f%")));
  }

  void FourPagesToASheet() {
    TestDocument doc;
    // Stored value 1 puts four pages on each sheet.
    doc.WriteIni("PagesPerSheet=1\nPrintLineNo=True\nHeaderCenter=%p% / %P%\n");
    const QString pdf = doc.Path("sheets.pdf");
    TVelPrintFlow flow(nullptr, doc.iniFileName);
    AnswerWithPdf(flow, pdf);
    QCOMPARE(flow.Print(doc.Document()), aprPrinted);
    if (qEnvironmentVariableIsSet("QE_KEEP_PDF")) QFile::copy(pdf, qEnvironmentVariable("QE_KEEP_PDF") + ".2x2.pdf");
    const QString text = Run("pdftotext", {"-layout", pdf, "-"});
    const QRegularExpression total(QStringLiteral("1 / (\\d+)"));
    // The number of logical pages is read from the first page's "1 / N".
    const int pages = total.match(text).captured(1).toInt();
    QVERIFY(pages > 4);
    // Sheets are the pages divided by four, rounded up: 13 pages make 4 sheets.
    QCOMPARE(PdfPageCount(pdf), (pages + 3) / 4);
    const QString first = Run("pdftotext", {"-f", "1", "-l", "1", pdf, "-"});
    for (int page = 1; page <= 4; ++page) QVERIFY(first.contains(QStringLiteral("%1 / %2").arg(page).arg(pages)));
    QVERIFY(!first.contains(QStringLiteral("5 / %1").arg(pages)));
  }

  void PageRangeAndCurrentPage() {
    TestDocument doc;
    doc.WriteIni("PrintLineNo=True\nHeaderCenter=%p% / %P%\n");
    TVelPrintFlow flow(nullptr, doc.iniFileName);
    // Installs the dialog answer afresh for each print, since every call gets a different file and
    // range.
    auto printRange = [&](const QString& pdf, QPrinter::PrintRange range, int from, int to) {
      AnswerWithPdf(flow, pdf, range, from, to);
      return flow.Print(doc.Document());
    };
    const QString range = doc.Path("range.pdf");
    QCOMPARE(printRange(range, QPrinter::PageRange, 2, 3), aprPrinted);
    const QString text = Run("pdftotext", {"-layout", range, "-"});
    // Page 1 is not printed, so the total is read from "2 / N".
    const int total = QRegularExpression(QStringLiteral("2 / (\\d+)")).match(text).captured(1).toInt();
    QVERIFY(text.contains(QStringLiteral("3 / %1").arg(total)) && !text.contains(QStringLiteral("1 / %1").arg(total)));
    QCOMPARE(PdfPageCount(range), 2);

    doc.editor.SetCaretXY({0, 200});
    const QString current = doc.Path("current.pdf");
    QCOMPARE(printRange(current, QPrinter::CurrentPage, 0, 0), aprPrinted);
    QCOMPARE(PdfPageCount(current), 1);
    // A row numbered 201 appears at the start of a line in the printed page.
    QVERIFY(Run("pdftotext", {"-layout", current, "-"}).contains(QRegularExpression("\\n\\s*201 ")));
  }

  void CancelStopsBetweenPagesAndLeavesNoFile() {
    TestDocument doc;
    doc.WriteIni("PrintLineNo=True\n");
    const QString pdf = doc.Path("cancelled.pdf");
    TVelPrintFlow flow(nullptr, doc.iniFileName);
    AnswerWithPdf(flow, pdf);
    int cancelledAt = 0;
    QTimer clicker;
    // An interval of 0 fires on every pass of the event loop that printing keeps running while its
    // status window is up.
    clicker.setInterval(0);
    QObject::connect(&clicker, &QTimer::timeout, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* status = qobject_cast<TfrmPrintStatus*>(w);
        // Waits until the progress reaches 2, and acts only once.
        if (!status || !status->isVisible() || status->pbProgress->value() < 2 || cancelledAt) continue;
        cancelledAt = status->pbProgress->value();
        QVERIFY(status->lblMessage->text().contains(QStringLiteral("(2 페이지)")));
        status->btnCancel->click();
      }
    });
    clicker.start();
    // Cancelling from the status window ends the print as cancelled rather than failed.
    QCOMPARE(flow.Print(doc.Document()), aprCancelled);
    QCOMPARE(cancelledAt, 2);
    // A print cancelled part-way leaves no partial PDF behind.
    QVERIFY(!QFileInfo::exists(pdf));
  }

  void AFileThatCannotBeWrittenIsReported() {
    TestDocument doc;
    TVelPrintFlow flow(nullptr, doc.iniFileName);
    // The folder does not exist, so the PDF cannot be created.
    AnswerWithPdf(flow, doc.Path("no such folder/out.pdf"));
    QString error;
    flow.ShowError = [&error](const QString& text) { error = text; };
    QCOMPARE(flow.Print(doc.Document()), aprFailed);
    // The message starts with the document's full file name.
    QVERIFY2(error.startsWith(QStringLiteral("'%1' 문서를 인쇄하지 못했습니다.").arg(QString::fromStdString(doc.fileName))),
             qPrintable(error));
  }
};

QTEST_MAIN(PrintToPdfTest)
#include "PrintToPdfTest.moc"
