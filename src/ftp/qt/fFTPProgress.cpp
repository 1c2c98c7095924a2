/*
 * Shows a modal progress window for one FTP job run on a session. Execute stores the session and
 * job, routes the session's message and work signals to the message pane and the labels, schedules
 * Start and runs the dialog's event loop. Start posts the job to the session, with events that
 * pass file name and size back to this thread. Finish closes the window with the result, either
 * when the job completes or at once when Post refuses it. Cancel aborts a running job and leaves
 * the closing to Finish; otherwise it rejects directly.
 */
#include "ftp/qt/fFTPProgress.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "controls/qt/QuorEditUtilsQt.h"
#include "ftp/qt/FtpMessagePane.h"
#include "ftp/qt/FtpSession.h"

namespace {

// Formats seconds as hours, minutes and seconds, with negative values shown as zero; for example,
// 3725 seconds gives "01:02:05".
QString Clock(qint64 seconds) {
  if (seconds < 0) seconds = 0;
  return QString::asprintf("%.2d:%.2d:%.2d", static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                           static_cast<int>(seconds % 60));
}

QLabel* Value(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setMinimumWidth(160);
  return label;
}

}  // namespace

TfrmFTPProgress::TfrmFTPProgress(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmFTPProgress"));
  setWindowTitle(QStringLiteral("FTP 진행 상황"));
  auto* grid = new QGridLayout;
  auto caption = [this](const char* name, const QString& text) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    return label;
  };
  m_lblFileName = Value(this, "lblFileName");
  m_lblSize = Value(this, "lblSize");
  m_lblElapsed = Value(this, "lblElapsed");
  m_lblRemain = Value(this, "lblRemain");
  m_lblSpeed = Value(this, "lblSpeed");
  m_lblTransferred = Value(this, "lblTransferred");
  grid->addWidget(caption("lblFileNameCaption", QStringLiteral("파일:")), 0, 0);
  grid->addWidget(m_lblFileName, 0, 1, 1, 3);
  grid->addWidget(caption("lblSizeCaption", QStringLiteral("크기:")), 1, 0);
  grid->addWidget(m_lblSize, 1, 1);
  grid->addWidget(caption("lblTransferredCaption", QStringLiteral("전송:")), 1, 2);
  grid->addWidget(m_lblTransferred, 1, 3);
  grid->addWidget(caption("lblElapsedCaption", QStringLiteral("경과 시간:")), 2, 0);
  grid->addWidget(m_lblElapsed, 2, 1);
  grid->addWidget(caption("lblRemainCaption", QStringLiteral("남은 시간:")), 2, 2);
  grid->addWidget(m_lblRemain, 2, 3);
  grid->addWidget(caption("lblSpeedCaption", QStringLiteral("평균 속도:")), 3, 0);
  grid->addWidget(m_lblSpeed, 3, 1);
  m_progress = new QProgressBar(this);
  m_progress->setObjectName(QStringLiteral("pbProgress"));
  // A 0..0 range shows a busy bar until a size is known from OnSize or from the work signal.
  m_progress->setRange(0, 0);
  m_chkShowMessage = new QCheckBox(QStringLiteral("FTP 메시지 보기"), this);
  m_chkShowMessage->setObjectName(QStringLiteral("chkShowMessage"));
  m_chkShowMessage->setChecked(true);
  m_reMessage = new QTextEdit(this);
  m_reMessage->setObjectName(QStringLiteral("reMessage"));
  m_reMessage->setReadOnly(true);
  m_reMessage->setMinimumHeight(120);
  m_btnCancel = new QPushButton(QStringLiteral("취소"), this);
  m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(m_chkShowMessage);
  bottom->addStretch();
  bottom->addWidget(m_btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(m_progress);
  layout->addLayout(bottom);
  layout->addWidget(m_reMessage, 1);
  connect(m_btnCancel, &QPushButton::clicked, this, &TfrmFTPProgress::Cancel);
  connect(m_chkShowMessage, &QCheckBox::toggled, this, [this](bool on) {
    m_reMessage->setVisible(on);
    adjustSize();
  });
  resize(460, 360);
}

