/*
 * Runs the print, preview and print-all commands over one shared printer, printing system, painter
 * and option set. Each job goes through Attach, which hands the editor to the printing system,
 * measures fonts on the current printer and paginates. RunJob prints a page range with a status
 * window, then clears the system's events and editor and reports a failure. The dialogs are
 * reached through replaceable callbacks set in the constructor. Option changes are saved to the
 * settings file and read back with LoadOptions.
 */
#include "printing/qt/VelPrintFlow.h"

#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/VelIniFile.h"
#include "app/VelIniSettings.h"
#include "app/qt/GetMsgQt.h"
#include "controls/qt/DateTimeFormatQt.h"
#include "controls/qt/QuorEditUtilsQt.h"
#include "printing/qt/VelPrinterTarget.h"
#include "printing/qt/fOptionPrint.h"
#include "printing/qt/fPrintPreview.h"
#include "printing/qt/fPrintStatus.h"
#include "text/VelEditor.h"

namespace {

// The n-th document of one "print all" to a file goes to "name-n.pdf": one file would hold
// only the last document.
QString NumberedFileName(const QString& fileName, int n) {
  // docs/out.pdf with n = 2 gives docs/out-2.pdf; a name without a suffix gets none.
  const QFileInfo info(fileName);
  const QString suffix = info.suffix().isEmpty() ? QString() : '.' + info.suffix();
  return info.path() + '/' + info.completeBaseName() + QStringLiteral("-%1").arg(n) + suffix;
}

}  // namespace

TVelPrintFlow::TVelPrintFlow(QWidget* owner, std::string iniFileName)
    : m_owner(owner), m_iniFileName(std::move(iniFileName)), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  // Page geometry is measured from the paper's edges; the margins are the options'.
  m_printer->setFullPage(true);
  // The system keeps this pointer, so options that LoadOptions later writes into m_options reach
  // it without another call.
  m_ps.SetPrintOptions(&m_options);
  LoadOptions();
  // Replaceable callbacks; by default the dialogs run modally.
  RunPrintDialog = [](QPrintDialog& dialog) { return dialog.exec(); };
  RunPreview = [](TfrmPrintPreview& window) { return window.exec(); };
  EditOptions = [this](QWidget* parent) { return EditOptionsDialog(parent); };
  ShowError = [this](const QString& text) { ShowWarning(m_owner, text, QStringLiteral("QuorEdit")); };
}

TVelPrintFlow::~TVelPrintFlow() = default;

void TVelPrintFlow::LoadOptions() {
  // A settings file without formats takes the interface locale's long formats.
  const QLocale locale = InterfaceLocale();
  SystemDateTimeFormats().LongDate = ClassLibraryDateTimeFormat(LocaleDateTimeFormat(locale, lfLongDate)).toStdString();
  SystemDateTimeFormats().LongTime = ClassLibraryDateTimeFormat(LocaleDateTimeFormat(locale, lfLongTime)).toStdString();
  TVelEditorPrintOptions options;
  options.LoadFromIni(m_iniFileName);
  m_options = options;
}

void TVelPrintFlow::PrinterSetup() {
  QPageSetupDialog dialog(m_printer.get(), m_owner);
  dialog.exec();
}

void TVelPrintFlow::Attach(const TVelPrintDocument& document, bool selectionOnly) {
  m_ps.SetEditor(document.Editor, document.Syntax);
  // Metrics depend on the printer's resolution and paper, so Attach must run again after any
  // printer change.
  m_ps.SetMetrics(m_painter.Measure(*m_printer, m_options, document.Spacing));
  m_ps.Paginate(selectionOnly);
}

TVelPrintNoteContext TVelPrintFlow::Context(const TVelPrintDocument& document) const {
  // The time is read once per call, so every page of one job or preview carries the same date and
  // time.
  const QDateTime now = QDateTime::currentDateTime();
  const QLocale locale = InterfaceLocale();
  TVelPrintNoteContext context;
  context.Date = FormatDateTimeText(QString::fromStdString(m_options.DateFormat), now, locale).toStdString();
  context.Time = FormatDateTimeText(QString::fromStdString(m_options.TimeFormat), now, locale).toStdString();
  context.FileName = document.FileName;
  return context;
}

bool TVelPrintFlow::AskPrintDialog(bool allowPageRange, bool selected) {
  QPrintDialog dialog(m_printer.get(), m_owner);
  QAbstractPrintDialog::PrintDialogOptions options =
      QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintSelection | QAbstractPrintDialog::PrintShowPageSize;
  // The page range is offered only when one document's pages are known; PrintAll passes false.
  if (allowPageRange) options |= QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCurrentPage;
  dialog.setOptions(options);
  if (allowPageRange) {
    // At least 1, so the dialog gets a valid range even with no pages.
    const int count = std::max(1, m_ps.PageCount());
    dialog.setMinMax(1, count);
    dialog.setFromTo(1, count);
  }
  dialog.setPrintRange(selected ? QAbstractPrintDialog::Selection : QAbstractPrintDialog::AllPages);
  // The print options are one tab of the dialog, so they can be changed on the way.
  TVelIniFile ini(m_iniFileName);
  TVelIniSettings settings(ini);
  auto* page = new TfrmOptionPrint(settings);
  page->setWindowTitle(GetMsgQ(319));
  page->LoadSettings();
  // A snapshot, so settings are saved and reloaded only when the tab's options were changed.
  const TVelEditorPrintOptions shown = page->Options();
  dialog.setOptionTabs({page});
  if (RunPrintDialog(dialog) != QDialog::Accepted) return false;
  if (page->Options() != shown) {
    page->SaveSettings();
    LoadOptions();
  }
  return true;
}

