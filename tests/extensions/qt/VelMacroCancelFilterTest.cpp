#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include "extensions/VelEditorMacro.h"
#include "extensions/qt/VelMacroCancelFilter.h"

namespace {

class TypingWidget : public QWidget {
 public:
  int keys = 0;

 protected:
  void keyPressEvent(QKeyEvent*) override { ++keys; }
};

// Each step posts a key press to the widget and lets pending events run, as the document
// window does after each repetition.
class PostingTarget : public TVelMacroTarget {
 public:
  QWidget* widget = nullptr;
  int steps = 0;
  int escAtStep = -1;
  bool IsReadOnly() const override { return false; }
  void ExecuteCommand(TVelEditorCommand, std::string_view) override { Step(); }
  void InsertTypedText(std::string_view) override { Step(); }

 private:
  void Step() {
    ++steps;
    int key = steps == escAtStep ? Qt::Key_Escape : Qt::Key_X;
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::processEvents();
  }
};

}  // namespace

class VelMacroCancelFilterTest : public QObject {
  Q_OBJECT

 private slots:
  void EscStopsALongRunAndKeysWaitMeanwhile() {
    TVelEditorMacro macro;
    TVelMacro steps;
    steps.AddStep(aecInsert, "a");
    steps.AddStep(aecInsertCR);
    macro.SetMacro(steps);
    TVelMacroCancelFilter filter(macro);
    qApp->installEventFilter(&filter);

    TypingWidget widget;
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    PostingTarget target;
    target.widget = &widget;
    target.escAtStep = 7;
    QCOMPARE(macro.Play(target, 1000000), 3);
    QCOMPARE(target.steps, 7);
    QCOMPARE(widget.keys, 0);  // keys were held off while it played

    // Not playing: keys and Esc pass through.
    QTest::keyClick(&widget, Qt::Key_Escape);
    QTest::keyClick(&widget, Qt::Key_X);
    QCOMPARE(widget.keys, 2);
    qApp->removeEventFilter(&filter);
  }
};

QTEST_MAIN(VelMacroCancelFilterTest)
#include "VelMacroCancelFilterTest.moc"
