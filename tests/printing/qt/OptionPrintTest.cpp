// The print option page against [Print Settings], its placeholder menu, font buttons and format
// examples; and the class-library date formats it shows through Qt.
#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

#include "controls/qt/DateTimeFormatQt.h"
#include "printing/qt/fOptionPrint.h"
#include "text/CodePage.h"
#include "view/VelKeyValueSettings.h"

// Each page check below reads from the same in-memory settings object that the page is built on,
// so whatever SaveSettings writes can be read back at the end without touching a file.
class OptionPrintTest : public QObject {
  Q_OBJECT

 private slots:
  void LoadsEditsAndSaves() {
    TVelMemorySettings settings;
    settings.WriteString("Print Settings", "PrintLineNo", "True");
    settings.WriteString("Print Settings", "PagesPerSheet", "3");
    settings.WriteString("Print Settings", "MarginLeft", "22");
    settings.WriteString("Print Settings", "HeaderCenter", "%p% / %P%");
    settings.WriteString("Print Settings", "PrintFooter", "False");
    TfrmOptionPrint page(settings);
    page.show();  // showing loads
    QVERIFY(page.chkPrintLineNo->isChecked());
    // The separator box is checked although the settings never mention it, so the page falls back
    // to a checked default when the key is absent.
    QVERIFY(page.chkPrintSeperator->isChecked());
    // The stored PagesPerSheet is a position in the list, not a count: 3 shows "16" here, and
    // elsewhere 1 gives four pages to a sheet.
    QCOMPARE(page.cmbPagesPerSheet->currentText(), QStringLiteral("16"));
    QCOMPARE(page.spnMarginLeft->value(), 22);
    QCOMPARE(page.txtHeaderCenter->text(), QStringLiteral("%p% / %P%"));
    QVERIFY(!page.chkFooterVisible->isChecked());
    // The top margin's limits are checked on its own spin box, apart from the left margin value
    // loaded above.
    QCOMPARE(page.spnMarginTop->minimum(), 5);
    QCOMPARE(page.spnMarginTop->maximum(), 50);

    // The placeholder menu appends to the box whose button opened it.
    page.pcPrint->setCurrentIndex(2);
    page.findChild<QToolButton*>("btnFooterRight")->click();
    // The button only pops the menu up; nothing is added to the box until one of its actions is
    // triggered.
    QVERIFY(page.pmPlaceholder->isVisible());
    page.pmPlaceholder->findChild<QAction*>("mnuPageCount")->trigger();
    // Triggering an action by code leaves the menu open, so it is hidden before the button opens
    // it again.
    page.pmPlaceholder->hide();
    QCOMPARE(page.txtFooterRight->text(), QStringLiteral("%P%"));
    page.findChild<QToolButton*>("btnFooterRight")->click();
    page.pmPlaceholder->findChild<QAction*>("mnuFullFileName")->trigger();
    page.pmPlaceholder->hide();
    // The second placeholder goes after the first rather than replacing it: "%P%" then "%F%" gives
    // "%P%%F%".
    QCOMPARE(page.txtFooterRight->text(), QStringLiteral("%P%%F%"));

    // Fonts come from the chooser, at most 20 points.
    page.ChooseFont = [](TVelFontDesc& font, const QString& title) {
      if (title != QStringLiteral("머리말")) return false;
      font.Name = "NanumGothicCoding";
      // 28 points is asked for, and the page keeps 20: the tooltip and the saved size both show
      // the limit.
      font.Size = 28;
      return true;
    };
    page.findChild<QPushButton*>("btnHeaderFont")->click();
    QCOMPARE(page.lblHeaderFont->toolTip(), QStringLiteral("NanumGothicCoding, 20 pt"));

    // Setting the edit text alone refreshes the example; single M and d give no leading zeros, so
    // 5 March prints as "3월 5일".
    page.cmbDateFormat->setEditText(QStringLiteral("yyyy'년' M'월' d'일'"));
    const QDate today = QDate::currentDate();
    QCOMPARE(page.lblDateExample->text(),
             QStringLiteral("%1년 %2월 %3일").arg(today.year()).arg(today.month()).arg(today.day()));

    page.chkWordWrap->setChecked(true);
    page.SaveSettings();
    TVelEditorPrintOptions saved;
    saved.LoadFromIni(settings);
    QVERIFY(saved.WordWrap && saved.PrintLineNo && !saved.Footer.Visible);
    QCOMPARE(saved.PagesPerSheet, apps16);
    QCOMPARE(saved.Footer.TextRight, std::string("%P%%F%"));
    QCOMPARE(saved.Header.Font.Name, std::string("NanumGothicCoding"));
    QCOMPARE(saved.Header.Font.Size, 20);
    QCOMPARE(saved.DateFormat, std::string("yyyy'년' M'월' d'일'"));
    // The body font was never edited, so the save writes back the default untouched.
    QCOMPARE(saved.Font, DefaultPrintFont());  // untouched: "굴림체" stays as chosen
  }

  void ClassLibraryFormats() {
    const QLocale korean(QLocale::Korean);
    // 14:07:09 has an afternoon hour and one-digit minutes and seconds, which separates 12- from
    // 24-hour output and padded from unpadded fields.
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
    struct Case {
      const char* format;
      const char* expected;
    } const cases[] = {
        {"yyyy'년' M'월' d'일' dddd", "2024년 3월 5일 화요일"},
        {"yy'년' MM'월' dd'일'", "24년 03월 05일"},
        {"gg yyyy'년' M'월' d'일'", "서기 2024년 3월 5일"},
        {"hh:mm:ss", "14:07:09"},   // m after h is minutes
        {"h:n:s", "14:7:9"},
        {"ampm hh:mm:ss", "오후 02:07:09"},  // with ampm the hours count to 12
        {"yyyy-mm-dd", "2024-03-05"},  // m elsewhere is the month
        {"\"at\" hh", "at 14"},
        // whole-format letters: what a Korean desktop writes, the date alone, never a time zone
        {"c", "2024-03-05"},
        {"t", "오후 2:07"},
        {"tt", "오후 2:07:09"},
        {"c t", "2024-03-05 오후 2:07"},
    };
    // Each format is run under the Korean locale; the whole-format letters take their patterns
    // from that locale.
    for (const Case& c : cases)
      QCOMPARE(FormatDateTimeText(QString::fromUtf8(c.format), when, korean), QString::fromUtf8(c.expected));
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The same letter under US English gives that locale's short date, so "c" follows the locale
    // rather than a fixed pattern.
    QCOMPARE(FormatDateTimeText(QStringLiteral("c"), when, english), QStringLiteral("3/5/24"));
    QCOMPARE(FormatDateTimeText(QStringLiteral("tt"), when, english), QStringLiteral("2:07:09 PM"));
    // Conversion from Qt patterns: "AP" becomes "ampm" and the trailing time-zone "t" is dropped,
    // since the class-library formats have no zone.
    QCOMPARE(ClassLibraryDateTimeFormat(QStringLiteral("AP h:mm:ss t")), QStringLiteral("ampm h:mm:ss"));
    QCOMPARE(ClassLibraryDateTimeFormat(QStringLiteral("yyyy. M. d. dddd")), QStringLiteral("yyyy. M. d. dddd"));
    // Qt's 24-hour "HH" becomes "hh", which the class-library formats read as 24-hour unless
    // "ampm" is present.
    QCOMPARE(ClassLibraryDateTimeFormat(QStringLiteral("HH:mm")), QStringLiteral("hh:mm"));
  }
};

QTEST_MAIN(OptionPrintTest)
#include "OptionPrintTest.moc"
