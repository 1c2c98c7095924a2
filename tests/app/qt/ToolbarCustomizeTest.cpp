// The toolbar customisation window opened from View > Toolbars: buttons and drag and drop edit
// the in-use list, Apply and OK store [MainWindow] Toolbar and rebuild the main toolbar, Cancel
// stores nothing, and a restarted main window builds the same toolbar.
#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <functional>

#include "app/QuorEdit.h"
#include "app/VelIniFile.h"
#include "app/qt/GetMsgQt.h"
#include "app/qt/MainCommandSet.h"
#include "app/qt/MainMenus.h"
#include "app/qt/MainToolBars.h"
#include "app/qt/ToolbarEntryList.h"
#include "app/qt/fEditToolbar.h"
#include "app/qt/fQuorEditMain.h"

namespace {

// The main toolbar as its layout text reads.
std::string ToolbarText(TfrmQuorEditMain& w) {
  std::string text;
  for (QAction* action : w.Commands().ToolBars().MainToolBar()->actions()) {
    if (!text.empty()) text += ',';
    text += action->isSeparator() ? std::string("Separator") : action->objectName().toStdString();
  }
  return text;
}

std::string StoredLayout() {
  return TVelIniFile(QuorEdit().IniFileName).ReadString("MainWindow", "Toolbar", "<none>");
}

// The available row of an action.
int RowOf(TfrmEditToolbar* form, const char* action) {
  const auto& entries = form->Edit().Available();
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].Action == action) return static_cast<int>(i);
  return -1;
}

// The main window reads its settings when first shown.
void Show(TfrmQuorEditMain& w) {
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
}

void Click(TfrmEditToolbar* form, const char* button) {
  auto* b = form->findChild<QPushButton*>(button);
  QVERIFY2(b && b->isEnabled(), button);
  b->click();
}

// A drag from one list dropped on a row of another (row = count: below the last row), by the
// events a real drag delivers; the target list's mark is checked on the way.
void DragAndDrop(QListWidget* source, int from, QListWidget* target, int row) {
  QMimeData* data = static_cast<TToolbarEntryList*>(source)->RowMimeData(from);
  const QPoint pos = row < target->count()
                         ? target->visualItemRect(target->item(row)).center()
                         : target->visualItemRect(target->item(target->count() - 1)).center() +
                               QPoint(0, target->visualItemRect(target->item(0)).height());
  QDragEnterEvent enter(pos, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target->viewport(), &enter);
  QVERIFY(enter.isAccepted());
  QDragMoveEvent move(pos, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target->viewport(), &move);
  auto* marked = static_cast<TToolbarEntryList*>(target);
  if (target->objectName() == QLatin1String("lbxInUse")) QCOMPARE(marked->MarkedRow(), row);
  QDropEvent drop(QPointF(pos), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target->viewport(), &drop);
  QCOMPARE(marked->MarkedRow(), -1);
  delete data;
}

}  // namespace

class ToolbarCustomizeTest : public QObject {
  Q_OBJECT
  QTemporaryDir m_home, m_runtime;

