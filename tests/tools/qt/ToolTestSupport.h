// Shared pieces of the user-tool window tests: a temporary folder with scripts and sources
// written by the test, the Korean catalogue, and waiting for a run to end.
#pragma once

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <string>

#include "app/QuorEdit.h"
#include "app/VelMultiLanguage.h"
#include "text/CodePage.h"
#include "text/VelEditor.h"
#include "tools/qt/fToolOutput.h"

namespace tooltest {

inline std::string Write(const QTemporaryDir& dir, const QString& name, const std::string& text, bool executable = false) {
  const QString path = dir.path() + "/" + name;
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(text.data(), static_cast<qint64>(text.size()));
  file.close();
  if (executable) file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
  return path.toStdString();
}

inline void LoadKorean(TVelMultiLanguage& lang) {
  CodePage::SetAnsi(949);
  lang.ConfigureEditorLanguages();
  lang.SetLanguageFolder(std::string(QE_SOURCE_DIR) + "/data/Languages/");
  lang.LoadLanguage(0);
  SetMessageCatalogue(&lang);
}

// The user folder of the test and the Korean catalogue, as the program has them.
inline void SetUpProgram(const QTemporaryDir& home, TVelMultiLanguage& lang) {
  qputenv("QUOREDIT_HOME", home.path().toUtf8());
  QuorEdit().InitPaths();
  LoadKorean(lang);
}

// Waits for the tab's run to end; false on a time-out.
inline bool WaitForRun(TfrmToolOutput* tab, int timeoutMs = 20000) {
  if (!tab->Running()) return true;
  QSignalSpy done(tab, &TfrmToolOutput::RunFinished);
  return done.wait(timeoutMs);
}

// The output as UTF-8 lines joined with "\n".
inline QString Text(TfrmToolOutput* tab) {
  QStringList lines;
  const TVelEditor& ed = tab->Model();
  for (int i = 0; i < ed.LineCount(); ++i) lines << QString::fromStdString(CodePage::Ansi().ToUtf8(ed.LineView(i)));
  return lines.join('\n');
}

// Closes the next modal message box and keeps its text.
inline void CloseNextMessageBox(QObject* context, QString* text) {
  QTimer::singleShot(50, context, [text] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      if (text) *text = box->text();
      box->close();
    }
  });
}

}  // namespace tooltest
