/*
 * Start makes a fresh private folder, points the tag file into it and launches the generator.
 * Finish is reached from the process's end, its failure to start, the wait running out or Stop. It
 * reads the tag file, drops a generator still running, removes the folder and emits Done.
 * m_running makes Finish act once per run.
 */
#include "tools/qt/CtagsRun.h"

#include <stdlib.h>

#include <QDir>
#include <filesystem>

#include "app/QuorEditUtils.h"
#include "text/FileIO.h"
#include "tools/CtagsTags.h"
#include "tools/qt/ToolProcess.h"

TCtagsRun::TCtagsRun(QObject* parent) : QObject(parent) {
  m_wait.setSingleShot(true);
  m_wait.setInterval(WaitMs);
  connect(&m_wait, &QTimer::timeout, this, &TCtagsRun::Finish);
}

TCtagsRun::~TCtagsRun() {
  delete m_process;  // kills a generator that is still running
  RemoveFolder();
}

bool TCtagsRun::Start(const std::string& executable, const std::string& fileName) {
  // A run still going is finished first, so Done comes for it before the new run begins.
  if (m_running) Stop();
  RemoveFolder();
  std::string pattern = QDir::tempPath().toStdString() + "/quoredit-ctags-XXXXXX";
  // mkdtemp replaces the X characters in place; on failure no run exists and no Done follows.
  if (!mkdtemp(pattern.data())) return false;
  m_folder = pattern;
  m_tagFile = m_folder + "/" + ExtractFileName(TagFileName(fileName));
  QStringList args;
  for (const std::string& arg : CtagsArguments(m_tagFile, fileName)) args << QString::fromStdString(arg);
  delete m_process;
  m_process = new TToolProcess(this);
  connect(m_process, &TToolProcess::Finished, this, &TCtagsRun::Finish);
  connect(m_process, &TToolProcess::FailedToStart, this, &TCtagsRun::Finish);
  m_running = true;
  m_wait.start();
  m_process->Start(QString::fromStdString(executable), args, QString());
  return true;
}

void TCtagsRun::Stop() {
  if (m_running) Finish();
}

void TCtagsRun::Finish() {
  if (!m_running) return;
  m_running = false;
  m_wait.stop();
  bool exists = false;
  std::string tags;
  try {
    tags = ReadWholeFile(m_tagFile, &exists);
  } catch (const EFileError&) {
    exists = false;
  }
  // A generator that outlived the wait or was stopped goes now, before its folder does.
  if (m_process && m_process->Running()) {
    // Disconnected so its later end cannot call Finish during a following run.
    m_process->disconnect(this);
    m_process->deleteLater();
    m_process = nullptr;
  }
  RemoveFolder();
  emit Done(exists, QByteArray(tags.data(), static_cast<qsizetype>(tags.size())));
}

void TCtagsRun::RemoveFolder() {
  if (m_folder.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(m_folder, ignored);
  m_folder.clear();
}
