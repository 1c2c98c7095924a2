// The options window and its pages against a real settings file: every key the pages edit goes
// through its page, apply, a new window reading the file again, and back to its default.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "app/EditorSettings.h"
#include "app/FileFilters.h"
#include "app/QuorEdit.h"
#include "app/SettingsKeys.h"
#include "app/VelIniFile.h"
#include "app/VelIniValueForms.h"
#include "app/VelMultiLanguage.h"
#include "app/qt/fOptionEditorColor.h"
#include "app/qt/fOptionFilter.h"
#include "app/qt/fOptionGeneral.h"
#include "app/qt/fOptions.h"
#include "extensions/VelKeyMappingFile.h"
#include "text/CodePage.h"
#include "view/VelEditorOptionsText.h"
#include "view/qt/QtColors.h"
#include "view/qt/VelEditorWidget.h"

namespace {

namespace fs = std::filesystem;

// One key through its page: what the page shows, a change away from the default, and the file's
// text for the default and for the change.
struct KeyCase {
  // Section and key of the settings-file entry that this case covers.
  std::string Section, Key;
  // Reads the page's widget as text, in the same form as ShownDefault and ShownChanged.
  std::function<QString(TfrmOptions&)> Show;
  std::function<void(TfrmOptions&)> Change;
  QString ShownDefault, ShownChanged;
  // The exact text Apply must write to the file for the default and for the change.
  std::string DefaultText, ChangedText;
};

// qFatal ends the whole test program when no widget has the given name, not just the current test.
// A returned pointer is therefore never null.
template <class W>
W* Find(TfrmOptions& w, const char* name) {
  W* widget = w.findChild<W*>(name);
  if (!widget) qFatal("no widget %s", name);
  return widget;
}

// The same "True"/"False" text serves both as the shown state and as the file text.
QString Bool(bool b) { return b ? "True" : "False"; }

// The change toggles the box, so the changed value is always the opposite of the default. Radio
// buttons get their own change further down.
KeyCase Check(const char* section, const char* key, const char* box, bool byDefault) {
  return {section,
          key,
          [box](TfrmOptions& w) { return Bool(Find<QAbstractButton>(w, box)->isChecked()); },
          [box](TfrmOptions& w) { Find<QAbstractButton>(w, box)->toggle(); },
          Bool(byDefault),
          Bool(!byDefault),
          Bool(byDefault).toStdString(),
          Bool(!byDefault).toStdString()};
}

KeyCase Spin(const char* section, const char* key, const char* spin, int byDefault, int changed) {
  return {section,
          key,
          [spin](TfrmOptions& w) { return QString::number(Find<QSpinBox>(w, spin)->value()); },
          [spin, changed](TfrmOptions& w) { Find<QSpinBox>(w, spin)->setValue(changed); },
          QString::number(byDefault),
          QString::number(changed),
          std::to_string(byDefault),
          std::to_string(changed)};
}

// `offset` is used for keys whose file value is the index plus a constant. For example,
// DefaultEncoding with offset 1 shows index 0 and writes "1", and the change to index 4 writes
// "5".
KeyCase Index(const char* section, const char* key, const char* combo, int shown, int changed, int offset = 0) {
  return {section,
          key,
          [combo](TfrmOptions& w) { return QString::number(Find<QComboBox>(w, combo)->currentIndex()); },
          [combo, changed](TfrmOptions& w) { Find<QComboBox>(w, combo)->setCurrentIndex(changed); },
          QString::number(shown),
          QString::number(changed),
          std::to_string(shown + offset),
          std::to_string(changed + offset)};
}

template <class W>
KeyCase Text(const char* section, const char* key, const char* name, const QString& byDefault, const QString& changed) {
  // Combo boxes are read by their current text, other widgets by text().
  auto text = [](W* w) {
    if constexpr (std::is_same_v<W, QComboBox>) return w->currentText();
    else return w->text();
  };
  return {section,
          key,
          [name, text](TfrmOptions& w) { return text(Find<W>(w, name)); },
          [name, changed](TfrmOptions& w) {
            // The combo boxes named in the cases are edited through setEditText; other widgets get
            // setText.
            if constexpr (std::is_same_v<W, QComboBox>) Find<W>(w, name)->setEditText(changed);
            else Find<W>(w, name)->setText(changed);
          },
          byDefault,
          changed,
          byDefault.toStdString(),
          changed.toStdString()};
}

// A bit of [Editor Settings] Options through its check box.
KeyCase OptionBit(const char* box, TVelEditorOption option, bool inverted = false) {
  // Inverted boxes are checked when the bit is off (chkSmartHome). Both expected texts are the
  // whole Options set, with only this one bit flipped in the changed text. A change that disturbs
  // any other bit therefore fails.
  const bool on = DocumentEditorOptions.Contains(option);
  KeyCase c = Check("Editor Settings", "Options", box, on != inverted);
  c.DefaultText = EditorOptionsToText(DocumentEditorOptions);
  TVelEditorOptions changed = DocumentEditorOptions;
  changed.Set(option, !on);
  c.ChangedText = EditorOptionsToText(changed);
  return c;
}

// Colour text as the page writes it: system colours as the palette shows them.
std::string ColorToIniTextResolved(TColor c) { return ColorToIniText(QColorToTColor(TColorToQColor(c, QApplication::palette()))); }

// The qobject_cast result is dereferenced without a check.
TfrmOptionEditorColor& ColorPage(TfrmOptions& w) { return *qobject_cast<TfrmOptionEditorColor*>(w.Page(opEditorColor)); }

KeyCase ColorItem(const char* key, int item, TColor byDefault) {
  // System colours are resolved through the application palette, because the page writes the
  // resolved colour.
  const std::string text = ColorToIniTextResolved(byDefault);
  return {"Editor Settings",
          key,
          [item](TfrmOptions& w) { return QString::fromStdString(ColorToIniTextResolved(ColorPage(w).ItemColor(item))); },
          [item](TfrmOptions& w) { ColorPage(w).SetItemColor(item, RGBColor(0x12, 0x34, 0x56)); },
          QString::fromStdString(text),
          "123456",
          text,
          "123456"};
}

}  // namespace


