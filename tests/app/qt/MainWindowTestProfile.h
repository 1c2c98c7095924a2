// The profile a main-window test runs in: its own settings and runtime folders, and a work
// folder for its files, so that no test reads what another one or the user left behind.
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/QuorEdit.h"

struct TMainWindowTestProfile {
  QTemporaryDir Home, Work, Runtime;

  // From initTestCase: every window of the test program uses these folders.
  void Install() const {
    qputenv("QUOREDIT_HOME", Home.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", Runtime.path().toUtf8());
  }
  // From init: default settings, and none of the recovery copies a window closed with unsaved
  // changes leaves for the next window to offer.
  void Reset() const {
    QFile::remove(Home.path() + "/QUOREDIT.INI");
    QuorEdit() = TQuorEdit();
    QDir(Home.path() + "/recovery").removeRecursively();
  }
};
