#include "scripting/qt/ScriptRunner.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QWidget>

#include "scripting/ScriptSession.h"
#include "scripting/qt/ScriptQtTargets.h"
#include "scripting/qt/fScriptProgress.h"
#include "scripting/ScriptFile.h"
#include "text/FileIO.h"

TScriptMenuRunner::TScriptMenuRunner(QWidget* window) : QObject(window), m_window(window) {}

TScriptMenuRunner::~TScriptMenuRunner() { Stop(); }

bool TScriptMenuRunner::Run(const std::string& fileName, TVelEditorWidget& editor,
                            const std::function<void(const std::string&)>& output) {
  if (m_session) return false;
  std::string source;
  try {
    source = ReadScriptText(fileName);
  } catch (const EFileError& e) {
    output(std::string(e.what()) + "\r\n");
    return false;
  }
  TScriptSession session;
  TScriptWidgetEditor target(editor);
  TScriptQtForm form(m_window);
  TScriptQtApplication app;
  session.SetEditor(&target);
  session.SetForm(&form);
  session.SetApplication(&app);
  session.Engine().SetMainFileName(fileName);
  session.Engine().OnDebugOutput = output;
  // Compile and run errors are written where the output goes: a broken registered script
  // must not look as if it had run.
  if (!session.Compile(source)) {
    for (const auto& m : session.Engine().Messages()) output(m + "\r\n");
    return false;
  }
  session.Engine().SetDebugHost(this);
  // The document's window may close while the script yields: the script ends there.
  const QMetaObject::Connection gone = connect(&editor, &QObject::destroyed, this, &TScriptMenuRunner::Stop);
  m_session = &session;
  m_fileName = fileName;
  m_clock.start();
  const bool ok = session.Run();
  disconnect(gone);
  m_session = nullptr;
  if (m_progress) {
    m_progress->hide();
    m_progress->deleteLater();
  }
  if (const TScriptRuntimeError* error = session.Engine().RuntimeError()) output(error->Text() + "\r\n");
  return ok;
}

void TScriptMenuRunner::Stop() {
  if (m_session) m_session->Engine().Stop();
}

void TScriptMenuRunner::ScriptIdle() {
  if (!m_progress && m_clock.elapsed() >= ProgressDelayMs) {
    m_progress = new TfrmScriptProgress(QFileInfo(QString::fromStdString(m_fileName)).fileName(), m_window);
    connect(m_progress, &TfrmScriptProgress::stopRequested, this, &TScriptMenuRunner::Stop);
    m_progress->show();
    emit progressShown(m_progress);
  }
  // Until the modal stop window is up, user input waits: it could close the document the
  // script works on.
  QCoreApplication::processEvents(m_progress ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}