// Runs each options window against the settings file named by QuorEdit(), inside temporary home
// and desktop folders. `m_registrations` records each call of the general page's registration
// hooks.
class OptionsWindowTest : public QObject {
  Q_OBJECT
  QTemporaryDir m_home, m_xdg;
  TVelMultiLanguage m_lang;
  std::vector<std::pair<std::string, bool>> m_registrations;

  // Valid only after init has called InitPaths.
  std::string Ini() const { return QuorEdit().IniFileName; }

  // The registration hooks are replaced so that windows built here record the call and report
  // success without registering anything. Any warning the window raises fails the current test.
  std::unique_ptr<TfrmOptions> Open() {
    auto w = std::make_unique<TfrmOptions>(DefaultOptionPages(), Ini());
    auto* general = qobject_cast<TfrmOptionGeneral*>(w->Page(opGeneral));
    general->OnRegisterContextMenu = [this](bool on, std::string&) {
      m_registrations.push_back({"contextmenu", on});
      return true;
    };
    general->OnRegisterHtmlEditor = [this](bool on, std::string&) {
      m_registrations.push_back({"htmleditor", on});
      return true;
    };
    w->OnWarning = [](const QString& text) { QFAIL(qPrintable(text)); };
    return w;
  }

  std::vector<KeyCase> Cases() {
    const char* G = "General";
    const char* E = "Editor Settings";
    // The shipped key map is the default shown by the key-map box.
    const std::string shippedKeyMap = KeyMappingFileName("", QuorEdit().KeyMappingSearchFolders());
    const std::string ownKeyMap = m_home.filePath("mine.qkm").toStdString();
    // Written so that the own key map exists as a file before the page is given its path.
    std::ofstream(ownKeyMap) << "[Actions]\n";
    // The default filter list is parsed and composed again, so its text has the same form the
    // filter page writes.
    const std::string filters = ComposeFileFilters(ParseFileFilters(GetMsg(11)));
    std::vector<KeyCase> cases = {
        Check(G, "MultipleInstance", "chkMultipleInstance", false),
        Check(G, "MaximizeEditor", "chkMaximizeEditor", true),
        Check(G, "LastFileAutoOpen", "chkLastFileAutoOpen", false),
        Check(G, "CreateNewFileOnLoad", "chkCreateNewFileOnLoad", true),
        Text<QLineEdit>(G, "DefaultExtensions", "txtDefaultExtensions", "TXT", ".c"),
        Check(G, "MonitorFile", "chkMonitorFile", true),
        Check(G, "SaveBookmark", "chkSaveBookmark", true),
        Check(G, "TrimTrailSpaceOnSave", "chkTrimTrailSpaceOnSave", false),
        Check(G, "ShowHiddenFile", "chkShowHiddenFile", true),
        Check(G, "DelNonExistBookmark", "chkDelNonExistBookmark", true),
        Check(G, "PromptOverwriteOnFTP", "chkPromptOverwriteOnFTP", false),
        Check(G, "UseExplorerContextMenu", "chkUseExplorerContextMenu", true),
        Check(G, "Checked", "chkHtmlEditor", true),
        Check(G, "PromptLargeFile", "chkPromptLargeFile", true),
        Spin(G, "LargeFileSize", "spLargeFileSize", 10, 250),
        Check(G, "AllowDuplicateProjectFile", "chkAllowDuplicateProjectFile", true),
        Check(G, "AlwaysLoadByJoHab", "chkAlwaysLoadByJoHab", false),
        Index(G, "DefaultLineBreakStyle", "cbDefaultLineBreakStyle", 0, 1),
        Index(G, "DefaultEncoding", "cbDefaultEncoding", 0, 4, 1),
        Check(G, "DetectUTF8WithoutBOM", "chkDetectUTF8", true),
        // no preferred language yet: the page shows the one in force and stores it
        Index(G, "PreferredLanguage", "cbLanguage", 0, 1),
        Text<QComboBox>(E, "DateFormat", "cbDateFormat", "c", "yyyy'년' M'월' d'일' dddd"),
        Text<QComboBox>(E, "TimeFormat", "cbTimeFormat", "t", "ampm hh:mm:ss"),
        Check(G, "NoBackUp", "rbNoBackUp", true),
        Check(G, "BackUpBAK", "rbBackUpBAK", false),
        Check(G, "BackUpTilt", "rbBackUpTilt", false),
        Text<QLineEdit>(G, "BackUpFolder", "txtBackUpFolder", "", "/tmp/backups"),
        Check(G, "AutoFillFindStr", "chkAutoFillFindStr", true),
        Text<QLineEdit>(G, "KeyMappings", "txtKeyMapping", QString::fromStdString(shippedKeyMap),
                        QString::fromStdString(ownKeyMap)),
        Spin(E, "TabSize", "spTabSize", 2, 8),
        Spin(E, "IndentSize", "spIndentSize", 2, 4),
        Spin(E, "GutterWidth", "spGutterWidth", 30, 44),
        Spin(E, "ColumnCount", "spWrapColumnCount", 80, 100),
        Spin(E, "LineSpace", "spLineSpace", 0, 3),
        Check(E, "ShowColumnIndicator", "chkShowColumnIndicator", true),
        Text<QLineEdit>(E, "ColumnIndicatorPositions", "txtColumnIndicator", "", "8, 72"),
        OptionBit("chkAutoIndent", aeoAutoIndent),
        OptionBit("chkSelectMatchBracket", aeoSelectMatchingBracket),
        OptionBit("chkUseSpace", aeoUseSpace),
        OptionBit("chkIncludeDelimOnWordDeletion", aeoIncludeDelimOnWordDeletion),
        OptionBit("chkSmartHome", aeoSmartHome, true),
        OptionBit("chkSelectDblClick", aeoSelectDblClick),
        OptionBit("chkSelectLineOnTripleClick", aeoSelectLineOnTripleClick),
        OptionBit("chkCopyLine", aeoCopyLine),
        OptionBit("chkScrollPastEOL", aeoScrollPastEOL),
        OptionBit("chkKeepCaretAfterColumnPaste", aeoKeepCaretAfterColumnPaste),
        OptionBit("chkUndoAfterSave", aeoUndoAfterSave),
        OptionBit("chkSmartBackSpace", aeoBackspaceUnindent),
        OptionBit("chkBookmarkWithGutter", aeoBookmarkWithGutter),
        OptionBit("chkShowGutter", aeoShowGutter),
        OptionBit("chkShowWrapColumnIndicator", aeoShowColumnIndicator),
        OptionBit("chkShowLineNo", aeoShowLineNo),
        OptionBit("chkShowRuler", aeoShowRuler),
        OptionBit("chkShowNewLineMark", aeoShowNewLineMark),
        OptionBit("chkHighlightMatchingBracket", aeoHighlightMatchingBracket),
        OptionBit("chkHighlightCurLineFill", aeoFillCurrentLine),
        OptionBit("chkHighlightCurLine", aeoHighlightCurrentLine),
        OptionBit("chkHighlightURL", aeoHighlightURL),
        OptionBit("chkHighlightSyntax", aeoHighlightSyntax),
        ColorItem("BackColor", 0, clWindow),
        ColorItem("GutterColor", 1, clBtnFace),
        ColorItem("LineNoColor", 2, clBtnFace),
        ColorItem("NewLineMarkColor", 3, clTeal),
        ColorItem("BookmarkColor", 4, clInfoBk),
        ColorItem("CurrentLineColor", 5, clInfoBk),
        ColorItem("DiffColorAddition", 6, clLime),
        ColorItem("DiffColorChanged", 7, clYellow),
        ColorItem("DiffColorDeletion", 8, clRed),
        ColorItem("MatchingBracketBackColor", 9, clRed),
        ColorItem("MatchingBracketTextColor", 10, clWhite),
        ColorItem("HyperLinkBackColor", 11, clWindow),
        ColorItem("HyperLinkTextColor", 12, clBlue),
        {E, "Font",
         [](TfrmOptions& w) { return Find<QLabel>(w, "lblFontName")->text(); },
         [](TfrmOptions& w) { ColorPage(w).SetSampleFont("DejaVu Sans Mono", 12, true, false); },
         "Courier, 10", "DejaVu Sans Mono, 12", "1|-2147483640|-13|Courier|fpDefault|10|[]",
         "1|-2147483640|-16|DejaVu Sans Mono|fpDefault|12|[fsBold]"},
        Check(G, "UseHeaderFooterOnHTML", "chkUseHeaderFooter", false),
        {"Last Filter", "Filters",
         [](TfrmOptions& w) {
           return QString::fromStdString(ComposeFileFilters(qobject_cast<TfrmOptionFilter*>(w.Page(opFilter))->Rows()));
         },
         [](TfrmOptions& w) {
           // AddRow appends a row, and the two cells of the new last row are then filled in.
           auto* page = qobject_cast<TfrmOptionFilter*>(w.Page(opFilter));
           page->AddRow();
           auto* grid = Find<QTableWidget>(w, "grdFilter");
           grid->item(grid->rowCount() - 1, 0)->setText("Logs");
           grid->item(grid->rowCount() - 1, 1)->setText("*.log");
         },
         QString::fromStdString(filters), QString::fromStdString(filters + "|Logs|*.log"), filters,
         filters + "|Logs|*.log"},
    };
    // Radio buttons: the change picks another button of the group.
    for (KeyCase& c : cases) {
      // NoBackUp is checked by default, and toggling a checked radio button in its group would not
      // move the choice. The change therefore checks another button of the group, which makes
      // NoBackUp write False.
      if (c.Key == "NoBackUp") c.Change = [](TfrmOptions& w) { Find<QRadioButton>(w, "rbBackUpTilt")->setChecked(true); };
      if (c.Key == "BackUpBAK" || c.Key == "BackUpTilt") {
        // The name is built into a local string and captured by value, so the lambda does not
        // depend on the case object.
        const std::string name = "rb" + c.Key;
        c.Change = [name](TfrmOptions& w) { Find<QRadioButton>(w, name.c_str())->setChecked(true); };
      }
    }
    return cases;
  }

