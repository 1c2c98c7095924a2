// Entry of the compare program: up to two file names, compared at once when both are given.
#include <QApplication>
#include <QIcon>

#include "app/ProgramInfo.h"
#include "app/QuorEdit.h"
#include "controls/qt/QtLanguage.h"
#include "diff/qt/fDiff.h"
#include "text/FileIO.h"

int main(int argc, char* argv[]) {
  const TProgramUsage usage = {"quordiff", "[LEFT [RIGHT]]",
                               "Compares the two files at once; one name fills the left side only."};
  if (AnswerInfoOption(argc, argv, usage)) return 0;
  QApplication app(argc, argv);  // takes Qt's own options out of the arguments
  QApplication::setApplicationName(QStringLiteral("QuorDiff"));
  QGuiApplication::setDesktopFileName(QStringLiteral("quordiff"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("quordiff")));
  QuorEdit().InitPaths();
  KeepQtSettingsIn(QString::fromStdString(ProgramFolder()));
  QStringList names;
  for (const QString& argument : QApplication::arguments().mid(1))
    names << QString::fromStdString(ExpandFileName(argument.toStdString()));
  TfrmDiff window(names);
  window.show();
  return QApplication::exec();
}
