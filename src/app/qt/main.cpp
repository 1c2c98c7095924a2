// Entry of the editor program: hand the arguments to a running editor, or become the editor.
#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/ProgramInfo.h"
#include "app/QuorEdit.h"
#include "app/QuorEditUtils.h"
#include "app/SingleInstance.h"
#include "app/qt/InstanceListener.h"
#include "controls/qt/QtLanguage.h"
#include "app/qt/fQuorEditMain.h"

namespace {

// Qt's own options are not file names.
std::vector<std::string> FileArguments(int argc, char* argv[]) {
  static const char* const withValue[] = {"-platform", "-display", "-style", "-qwindowgeometry", "-qwindowtitle",
                                          "-qwindowicon", "-platformpluginpath", "-platformtheme", "-stylesheet"};
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool option = false;
    for (const char* o : withValue)
      if (a == o || a == std::string("-") + o) {
        option = true;
        ++i;
      }
    if (option || a == "-reverse" || a == "-widgetcount" || a == "-nograb" || a == "-dograb" || a == "-sync") continue;
    args.push_back(a);
  }
  return args;
}

const TProgramUsage Usage = {
    "quoredit", "[FILE[/L:LINE][/C:COLUMN]]... [FTP:SITE:/PATH]...",
    "Opens the files in QuorEdit, at the given line and column. A running editor receives the\n"
    "files and comes to the front, unless [General] MultipleInstance=True in QUOREDIT.INI."};

}  // namespace

int main(int argc, char* argv[]) {
  if (AnswerInfoOption(argc, argv, Usage)) return 0;
  TQuorEdit& state = QuorEdit();
  state.InitPaths();
  // Relative names mean the folder this program was started in, not the running editor's.
  std::string cwd;
  if (char* here = getcwd(nullptr, 0)) {
    cwd = here;
    free(here);
  }
  std::vector<std::string> args;
  for (const auto& a : FileArguments(argc, argv)) args.push_back(AbsoluteArgument(a, cwd));

  bool multiple = ReadIniBool(state.IniFileName, "General", "MultipleInstance", false);
  std::string folderError;
  std::string folder = multiple ? std::string() : InstanceFolder(&folderError);
  if (!multiple && folder.empty()) std::fprintf(stderr, "quoredit: %s\n", folderError.c_str());
  TInstanceStart start = StartSingleInstance(args, multiple, folder);
  if (start.forwarded) return 0;
  // A running editor that did not take the files: this start opens them itself.
  if (!start.server && !start.error.empty()) std::fprintf(stderr, "quoredit: %s\n", start.error.c_str());

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("QuorEdit"));
  QApplication::setApplicationVersion(QString::fromStdString(ProgramVersion()));
  KeepQtSettingsIn(QString::fromStdString(ProgramFolder()));
  // The desktop entry and the icon theme name the program; a window manager matches them.
  QGuiApplication::setDesktopFileName(QStringLiteral("quoredit"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("quoredit")));
  TfrmQuorEditMain window(start.openHere);
  if (start.server) {
    auto* listener = new TInstanceListener(std::move(start.server), &window);
    QObject::connect(listener, &TInstanceListener::wakeRequested, &window, &TfrmQuorEditMain::WakeUp);
    QObject::connect(listener, &TInstanceListener::argumentReceived, &window, &TfrmQuorEditMain::ReceiveArgument);
  }
  window.show();
  return QApplication::exec();
}