 private slots:
  // The code page and the environment folders are set before any window or settings file is
  // touched. The page titles and messages compared below come from the catalogue loaded here.
  void initTestCase() {
    CodePage::SetAnsi(949);
    qputenv("QUOREDIT_HOME", m_home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", m_xdg.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", m_xdg.filePath("data").toUtf8());
    m_lang.ConfigureEditorLanguages();
    m_lang.SetLanguageFolder(std::string(QE_SOURCE_DIR) + "/data/Languages/");
    m_lang.LoadLanguage(0);
    SetMessageCatalogue(&m_lang);
  }
  // The catalogue pointer is cleared before `m_lang` is destroyed with the test object.
  void cleanupTestCase() { SetMessageCatalogue(nullptr); }

  // Settings are reset first, so that InitPaths sets the file name that the removal then uses.
  // Every test therefore starts with no settings file.
  void init() {
    QuorEdit() = TQuorEdit();
    QuorEdit().InitPaths();
    QFile::remove(QString::fromStdString(Ini()));
    m_registrations.clear();
  }

  void treeListsThePagesInOrderAndLeavesOutMissingOnes() {
    auto w = Open();
    auto* tree = w->findChild<QTreeWidget*>("tvOptions");
    QStringList top;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) top << tree->topLevelItem(i)->text(0);
    // Eleven top-level entries, in this fixed order.
    QCOMPARE(top, QStringList({"일반", "편집기", "문법 강조", "파일 필터", "내보내기", "자동 고침", "코드 템플릿", "인쇄",
                               "백업", "FTP", "복구"}));
    // The editor entry has two children and starts expanded.
    QCOMPARE(tree->topLevelItem(1)->childCount(), 2);
    QVERIFY(tree->topLevelItem(1)->isExpanded());
    QCOMPARE(tree->topLevelItem(1)->child(1)->text(0), QString("글꼴 및 색상"));
    QCOMPARE(w->findChild<QLabel*>("lblTitle")->text(), QString("일반"));
    // Choosing the first child switches both the current page and the title label.
    tree->setCurrentItem(tree->topLevelItem(1)->child(0));
    QCOMPARE(w->CurrentPage(), opEditorDisplay);
    QCOMPARE(w->findChild<QLabel*>("lblTitle")->text(), QString("화면 표시"));
    QVERIFY(w->Page(opEditorDisplay)->isVisibleTo(w.get()));
    // A position without a factory has no entry; the others keep their order.
    TOptionPageFactories factories = DefaultOptionPages();
    // A null factory removes the code-template entry. Auto-correct stays at position 5, and print
    // moves up from 7 to 6.
    factories[opCodeTemplate] = nullptr;
    TfrmOptions withoutTemplates(factories, Ini());
    tree = withoutTemplates.findChild<QTreeWidget*>("tvOptions");
    QCOMPARE(tree->topLevelItem(5)->text(0), QString("자동 고침"));
    QCOMPARE(tree->topLevelItem(6)->text(0), QString("인쇄"));
  }

  // Every key the pages edit: default shown and written, a change written and read back by a new
  // window, and the default again.
  void everyKeyThroughItsPageApplyAndANewWindow() {
    const std::vector<KeyCase> cases = Cases();
    // Every key that SettingsKeys marks as PageDefault must have a case, so a page key added
    // without a case fails here.
    std::set<std::string> covered;
    for (const KeyCase& c : cases) covered.insert(c.Section + "/" + c.Key);
    for (const TSettingKey& k : SettingsKeys())
      if (k.PageDefault) QVERIFY2(covered.count(std::string(k.Section) + "/" + k.Key), k.Key);

    for (const KeyCase& c : cases) {
      const QByteArray what = QByteArray::fromStdString(c.Section + "/" + c.Key);
      // Each case starts from a missing file, so the first window shows and writes defaults only.
      QFile::remove(QString::fromStdString(Ini()));
      {
        // The block destroys the window before the file is read, as it does in the two steps
        // below.
        auto w = Open();
        // Prefixing the key name makes a failure report which key differs.
        QCOMPARE(what + " shown " + c.Show(*w).toUtf8(), what + " shown " + c.ShownDefault.toUtf8());
        QVERIFY(w->Apply());
      }
      QCOMPARE(what + " " + QByteArray::fromStdString(TVelIniFile(Ini()).ReadString(c.Section, c.Key, "<none>")),
               what + " " + QByteArray::fromStdString(c.DefaultText));
      {
        auto w = Open();
        c.Change(*w);
        QVERIFY(w->Apply());
      }
      QCOMPARE(what + " " + QByteArray::fromStdString(TVelIniFile(Ini()).ReadString(c.Section, c.Key, "<none>")),
               what + " " + QByteArray::fromStdString(c.ChangedText));
      {
        // A third window reads the changed value back from the file.
        auto w = Open();
        QCOMPARE(what + " shown " + c.Show(*w).toUtf8(), what + " shown " + c.ShownChanged.toUtf8());
      }
    }
    // The registration boxes called their registration once each, when they changed.
    QCOMPARE(m_registrations.size(), size_t(2));
    QCOMPARE(m_registrations[0], std::make_pair(std::string("contextmenu"), false));
    QCOMPARE(m_registrations[1], std::make_pair(std::string("htmleditor"), false));
  }

  // Values out of range, no number or junk show the page default instead.
  void damagedValuesShowTheDefaults() {
    {
      std::ofstream out(Ini(), std::ios::binary);
      // Junk comes before the first section, and raw 0xff bytes and values out of range are mixed
      // in.
      out << "\x01\xff junk\n[General]\nLargeFileSize=0\nDefaultLineBreakStyle=7\nDefaultEncoding=x\n"
             "PreferredLanguage=99\nMaximizeEditor=\xff\n[Editor Settings]\nTabSize=65\nGutterWidth=1\n"
             "ColumnCount=-5\nLineSpace=21\nBackColor=12\nOptions=aeoShowLineNo\nFont=||\n";
    }
    auto w = Open();
    QCOMPARE(Find<QSpinBox>(*w, "spLargeFileSize")->value(), 10);
    QCOMPARE(Find<QComboBox>(*w, "cbDefaultLineBreakStyle")->currentIndex(), 0);
    QCOMPARE(Find<QComboBox>(*w, "cbDefaultEncoding")->currentIndex(), 0);
    QCOMPARE(Find<QComboBox>(*w, "cbLanguage")->currentIndex(), 0);
    QVERIFY(Find<QCheckBox>(*w, "chkMaximizeEditor")->isChecked());  // not "False": true
    QCOMPARE(Find<QSpinBox>(*w, "spTabSize")->value(), 2);
    QCOMPARE(Find<QSpinBox>(*w, "spGutterWidth")->value(), 30);
    QCOMPARE(Find<QSpinBox>(*w, "spWrapColumnCount")->value(), 80);
    QCOMPARE(Find<QSpinBox>(*w, "spLineSpace")->value(), 0);
    // An Options value naming only aeoShowLineNo is read as the whole set, not merged into the
    // defaults, so the gutter box stays unchecked.
    QVERIFY(Find<QCheckBox>(*w, "chkShowLineNo")->isChecked());
    QVERIFY(!Find<QCheckBox>(*w, "chkShowGutter")->isChecked());
    QCOMPARE(ColorPage(*w).ItemColor(0), clBtnFace);  // a colour of other than six digits
    // An empty font entry "||" shows the default font.
    QCOMPARE(Find<QLabel>(*w, "lblFontName")->text(), QString("Courier, 10"));
    // Apply writes the shown defaults back, so the damaged TabSize of 65 is stored as 2.
    QVERIFY(w->Apply());
    TVelIniFile ini(Ini());
    QCOMPARE(ini.ReadInteger("Editor Settings", "TabSize", 0), 2);
    QCOMPARE(ini.ReadInteger("General", "LargeFileSize", 0), 10);
  }

  // The colour page writes first: what the editor pages change wins over its copy of the keys.
  void laterPagesWinOverTheColourPage() {
    auto w = Open();
    Find<QSpinBox>(*w, "spTabSize")->setValue(5);
    Find<QCheckBox>(*w, "chkSmartHome")->setChecked(true);
    ColorPage(*w).SetItemColor(0, clBlue);
    QVERIFY(w->Apply());
    TVelIniFile ini(Ini());
    QCOMPARE(ini.ReadInteger("Editor Settings", "TabSize", 0), 5);
    // chkSmartHome is an inverted box, so checking it clears aeoSmartHome from the set.
    QVERIFY(!IniSetContains(ini.ReadString("Editor Settings", "Options", ""), "aeoSmartHome"));
    QCOMPARE(ini.ReadString("Editor Settings", "BackColor", ""), std::string("0000ff"));
    // Applying these pages leaves the backup mode at 0.
    QCOMPARE(QuorEdit().BackupMode, 0);
  }

  void dateAndTimeExamplesFollowTheFormat() {
    auto w = Open();
    QWidget* page = w->Page(opGeneral);  // the print page has example labels of its own
    auto label = [page](const char* name) { return page->findChild<QLabel*>(name)->text(); };
    auto* date = page->findChild<QComboBox*>("cbDateFormat");
    auto* time = page->findChild<QComboBox*>("cbTimeFormat");
    QCOMPARE(label("lblDateExample"), QDate::currentDate().toString("yyyy-MM-dd"));  // "c": as a Korean desktop writes it
    date->setEditText("yyyy'년' M'월' d'일' dddd");
    QVERIFY(label("lblDateExample").startsWith(QString::number(QDate::currentDate().year()) + "년 "));
    QVERIFY(label("lblDateExample").endsWith("요일"));
    time->setEditText("hh:mm");
    QCOMPARE(label("lblTimeExample").size(), 5);
    // The date combo offers 13 entries and the time combo offers 6.
    QCOMPARE(date->count(), 13);
    QCOMPARE(time->count(), 6);
    QVERIFY(w->Apply());
    // Apply updates the in-memory settings as well as the file.
    QCOMPARE(QuorEdit().DateFormat, std::string("yyyy'년' M'월' d'일' dddd"));
    QCOMPARE(QuorEdit().TimeFormat, std::string("hh:mm"));
  }

  // Association through the desktop's lists: the previous default comes back on restore.
  void filterPageAssociatesThroughTheDesktopLists() {
    // A desktop list under the temporary config folder, whose previous default for plain text is
    // another program.
    const QString apps = m_xdg.filePath("config/mimeapps.list");
    QDir().mkpath(m_xdg.filePath("config"));
    {
      std::ofstream out(apps.toStdString());
      out << "[Default Applications]\ntext/plain=gedit.desktop\n";
    }
    auto w = Open();
    auto* page = qobject_cast<TfrmOptionFilter*>(w->Page(opFilter));
    int row = -1;
    const auto rows = page->Rows();
    // Picks the row whose masks are exactly "*.txt".
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].Masks == "*.txt") row = static_cast<int>(i);
    QVERIFY(row >= 0);
    // Returns the number of file types claimed, here 1.
    QCOMPARE(page->Associate(row, true), 1);
    TVelIniFile list(apps.toStdString(), false);
    // We come first; the previous default stays behind as a fallback.
    QCOMPARE(list.ReadString("Default Applications", "text/plain", ""), std::string("quoredit.desktop;gedit.desktop;"));
    QVERIFY(QFile::exists(m_xdg.filePath("data/applications/quoredit.desktop")));
    // Releasing the association restores the previous default on its own, with no trailing
    // separator.
    QCOMPARE(page->Associate(row, false), 1);
    QCOMPARE(list.ReadString("Default Applications", "text/plain", ""), std::string("gedit.desktop"));
    // "*" names no extension: nothing is claimed
    page->AddRow();
    auto* grid = w->findChild<QTableWidget*>("grdFilter");
    grid->item(grid->rowCount() - 1, 0)->setText("All");
    grid->item(grid->rowCount() - 1, 1)->setText("*;*.*");
    // Masks with no extension claim nothing, so the count is 0.
    QCOMPARE(page->Associate(grid->rowCount() - 1, true), 0);
  }

  // The context-menu box registers through the library itself, for this user's file managers:
  // ticked and applied, every file manager's entry is there; unticked, nothing is left.
  void contextMenuBoxRegistersThroughTheLibrary() {
    const std::string data = m_xdg.filePath("data").toStdString();
    const std::string config = m_xdg.filePath("config").toStdString();
    const std::string nautilus = data + "/nautilus/scripts";
    // Collects the entries that exist, each file named relative to the data folder. One folder
    // counts only its symbolic links, and one XML file counts if it contains "quoredit".
    auto entries = [&] {
      QStringList found;
      for (const std::string& f : {data + "/nemo/actions/quoredit-edit.nemo_action",
                                   data + "/kio/servicemenus/quoredit-edit.desktop", data + "/quoredit/context-menu.list"})
        if (fs::exists(f)) found << QString::fromStdString(f.substr(data.size()));
      // The error_code makes a scripts folder that does not exist yield no entries instead of
      // throwing.
      std::error_code ec;
      for (const auto& e : fs::directory_iterator(nautilus, ec))
        if (fs::is_symlink(e.symlink_status())) found << "nautilus script";
      std::ifstream thunar(config + "/Thunar/uca.xml");
      std::stringstream text;
      text << thunar.rdbuf();
      if (text.str().find("quoredit") != std::string::npos) found << "thunar action";
      return found;
    };
    // A window built directly rather than through Open, so the real registration runs. The general
    // page gets the same warning handler, and the check expects no warning after Apply.
    auto apply = [](bool on) {
      TfrmOptions w(DefaultOptionPages(), QuorEdit().IniFileName);
      QString warning;
      w.OnWarning = [&](const QString& text) { warning = text; };
      auto* general = qobject_cast<TfrmOptionGeneral*>(w.Page(opGeneral));
      general->OnWarning = w.OnWarning;
      w.findChild<QCheckBox*>("chkUseExplorerContextMenu")->setChecked(on);
      QVERIFY(w.Apply());
      QCOMPARE(warning, QString());
    };
    // The box is checked by default, so this first apply unticks it and unregisters; nothing was
    // registered at that point.
    apply(false);  // shown checked by default: unchecking unregisters (nothing was there)
    QCOMPARE(entries(), QStringList());
    apply(true);
    QCOMPARE(entries(), QStringList({"/nemo/actions/quoredit-edit.nemo_action", "/kio/servicemenus/quoredit-edit.desktop",
                                     "/quoredit/context-menu.list", "nautilus script", "thunar action"}));
    // Ticked and applied, the key is stored as true.
    QVERIFY(TVelIniFile(Ini()).ReadBool("General", "UseExplorerContextMenu", false));
    apply(false);
    QCOMPARE(entries(), QStringList());
    QVERIFY(!TVelIniFile(Ini()).ReadBool("General", "UseExplorerContextMenu", true));
  }

  void filterRowsDeleteAfterAskingAndMove() {
    auto w = Open();
    auto* page = qobject_cast<TfrmOptionFilter*>(w->Page(opFilter));
    QString asked;
    bool answer = false;
    // Confirm is replaced, so the question text and caption are recorded and `answer` decides the
    // outcome.
    page->Confirm = [&](const QString& text, const QString& caption) {
      asked = text + "|" + caption;
      return answer;
    };
    const auto before = page->Rows();
    page->DeleteRow(0);
    QCOMPARE(asked, QString::fromStdString("'" + before[0].Description + "' 항목을 삭제하시겠습니까?|파일 필터 옵션"));
    // Answered "No", the row stays and the row count is unchanged.
    QCOMPARE(page->Rows().size(), before.size());
    answer = true;
    page->DeleteRow(0);
    // After the deletion, the former second row is first.
    QCOMPARE(page->Rows().front(), before[1]);
    // Moves row 0 down to position 1, so the row compared below must now be second.
    page->MoveRow(0, 1);
    QCOMPARE(page->Rows()[1], before[1]);
  }

  // Pages in Korean, photographed: set QE_SHOT_DIR (run under Xvfb with QT_QPA_PLATFORM=xcb).
  void photographEveryPage() {
    const QString dir = qEnvironmentVariable("QE_SHOT_DIR");
    // Runs only when QE_SHOT_DIR names a folder.
    if (dir.isEmpty()) QSKIP("set QE_SHOT_DIR to photograph the pages");
    auto w = Open();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // Page ids without a page are skipped, and each shot is named with the page's two-digit index.
    for (int i = 0; i < OptionPageCount; ++i) {
      if (!w->Page(static_cast<TOptionPageId>(i))) continue;
      w->SelectPage(static_cast<TOptionPageId>(i));
      QTest::qWait(200);
      w->grab().save(QString("%1/page%2.png").arg(dir).arg(i, 2, 10, QChar('0')));
      // Only while the general page is selected are its other tabs shot, starting at tab 1 because
      // tab 0 is already in that page's own shot.
      if (auto* tabs = w->Page(opGeneral)->findChild<QTabWidget*>(); tabs && i == opGeneral)
        for (int t = 1; t < tabs->count(); ++t) {
          tabs->setCurrentIndex(t);
          QTest::qWait(100);
          w->grab().save(QString("%1/page00-tab%2.png").arg(dir).arg(t));
        }
    }
  }
};

QTEST_MAIN(OptionsWindowTest)
#include "OptionsWindowTest.moc"
