/*
 * Checks the Qt key translation used by the editor. KeyEventToKeyStroke turns a QKeyEvent into a
 * virtual-key code plus a shift set, KeyEventToShortCut packs that into a TShortCut, and
 * ShortCutToKeySequence, MenuTextToShortCut and ShortCutToMenuText convert between shortcuts, menu
 * text and QKeySequence. Events built by Press drive the pure mapping tests. KeyProbe receives
 * real QTest clicks, and those results are looked up in the default TVelEditorShortCut map.
 * ApplyActionShortCuts is run several times against one window to show how keys are given to
 * QAction objects found by object name, refused with warnings, and moved between actions.
 */
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>

#include "extensions/VelEditorShortCut.h"
#include "extensions/qt/VelQtKeys.h"

namespace {

// Records what the widget's key presses map to, as the editor widget will.
class KeyProbe : public QWidget {
 public:
  // Filled in arrival order; KeyClicksReachTheKeyMap compares it index by index with its expected
  // commands, so only the clicked keys may land here.
  std::vector<TShortCut> shortCuts;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // QTest presses the modifier keys too; they reach the key map as keys of their own.
    uint16_t key = KeyEventToKeyStroke(*event).Key;
    // Presses that map to Shift, Ctrl or Alt are dropped by their key code, so the six clicked
    // keys stay at indices 0 to 5 and line up with the expected list.
    if (key != VK_SHIFT && key != VK_CONTROL && key != VK_MENU) shortCuts.push_back(KeyEventToShortCut(*event));
  }
  // Returning false stops QWidget from turning Tab and Backtab into focus moves, so those clicks
  // reach keyPressEvent instead.
  bool focusNextPrevChild(bool) override { return false; }  // keep Tab, as the editor does
};

// The native virtual key and native modifiers are zero; scanCode is passed as the native scan
// code, the value that matters only when KeyEventToKeyStroke is called with true as its second
// argument.
QKeyEvent Press(int key, Qt::KeyboardModifiers modifiers, quint32 scanCode = 0) {
  return QKeyEvent(QEvent::KeyPress, key, modifiers, scanCode, 0, 0);
}

}  // namespace

class VelQtKeysTest : public QObject {
  Q_OBJECT

 private slots:
  void MapsKeyEventsToVirtualKeys() {
    struct Case {
      int key;
      Qt::KeyboardModifiers modifiers;
      uint16_t vk;
      TShiftState shift;
    };
    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
    // Each row gives a Qt key and modifiers with the expected virtual key and shift set, and a vk
    // of 0 means no mapping. Shifted punctuation maps back to its digit only while Shift is held,
    // Backtab carries Shift even without the modifier, and the keypad modifier picks keypad codes
    // but never shows up in the shift set. The Meta key on its own gives VK_LWIN with an empty
    // set.
    const Case cases[] = {
        {Qt::Key_A, ctrl, 'A', {ssCtrl}},
        {Qt::Key_W, ctrl | shift, 'W', {ssCtrl, ssShift}},
        {Qt::Key_3, ctrl, '3', {ssCtrl}},
        // X11 reports Shift+3 as '#' and Shift+0 as ')'.
        {Qt::Key_NumberSign, ctrl | shift, '3', {ssCtrl, ssShift}},
        {Qt::Key_ParenRight, ctrl | shift, '0', {ssCtrl, ssShift}},
        {Qt::Key_Exclam, shift, '1', {ssShift}},
        {Qt::Key_Backtab, shift, VK_TAB, {ssShift}},
        {Qt::Key_Backtab, none, VK_TAB, {ssShift}},
        {Qt::Key_Tab, none, VK_TAB, {}},
        {Qt::Key_Hangul_Hanja, none, VK_HANJA, {}},
        {Qt::Key_Hangul, none, VK_HANGUL, {}},
        {Qt::Key_Return, ctrl, VK_RETURN, {ssCtrl}},
        {Qt::Key_Enter, keypad, VK_RETURN, {}},
        {Qt::Key_3, keypad | ctrl, VK_NUMPAD3, {ssCtrl}},  // not a bookmark key
        {Qt::Key_Plus, keypad, VK_ADD, {}},
        {Qt::Key_Asterisk, keypad, VK_MULTIPLY, {}},
        {Qt::Key_Home, keypad, VK_HOME, {}},  // keypad 7 with Num Lock off
        {Qt::Key_PageDown, ctrl | shift, VK_NEXT, {ssCtrl, ssShift}},
        {Qt::Key_F3, shift, VK_F3, {ssShift}},
        {Qt::Key_F12, Qt::AltModifier, VK_F12, {ssAlt}},
        {Qt::Key_Escape, none, VK_ESCAPE, {}},
        {Qt::Key_Backspace, ctrl, VK_BACK, {ssCtrl}},
        {Qt::Key_Space, shift, VK_SPACE, {ssShift}},
        {Qt::Key_Semicolon, none, VK_OEM_1, {}},
        {Qt::Key_BraceRight, ctrl | shift, VK_OEM_6, {ssCtrl, ssShift}},
        {Qt::Key_Asterisk, none, 0, {}},  // Shift+8 needs Shift to be a digit
        {Qt::Key_Meta, Qt::MetaModifier, VK_LWIN, {}},
        {Qt::Key_unknown, none, 0, {}},
    };
    for (const Case& c : cases) {
      QKeyEvent event = Press(c.key, c.modifiers);
      // With false the scan code is ignored, so only the Qt key and modifiers decide the result.
      TVelKeyStroke stroke = KeyEventToKeyStroke(event, false);
      QCOMPARE(stroke.Key, c.vk);
      // The message prints the Qt key in hex, so a failing row can be found in the table.
      QVERIFY2(stroke.Shift == c.shift, qPrintable(QString::number(c.key, 16)));
    }
  }

