/*
 * Reports the first paint of one editor viewport per process when QUOREDIT_TRACE_FIRST_PAINT is
 * exactly "1". TraceFirstPaint installs an event filter owned by the viewport. On the first paint
 * event, the filter queues a zero-delay timer so the report runs after the paint. The report
 * prints wall-clock time, process CPU time and line count to standard error, and can end the
 * process at once.
 */
#include "app/qt/FirstPaintTrace.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

#include "text/VelEditor.h"

namespace {

// Only the exact value "1" turns a switch on; "true" or "yes" leave it off.
bool EnvOn(const char* name) {
  const char* v = std::getenv(name);
  return v && std::strcmp(v, "1") == 0;
}

bool s_traced = false;  // only the first document window of the process reports

class TFirstPaintFilter : public QObject {
 public:
  TFirstPaintFilter(QWidget* viewport, const TVelEditor& editor) : QObject(viewport), m_editor(editor) {}

  bool eventFilter(QObject*, QEvent* event) override {
    // The paint runs after this returns; the report waits until it is done.
    if (event->type() == QEvent::Paint && !m_armed) {
      // m_armed keeps further paints before the timer fires from queuing a second report.
      m_armed = true;
      QTimer::singleShot(0, this, [this] { Report(); });
    }
    // Returning false lets every paint go through.
    return false;
  }

 private:
  void Report() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    // User plus system CPU time of the whole process, in milliseconds.
    const double cpuMs = (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1000.0 +
                         (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1000.0;
    std::fprintf(stderr, "quoredit: first paint %lld cpu %.1f lines %d\n",
                 static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, cpuMs, m_editor.LineCount());
    std::fflush(stderr);
    if (EnvOn("QUOREDIT_EXIT_AFTER_FIRST_PAINT")) _exit(0);
    // The filter removes itself after reporting, so later paints cost nothing.
    deleteLater();
  }

  const TVelEditor& m_editor;
  bool m_armed = false;
};

}  // namespace

void TraceFirstPaint(QWidget* viewport, const TVelEditor& editor) {
  if (s_traced || !viewport || !EnvOn("QUOREDIT_TRACE_FIRST_PAINT")) return;
  // Set before any paint happens, so later windows are never watched, even if this one never
  // paints.
  s_traced = true;
  viewport->installEventFilter(new TFirstPaintFilter(viewport, editor));
}
