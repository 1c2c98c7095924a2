// The processes now running a program, found in /proc: tests that start the real compare
// program check what it was given and end it.
#pragma once

#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>
#include <fstream>
#include <sstream>

struct TRunningProgram {
  int pid = 0;
  QStringList arguments;
};

// The processes running `program` (its full path as started), with their arguments.
inline QList<TRunningProgram> RunningPrograms(const QString& program) {
  QList<TRunningProgram> found;
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool number = false;
    const int pid = entry.toInt(&number);
    if (!number) continue;
    std::ifstream in("/proc/" + entry.toStdString() + "/cmdline", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    QStringList argv = QString::fromUtf8(QByteArray::fromStdString(ss.str())).split(QChar(0));
    if (!argv.isEmpty() && argv.last().isEmpty()) argv.removeLast();
    if (argv.isEmpty() || argv.first() != program) continue;
    argv.removeFirst();
    found.append({pid, argv});
  }
  return found;
}
