// The template chooser and the auto-correct and code-template option pages, driven as a user
// would: keys in the chooser, rows and buttons on the pages, then what reaches the settings,
// the list file and the editor.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "../TempDir.h"
#include "app/VelMultiLanguage.h"
#include "extensions/VelCodeTemplates.h"
#include "extensions/VelEditorAutoCorrector.h"
#include "extensions/qt/OptionTable.h"
#include "extensions/qt/VelCodeTemplatesForm.h"
#include "extensions/qt/fOptionAutoCorrect.h"
#include "extensions/qt/fOptionCodeTemplate.h"
#include "view/VelKeyValueSettings.h"

namespace fs = std::filesystem;

namespace {

// Writes the text byte for byte, creating any missing parent folders first.
void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Three templates, each with its name in N, its description in D and its code in C. "while" has an
// empty description, and the codes span lines with CR LF.
const char* const Templates =
    "<N>if</N><D>if statement</D><C>if (|) {\r\n}</C>\r\n"
    "<N>while</N><D></D><C>while (|) {\r\n}</C>\r\n"
    "<N>wh2</N><D>second</D><C>x</C>\r\n";

}  // namespace

// QtTest runs each private slot as one test function.
class TypingAidsFormsTest : public QObject {
  Q_OBJECT

 private slots:
  void chooserInsertsTheChosenTemplateAndCloses();
  void chooserOpensOnlyForAnExistingFile();
  void autoCorrectPageWritesCompleteRowsAndTheKeys();
  void autoCorrectPageDeletesOnlyWhenConfirmed();
  void codeTemplatePageRoundTripsRowsAndLook();
};

void TypingAidsFormsTest::chooserInsertsTheChosenTemplateAndCloses() {
  testutil::TempDir dir;
  WriteFile(dir / "c.cdt", Templates);
  TVelCodeTemplates templates;
  templates.SetFileName((dir / "c.cdt").string());
  std::string inserted;
  int insertions = 0;
  templates.OnInsertTemplate = [&](TVelCodeTemplates&, const std::string& code) {
    inserted = code;
    ++insertions;
  };
  TCodeTemplatesForm form;
  // Popup reads the file and shows the chooser at the given point, here at 400 by 100.
  form.Popup(templates, {10, 10});
  QVERIFY(form.Showing());
  QCOMPARE(form.size(), QSize(400, 100));
  QCOMPARE(form.List()->model()->rowCount(), 3);
  // Sorted by name; the second column falls back to the code when there is no description.
  QCOMPARE(form.List()->model()->index(2, 0).data().toString(), QStringLiteral("while"));
  // The code's CR LF is shown as a single space.
  QCOMPARE(form.List()->model()->index(2, 1).data().toString(), QStringLiteral("while (|) { }"));

  // Type-ahead finds names by their beginning, letter case ignored.
  form.List()->keyboardSearch(QStringLiteral("WHI"));
  QCOMPARE(form.List()->currentIndex().row(), 2);
  // Return hands the full code, line break kept, to OnInsertTemplate once and hides the chooser.
  QTest::keyClick(form.List(), Qt::Key_Return);
  QCOMPARE(insertions, 1);
  QCOMPARE(inserted, std::string("while (|) {\r\n}"));
  QVERIFY(!form.Showing());

  // Esc closes without inserting.
  form.Popup(templates, {10, 10});
  QVERIFY(form.Showing());
  QTest::keyClick(form.List(), Qt::Key_Escape);
  QVERIFY(!form.Showing());
  QCOMPARE(insertions, 1);
}

void TypingAidsFormsTest::chooserOpensOnlyForAnExistingFile() {
  testutil::TempDir dir;
  TVelCodeTemplates templates;
  templates.SetFileName((dir / "missing.cdt").string());
  TCodeTemplatesForm form;
  // The file does not exist, so nothing is shown.
  form.Popup(templates, {0, 0});
  QVERIFY(!form.Showing());
  // Near the desktop's right and bottom edges it opens to the left of and above the caret.
  const QRect desk = QGuiApplication::primaryScreen()->availableGeometry();
  // PlaceFor takes the caret point, the line height 16 and the form size. x is the caret's x less
  // 400, which gives right minus 410. y is the caret's y plus 16, less 100 and 16 more, so the
  // form ends at the caret's y.
  const QPoint p = TCodeTemplatesForm::PlaceFor({desk.right() - 10, desk.bottom() - 10}, 16, {400, 100});
  QCOMPARE(p, QPoint(desk.right() - 410, desk.bottom() - 10 + 16 - 116));
}