  void UsesXkbScanCodesForTheDigitRowAndLetters() {
    // Ctrl+Shift+3 on a layout whose Shift+3 is not '#' (scan code 12 is the 3 key).
    QKeyEvent pound = Press(Qt::Key_sterling, Qt::ControlModifier | Qt::ShiftModifier, 12);
    // The same event gives '3' when scan codes are used and 0 when they are not, so only the
    // scan-code path recovers the digit.
    QCOMPARE(KeyEventToKeyStroke(pound, true).Key, uint16_t('3'));
    QCOMPARE(KeyEventToKeyStroke(pound, false).Key, uint16_t(0));
    // Scan code 19 turns a non-ASCII Qt key under Ctrl into '0', the same way scan code 12 gave
    // '3' above.
    QKeyEvent zero = Press(Qt::Key_Eacute, Qt::ControlModifier, 19);
    QCOMPARE(KeyEventToKeyStroke(zero, true).Key, uint16_t('0'));
    // A Cyrillic letter on the S key still is Ctrl+S.
    QKeyEvent cyrillic = Press(0x044B, Qt::ControlModifier, 39);
    QCOMPARE(KeyEventToKeyStroke(cyrillic, true).Key, uint16_t('S'));
    // A plain letter keeps its own key whatever its scan code.
    QKeyEvent letter = Press(Qt::Key_Z, Qt::ControlModifier, 24);
    QCOMPARE(KeyEventToKeyStroke(letter, true).Key, uint16_t('Z'));
  }

  void KeyClicksReachTheKeyMap() {
    KeyProbe probe;
    probe.setFocusPolicy(Qt::StrongFocus);
    probe.show();
    probe.setFocus();
    // Keys are only sent after the window is exposed, so the focused probe is the one that
    // receives them.
    QVERIFY(QTest::qWaitForWindowExposed(&probe));
    // This is the X11 form of Ctrl+Shift+3 and must come out as the same shortcut as Ctrl+Shift on
    // the digit-row 3.
    QTest::keyClick(&probe, Qt::Key_NumberSign, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&probe, Qt::Key_3, Qt::ControlModifier);
    QTest::keyClick(&probe, Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(&probe, Qt::Key_Tab);
    // QTest has no text for the Hanja key; deliver it as the platform would.
    QKeyEvent hanja(QEvent::KeyPress, Qt::Key_Hangul_Hanja, Qt::NoModifier);
    // sendEvent delivers the event at once, so the Hanja press is recorded before the Left click
    // that follows and keeps index 4.
    QApplication::sendEvent(&probe, &hanja);
    QTest::keyClick(&probe, Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier);

    TVelEditorShortCut keyMap;
    keyMap.LoadDefault();
    // Six entries are left: the modifier presses that QTest adds were dropped by KeyProbe.
    QCOMPARE(probe.shortCuts.size(), size_t(6));
    QCOMPARE(probe.shortCuts[0], TShortCut(0x6033));
    // Index 4 is the Hanja key, which the default map leaves unbound, so aecNone is expected; the
    // check below shows it still arrived as a bare VK_HANJA shortcut.
    const TVelEditorCommand expected[] = {aecSetBookmark3, aecGotoBookmark3, aecBlockUnindent,
                                          aecInsertTab, aecNone, aecSelWordLeft};
    for (size_t i = 0; i < probe.shortCuts.size(); ++i)
      QCOMPARE(keyMap.FindCommand(probe.shortCuts[i]), expected[i]);
    QCOMPARE(probe.shortCuts[4], TShortCut(VK_HANJA));
  }

  void ShortCutsBecomeKeySequences() {
    struct Case {
      const char* text;
      QKeySequence sequence;
    };
    const Case cases[] = {
        {"Ctrl+S", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"Ctrl+Shift+F3", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F3)},
        {"Alt+F6", QKeySequence(Qt::ALT | Qt::Key_F6)},
        {"Ctrl+0", QKeySequence(Qt::CTRL | Qt::Key_0)},
        {"Shift+Del", QKeySequence(Qt::SHIFT | Qt::Key_Delete)},
        {"Ctrl+BkSp", QKeySequence(Qt::CTRL | Qt::Key_Backspace)},
        {"PgDn", QKeySequence(Qt::Key_PageDown)},
        {"", QKeySequence()},
    };
    // Each text goes through MenuTextToShortCut and then ShortCutToKeySequence. Names such as
    // BkSp, Del and PgDn become Backspace, Delete and PageDown, and the empty text gives an empty
    // sequence.
    for (const Case& c : cases) QCOMPARE(ShortCutToKeySequence(MenuTextToShortCut(c.text)), c.sequence);
    // And back: a key event of the sequence maps to the same shortcut.
    QKeyEvent event = Press(Qt::Key_F3, Qt::ControlModifier | Qt::ShiftModifier);
    // The reverse trip: a Ctrl+Shift+F3 event gives a shortcut whose menu text matches the
    // spelling that MenuTextToShortCut accepted above.
    QCOMPARE(ShortCutToMenuText(KeyEventToShortCut(event)), std::string("Ctrl+Shift+F3"));
  }

