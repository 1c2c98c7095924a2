// The dialogs against the shipped language files: every key of their sections names a widget
// that exists, the Korean file says what the dialogs show built in, and switching the language
// re-labels open dialogs and labels new ones.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <vector>

#include "app/qt/TranslateForm.h"
#include "scripting/qt/fConfigScript.h"
#include "scripting/qt/fScriptProgress.h"
#include "scripting/qt/fScripter.h"
#include "search/SearchHistory.h"
#include "app/qt/fOptionBackUp.h"
#include "app/qt/fOptionRecovery.h"
#include "app/qt/fOptionEditorColor.h"
#include "app/qt/fOptionEditorDisplay.h"
#include "app/qt/fOptionEditorGeneral.h"
#include "app/qt/fOptionExport.h"
#include "app/qt/fOptionFilter.h"
#include "app/qt/fOptionGeneral.h"
#include "app/qt/fOptions.h"
#include "app/qt/fEditToolbar.h"
#include "app/qt/fSortOptions.h"
#include "app/qt/MainActions.h"
#include "app/qt/fAutoNumber.h"
#include "app/qt/fClipViewer.h"
#include "app/qt/fFillBlock.h"
#include "app/qt/fSpecialChar.h"
#include "app/qt/fSupport.h"
#include "controls/qt/fFontChooser.h"
#include "printing/qt/fOptionPrint.h"
#include "printing/qt/fPrintPreview.h"
#include "printing/qt/fPrintStatus.h"
#include "ftp/qt/fFTP.h"
#include "ftp/qt/fFTPProgress.h"
#include "ftp/qt/fFTPSite.h"
#include "ftp/qt/fOptionFTP.h"
#include "search/qt/fFind.h"
#include "search/qt/fFindInFiles.h"
#include "search/qt/fFindProgress.h"
#include "search/qt/fReplace.h"
#include "search/qt/fResults.h"
#include "search/qt/fSearchResult.h"
#include "search/qt/fTestRegExpr.h"
#include "text/CodePage.h"
#include "view/qt/fOptionSyntax.h"
#include "view/qt/fSyntaxEdit.h"
#include "controls/qt/fContainer.h"
#include "tools/VelEditorTools.h"
#include "tools/qt/fCTAGSOptions.h"
#include "tools/qt/fConfigTool.h"
#include "tools/qt/fToolOptions.h"
#include "tools/qt/fToolOutput.h"

namespace {

// Each name is the class name of one dialog that CreateDialogs builds. Form() looks it up, and
// each language file must have a section of that name.
const char* const Sections[] = {"TfrmFind",          "TfrmReplace",           "TfrmFindInFiles",
                                "TfrmFindProgress",  "TfrmResults",           "TfrmSearchResult",
                                "TfrmTestRegExpr",   "TfrmSyntaxEdit",        "TfrmOptionSyntax",
                                "TfrmSortOptions",
                                "TfrmConfigTool",   "TfrmToolOptions", "TfrmToolOutput",
                                "TfrmCTAGSOptions", "TfrmContainer",
                                "TfrmScripter",      "TfrmConfigScript",      "TfrmScriptProgress",
                                "TfrmOptionPrint",   "TfrmPrintPreview",      "TfrmPrintStatus",
                                "TfrmFTP",           "TfrmFTPProgress",       "TfrmFTPSite",
                                "TfrmOptionFTP",
                                "TfrmOptions",       "TfrmOptionGeneral",     "TfrmOptionEditorGeneral",
                                "TfrmOptionEditorDisplay", "TfrmOptionEditorColor", "TfrmOptionFilter",
                                "TfrmOptionExport",  "TfrmOptionBackUp",      "TfrmFontChooser",
                                "TfrmOptionRecovery", "TfrmSupport",         "TfrmClipViewer",
                                "TfrmFillBlock",     "TfrmAutoNumber",        "TfrmSpecialChar",
                                "TfrmEditToolbar"};

// "name.Property" finds a child by object name, searched recursively. A path with no dot, such as
// "Caption", means the form itself. Returns null when no child has that name.
QObject* Component(QWidget* form, const QString& path) {
  const QStringList parts = path.split('.');
  return parts.size() == 1 ? form : form->findChild<QObject*>(parts.front());
}

// What a Caption key shows now: the reverse of the translation, for comparing with a file.
QString CaptionOf(QWidget* form, const QString& path) {
  QObject* target = Component(form, path);
  if (!target) return "<missing>";
  // The ".Items" and ".Hint" suffixes are checked before the object's type, so a list's items or a
  // tooltip is read instead of a caption.
  if (auto* list = qobject_cast<QListWidget*>(target); list && path.endsWith(".Items")) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items.join('\n');
  }
  if (path.endsWith(QStringLiteral(".Hint"))) {
    auto* widget = qobject_cast<QWidget*>(target);
    return widget ? widget->toolTip() : "<no hint>";
  }
  // Actions are tested before widgets, since a QAction is not a QWidget and would otherwise fall
  // through to "<no caption>".
  if (auto* action = qobject_cast<QAction*>(target)) return action->text();
  if (auto* menu = qobject_cast<QMenu*>(target)) return menu->title();
  if (auto* combo = qobject_cast<QComboBox*>(target)) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items.join('\n');
  }
  if (auto* group = qobject_cast<QGroupBox*>(target)) return group->title();
  if (auto* label = qobject_cast<QLabel*>(target)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(target)) return button->text();
  auto* widget = qobject_cast<QWidget*>(target);
  if (widget == form) return form->windowTitle();
  // A tab page's parent is the tab widget's internal stack, so the grandparent is the QTabWidget
  // whose tab text is the page's caption.
  if (widget && widget->parentWidget())
    if (auto* tabs = qobject_cast<QTabWidget*>(widget->parentWidget()->parentWidget()))
      return tabs->tabText(tabs->indexOf(widget));
  return "<no caption>";
}

}  // namespace