bool TfrmFTPProgress::Execute(TFtpSession& session,
                              const std::function<bool(TQuorEditFTP&, const TFtpTransferEvents&)>& job) {
  m_session = &session;
  m_job = job;
  m_result = false;
  m_cancelled = false;
  m_btnCancel->setEnabled(true);
  m_reMessage->clear();
  // The connections are kept so they can be disconnected after exec; without that, each later
  // Execute would add another handler to the same session signals.
  auto logged = connect(&session, &TFtpSession::message, this,
                        [this](const QString& text, int color) { AppendFtpMessage(m_reMessage, text, color); });
  auto worked = connect(&session, &TFtpSession::work, this, [this](qint64 done, qint64 total) {
    // A positive total replaces the size given by OnSize. The bar's range is clamped to INT32_MAX
    // because QProgressBar takes int values.
    if (total > 0) m_knownSize = total;
    if (m_knownSize > 0 && m_progress->maximum() != m_knownSize)
      m_progress->setRange(0, static_cast<int>(std::min<qint64>(m_knownSize, INT32_MAX)));
    ShowWork(done, m_started.elapsed());
  });
  // Start is deferred so that it runs inside exec's event loop, and Finish's accept or reject then
  // ends a loop that is already running.
  QTimer::singleShot(100, this, &TfrmFTPProgress::Start);
  CenterForm(this, parentWidget());
  exec();
  disconnect(logged);
  disconnect(worked);
  m_session = nullptr;
  return m_result;
}

void TfrmFTPProgress::Start() {
  // If Cancel ran before the timer fired, nothing is posted.
  if (m_cancelled || !m_session) return;
  m_started.start();
  m_knownSize = 0;
  m_running = true;
  // The job's events come from the session's thread; the labels change on this one.
  TFtpTransferEvents events;
  events.OnFileName = [this](const std::string& name) {
    QMetaObject::invokeMethod(this, [this, text = FtpText(name)] { m_lblFileName->setText(text); });
  };
  events.OnSize = [this](int64_t size) {
    QMetaObject::invokeMethod(this, [this, size] {
      if (size < 0) return;
      m_knownSize = size;
      m_lblSize->setText(QString::asprintf("%.2f KB", static_cast<double>(size) / 1000));
      m_progress->setRange(0, static_cast<int>(std::min<int64_t>(size, INT32_MAX)));
    });
  };
  // The posted call captures its own copy of the job and events instead of reading members while
  // it runs on the session's thread.
  auto job = m_job;
  // Post returning false means the job was not queued, so the window closes at once as a failure.
  if (!m_session->Post([job, events](TQuorEditFTP& ftp) { return job(ftp, events); }, [this](bool ok) { Finish(ok); }))
    Finish(false);
}

void TfrmFTPProgress::Finish(bool ok) {
  m_running = false;
  // Success requires the job's own result, no cancel, a session that is still set and a connection
  // that was not aborted.
  m_result = ok && !m_cancelled && m_session && !m_session->Ftp().Aborted();
  if (m_result) accept();
  else QDialog::reject();
}

void TfrmFTPProgress::ShowWork(qint64 n, qint64 elapsedMs) {
  // Zero or negative counts leave every label unchanged.
  if (n <= 0) return;
  const double elapsed = static_cast<double>(elapsedMs) / 1000.0;
  if (elapsed <= 0) {
    m_lblSpeed->setText(QStringLiteral("0 KB"));
    m_lblElapsed->setText(Clock(0));
  } else {
    // Speed is in KB/s using 1024. For example, 2,048,000 bytes in 4 s gives 500. With a known
    // size of 4,096,000, the remaining time is 2,048,000/1024/500 = 4 s, shown as "00:00:04".
    const double speed = static_cast<double>(n) / 1024 / elapsed;
    m_lblSpeed->setText(QString::asprintf("%f KB", speed));
    m_lblElapsed->setText(Clock(static_cast<qint64>(elapsed)));
    m_lblRemain->setText(speed > 0 && m_knownSize > 0
                             ? Clock(static_cast<qint64>(static_cast<double>(m_knownSize - n) / 1024 / speed))
                             : QString());
  }
  // The transferred amount divides by 1000, the same as the size label.
  m_lblTransferred->setText(QString::asprintf("%f KB", static_cast<double>(n) / 1000));
  if (m_progress->maximum() > 0) m_progress->setValue(static_cast<int>(std::min<qint64>(n, m_progress->maximum())));
}

void TfrmFTPProgress::Cancel() {
  m_cancelled = true;
  if (m_running && m_session) {
    // The job ends soon after and closes the window through Finish.
    m_session->Abort();
    m_btnCancel->setEnabled(false);
    return;
  }
  QDialog::reject();
}

// Escape and the close button come here, so a running transfer is aborted and the window waits for
// Finish instead of closing at once.
void TfrmFTPProgress::reject() { Cancel(); }
