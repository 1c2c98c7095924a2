// The registered-scripts menu entries and the list dialog that edits them.
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

#include "scripting/ScriptFile.h"
#include "scripting/qt/ScriptMenu.h"
#include "scripting/qt/fConfigScript.h"
#include "text/CodePage.h"

class ScriptMenuTest : public QObject {
  Q_OBJECT

 private:
  // Writes the text unchanged in binary mode and returns the full path.
  std::string Write(const QTemporaryDir& dir, const char* name, const std::string& text) {
    const std::string path = dir.filePath(QLatin1String(name)).toStdString();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

 private slots:
  void initTestCase() { CodePage::SetAnsi(949); }

  void entriesComeFromTheHeaders() {
    QTemporaryDir dir;
    QImage bitmap(8, 8, QImage::Format_RGB32);
    bitmap.fill(Qt::red);
    bitmap.setPixelColor(3, 3, Qt::blue);
    QVERIFY(bitmap.save(dir.filePath(QStringLiteral("sort.bmp")), "BMP"));
    // "Sort=All" shows as "Sort"; the shortcut and the icon beside the script are checked below.
    const std::string first = Write(dir, "a.qsc", "//@@ Title=Sort=All\n//@@ ShortCut=Ctrl+Shift+F1\n//@@ Icon=sort.bmp\nbegin end.\n");
    // A shortcut that does not parse gives an empty key sequence.
    const std::string second = Write(dir, "b.qsc", "//@@ Title=Second\n//@@ ShortCut=Nonsense+Key\nbegin end.\n");
    const std::string third = Write(dir, "c&d.qsc", "begin end.\n");
    const std::string ini = dir.filePath(QStringLiteral("QUOREDIT.INI")).toStdString();
    // gone.qsc is never written, so it stands for a registered script that no longer exists.
    WriteRegisteredScripts(ini, {first, dir.filePath(QStringLiteral("gone.qsc")).toStdString(), second, third});

    const std::vector<TScriptMenuItem> items = ScriptMenuItems(ini);
    QCOMPARE(items.size(), size_t{3});  // the missing file is left out
    QCOMPARE(items[0].Caption, QStringLiteral("Sort"));
    QCOMPARE(items[0].ShortCut, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F1));
    QVERIFY(!items[0].Icon.isNull());
    const QImage shown = items[0].Icon.pixmap(8, 8).toImage();
    // On an 8 by 8 bitmap (0, 7) is the bottom-left pixel; its red becomes transparent everywhere,
    // while the blue pixel stays opaque.
    QCOMPARE(shown.pixelColor(0, 7).alpha(), 0);    // the bottom-left colour is transparent
    QCOMPARE(shown.pixelColor(3, 3).alpha(), 255);
    QCOMPARE(items[1].Caption, QStringLiteral("Second"));
    QVERIFY(items[1].ShortCut.isEmpty());
    QVERIFY(items[1].Icon.isNull());
    // With no title the file name is used, and '&' is doubled so the menu shows it instead of
    // taking it as a shortcut mark.
    QCOMPARE(items[2].Caption, QStringLiteral("c&&d"));  // no title: the file's name
    // Building the menu leaves the stored list as it is, missing file included.
    QCOMPARE(ReadRegisteredScripts(ini).size(), size_t{4});  // the list keeps the missing file
  }

  void icoFilesLoadAndOtherFilesGiveNoImage() {
    QTemporaryDir dir;
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::green);
    QVERIFY(image.save(dir.filePath(QStringLiteral("i.ico")), "ICO"));
    // An ICO file gives an icon, a PNG with the same image gives none, and so does a missing file.
    QVERIFY(!ScriptMenuIcon(dir.filePath(QStringLiteral("i.ico"))).isNull());
    QVERIFY(image.save(dir.filePath(QStringLiteral("i.png")), "PNG"));
    QVERIFY(ScriptMenuIcon(dir.filePath(QStringLiteral("i.png"))).isNull());
    QVERIFY(ScriptMenuIcon(dir.filePath(QStringLiteral("none.ico"))).isNull());
  }

  void listDialogEditsAndWritesTheList() {
    QTemporaryDir dir;
    const std::string ini = dir.filePath(QStringLiteral("QUOREDIT.INI")).toStdString();
    WriteRegisteredScripts(ini, {"/s/one.qsc", "/s/two.qsc"});
    TfrmConfigScript dialog(ini);
    QStringList asked;
    QString edited;
    QString next = QStringLiteral("/s/three.qsc");
    // The hooks stand in for the file chooser, the yes/no question and the script editor, so the
    // dialog runs without user input.
    dialog.ChooseScriptFile = [&] { return next; };
    dialog.AskYesNo = [&](const QString& text) {
      asked << text;
      return true;
    };
    dialog.OnEditScript = [&](const QString& file) { edited = file; };
    dialog.show();
    QCOMPARE(dialog.List()->count(), 2);
    dialog.AddScript();
    // Adding the same path again keeps one entry: 3 rows, not 4.
    dialog.AddScript();  // already listed
    QCOMPARE(dialog.List()->count(), 3);
    // The added script is current, so it moves up from row 2 to 1: one, three, two.
    dialog.MoveScript(-1);  // three above two
    dialog.List()->setCurrentRow(0);
    dialog.MoveScript(-1);  // the first cannot go up
    // Deleting asks once, naming the file, and is answered yes, leaving three, two.
    dialog.DeleteScript();
    QCOMPARE(asked.size(), 1);
    QVERIFY(asked[0].contains(QStringLiteral("/s/one.qsc")));
    dialog.List()->setCurrentRow(1);
    dialog.EditScript();
    QCOMPARE(edited, QStringLiteral("/s/two.qsc"));
    // Accepting writes the edited list to the settings file.
    dialog.accept();
    QCOMPARE(ReadRegisteredScripts(ini), (std::vector<std::string>{"/s/three.qsc", "/s/two.qsc"}));
  }
};

QTEST_MAIN(ScriptMenuTest)
#include "ScriptMenuTest.moc"