void TypingAidsFormsTest::autoCorrectPageWritesCompleteRowsAndTheKeys() {
  testutil::TempDir dir;
  TVelMemorySettings settings;
  // These are the user and shared data folders. Only the user one is created, because the list
  // file is written there.
  TVelDataFolders folders{(dir.Path() / "user").string() + "/", (dir.Path() / "shared").string() + "/"};
  fs::create_directories(folders.User);
  TVelEditorAutoCorrector corrector;
  corrector.CorrectItems().Add("teh", "the");
  corrector.SetBeepOnCorrect(false);
  TfrmOptionAutoCorrect page(settings, folders);
  page.SetCorrector(corrector);
  // LoadSettings fills the table and the controls from the corrector's items and flags.
  page.LoadSettings();
  QTableWidget* table = page.Table();
  QCOMPARE(table->rowCount(), 1);
  QCOMPARE(OptionCell(table, 0, 0), QStringLiteral("teh"));
  QVERIFY(!page.findChild<QCheckBox*>("chkBeepOnCorrect")->isChecked());

  const struct {
    const char* typed;
    const char* replaceWith;
  } rows[] = {{"say", "he said, \"hi\""}, {" ", "blank"}, {"half", ""}, {"", "none"}};
  // Four new rows: one complete, one whose typed text is a single blank, one with no replacement,
  // and one with no typed text.
  for (const auto& r : rows) {
    page.AddRow();
    SetOptionCell(table, table->rowCount() - 1, 0, QString::fromUtf8(r.typed));
    SetOptionCell(table, table->rowCount() - 1, 1, QString::fromUtf8(r.replaceWith));
  }
  // The controls are found by object name, so the changes reach them as a user's edits would.
  page.findChild<QLineEdit*>("txtActivationKey")->setText(QStringLiteral("abc"));
  page.findChild<QCheckBox*>("chkUseAutoCorrect")->setChecked(false);
  page.SaveSettings();

  // Only rows with both texts, and not a lone blank, become entries.
  QCOMPARE(corrector.CorrectItems().Count(), 2);
  // The count of 2 is the original "teh" entry plus "say"; the quotes and comma in the replacement
  // come through.
  QVERIFY(corrector.FindReplacement("say"));
  QCOMPARE(*corrector.FindReplacement("say"), std::string("he said, \"hi\""));
  // The typed "abc" is stored as "abc ;" in the corrector and under General, next to the two flags
  // written as "False".
  QCOMPARE(corrector.ActivationKey(), std::string("abc ;"));
  QVERIFY(!corrector.Enabled());
  QCOMPARE(settings.ReadString("General", "UseAutoCorrect", ""), std::string("False"));
  QCOMPARE(settings.ReadString("General", "BeepOnAutoCorrect", ""), std::string("False"));
  QCOMPARE(settings.ReadString("General", "AutoCorrectActivationKey", ""), std::string("abc ;"));

  // Applying the page again keeps the keys as they are.
  page.LoadSettings();
  page.SaveSettings();
  QCOMPARE(corrector.ActivationKey(), std::string("abc ;"));

  // The list file reads back to the same entries.
  TVelEditorAutoCorrector reread;
  // Writable gives the path of autocorr.dat that SaveSettings wrote to.
  reread.LoadFromFile(folders.Writable("autocorr.dat"));
  QCOMPARE(reread.CorrectItems().Count(), 2);
  QCOMPARE(*reread.FindReplacement("say"), std::string("he said, \"hi\""));
}

