// Entry of the editor program.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("QuorEdit");
  QMainWindow window;
  window.setWindowTitle("QuorEdit");
  window.resize(1000, 700);
  window.show();
  return QApplication::exec();
}
