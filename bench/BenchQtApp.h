// The application object of the widget benchmarks: offscreen, created once.
#pragma once

#include <QApplication>

inline QApplication* BenchQtApp() {
  static int argc = 1;
  static char arg0[] = "bench";
  static char* argv[] = {arg0, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return &app;
}
