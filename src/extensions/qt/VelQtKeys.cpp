/*
 * Translates Qt key events into the key map's virtual-key codes and shift states through a fixed
 * order of checks: Backtab, keypad keys, letter, digit and function ranges, named keys, X keyboard
 * scan codes, US shifted-digit symbols, then punctuation. ShortCutToKeySequence walks the same
 * tables in reverse. ApplyActionShortCuts uses that reverse mapping to give a window's actions the
 * keys of a mapping file, refusing keys another action holds. The tables are searched linearly, so
 * where several Qt keys share a virtual key, the reverse lookup yields the first pair listed.
 */
#include "extensions/qt/VelQtKeys.h"

#include <QAction>
#include <QGuiApplication>
#include <QHash>
#include <QSet>
#include <QKeyEvent>
#include <QWidget>

#include <array>

namespace {

struct KeyPair {
  int qtKey;
  uint16_t vk;
};

// Return and Enter both give VK_RETURN, which maps back to Key_Return; VK_LWIN likewise maps back
// to Key_Meta.
constexpr KeyPair NamedKeys[] = {
    {Qt::Key_Escape, VK_ESCAPE},     {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backspace, VK_BACK},    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},      {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},     {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_Print, VK_SNAPSHOT},    {Qt::Key_Clear, VK_CLEAR},
    {Qt::Key_Home, VK_HOME},         {Qt::Key_End, VK_END},
    {Qt::Key_Left, VK_LEFT},         {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},       {Qt::Key_Down, VK_DOWN},
    {Qt::Key_PageUp, VK_PRIOR},      {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_Shift, VK_SHIFT},       {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},          {Qt::Key_Meta, VK_LWIN},
    {Qt::Key_Super_L, VK_LWIN},      {Qt::Key_Menu, VK_APPS},
    {Qt::Key_CapsLock, VK_CAPITAL},  {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL}, {Qt::Key_Help, VK_HELP},
    {Qt::Key_Space, VK_SPACE},       {Qt::Key_Hangul, VK_HANGUL},
    {Qt::Key_Hangul_Hanja, VK_HANJA},
};

// Punctuation keys by both their symbols on the US layout (Korean keyboards share it).
constexpr KeyPair PunctuationKeys[] = {
    {Qt::Key_Semicolon, VK_OEM_1},     {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Equal, VK_OEM_PLUS},      {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA},     {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},     {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD},   {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},         {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3},     {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4},   {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},     {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6},  {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7},    {Qt::Key_QuoteDbl, VK_OEM_7},
};

// The symbols of Shift+1 … Shift+0 on the US layout.
constexpr std::array<int, 10> ShiftedDigits = {
    Qt::Key_ParenRight, Qt::Key_Exclam,    Qt::Key_At,        Qt::Key_NumberSign, Qt::Key_Dollar,
    Qt::Key_Percent,    Qt::Key_AsciiCircum, Qt::Key_Ampersand, Qt::Key_Asterisk,  Qt::Key_ParenLeft};

// Only consulted under the keypad modifier; Period and Comma both give VK_DECIMAL, which maps back
// to Key_Period.
constexpr KeyPair KeypadKeys[] = {
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},      {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Slash, VK_DIVIDE},      {Qt::Key_Period, VK_DECIMAL}, {Qt::Key_Comma, VK_DECIMAL},
};

// X keyboard codes (evdev + 8): the digit row 1…0 is 10…19; the letter rows follow.
constexpr int XkbDigitRowFirst = 10;
// Indexed by X keyboard code: entries 24 to 33 hold Q to P, 38 to 46 hold A to L and 52 to 58 hold
// Z to M, and all others are 0. For example, code 38 gives 'A', which KeyFromScanCode returns as
// the virtual key.
constexpr std::array<char, 60> XkbLetters = [] {
  std::array<char, 60> letters{};
  const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  const int starts[] = {24, 38, 52};
  for (int r = 0; r < 3; ++r)
    for (int i = 0; rows[r][i]; ++i) letters[starts[r] + i] = rows[r][i];
  return letters;
}();

// Returns 0 when no pair matches, which callers treat as "no key".
uint16_t Lookup(const KeyPair* begin, const KeyPair* end, int qtKey) {
  for (const KeyPair* p = begin; p != end; ++p)
    if (p->qtKey == qtKey) return p->vk;
  return 0;
}

template <size_t N>
uint16_t Lookup(const KeyPair (&table)[N], int qtKey) {
  return Lookup(table, table + N, qtKey);
}