  void ActionsTakeFileShortCutsFirstComeFirstServed() {
    QMainWindow window;
    auto* find = new QAction(&window);
    find->setObjectName("actFind");
    auto* replace = new QAction(&window);
    replace->setObjectName("actReplace");
    auto* evaluate = new QAction(&window);
    evaluate->setObjectName("actEvaluateSelectedBlock");
    evaluate->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));

    std::vector<std::string> warnings;
    // Entries are applied in order. "ACTFIND" still reaches actFind, so action names match
    // regardless of case. actReplace asks for Ctrl+F, which actFind now holds, then Ctrl+E, which
    // the evaluate action held before the call, and ends with Ctrl+H, the only one of its three
    // keys that no other action holds.
    ApplyActionShortCuts(&window,
                         {{"ACTFIND", scCtrl | 'F'},
                          {"actNoSuchAction", scCtrl | 'Q'},
                          {"actReplace", scCtrl | 'F'},
                          {"actReplace", scCtrl | 'E'},
                          {"actReplace", scCtrl | 'H'}},
                         &warnings);
    QCOMPARE(find->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    QCOMPARE(replace->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
    QCOMPARE(evaluate->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    QCOMPARE(warnings.size(), size_t(2));
    // The first warning names actFind as the holder of the refused key.
    QVERIFY(warnings[0].find("already belongs to actFind") != std::string::npos);

    // A second key map after the settings changed: keys move between actions in any order.
    warnings.clear();
    // Ctrl+F moves from actFind to actReplace even though actReplace comes first, so keys held
    // from the previous call do not block the new map.
    ApplyActionShortCuts(&window, {{"actReplace", scCtrl | 'F'}, {"actFind", scCtrl | 'K'}}, &warnings);
    QCOMPARE(replace->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    QCOMPARE(find->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    QVERIFY(warnings.empty());
    // An action whose new key is refused does not keep an old key someone else now holds.
    ApplyActionShortCuts(&window, {{"actFind", scCtrl | 'E'}, {"actReplace", scCtrl | 'K'}}, &warnings);
    QCOMPARE(replace->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    QCOMPARE(find->shortcut(), QKeySequence());
    QCOMPARE(warnings.size(), size_t(1));

    // The shipped key map applies without a clash.
    TVelEditorShortCut keyMap;
    std::vector<std::string> loadWarnings;
    // Loads the shipped default map from the source tree; the returned entries pair action names
    // with shortcuts, and a bad line would show up in loadWarnings.
    auto shipped = LoadKeyMappings(keyMap, QE_SOURCE_DIR "/data/KeyMappings/default.qkm", &loadWarnings);
    QVERIFY(loadWarnings.empty());
    QMainWindow main;
    for (const TVelActionShortCut& entry : shipped) new QAction(QString::fromStdString(entry.ActionName), &main);
    // Object names are copied from the text, so each entry of the shipped map finds an action with
    // its own name.
    for (QAction* action : main.findChildren<QAction*>()) action->setObjectName(action->text());
    warnings.clear();
    ApplyActionShortCuts(&main, shipped, &warnings);
    QVERIFY(warnings.empty());
    for (const TVelActionShortCut& entry : shipped) {
      auto* action = main.findChild<QAction*>(QString::fromStdString(entry.ActionName));
      QVERIFY(action);
      // An action whose key was refused would be left empty, as actFind was above, so a non-empty
      // key for every entry means no clash.
      QVERIFY2(!action->shortcut().isEmpty(), entry.ActionName.c_str());
    }
  }
};

QTEST_MAIN(VelQtKeysTest)
#include "VelQtKeysTest.moc"
