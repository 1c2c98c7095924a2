// What the recovery window tests share: a private profile (settings, recovery folder, runtime
// folder), sample files, and the recovery window found while it runs modally.
#pragma once

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "app/QuorEdit.h"
#include "app/VelEditorDocument.h"
#include "app/qt/fEditor.h"
#include "app/qt/fQuorEditMain.h"
#include "recovery/RecoveryFile.h"
#include "recovery/RecoveryKeeper.h"
#include "recovery/qt/RecoveryDriver.h"
#include "recovery/qt/fRecovery.h"
#include "text/TextSnapshot.h"

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline TVelEditor& VelEditorOf(TDocument& doc) { return dynamic_cast<TVelEditorDocument&>(doc.Editor()).Editor(); }

// Runs act on the recovery window once it shows (it runs modally, from the main window's
// first show); gives up after a while so a missing window fails the test instead of hanging.
inline void WhenRecoveryWindowShows(const std::function<void(TfrmRecovery&)>& act) {
  auto* poll = new QTimer;
  auto tries = std::make_shared<int>(0);
  QObject::connect(poll, &QTimer::timeout, [poll, tries, act] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* window = qobject_cast<TfrmRecovery*>(w); window && window->isVisible()) {
        poll->deleteLater();
        act(*window);
        return;
      }
    if (++*tries > 200) poll->deleteLater();
  });
  poll->start(25);
}

inline std::vector<std::string> RecoveryFilesIn(const QString& folder) {
  std::vector<std::string> files;
  for (const QString& name : QDir(folder).entryList({QStringLiteral("*.qer")}, QDir::Files, QDir::Name))
    files.push_back(name.toStdString());
  return files;
}

// The recovery files in folder hold exactly the documents' texts (not an older snapshot).
inline bool RecoveryFilesAreCurrent(const QString& folder, TfrmQuorEditMain& w) {
  std::multiset<std::string> onDisk, inDocuments;
  for (const std::string& name : RecoveryFilesIn(folder)) {
    try {
      onDisk.insert(std::string(LoadRecoveredText((folder + "/").toStdString() + name).View()));
    } catch (const std::exception&) {
      return false;
    }
  }
  for (const auto& doc : w.Documents().Items()) inDocuments.insert(doc->Editor().Lines().TakeSnapshot().Text());
  return onDisk == inDocuments;
}

// Lets the editor's own timer write the files (a few seconds after the last edit).
inline bool WaitForCurrentRecoveryFiles(TfrmQuorEditMain& w, const QString& folder) {
  for (int tries = 0; !RecoveryFilesAreCurrent(folder, w); ++tries) {
    if (tries > 60) return false;
    QTest::qWait(250);
    w.Recovery()->Keeper()->Settle(TRecoveryKeeper::Clock::now());
  }
  return true;
}