int ReverseLookup(const KeyPair* begin, const KeyPair* end, uint16_t vk) {
  for (const KeyPair* p = begin; p != end; ++p)
    if (p->vk == vk) return p->qtKey;
  return 0;
}

uint16_t KeypadKey(int key) {
  // Keypad digits map by offset: Key_7 with the keypad modifier gives VK_NUMPAD0 + 7.
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<uint16_t>(VK_NUMPAD0 + (key - Qt::Key_0));
  if (uint16_t vk = Lookup(KeypadKeys, key)) return vk;
  return Lookup(NamedKeys, key);  // Enter, and Home, arrows … with Num Lock off
}

uint16_t KeyFromScanCode(quint32 scanCode, bool digitsOnly) {
  // Code 10 is the 1 key and gives VK_0 + 1; code 19, last in the row, gives VK_0.
  if (scanCode >= XkbDigitRowFirst && scanCode < XkbDigitRowFirst + 10)
    return static_cast<uint16_t>(scanCode == XkbDigitRowFirst + 9 ? VK_0 : VK_0 + 1 + (scanCode - XkbDigitRowFirst));
  if (!digitsOnly && scanCode < XkbLetters.size() && XkbLetters[scanCode]) return static_cast<uint16_t>(XkbLetters[scanCode]);
  return 0;
}

bool PlatformHasXkbScanCodes() {
  const QString platform = QGuiApplication::platformName();
  // Wayland platform names can carry a suffix, hence the prefix test.
  return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

}  // namespace

// Only Shift, Ctrl and Alt carry over; Meta and the keypad flag are dropped.
TShiftState ModifiersToShiftState(Qt::KeyboardModifiers modifiers) {
  TShiftState shift;
  if (modifiers & Qt::ShiftModifier) shift.Include(ssShift);
  if (modifiers & Qt::ControlModifier) shift.Include(ssCtrl);
  if (modifiers & Qt::AltModifier) shift.Include(ssAlt);
  return shift;
}

TVelKeyStroke KeyEventToKeyStroke(const QKeyEvent& event) {
  return KeyEventToKeyStroke(event, PlatformHasXkbScanCodes());
}

TVelKeyStroke KeyEventToKeyStroke(const QKeyEvent& event, bool xkbScanCodes) {
  TVelKeyStroke stroke;
  stroke.Shift = ModifiersToShiftState(event.modifiers());
  const int key = event.key();
  // Without X keyboard codes the scan code reads as 0, which KeyFromScanCode maps to no key, so
  // that step never matches.
  const quint32 scanCode = xkbScanCodes ? event.nativeScanCode() : 0;

  if (key == Qt::Key_Backtab) {  // what Shift+Tab arrives as
    stroke.Key = VK_TAB;
    stroke.Shift.Include(ssShift);
    return stroke;
  }
  // Keypad keys are resolved before the letter and digit ranges, so keypad 5 becomes VK_NUMPAD5
  // rather than VK_5; this path has no further fallback.
  if (event.modifiers() & Qt::KeypadModifier) {
    stroke.Key = KeypadKey(key);
    return stroke;
  }
  if (key >= Qt::Key_A && key <= Qt::Key_Z) {
    stroke.Key = static_cast<uint16_t>(VK_A + (key - Qt::Key_A));
  } else if (key >= Qt::Key_0 && key <= Qt::Key_9) {
    stroke.Key = static_cast<uint16_t>(VK_0 + (key - Qt::Key_0));
  } else if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
    stroke.Key = static_cast<uint16_t>(VK_F1 + (key - Qt::Key_F1));
  } else if (uint16_t named = Lookup(NamedKeys, key)) {
    stroke.Key = named;
  } else if (uint16_t fromScan = KeyFromScanCode(scanCode, false)) {
    // The digit row under Shift, or a letter key under a non-Latin layout.
    stroke.Key = fromScan;
  } else if (auto digit = std::find(ShiftedDigits.begin(), ShiftedDigits.end(), key);
             digit != ShiftedDigits.end() && stroke.Shift.Contains(ssShift)) {
    // The index in ShiftedDigits is the digit: Key_Exclam at index 1 gives VK_0 + 1 and
    // Key_ParenRight at index 0 gives VK_0. Without Shift held, these symbols fall through to the
    // punctuation table.
    stroke.Key = static_cast<uint16_t>(VK_0 + (digit - ShiftedDigits.begin()));
  } else {
    // Anything still unmatched gives 0, which KeyEventToShortCut turns into scNone.
    stroke.Key = Lookup(PunctuationKeys, key);
  }
  return stroke;
}

