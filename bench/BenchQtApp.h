// The application object of the widget benchmarks: offscreen, created once.
#pragma once

#include <QApplication>

inline QApplication* BenchQtApp() {
  static int argc = 1;
  static char arg0[] = "bench";
  static char* argv[] = {arg0, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Kept to the end of the process: Qt's clean-up after main has returned crashes on a static
  // application object once windows have come and gone.
  static QApplication* app = new QApplication(argc, argv);
  return app;
}
