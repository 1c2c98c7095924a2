// What the compare-window tests share: a private settings folder, files written byte for byte,
// and an answerer for the message boxes the window opens.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/QuorEdit.h"
#include "app/VelIniFile.h"
#include "diff/qt/fDiff.h"
#include "view/qt/VelEditorWidget.h"

// Answers every modal box with a button of the given role (the default button when it has
// none) and records the boxes' titles and texts; other modal windows go to `other`.
class ModalAnswers : public QObject {
 public:
  explicit ModalAnswers(QMessageBox::ButtonRole role = QMessageBox::AcceptRole) : m_role(role) {
    connect(&m_timer, &QTimer::timeout, this, [this] { Answer(); });
    m_timer.start(10);
  }
  void SetRole(QMessageBox::ButtonRole role) { m_role = role; }
  QStringList Texts, Titles;
  std::function<void(QWidget*)> Other;

 private:
  void Answer() {
    QWidget* modal = QApplication::activeModalWidget();
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box) {
      if (modal && Other) Other(modal);
      return;
    }
    if (!box->isVisible()) return;
    Texts << box->text();
    Titles << box->windowTitle();
    QAbstractButton* chosen = box->defaultButton();
    for (QAbstractButton* b : box->buttons())
      if (box->buttonRole(b) == m_role) chosen = b;
    if (chosen) chosen->click();
    else box->close();
  }
  QTimer m_timer;
  QMessageBox::ButtonRole m_role;
};

class DiffWindowTestBase : public QObject {
 protected:
  QTemporaryDir m_home, m_work;

  void SetUpHome() {
    qputenv("QUOREDIT_HOME", m_home.path().toUtf8());
    QApplication::setApplicationName(QStringLiteral("QuorDiff"));
  }
  void ResetSettings() {
    QFile::remove(m_home.path() + "/QUOREDIT.INI");
    QuorEdit() = TQuorEdit();
    QuorEdit().InitPaths();
    // Korean, whatever the machine's language.
    TVelIniFile(QuorEdit().IniFileName).WriteInteger("General", "PreferredLanguage", 0);
  }
  QString Work(const QString& name) const { return m_work.path() + "/" + name; }
  QString Write(const QString& name, const std::string& bytes) const {
    std::ofstream(Work(name).toStdString(), std::ios::binary | std::ios::trunc) << bytes;
    return Work(name);
  }
  static std::string Read(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Shows the window and waits for the comparison its arguments started.
  static bool ShowAndCompare(TfrmDiff& w, int comparisons = 1) {
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) return false;
    w.activateWindow();
    (void)QTest::qWaitForWindowActive(&w);  // offscreen windows may never become active
    return QTest::qWaitFor([&] { return w.ComparisonsShown() >= comparisons && !w.Comparing(); }, 20000);
  }
  static std::vector<int> Marks(TfrmDiff& w, TDiffSide side) {
    std::vector<int> out;
    const TVelEditor& e = w.Editor(side);
    for (int i = 0; i < e.LineCount(); ++i) out.push_back(e.Lines().GetDiffMark(i));
    return out;
  }
  static QStringList Lines(TfrmDiff& w, TDiffSide side) {
    QStringList out;
    const TVelEditor& e = w.Editor(side);
    for (int i = 0; i < e.LineCount(); ++i) out << QString::fromStdString(std::string(e.LineView(i)));
    return out;
  }
  static void Focus(TfrmDiff& w, TDiffSide side, int caretLine) {
    // A message box may have taken the activation with it.
    w.activateWindow();
    (void)QTest::qWaitForWindowActive(&w);
    w.EditorWidget(side).setFocus();
    w.Editor(side).SetCaretXY({0, caretLine});
  }
  static void Trigger(TfrmDiff& w, const char* action) {
    QAction* a = w.findChild<QAction*>(QString::fromLatin1(action));
    QVERIFY2(a, action);
    // The window enables its commands when idle.
    QTRY_VERIFY2(a->isEnabled(), action);
    a->trigger();
  }
};