// The members are the services the dialogs' constructors take. m_lang is the catalogue installed
// for form translation, and every slot loads into it.
class DialogLanguagesTest : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  TVelDataFolders m_folders;
  TVelMemorySettings m_settings;
  TVelMultiLanguage m_lang;
  TMemorySearchSettings m_searchSettings;
  TVelTools m_tools;
  TFunctionListSettings m_ctags;
  QWidget m_mainWindow;  // the side pane's page actions belong to the main window
  TMainActions m_actions{&m_mainWindow};

  // One of each dialog, as the program creates them (no parent: each is its own window).
  std::vector<std::unique_ptr<QWidget>> CreateDialogs() {
    // Order does not matter: Form() finds each dialog by class name.
    std::vector<std::unique_ptr<QWidget>> forms;
    forms.emplace_back(new TfrmFind);
    forms.emplace_back(new TfrmReplace);
    forms.emplace_back(new TfrmFindInFiles(asmReplace));
    forms.emplace_back(new TfrmFindProgress);
    forms.emplace_back(new TfrmResults);
    forms.emplace_back(new TfrmSearchResult);
    forms.emplace_back(new TfrmTestRegExpr);
    forms.emplace_back(new TfrmSyntaxEdit(m_folders));
    forms.emplace_back(new TfrmOptionSyntax(m_settings, m_folders));
    forms.emplace_back(new TfrmScripter(nullptr, &m_searchSettings));
    forms.emplace_back(new TfrmConfigScript(m_dir.filePath("QUOREDIT.INI").toStdString()));
    forms.emplace_back(new TfrmScriptProgress("x.qsc", nullptr));
    const std::string ini = m_dir.filePath("QUOREDIT.INI").toStdString();
    forms.emplace_back(new TfrmOptions(TOptionPageFactories{}, ini));
    forms.emplace_back(new TfrmOptionGeneral(ini));
    forms.emplace_back(new TfrmOptionEditorGeneral(ini));
    forms.emplace_back(new TfrmOptionEditorDisplay(ini));
    forms.emplace_back(new TfrmOptionEditorColor(ini));
    forms.emplace_back(new TfrmOptionFilter(ini));
    forms.emplace_back(new TfrmOptionExport(ini, m_folders));
    forms.emplace_back(new TfrmOptionBackUp(ini));
    forms.emplace_back(new TfrmOptionRecovery(ini));
    forms.emplace_back(new TfrmSortOptions(m_dir.path().toStdString() + "/QUOREDIT.INI"));
    forms.emplace_back(new TfrmConfigTool(m_tools));
    forms.emplace_back(new TfrmToolOptions);
    forms.emplace_back(new TfrmToolOutput);
    forms.emplace_back(new TfrmCTAGSOptions(m_ctags));
    forms.emplace_back(new TfrmContainer);
    forms.emplace_back(new TfrmOptionPrint(m_settings));
    forms.emplace_back(new TfrmPrintPreview);
    forms.emplace_back(new TfrmPrintStatus);
    forms.emplace_back(new TfrmFTP);
    forms.emplace_back(new TfrmFTPProgress);
    forms.emplace_back(new TfrmFTPSite);
    forms.emplace_back(new TfrmOptionFTP);
    forms.emplace_back(new TfrmFontChooser(QFont(), true));
    forms.emplace_back(new TfrmSupport(m_actions, nullptr));
    forms.emplace_back(new TfrmClipViewer(nullptr));
    forms.emplace_back(new TfrmFillBlock(nullptr));
    forms.emplace_back(new TfrmAutoNumber(nullptr));
    forms.emplace_back(new TfrmSpecialChar(nullptr));
    forms.emplace_back(new TfrmEditToolbar({}, {}, {}));
    return forms;
  }

  // A linear search by class name. Null when no dialog matches, which the QVERIFY2 at the call
  // sites reports.
  static QWidget* Form(const std::vector<std::unique_ptr<QWidget>>& forms, const char* section) {
    for (const auto& form : forms)
      if (FormClassName(form.get()) == section) return form.get();
    return nullptr;
  }

  static QString Text(QWidget* form, const char* name) {
    return CaptionOf(form, QString(name) + ".Caption");
  }

 private slots:
  void initTestCase() {
    // Set before any dialog is created, so every dialog built in this run uses this ANSI code
    // page.
    CodePage::SetAnsi(949);
    QVERIFY(m_dir.isValid());
    m_folders.User = m_dir.path().toStdString() + "/";
    m_folders.Shared = std::string(QE_SOURCE_DIR) + "/data/";
    m_lang.ConfigureEditorLanguages();
    m_lang.SetLanguageFolder(std::string(QE_SOURCE_DIR) + "/data/Languages/");
    // Installs form translation for m_lang, so loading a language relabels open dialogs and labels
    // new ones. GetMsg texts come from m_lang until cleanupTestCase clears the pointer.
    InstallFormTranslation(m_lang);
    SetMessageCatalogue(&m_lang);
  }
  void cleanupTestCase() { SetMessageCatalogue(nullptr); }

  // Runs first, before any language is loaded: the dialogs still show their built-in captions.
  void KoreanFileMatchesBuiltInCaptions() {
    // A separate Korean catalogue is used so that m_lang stays unloaded and the dialogs keep their
    // built-in captions.
    const auto forms = CreateDialogs();
    TVelMultiLanguage korean;
    korean.ConfigureEditorLanguages();
    korean.SetLanguageFolder(std::string(QE_SOURCE_DIR) + "/data/Languages/");
    korean.LoadLanguage(0);
    QVERIFY(korean.CanTranslate());
    for (const char* section : Sections) {
      QWidget* form = Form(forms, section);
      QVERIFY2(form, section);
      // Both sides are prefixed with the section name, so a failing comparison names the dialog.
      for (const auto& [key, value] : korean.ReadSection(section))
        QCOMPARE(section + (" " + CaptionOf(form, QString::fromStdString(key))),
                 section + (" " + QString::fromStdString(value)));
    }
  }

  // Every key of every dialog section, in every language, lands on a widget (a misspelt name
  // would be skipped silently at run time), and each language has the same keys as Korean.
  void EveryKeyNamesAWidget_data() {
    QTest::addColumn<int>("index");
    // One row for each of the five configured language indices.
    for (int i = 0; i < 5; ++i) QTest::addRow("%d", i) << i;
  }
  void EveryKeyNamesAWidget() {
    QFETCH(int, index);
    const auto forms = CreateDialogs();
    TVelMultiLanguage korean;
    korean.ConfigureEditorLanguages();
    korean.SetLanguageFolder(std::string(QE_SOURCE_DIR) + "/data/Languages/");
    korean.LoadLanguage(0);
    m_lang.LoadLanguage(index);
    QVERIFY(m_lang.CanTranslate());
    for (const char* section : Sections) {
      QVERIFY2(m_lang.HasSection(section), section);
      QWidget* form = Form(forms, section);
      QStringList keys, koreanKeys;
      for (const auto& [key, value] : m_lang.ReadSection(section)) {
        keys << QString::fromStdString(key);
        QVERIFY2(!value.empty(), key.c_str());
        // ApplyLanguageLine returns false when the key names no widget, which turns a misspelt
        // name into a test failure.
        QVERIFY2(ApplyLanguageLine(form, key, value), (std::string(section) + " " + key).c_str());
        QCOMPARE(CaptionOf(form, QString::fromStdString(key)), QString::fromStdString(value));
      }
      for (const auto& line : korean.ReadSection(section)) koreanKeys << QString::fromStdString(line.first);
      // QStringList comparison is ordered, so each language must have Korean's keys in Korean's
      // order.
      QCOMPARE(keys, koreanKeys);
    }
  }

  void SwitchingLanguageRelabelsOpenDialogs_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("findTitle");
    QTest::addColumn<QString>("matchCase");
    QTest::addColumn<QString>("replaceAll");
    QTest::addColumn<QString>("keywordsTab");
    QTest::addColumn<QString>("addButton");
    QTest::addColumn<QString>("stepInto");
    QTest::addColumn<QString>("debugTab");
    QTest::addColumn<QString>("configTitle");
    QTest::newRow("ENU") << 1 << "Find" << "Match &case" << "Replace &All" << "Keywords" << "Add"
                         << "Step &Into" << "Debug" << "Configure Scripts";
    QTest::newRow("JPN") << 2 << "検索" << "大文字と小文字を区別する(&C)" << "すべて置換(&A)" << "キーワード" << "追加"
                         << "ステップイン(&I)" << "デバッグ" << "スクリプトの設定";
    QTest::newRow("CHS") << 3 << "查找" << "区分大小写(&C)" << "全部替换(&A)" << "关键字" << "添加"
                         << "单步进入(&I)" << "调试" << "配置脚本";
    QTest::newRow("CHT") << 4 << "尋找" << "大小寫須相符(&C)" << "全部取代(&A)" << "關鍵字" << "新增"
                         << "逐步執行(&I)" << "偵錯" << "設定指令碼";
    QTest::newRow("KOR") << 0 << "찾기" << "대/소문자 구분(&C)" << "모두 바꾸기(&A)" << "예약어" << "추가"
                         << "들어가기(&I)" << "디버그" << "스크립트 설정";
  }
  void SwitchingLanguageRelabelsOpenDialogs() {
    QFETCH(int, index);
    QFETCH(QString, findTitle);
    QFETCH(QString, matchCase);
    QFETCH(QString, replaceAll);
    QFETCH(QString, keywordsTab);
    QFETCH(QString, addButton);
    QFETCH(QString, stepInto);
    QFETCH(QString, debugTab);
    QFETCH(QString, configTitle);
    // open in another language first, so the switch has something to change
    m_lang.LoadLanguage(index == 1 ? 2 : 1);
    const auto forms = CreateDialogs();
    m_lang.LoadLanguage(index);
    QCOMPARE(Form(forms, "TfrmFind")->windowTitle(), findTitle);
    QCOMPARE(Text(Form(forms, "TfrmFind"), "chkMatchCase"), matchCase);
    QCOMPARE(Text(Form(forms, "TfrmFindInFiles"), "chkMatchCase"), matchCase);
    QCOMPARE(Text(Form(forms, "TfrmReplace"), "btnReplaceAll"), replaceAll);
    QCOMPARE(Text(Form(forms, "TfrmSyntaxEdit"), "pgcKeywords"), keywordsTab);
    QCOMPARE(Text(Form(forms, "TfrmOptionSyntax"), "btnAdd"), addButton);
    // the script window's actions (menu and tool bar share them) and panes, the list dialog's title
    QCOMPARE(Text(Form(forms, "TfrmScripter"), "actStepInto"), stepInto);
    QCOMPARE(Text(Form(forms, "TfrmScripter"), "tabDebug"), debugTab);
    QCOMPARE(Form(forms, "TfrmConfigScript")->windowTitle(), configTitle);
    // a label keeps its buddy, so the mnemonic still moves the focus
    auto* label = Form(forms, "TfrmFind")->findChild<QLabel*>("lblFindText");
    // Relabelling must not break the label's buddy link.
    QVERIFY(label->buddy() && label->buddy()->objectName() == "cbFindText");

    // a dialog created afterwards is labelled before it is first shown
    TfrmReplace fresh;
    // Before polishing, the new dialog still shows its built-in Korean title. It can equal the
    // translated one only in the Korean row.
    QVERIFY(fresh.windowTitle() != Form(forms, "TfrmReplace")->windowTitle() || index == 0);
    // Polishing is when a new dialog gets its labels, so it is translated before it is ever shown.
    fresh.ensurePolished();
    QCOMPARE(Text(&fresh, "btnReplaceAll"), replaceAll);
    QCOMPARE(fresh.windowTitle(), Form(forms, "TfrmReplace")->windowTitle());
  }

  // Not a check: shows the find dialog for a while so it can be photographed on a real screen
  // (QE_SHOW_FIND_MS milliseconds, in the language QE_SHOW_FIND_LANG).
  void ShowFindDialog() {
    // Skipped unless QE_SHOW_FIND_MS is set. An unset QE_SHOW_FIND_LANG reads as 0, so the dialog
    // shows in Korean.
    if (!qEnvironmentVariableIsSet("QE_SHOW_FIND_MS")) QSKIP("set QE_SHOW_FIND_MS to look at the dialog");
    m_lang.LoadLanguage(qEnvironmentVariableIntValue("QE_SHOW_FIND_LANG"));
    TfrmFind find;
    find.move(20, 20);
    find.show();
    QTest::qWait(qEnvironmentVariableIntValue("QE_SHOW_FIND_MS"));
  }
};

QTEST_MAIN(DialogLanguagesTest)
#include "DialogLanguagesTest.moc"
