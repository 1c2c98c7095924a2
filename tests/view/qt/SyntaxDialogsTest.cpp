// The syntax option page and the definition dialog, driven offscreen: edit, save, read back.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <fstream>

#include "text/CodePage.h"
#include "text/FileIO.h"
#include "view/VelSyntax.h"
#include "view/qt/fOptionSyntax.h"
#include "view/qt/fSyntaxEdit.h"

namespace fs = std::filesystem;

// Drives the option page and the definition dialog with the ANSI code page fixed and a temporary
// user folder beside the shipped data, then reads the saved settings and files back to check what
// the widgets wrote.
class SyntaxDialogsTest : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  // User points into the temporary directory, so saved definitions land there; Shared points at
  // the shipped data in the source tree.
  TVelDataFolders m_folders;

  // Path of a shipped definition under the source tree's data/Syntax folder. One test checks that
  // saving leaves such a file unchanged.
  std::string Shipped(const char* name) { return std::string(QE_SOURCE_DIR) + "/data/Syntax/" + name; }

 private slots:
  // Code page 949 sets how multibyte names convert to and from stored bytes. The user Syntax
  // folder is created up front for dialogs that save copies into it.
  void initTestCase() {
    CodePage::SetAnsi(949);
    QVERIFY(m_dir.isValid());
    m_folders.User = m_dir.path().toStdString() + "/user/";
    m_folders.Shared = std::string(QE_SOURCE_DIR) + "/data/";
    fs::create_directories(m_folders.User + "Syntax");
  }

  // The dialog works on a copy, so the shipped pascal.stx stays intact while the dialog saves over
  // the file it loaded.
  void definitionDialogShowsEditsAndSaves() {
    const std::string path = m_dir.path().toStdString() + "/pascal.stx";
    fs::copy_file(Shipped("pascal.stx"), path, fs::copy_options::overwrite_existing);
    TfrmSyntaxEdit dlg(m_folders);
    dlg.LoadFile(QString::fromStdString(path));
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    auto* name = dlg.findChild<QLineEdit*>("txtName");
    QCOMPARE(name->text(), QString("Pascal"));
    QCOMPARE(dlg.findChild<QLineEdit*>("txtBlockCommentStart2")->text(), QString("(*"));
    QCOMPARE(dlg.findChild<QCheckBox*>("chkCaseSensitive")->isChecked(), false);
    auto* kw1 = dlg.findChild<QPlainTextEdit*>("memKeyword1");
    QVERIFY(kw1->toPlainText().split('\n').contains("begin"));

    // Edit on every page: a Hangul name, a keyword, a colour and bold for keyword group 2.
    name->clear();
    // Hangul arrives from the input method as a commit string.
    QInputMethodEvent commit;
    // The commit arrives as one input-method event instead of a setText call, so the line edit's
    // own commit handling is exercised.
    commit.setCommitString(QStringLiteral("파스칼"));
    QApplication::sendEvent(name, &commit);
    dlg.findChild<QLineEdit*>("txtHexPrefix")->setText("0x");
    // The added spaces and empty lines show that saving trims entries and drops blank ones:
    // Keyword(1) ends with a plain newword.
    kw1->setPlainText(kw1->toPlainText() + "\n  newword  \n\n");
    dlg.findChild<QPlainTextEdit*>("memOperator")->setPlainText("+\n-\n");
    auto* elements = dlg.findChild<QListWidget*>("lstElements");
    elements->setCurrentRow(5);  // 예약어 2
    QCOMPARE(elements->currentItem()->text(), QStringLiteral("예약어 2"));
    // ChooseColor is called in place of a colour picker, so the click applies 0x123456 to the
    // selected element, keyword group 2, without opening a modal dialog.
    dlg.ChooseColor = [](TColor& c) {
      c = 0x123456;
      return true;
    };
    QTest::mouseClick(dlg.findChild<QPushButton*>("btnColor"), Qt::LeftButton);
    dlg.findChild<QCheckBox*>("chkBold")->setChecked(true);
    // Changing the selected element stores Bold into group 2 and loads the comment's own styles
    // into the boxes, so Italic shows on and Bold off.
    elements->setCurrentRow(0);  // comment: its own styles come back
    QCOMPARE(dlg.findChild<QCheckBox*>("chkItalic")->isChecked(), true);
    QCOMPARE(dlg.findChild<QCheckBox*>("chkBold")->isChecked(), false);

    // accept writes the definition back to the path it was loaded from, and FileName keeps that
    // path.
    dlg.accept();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.FileName(), QString::fromStdString(path));

    TVelSyntax back;
    back.LoadFromFile(path);
    // The name is saved in the ANSI code page, not UTF-8, and converting the bytes back gives the
    // typed text.
    QCOMPARE(QString::fromStdString(CodePage::Ansi().ToUtf8(back.SyntaxName())), QStringLiteral("파스칼"));
    QCOMPARE(back.SyntaxName(), std::string("\xC6\xC4\xBD\xBA\xC4\xAE"));  // stored in the code page
    QCOMPARE(back.HexPrefix(), std::string("0x"));
    QCOMPARE(back.Keyword(1).back(), std::string("newword"));
    QCOMPARE(back.Operator(), (std::vector<std::string>{"+", "-"}));
    QCOMPARE(back.KeywordColor(2), TColor(0x123456));
    QVERIFY(back.KeywordStyles(2).Contains(fsBold));
    QVERIFY(back.CommentStyles().Contains(fsItalic));
    // The delimiter keeps exactly one trailing blank across edits.
    TVelSyntax original;
    original.LoadFromFile(Shipped("pascal.stx"));
    QCOMPARE(back.Delimiter(), original.Delimiter());
  }

  // Apply on a file from the shared folder writes a copy of the same name into the user Syntax
  // folder and switches FileName to it, while the shipped file keeps its name. The copy is then
  // removed so later tests see only shipped files.
  void shippedDefinitionIsSavedToTheUserFolder() {
    TfrmSyntaxEdit dlg(m_folders);
    dlg.LoadFile(QString::fromStdString(Shipped("go.stx")));
    dlg.findChild<QLineEdit*>("txtName")->setText("Go (mine)");
    QVERIFY(dlg.Apply());
    QCOMPARE(dlg.FileName(), QString::fromStdString(m_folders.User + "Syntax/go.stx"));
    TVelSyntax mine;
    mine.LoadFromFile(m_folders.User + "Syntax/go.stx");
    QCOMPARE(mine.SyntaxName(), std::string("Go (mine)"));
    TVelSyntax shipped;
    shipped.LoadFromFile(Shipped("go.stx"));
    QCOMPARE(shipped.SyntaxName(), std::string("Go"));
    fs::remove(m_folders.User + "Syntax/go.stx");
  }

  // A path that does not exist gives the defaults of a fresh definition, with no error: empty name
  // and keywords, and case sensitivity on.
  void missingFileShowsAnEmptyDefinition() {
    TfrmSyntaxEdit dlg(m_folders);
    dlg.LoadFile(m_dir.path() + "/none.stx");
    QCOMPARE(dlg.findChild<QLineEdit*>("txtName")->text(), QString());
    QCOMPARE(dlg.findChild<QCheckBox*>("chkCaseSensitive")->isChecked(), true);
    QCOMPARE(dlg.findChild<QPlainTextEdit*>("memKeyword1")->toPlainText(), QString());
  }

  // Each row is stored as name, extensions and file. The page fills its table from the Syntax
  // section and the highlight box from aeoHighlightSyntax in the Options set.
  void optionPageEditsTheSyntaxSection() {
    TVelMemorySettings ini;
    ini.WriteString("Syntax", "0", "C,*.c;*.h,c.stx");
    ini.WriteString("Syntax", "1", "Pascal,*.pas,pascal.stx");
    ini.WriteString("Editor Settings", "Options", "[aeoAutoIndent,aeoHighlightSyntax]");
    TfrmOptionSyntax page(ini, m_folders);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto* table = page.findChild<QTableWidget*>("tblSyntax");
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(1, 0)->text(), QString("Pascal"));
    auto* highlight = page.findChild<QCheckBox*>("chkHighlightSyntax");
    QVERIFY(highlight->isChecked());

    // Auto search adds every shipped definition not listed yet (c and pascal are).
    const int added = page.AutoSearch();
    // AutoSearch adds the shipped files that no row lists yet and returns how many it added, so a
    // second run adds none.
    QCOMPARE(table->rowCount(), 2 + added);
    QCOMPARE(added, int(m_folders.SyntaxFiles().size()) - 2);
    QCOMPARE(page.AutoSearch(), 0);

    // Move the last row to the top with the arrow button: the order is the lookup order.
    table->setCurrentCell(table->rowCount() - 1, 0);
    // Each click on Up moves the current row one higher and keeps it current, so rowCount-1 clicks
    // bring the last row to the top.
    const QString last = table->item(table->rowCount() - 1, 0)->text();
    for (int i = table->rowCount() - 1; i > 0; --i)
      QTest::mouseClick(page.findChild<QWidget*>("btnUp"), Qt::LeftButton);
    QCOMPARE(table->item(0, 0)->text(), last);

    // Delete asks with message 12 carrying the row's name.
    QString asked;
    // Confirm receives the question text, and its return value decides: false keeps the row, true
    // deletes it.
    page.Confirm = [&](const QString& text) {
      asked = text;
      return false;
    };
    // With the former last row on top, C and Pascal have moved down to rows 1 and 2.
    table->setCurrentCell(2, 0);
    const QString doomed = table->item(2, 0)->text();
    QCOMPARE(doomed, QString("Pascal"));
    QTest::mouseClick(page.findChild<QPushButton*>("btnDelete"), Qt::LeftButton);
    QVERIFY(asked.contains(doomed));
    QCOMPARE(table->item(2, 0)->text(), doomed);  // "no" keeps it
    page.Confirm = [](const QString&) { return true; };
    QTest::mouseClick(page.findChild<QPushButton*>("btnDelete"), Qt::LeftButton);
    QVERIFY(table->item(2, 0)->text() != doomed);

    // Associate hands on only real '*.ext' patterns.
    std::vector<std::pair<std::string, bool>> calls;
    // OnAssociate receives each extension with its dot and whether to register (true) or restore
    // (false). Of "*.aa;*;*.*;*.bb" only .aa and .bb qualify, giving two calls for Associate and
    // two for Restore.
    page.OnAssociate = [&](const std::string& ext, bool reg) {
      calls.emplace_back(ext, reg);
      return true;
    };
    table->item(0, 1)->setText("*.aa;*;*.*;*.bb");
    table->setCurrentCell(0, 1);
    QTest::mouseClick(page.findChild<QPushButton*>("btnAssociate"), Qt::LeftButton);
    QTest::mouseClick(page.findChild<QPushButton*>("btnRestore"), Qt::LeftButton);
    QCOMPARE(calls.size(), size_t(4));
    QCOMPARE(calls[0], (std::pair<std::string, bool>{".aa", true}));
    QCOMPARE(calls[1], (std::pair<std::string, bool>{".bb", true}));
    QCOMPARE(calls[3], (std::pair<std::string, bool>{".bb", false}));

    // Edit a row through the definition dialog (scripted in place of the modal run).
    int cRow = -1;
    for (int r = 0; r < table->rowCount(); ++r)
      if (table->item(r, 2)->text() == "c.stx") cRow = r;
    QVERIFY(cRow >= 0);
    // RunDialog runs in place of the modal exec and returns the dialog's result. EditRow copies
    // the accepted name into the row, and the dialog has saved a user copy of c.stx.
    page.RunDialog = [](TfrmSyntaxEdit& dialog) {
      dialog.findChild<QLineEdit*>("txtName")->setText("C (edited)");
      dialog.findChild<QLineEdit*>("txtExtensions")->setText("*.c;*.h;*.inc");
      dialog.accept();
      return dialog.result();
    };
    page.EditRow(cRow);
    QCOMPARE(table->item(cRow, 0)->text(), QString("C (edited)"));
    QCOMPARE(table->item(cRow, 2)->text(), QString("c.stx"));  // the user's copy now answers to it
    QVERIFY(fs::exists(m_folders.User + "Syntax/c.stx"));

    // An incomplete row is not written; the switch goes to the Options value.
    table->item(0, 1)->setText("");
    // With row 0 missing its extensions, SaveSettings writes one row fewer. The first key is not
    // "0", so keys follow the table index and the skipped row leaves a gap. Unticking highlight
    // removes only aeoHighlightSyntax from Options.
    highlight->setChecked(false);
    page.SaveSettings();
    const auto section = ini.ReadSection("Syntax");
    QCOMPARE(int(section.size()), table->rowCount() - 1);
    QVERIFY(section.front().first != "0");
    bool foundEdited = false;
    for (const auto& kv : section)
      if (kv.second == "C (edited),*.c;*.h;*.inc,c.stx") foundEdited = true;
    QVERIFY(foundEdited);
    QCOMPARE(ini.ReadString("Editor Settings", "Options", ""), std::string("[aeoAutoIndent]"));
    // Resolve finds *.inc, added in the dialog, and maps it to the user copy of c.stx.
    QCOMPARE(TVelSyntaxMap::Resolve("x.inc", ini, m_folders), m_folders.User + "Syntax/c.stx");
    fs::remove(m_folders.User + "Syntax/c.stx");
  }

  // With no Syntax rows the table shows the default entries. AddFile appends a row with the name
  // and extensions read from the file and its full path, then opens the extensions cell for
  // editing.
  void addingAFileStartsEditingItsExtensions() {
    TVelMemorySettings ini;
    TfrmOptionSyntax page(ini, m_folders);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto* table = page.findChild<QTableWidget*>("tblSyntax");
    // Settings without rows show the shipped rows that colour documents then.
    const int shipped = static_cast<int>(TVelSyntaxMap::DefaultEntries(m_folders).size());
    QVERIFY(shipped > 0);
    QCOMPARE(table->rowCount(), shipped);
    page.AddFile(QString::fromStdString(Shipped("lua.stx")));
    QCOMPARE(table->rowCount(), shipped + 1);
    const int row = shipped;
    QCOMPARE(table->item(row, 0)->text(), QString("Lua"));
    QCOMPARE(table->item(row, 1)->text(), QString("*.lua"));
    QCOMPARE(table->item(row, 2)->text(), QString::fromStdString(Shipped("lua.stx")));
    QCOMPARE(table->currentColumn(), 1);
    // The open cell editor is a QLineEdit inside the viewport, holding the extensions read from
    // the file.
    auto* editor = table->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor && editor->isVisible());
    QCOMPARE(editor->text(), QString("*.lua"));
  }
};

QTEST_MAIN(SyntaxDialogsTest)
#include "SyntaxDialogsTest.moc"