TShortCut KeyEventToShortCut(const QKeyEvent& event) {
  TVelKeyStroke stroke = KeyEventToKeyStroke(event);
  return stroke.Key == 0 ? scNone : ShortCut(stroke.Key, stroke.Shift);
}

QKeySequence ShortCutToKeySequence(TShortCut shortCut) {
  const uint16_t vk = ShortCutKey(shortCut);
  int key = 0;
  Qt::KeyboardModifiers modifiers;
  if ((vk >= VK_A && vk <= VK_Z) || (vk >= VK_0 && vk <= VK_9)) {
    key = vk;  // Qt's codes for letters and digits are their ASCII codes too
  } else if (vk >= VK_F1 && vk <= VK_F24) {
    key = Qt::Key_F1 + (vk - VK_F1);
  } else if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
    // Keypad virtual keys come back as the plain digit plus Qt::KeypadModifier, mirroring
    // KeyEventToKeyStroke.
    key = Qt::Key_0 + (vk - VK_NUMPAD0);
    modifiers |= Qt::KeypadModifier;
  } else if (int keypad = ReverseLookup(std::begin(KeypadKeys), std::end(KeypadKeys), vk)) {
    key = keypad;
    modifiers |= Qt::KeypadModifier;
  } else if (int named = ReverseLookup(std::begin(NamedKeys), std::end(NamedKeys), vk)) {
    key = named;
  } else {
    key = ReverseLookup(std::begin(PunctuationKeys), std::end(PunctuationKeys), vk);
  }
  // A key that none of the tables know gives an empty sequence, whatever modifiers the shortcut
  // has.
  if (key == 0) return {};
  if (shortCut & scShift) modifiers |= Qt::ShiftModifier;
  if (shortCut & scCtrl) modifiers |= Qt::ControlModifier;
  if (shortCut & scAlt) modifiers |= Qt::AltModifier;
  return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key)));
}

void ApplyActionShortCuts(QWidget* window, const std::vector<TVelActionShortCut>& shortCuts,
                          std::vector<std::string>* warnings) {
  QHash<QString, QAction*> byName;
  const QList<QAction*> actions = window->findChildren<QAction*>();
  for (QAction* action : actions)
    if (!action->objectName().isEmpty()) byName.insert(action->objectName().toLower(), action);

  // Actions the file names are about to get new keys (after a reload their old ones are
  // stale), so only the keys of the others and of those already done count as taken.
  QSet<QAction*> named, done;
  for (const TVelActionShortCut& entry : shortCuts)
    if (QAction* action = byName.value(QString::fromStdString(entry.ActionName).toLower())) named.insert(action);
  // An action counts as holding a key only if the file gives it no new key, or it already got one.
  // Example: Open holds Ctrl+S, but the file gives Open Ctrl+O. Save can still take Ctrl+S,
  // whichever entry comes first, because Open's old key no longer counts.
  auto holderOf = [&](const QKeySequence& sequence, const QAction* except) -> QAction* {
    if (sequence.isEmpty()) return nullptr;
    for (QAction* other : actions)
      if (other != except && (!named.contains(other) || done.contains(other)) && other->shortcuts().contains(sequence))
        return other;
    return nullptr;
  };

  for (const TVelActionShortCut& entry : shortCuts) {
    QAction* action = byName.value(QString::fromStdString(entry.ActionName).toLower());
    if (!action) continue;  // entries naming no action are ignored
    // A key that cannot be expressed gives an empty sequence, which has no holder, so the action's
    // shortcut is cleared.
    const QKeySequence sequence = ShortCutToKeySequence(entry.ShortCut);
    if (QAction* holder = holderOf(sequence, action)) {
      if (warnings)
        warnings->push_back(entry.ActionName + ": " + ShortCutToMenuText(entry.ShortCut) + " already belongs to " +
                            holder->objectName().toStdString());
      continue;
    }
    // setShortcut replaces every shortcut the action had, not only the primary one.
    action->setShortcut(sequence);
    done.insert(action);
  }
  // A named action whose every entry was refused keeps its old key only while nobody else
  // has taken it.
  for (QAction* action : named)
    if (!done.contains(action) && holderOf(action->shortcut(), action)) action->setShortcut(QKeySequence());
}