  // Opens the window from the menu item; work runs inside it, then it is closed by `button`.
  static void Customize(TfrmQuorEditMain& w, const char* button, std::function<void(TfrmEditToolbar*)> work) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
      auto* form = qobject_cast<TfrmEditToolbar*>(QApplication::activeModalWidget());
      QVERIFY(form);
      work(form);
      ran = true;
      Click(form, button);
      if (form->isVisible()) form->reject();  // a failed check must not leave the loop waiting
    });
    QAction* item = w.Commands().Menus().Item("mnuCustomizeToolbar");
    QVERIFY(item && item->isVisible() && item->isEnabled());
    item->trigger();
    QVERIFY(ran);
  }

 private slots:
  void initTestCase() {
    qputenv("QUOREDIT_HOME", m_home.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
  }

  void init() { QFile::remove(QString::fromStdString(QuorEdit().IniFileName)); }

  void editsApplyToTheToolbarAndSurviveARestart() {
    const std::string expected = "actSaveFile,actNewFile,Separator,Separator,actPrint,actFind,actReplace";
    {
      TfrmQuorEditMain w({});
      Show(w);
      QCOMPARE(ToolbarText(w), std::string(DefaultMainToolbarLayout));
      Customize(w, "btnOK", [&](TfrmEditToolbar* form) {
        QListWidget* available = form->AvailableList();
        QListWidget* inUse = form->InUseList();
        QCOMPARE(inUse->count(), 20);  // the default toolbar, one row per item
        QCOMPARE(available->item(0)->text(), GetMsgQ(94));
        QCOMPARE(available->item(0)->text().isEmpty(), GetMsg(94).empty());
        // an action's row: its caption as the menu shows it, without the mnemonic mark
        const QString find = available->item(RowOf(form, "actFind"))->text();
        QVERIFY(!find.isEmpty() && !find.contains('&'));
        QCOMPARE(find, w.findChild<QAction*>("actFind")->iconText());
        // Trim the default toolbar to its first eight rows:
        // actNewFile,actOpenFile,actSaveFile,Separator,actPrintPreview,actPrint,Separator,actUndo.
        while (inUse->count() > 8) {
          inUse->setCurrentRow(8);
          Click(form, "btnDelete");
        }
        inUse->setCurrentRow(2);  // actSaveFile up twice
        Click(form, "btnUp");
        Click(form, "btnUp");
        QCOMPARE(inUse->currentRow(), 0);
        inUse->setCurrentRow(2);  // actOpenFile leaves by the button, actPrintPreview by dragging it out
        Click(form, "btnDelete");
        DragAndDrop(inUse, 3, available, 0);
        // a separator added beside a separator: both stay
        available->setCurrentRow(0);
        inUse->setCurrentRow(2);
        Click(form, "btnAdd");
        // Find added below the last row by dragging; Replace dropped on the last row goes before it
        DragAndDrop(available, RowOf(form, "actFind"), inUse, inUse->count());
        DragAndDrop(available, RowOf(form, "actReplace"), inUse, inUse->count() - 1);
        QCOMPARE(form->Edit().Layout(),
                 "actSaveFile,actNewFile,Separator,Separator,actPrint,Separator,actUndo,actReplace,actFind");
        // actUndo and actFind change places by dragging one onto the other, then Undo and a
        // separator leave
        DragAndDrop(inUse, 6, inUse, 8);
        inUse->setCurrentRow(8);
        Click(form, "btnDelete");
        DragAndDrop(inUse, 5, available, 3);
        // a row dragged below the last one moves to the end
        DragAndDrop(inUse, 4, inUse, inUse->count());
        QCOMPARE(form->Edit().Layout(), "actSaveFile,actNewFile,Separator,Separator,actFind,actReplace,actPrint");
        inUse->setCurrentRow(6);
        Click(form, "btnUp");
        Click(form, "btnUp");
        QCOMPARE(form->Edit().Layout(), expected);
        // Apply: stored and built while the window stays open
        Click(form, "btnApply");
        QVERIFY(form->isVisible());
        QCOMPARE(StoredLayout(), expected);
        QCOMPARE(ToolbarText(w), expected);
        // the new file button keeps its drop-down after the rebuild
        QVERIFY(w.Commands().ToolBars().ButtonOf("actNewFile")->menu());
      });
      QCOMPARE(ToolbarText(w), expected);
    }
    TfrmQuorEditMain again({});
    Show(again);
    QCOMPARE(ToolbarText(again), expected);
  }

  void cancelStoresNothingButKeepsWhatWasApplied() {
    TfrmQuorEditMain w({});
    Show(w);
    Customize(w, "btnCancel", [](TfrmEditToolbar* form) {
      form->InUseList()->setCurrentRow(0);
      Click(form, "btnDelete");
      Click(form, "btnApply");
      Click(form, "btnDelete");
    });
    const std::string applied = std::string(DefaultMainToolbarLayout).substr(std::string("actNewFile,").size());
    QCOMPARE(StoredLayout(), applied);
    QCOMPARE(ToolbarText(w), applied);
  }

  // Everything deleted: the toolbar is empty, stays empty after a restart, and Add fills it again
  // with nothing selected in the in-use list.
  void anEmptiedToolbarCanBeFilledAgain() {
    {
      TfrmQuorEditMain w({});
      Show(w);
      Customize(w, "btnOK", [](TfrmEditToolbar* form) {
        QListWidget* inUse = form->InUseList();
        while (inUse->count() > 0) {
          inUse->setCurrentRow(0);
          Click(form, "btnDelete");
        }
        QVERIFY(!form->findChild<QPushButton*>("btnDelete")->isEnabled());
      });
      QCOMPARE(StoredLayout(), std::string());
      QCOMPARE(ToolbarText(w), std::string());
    }
    TfrmQuorEditMain w({});
    Show(w);
    QCOMPARE(ToolbarText(w), std::string());
    Customize(w, "btnOK", [](TfrmEditToolbar* form) {
      QListWidget* available = form->AvailableList();
      available->setCurrentRow(RowOf(form, "actFind"));
      Click(form, "btnAdd");
      available->setCurrentRow(0);
      Click(form, "btnAdd");
      QCOMPARE(form->InUseList()->count(), 2);
    });
    // the first Add appended and selected its row, so the second went before it
    QCOMPARE(ToolbarText(w), std::string("Separator,actFind"));
  }

  // Dragging near the bottom edge of the in-use list scrolls it one row at a time.
  void draggingNearTheEdgeScrolls() {
    TfrmQuorEditMain w({});
    Show(w);
    Customize(w, "btnCancel", [](TfrmEditToolbar* form) {
      form->resize(form->width(), 200);
      QListWidget* inUse = form->InUseList();
      QScrollBar* bar = inUse->verticalScrollBar();
      QVERIFY(bar->maximum() > 0);
      QCOMPARE(bar->value(), 0);
      QMimeData* data = static_cast<TToolbarEntryList*>(form->AvailableList())->RowMimeData(1);
      const QPoint bottom(10, inUse->viewport()->height() - 2);
      QDragEnterEvent enter(bottom, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(inUse->viewport(), &enter);
      QTRY_VERIFY(bar->value() >= 2);
      QDragLeaveEvent leave;
      QApplication::sendEvent(inUse->viewport(), &leave);
      const int stopped = bar->value();
      QTest::qWait(300);
      QCOMPARE(bar->value(), stopped);
      delete data;
    });
  }
};

QTEST_MAIN(ToolbarCustomizeTest)
#include "ToolbarCustomizeTest.moc"
