/*
 * Shows a modal progress window while a search worker runs, and moves the worker's batched results
 * into a results page's model, or into a local list when there is no page. Setup stores the
 * parameters, documents and target page. The first show schedules Start, which hooks the worker's
 * wake callback and starts a 50 ms polling timer. Each Poll drains one batch, updates the labels,
 * shows errors, puts any read-only question to the user, and closes the dialog once the batch
 * reports the run finished. Cancel, Escape and the window's close request only ask the worker to
 * stop.
 */
#include "search/qt/fFindProgress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "controls/qt/QuorEditUtilsQt.h"
#include "search/SearchMessages.h"
#include "search/qt/SearchResultsModel.h"
#include "search/qt/fSearchResult.h"

TfrmFindProgress::TfrmFindProgress(QWidget* parent) : QDialog(parent) {
  setObjectName("frmFindProgress");
  // CustomizeWindowHint with only the title hint leaves the title bar without its close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
  setModal(true);
  lblMessage = new QLabel(this);
  lblMessage->setObjectName("lblMessage");
  lblMessage->setTextFormat(Qt::PlainText);
  lblMessage->setMinimumWidth(420);
  lblCounts = new QLabel(this);
  lblCounts->setObjectName("lblCounts");
  btnCancel = new QPushButton(QStringLiteral("취소(&C)"), this);
  btnCancel->setObjectName("btnCancel");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblMessage);
  layout->addWidget(lblCounts);
  layout->addWidget(btnCancel, 0, Qt::AlignHCenter);
  connect(btnCancel, &QPushButton::clicked, this, [this] {
    m_cancelled = true;
    m_worker.Stop();
  });
  m_timer = new QTimer(this);
  m_timer->setInterval(50);
  connect(m_timer, &QTimer::timeout, this, &TfrmFindProgress::Poll);

  // AskReadOnly and ShowError are replaceable function members. By default they show message boxes
  // parented to this dialog.
  AskReadOnly = [this](const QString& fileName) {
    return ShowMessageDialog(this, QString::fromStdString(SearchMsg(331, {fileName.toStdString()})),
                             QMessageBox::Question, {mbYes, mbNo}) == mbYes;
  };
  ShowError = [this](const QString& text) { ::ShowWarning(this, text); };
}

TfrmFindProgress::~TfrmFindProgress() {
  // The wake callback is cleared first, then the worker is stopped and waited for, so destruction
  // does not finish while the run is still going.
  m_worker.OnWake = nullptr;
  m_worker.Stop();
  m_worker.Wait();
}

void TfrmFindProgress::Setup(const TSearchParameters& params, TSearchMode mode,
                             std::vector<TSearchDocumentSnapshot> documents, TfrmSearchResult* page) {
  m_params = params;
  m_mode = mode;
  m_documents = std::move(documents);
  m_page = page;
  setWindowTitle(QString::fromStdString(SearchMsg(mode == asmFind ? 71 : 73)));
}

void TfrmFindProgress::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
  // Only the first show schedules the run, and Start's own m_started check ignores any repeat.
  if (!m_started) QTimer::singleShot(100, this, &TfrmFindProgress::Start);
}

void TfrmFindProgress::Start() {
  if (m_started) return;
  m_started = true;
  // Each wake becomes a queued Poll on the dialog's thread. The QPointer drops the call if the
  // dialog is gone by then.
  QPointer<TfrmFindProgress> self(this);
  m_worker.OnWake = [self] {
    if (self) QMetaObject::invokeMethod(self.data(), [self] { if (self) self->Poll(); }, Qt::QueuedConnection);
  };
  // The documents are moved into the worker, so Setup must have been called before Start.
  m_worker.Start(m_params, m_mode, std::move(m_documents));
  m_timer->start();
}

void TfrmFindProgress::Poll() {
  if (m_asking) return;  // a question box is open; its own event loop calls us again
  TSearchBatch batch = m_worker.Take();
  if (!batch.Groups.empty()) {
    // With a page, groups go straight into its model as they arrive; without one, they collect in
    // m_collected.
    if (m_page) m_page->Model()->AddGroups(std::move(batch.Groups));
    else for (auto& g : batch.Groups) m_collected.push_back(std::move(g));
  }
  const TSearchProgress& p = batch.Progress;
  if (!p.CurrentFile.empty()) lblMessage->setText(QString::fromStdString(p.CurrentFile + SearchMsg(57)));
  // The counts read files searched / files with matches / total.
  lblCounts->setText(QStringLiteral("%1 / %2 / %3").arg(p.FilesSearched).arg(p.FilesWithMatches).arg(p.Total));
  // m_asking stays set while message boxes are open, because their event loops can deliver timer
  // ticks and queued Polls.
  m_asking = true;
  for (const std::string& error : batch.Errors) ShowError(QString::fromStdString(error));
  // The worker receives the user's yes or no to its read-only question.
  if (batch.Question) m_worker.Answer(AskReadOnly(QString::fromStdString(*batch.Question)));
  m_asking = false;
  if (batch.Finished) {
    m_timer->stop();
    m_worker.Wait();
    m_cancelled = m_worker.Summary().Cancelled;  // a cancel after the last file changes nothing
    // The dialog ends as Rejected when the run was cancelled and as Accepted otherwise.
    done(m_cancelled ? QDialog::Rejected : QDialog::Accepted);
  }
}

void TfrmFindProgress::reject() {
  // Escape and the close button cancel; the window closes when the run has ended
  m_cancelled = true;
  m_worker.Stop();
  // Before Start the window closes at once. After it, the window stays until Poll sees the run
  // finished.
  if (!m_started) QDialog::reject();
}

void TfrmFindProgress::closeEvent(QCloseEvent* event) {
  // The close event is ignored so that closing takes the same path as cancelling.
  event->ignore();
  reject();
}