void TypingAidsFormsTest::autoCorrectPageDeletesOnlyWhenConfirmed() {
  // The confirmation text comes from the message catalogue, so a language file is loaded and made
  // current.
  TVelMultiLanguage lang;
  lang.ConfigureEditorLanguages();
  lang.SetLanguageFolder(QE_SOURCE_DIR "/data/Languages");
  lang.LoadLanguage(0);
  SetMessageCatalogue(&lang);
  // Its destructor clears the catalogue when the function ends, even when a failed QCOMPARE
  // returns early.
  struct Reset {
    ~Reset() { SetMessageCatalogue(nullptr); }
  } reset;
  TVelMemorySettings settings;
  TVelEditorAutoCorrector corrector;
  for (const char* typed : {"a1", "b2", "c3"}) corrector.CorrectItems().Add(typed, "x");
  TfrmOptionAutoCorrect page(settings, TVelDataFolders{"/nonexistent/", "/nonexistent/"});
  page.SetCorrector(corrector);
  page.LoadSettings();
  QString asked;
  bool answer = false;
  // Confirm replaces the question dialog: it records the text and returns the scripted answer.
  page.Confirm = [&](const QString& text, const QString&) {
    asked = text;
    return answer;
  };
  // The text quotes the typed text of row 1, and a No answer keeps all three rows.
  page.DeleteRow(1);
  QCOMPARE(asked, QStringLiteral("'b2' 항목을 삭제하시겠습니까?"));
  QCOMPARE(page.Table()->rowCount(), 3);
  answer = true;
  page.DeleteRow(1);
  QCOMPARE(page.Table()->rowCount(), 2);
  // After the deletion, the current row is the one that moved into its place, c3.
  QCOMPARE(OptionCell(page.Table(), page.Table()->currentRow(), 0), QStringLiteral("c3"));
}

void TypingAidsFormsTest::codeTemplatePageRoundTripsRowsAndLook() {
  testutil::TempDir dir;
  TVelDataFolders folders{(dir.Path() / "user").string() + "/", (dir.Path() / "shared").string() + "/"};
  WriteFile(fs::path(folders.User) / "CodeTemplates" / "mine.cdt", Templates);
  WriteFile(fs::path(folders.User) / "CodeTemplates" / "sub" / "deep.cdt", Templates);
  TVelMemorySettings settings;
  // A stored entry is a file name and its masks, split at the comma.
  settings.WriteString("Code Templates", "0", "mine.cdt, *.c;*.h");
  settings.WriteString("Editor Settings", "CodeTemplatesWidth", "500");

  TfrmOptionCodeTemplate page(settings, folders);
  page.LoadSettings();
  QTableWidget* table = page.Table();
  QCOMPARE(table->rowCount(), 1);
  // A bare name is shown with the folder it is found in.
  QCOMPARE(OptionCell(table, 0, 0), QString::fromStdString(folders.User + "CodeTemplates/mine.cdt"));
  QCOMPARE(OptionCell(table, 0, 1), QStringLiteral("*.c;*.h"));
  QCOMPARE(page.findChild<QSpinBox*>("spTemplatesWidth")->value(), 500);
  // No height is stored, so the spin box shows 100.
  QCOMPARE(page.findChild<QSpinBox*>("spTemplatesHeight")->value(), 100);

  // The search adds the file not yet listed (sub-folders first), and only once.
  QCOMPARE(page.AutoSearch(), 1);
  QCOMPARE(page.AutoSearch(), 0);
  QCOMPARE(OptionCell(table, 1, 0), QString::fromStdString(folders.User + "CodeTemplates/sub/deep.cdt"));
  SetOptionCell(table, 1, 1, QStringLiteral("*.cc"));
  page.AddFile(QStringLiteral("/elsewhere/no-masks.cdt"));  // left without masks: not written
  page.findChild<QSpinBox*>("spTemplatesHeight")->setValue(250);
  page.SaveSettings();

  const TVelKeyValueList section = settings.ReadSection("Code Templates");
  QCOMPARE(section.size(), size_t(2));
  // The loaded entry is written back with its bare name and without the blank after the comma.
  // Entries are keyed 0, 1 and so on.
  QCOMPARE(section[0].second, std::string("mine.cdt,*.c;*.h"));
  QCOMPARE(section[1].first, std::string("1"));
  QCOMPARE(section[1].second, std::string(folders.User + "CodeTemplates/sub/deep.cdt,*.cc"));
  QCOMPARE(settings.ReadString("Editor Settings", "CodeTemplatesHeight", ""), std::string("250"));
  // The font is saved as well, although the test never set it.
  QVERIFY(!settings.ReadString("Editor Settings", "CodeTemplatesFont", "").empty());

  // A page made afresh shows what was saved.
  TfrmOptionCodeTemplate again(settings, folders);
  again.LoadSettings();
  QCOMPARE(again.Table()->rowCount(), 2);
  QCOMPARE(again.findChild<QSpinBox*>("spTemplatesHeight")->value(), 250);
  // The font read back must match the one the first page saved.
  QCOMPARE(again.TemplatesFont().family(), page.TemplatesFont().family());
}

// QTEST_MAIN builds the application and runs the slots; the moc file is included because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TypingAidsFormsTest)
#include "TypingAidsFormsTest.moc"
