// Every message box speaks the interface language: buttons from the catalogue and the program's
// title as caption, whatever module shows it; Qt's own dialogs follow through Qt's translations,
// and keep their settings inside the program's folder.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDirIterator>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "app/VelMultiLanguage.h"
#include "controls/qt/QtLanguage.h"
#include "controls/qt/QuorEditUtilsQt.h"
#include "text/CodePage.h"

namespace {

// What ReadNextModal saw on a dialog: its title and the captions of its visible buttons.
struct TSeenBox {
  QString title;
  QStringList buttons;
};

// Runs show, reads the modal window it opens and closes it with its escape path.
TSeenBox ReadNextModal(const std::function<void()>& show) {
  // show() blocks in the dialog's own event loop, and the 10 ms poll timer fires inside that loop.
  // The first modal dialog found is read and rejected, and the timer stops, so only one dialog is
  // read.
  TSeenBox seen;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    poll.stop();
    seen.title = dialog->windowTitle();
    // Hidden buttons are skipped so the list matches what the user sees, in child order.
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
      if (button->isVisible()) seen.buttons << button->text();
    // reject is the path Escape and the close box take, so whatever the dialog answers on cancel
    // comes back from show.
    dialog->reject();
  });
  poll.start(10);
  show();
  return seen;
}

}  // namespace

class MessageBoxesTest : public QObject {
  Q_OBJECT

  TVelMultiLanguage m_lang;

 private slots:
  void initTestCase() {
    // Sets the ANSI code page before any text conversion runs in the tests.
    CodePage::SetAnsi(949);
    // The application name becomes the default caption, which the checks expect as "QuorEdit".
    QApplication::setApplicationName(QStringLiteral("QuorEdit"));
    m_lang.ConfigureEditorLanguages();
    m_lang.SetLanguageFolder(std::string(QE_SOURCE_DIR) + "/data/Languages/");
    SetMessageCatalogue(&m_lang);
  }
  // Clears the global catalogue so nothing keeps pointing at m_lang after the test object is gone.
  void cleanupTestCase() { SetMessageCatalogue(nullptr); }

  void buttonsComeFromTheCatalogue_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("yesNoCancel");
    QTest::addColumn<QStringList>("okCancel");
    // Each row gives the language index to load and the captions expected for yes/no/cancel and
    // for OK/cancel.
    QTest::newRow("KOR") << 0 << QStringList{"예(&Y)", "아니요(&N)", "취소"} << QStringList{"확인", "취소"};
    QTest::newRow("ENU") << 1 << QStringList{"&Yes", "&No", "Cancel"} << QStringList{"OK", "Cancel"};
  }
  void buttonsComeFromTheCatalogue() {
    QFETCH(int, language);
    QFETCH(QStringList, yesNoCancel);
    QFETCH(QStringList, okCancel);
    m_lang.LoadLanguage(language);
    const QString title = QStringLiteral("QuorEdit");
    TSeenBox box = ReadNextModal([] { AskYesNoCancel(QStringLiteral("?")); });
    QCOMPARE(box.title, title);
    QCOMPARE(box.buttons, yesNoCancel);
    box = ReadNextModal([] { AskYesNo(QStringLiteral("?")); });
    // A yes/no box shows the first two captions of the yes/no/cancel list.
    QCOMPARE(box.buttons, yesNoCancel.mid(0, 2));
    box = ReadNextModal([] { ShowWarning(nullptr, QStringLiteral("!")); });
    QCOMPARE(box.title, title);
    QCOMPARE(box.buttons, okCancel.mid(0, 1));
    // The third argument replaces the default caption.
    box = ReadNextModal([] { ShowInformation(nullptr, QStringLiteral("i"), QStringLiteral("FTP")); });
    QCOMPARE(box.title, QStringLiteral("FTP"));
    QCOMPARE(box.buttons, okCancel.mid(0, 1));
    box = ReadNextModal([] {
      QString value;
      InputQueryBox(QStringLiteral("QuorEdit"), QStringLiteral("line"), nullptr, false, value);
    });
    QCOMPARE(box.buttons, okCancel);
  }

  // A box closed with Escape or the title bar's close answers No or Cancel, never Yes.
  void closingABoxNeverAnswersYes() {
    m_lang.LoadLanguage(0);
    // Starts at mbYes, so the check also fails if rejecting leaves the answer at Yes.
    TMsgDlgBtn answer = mbYes;
    ReadNextModal([&] { answer = ShowMessageDialog(nullptr, QStringLiteral("?"), QMessageBox::Question, {mbYes, mbNo}); });
    QVERIFY(answer != mbYes);
  }

  // New code showing Qt's static boxes would bring back English buttons in the Korean UI.
  void noModuleShowsQtsOwnMessageBoxes() {
    // Matches calls to QMessageBox's static boxes and to any QInputDialog::get function.
    const QRegularExpression bare(QStringLiteral(
        R"(QMessageBox::(warning|question|information|critical|about)\s*\(|QInputDialog::get)"));
    QStringList offenders;
    QDirIterator it(QStringLiteral(QE_SOURCE_DIR "/src"), {QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      // The wrapper module is the one file allowed to call them.
      if (path.endsWith(QStringLiteral("controls/qt/QuorEditUtilsQt.cpp"))) continue;
      QFile file(path);
      QVERIFY(file.open(QIODevice::ReadOnly));
      // Reads each source file whole, as UTF-8, and records any file that matches.
      if (bare.match(QString::fromUtf8(file.readAll())).hasMatch()) offenders << path;
    }
    QVERIFY2(offenders.isEmpty(), qPrintable(offenders.join('\n')));
  }

  void qtsOwnTextsFollowTheLanguageLive() {
    // Index 0 installs the ko_KR Qt translation, 1 installs none, and 2 installs ja_JP. Each
    // switch replaces the one installed before it.
    m_lang.LoadLanguage(0);
    FollowInterfaceLanguage(m_lang);
    QCOMPARE(InstalledQtTranslation(), QStringLiteral("ko_KR"));
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    QVERIFY2(cancel != QStringLiteral("Cancel"), qPrintable(cancel));  // Debian's Korean Qt texts
    m_lang.LoadLanguage(1);
    FollowInterfaceLanguage(m_lang);
    QCOMPARE(InstalledQtTranslation(), QString());
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    m_lang.LoadLanguage(2);
    FollowInterfaceLanguage(m_lang);
    QCOMPARE(InstalledQtTranslation(), QStringLiteral("ja_JP"));
  }

  void qtDialogSettingsStayInTheProgramsFolder() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Afterwards, Qt's own dialog settings (organization "QtProject") are kept under the given
    // folder.
    KeepQtSettingsIn(dir.path());
    const QSettings qtDialogs(QSettings::UserScope, QStringLiteral("QtProject"));
    QVERIFY2(qtDialogs.fileName().startsWith(dir.path()), qPrintable(qtDialogs.fileName()));
  }
};

QTEST_MAIN(MessageBoxesTest)
#include "MessageBoxesTest.moc"