TVelPrintResult TVelPrintFlow::Print(const TVelPrintDocument& document) {
  if (!document.Editor) return aprNothing;
  Attach(document, false);
  // The dialog opens on Selection when the editor has a selection.
  if (!AskPrintDialog(true, document.Editor->SelectAvail())) return aprNothing;
  // The dialog may have chosen another printer, paper or options: paginate again.
  const QPrinter::PrintRange range = m_printer->printRange();
  Attach(document, range == QPrinter::Selection);
  int first = 0;
  int last = m_ps.PageCount() - 1;
  if (range == QPrinter::PageRange) {
    // Dialog pages are 1-based and the system's are 0-based; the end is capped at the last page.
    first = std::max(0, m_printer->fromPage() - 1);
    last = std::min(m_printer->toPage() - 1, last);
  } else if (range == QPrinter::CurrentPage) {
    // The page that holds the caret.
    first = last = std::max(0, m_ps.PageAt(document.Editor->CaretY(), document.Editor->CaretX()));
  }
  return RunJob(document, first, last);
}

void TVelPrintFlow::Preview(const TVelPrintDocument& document) {
  if (!document.Editor) return;
  const bool selectionOnly = document.Editor->SelectAvail();
  Attach(document, selectionOnly);
  TfrmPrintPreview window(m_owner);
  // The preview opens over the owner's whole window.
  if (m_owner) window.setGeometry(m_owner->window()->geometry());
  window.SetEditorPrintingSystem(&m_ps, &m_painter, Context(document));
  // Reattaches with the same selection choice, so the preview shows pages laid out with the new
  // options. The document is captured by reference, which holds because the lambda only runs
  // inside RunPreview below.
  window.OnEditOptions = [this, &document, selectionOnly](QWidget* parent) {
    if (!EditOptions || !EditOptions(parent)) return false;
    Attach(document, selectionOnly);
    return true;
  };
  RunPreview(window);
  const bool print = window.PrintRequested();
  // The editor is detached before Print, which attaches it again.
  m_ps.SetEditor(nullptr);
  if (print) Print(document);
}

TVelPrintResult TVelPrintFlow::PrintAll(const std::vector<TVelPrintDocument>& documents) {
  // One dialog serves all documents, and its selection choice applies to each of them.
  if (documents.empty() || !AskPrintDialog(false, false)) return aprNothing;
  const bool selectionOnly = m_printer->printRange() == QPrinter::Selection;
  const QString outputFile = m_printer->outputFileName();
  TVelPrintResult result = aprNothing;
  for (size_t i = 0; i < documents.size(); ++i) {
    if (!documents[i].Editor) continue;
    // The first document keeps the chosen name and later ones are numbered: the second gets "-2".
    if (!outputFile.isEmpty() && i > 0) m_printer->setOutputFileName(NumberedFileName(outputFile, static_cast<int>(i) + 1));
    Attach(documents[i], selectionOnly);
    result = RunJob(documents[i], 0, m_ps.PageCount() - 1);
    // A cancel or a failure stops the remaining documents; the result is the last job's.
    if (result == aprCancelled || result == aprFailed) break;
  }
  // Restores the name the dialog chose, replacing the last numbered one.
  m_printer->setOutputFileName(outputFile);
  return result;
}

TVelPrintResult TVelPrintFlow::RunJob(const TVelPrintDocument& document, int first, int last) {
  TfrmPrintStatus status(m_owner);
  status.Attach(m_ps.Events, QString::fromStdString(document.FileName));
  TVelPrinterTarget target(*m_printer, m_ps, m_painter, Context(document));
  const TVelPrintResult result = m_ps.Print(target, first, last, document.FileName, m_printer->copyCount());
  // The status window attached to these events is destroyed at the end of this function, so the
  // events are cleared first.
  m_ps.Events = {};
  m_ps.SetEditor(nullptr);
  Report(document, result);
  return result;
}

void TVelPrintFlow::Report(const TVelPrintDocument& document, TVelPrintResult result) {
  // Only failures are reported, and only when a ShowError callback is set.
  if (result != aprFailed || !ShowError) return;
  ShowError(GetMsgQ(350, QString::fromStdString(document.FileName), QString::fromStdString(m_ps.LastError())));
}

bool TVelPrintFlow::EditOptionsDialog(QWidget* parent) {
  TVelIniFile ini(m_iniFileName);
  TVelIniSettings settings(ini);
  QDialog dialog(parent);
  dialog.setObjectName("dlgPrintOptions");
  dialog.setWindowTitle(GetMsgQ(319));
  auto* page = new TfrmOptionPrint(settings, &dialog);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  // Built-in captions are used when the message text is empty.
  buttons->button(QDialogButtonBox::Ok)->setText(GetMsgQ(13).isEmpty() ? QStringLiteral("확인") : GetMsgQ(13));
  buttons->button(QDialogButtonBox::Cancel)->setText(GetMsgQ(14).isEmpty() ? QStringLiteral("취소") : GetMsgQ(14));
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(page);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  // A cancel leaves the settings file and the loaded options untouched.
  if (dialog.exec() != QDialog::Accepted) return false;
  page->SaveSettings();
  LoadOptions();
  return true;
}
