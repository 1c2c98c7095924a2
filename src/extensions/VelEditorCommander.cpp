/*
 * Drives one editor from key presses and macros. KeyDown looks the key up in the shared map and
 * calls ExecuteCommand, which turns on the editor's selecting mode around RunOperation and then
 * records the step. KeyPress sends typed text to InsertChar. The private Recorder, installed into
 * the editor by SetMacro, lets the editor's typing operations record their own insert steps.
 * Recorder holds a reference to the commander's m_macro pointer, so a later SetMacro takes effect
 * without reinstalling it, and macro playback calls back in through the TVelMacroTarget overrides.
 */
#include "extensions/VelEditorCommander.h"

#include <algorithm>

// Typed text reaches the recorder from inside the editor's typing operations.
class TVelEditorCommander::Recorder : public IVelMacroRecorder {
 public:
  // Binds to the commander's pointer itself, not its value, so each call sees the macro currently
  // set; a null pointer means not recording and no steps added.
  explicit Recorder(TVelEditorMacro*& macro) : m_macro(macro) {}
  bool Recording() const override { return m_macro && m_macro->Recording(); }
  void AddInsertStep(std::string_view text) override {
    if (m_macro) m_macro->RecordStep(aecInsert, text);
  }

 private:
  TVelEditorMacro*& m_macro;
};

namespace {

// Operations that other parts add to the editor run once the editor has them.
template <typename E>
void AddLineCommentIfAny(E& editor) {
  // The requires-expression is checked at compile time: if TVelEditor has no such member, this
  // command compiles to nothing instead of failing the build.
  if constexpr (requires { editor.AddLineComment(); }) editor.AddLineComment();
}
template <typename E>
void RemoveLineCommentIfAny(E& editor) {
  if constexpr (requires { editor.RemoveLineComment(); }) editor.RemoveLineComment();
}

// These operations record their own macro step.
bool RecordsItself(TVelEditorCommand command) {
  // ExecuteCommand skips these, so each lands in the macro once rather than twice.
  return command == aecInsertTab || command == aecAddLineComment || command == aecRemoveLineComment;
}

// Turns the editor's selecting mode on or off for one operation and always resets it to false when
// the scope ends, including when the operation throws.
class SelectingScope {
 public:
  SelectingScope(TVelEditor& editor, bool selecting) : m_editor(editor) { m_editor.SetSelecting(selecting); }
  ~SelectingScope() { m_editor.SetSelecting(false); }
  SelectingScope(const SelectingScope&) = delete;
  SelectingScope& operator=(const SelectingScope&) = delete;

 private:
  TVelEditor& m_editor;
};

}  // namespace

// m_macro is declared before m_recorder, so the Recorder is built with a reference to an already
// initialised pointer.
TVelEditorCommander::TVelEditorCommander(TVelEditor& editor)
    : m_editor(editor), m_recorder(std::make_unique<Recorder>(m_macro)) {}

TVelEditorCommander::~TVelEditorCommander() {
  // Detaches only when the editor still holds this commander's recorder, so the editor keeps no
  // pointer to the destroyed Recorder and any other recorder it holds is left alone.
  if (m_editor.Macro() == m_recorder.get()) m_editor.SetMacro(nullptr);
}

void TVelEditorCommander::SetMacro(TVelEditorMacro* macro) {
  m_macro = macro;
  // A null macro also removes the recorder from the editor, so typed text is no longer offered for
  // recording.
  m_editor.SetMacro(macro ? m_recorder.get() : nullptr);
}

void TVelEditorCommander::ExecuteCommand(TVelEditorCommand command) {
  {
    // The inner block ends the scope before the step is recorded, so selecting mode is already
    // reset when RecordStep runs.
    SelectingScope selecting(m_editor, IsSelectingCommand(command));
    RunOperation(command);
  }
  if (m_macro && !RecordsItself(command)) m_macro->RecordStep(command);
}

void TVelEditorCommander::RunOperation(TVelEditorCommand command) {
  TVelEditor& ed = m_editor;
  // Both bookmark blocks are handled by range before the switch; setting uses the caret's line as
  // the line to mark.
  if (int n = SetBookmarkNumber(command); n >= 0) return ed.SetBookmark(ed.CaretY(), n);
  if (int n = GotoBookmarkNumber(command); n >= 0) return ed.GoToBookmark(n);
  switch (command) {
    case aecMoveLeft: case aecSelLeft: return ed.MoveToPrevChar();
    case aecMoveWordLeft: case aecSelWordLeft: return ed.MoveToPrevWord();
    case aecMoveRight: case aecSelRight: return ed.MoveToNextChar();
    case aecMoveWordRight: case aecSelWordRight: return ed.MoveToNextWord();
    case aecMoveUp: case aecSelUp: return ed.MoveToPrevLine();
    case aecMoveDown: case aecSelDown: return ed.MoveToNextLine();
    case aecScrollUp: return ed.ScrollUp();
    case aecScrollDown: return ed.ScrollDown();
    case aecPageUp: case aecSelPageUp: return ed.MoveToPrevPage();
    case aecPageDown: case aecSelPageDown: return ed.MoveToNextPage();
    case aecLineBegin: case aecSelLineBegin: return ed.MoveToBOL();
    case aecLineEnd: case aecSelLineEnd: return ed.MoveToEOL();
    case aecTop: case aecSelTop: return ed.MoveToTop();
    case aecBottom: case aecSelBottom: return ed.MoveToBottom();
    case aecMoveBottomScreen: return ed.MoveToBottomOfScreen();
    case aecMoveTopScreen: return ed.MoveToTopOfScreen();
    case aecSelectAll: return ed.SelectAll();
    case aecDeleteChar: return ed.DeleteChar();
    case aecDeletePrevChar: return ed.DeletePrevChar();
    case aecDeleteWord: return ed.DeleteNextWord();
    case aecDeletePrevWord: return ed.DeletePrevWord();
    case aecDeleteLine: return ed.DeleteLine();
    case aecDeleteBOL: return ed.DeleteToBOL();
    case aecDeleteEOL: return ed.DeleteToEOL();
    case aecInsertCR: case aecInsertNewLine: return ed.InsertNewLine();
    // KeyDown already turns Tab with a selection into aecBlockIndent; this covers the command
    // arriving by other paths, such as macro playback.
    case aecInsertTab: return ed.SelectAvail() ? ed.BlockIndent() : ed.InsertTab();
    case aecUndo: return ed.Undo();
    case aecRedo: return ed.Redo();
    case aecCut: return ed.CutToClipboard();
    case aecCopy: return ed.CopyToClipboard();
    case aecPaste: return ed.PasteFromClipboard();
    case aecToggleBlockMode: return ed.ToggleBlockMode();
    // Flips between insert and overwrite; any other current mode becomes insert.
    case aecToggleEditMode: return ed.SetEditMode(ed.EditMode() == aemInsert ? aemOverwrite : aemInsert);
    case aecBlockIndent: return ed.BlockIndent();
    case aecBlockUnindent: return ed.BlockUnindent();
    case aecSelectNone: return ed.SelectNone();
    case aecOpenFile: return ed.OpenContextFile();
    case aecForwardMatchingBracket: return ed.FindMatchingBracket(true);
    case aecBackwardMatchingBracket: return ed.FindMatchingBracket(false);
    case aecShowCodeTemplates:
      if (OnShowCodeTemplates) OnShowCodeTemplates(ed);
      return;
    case aecToggleImeInputMode:
      if (OnToggleImeInputMode) OnToggleImeInputMode(ed);
      if (OnImeInputModeChange) OnImeInputModeChange(ed);
      return;
    case aecSelectWord: return ed.SelectWord();
    case aecAddLineComment: return AddLineCommentIfAny(ed);
    case aecRemoveLineComment: return RemoveLineCommentIfAny(ed);
    case aecSelectLine: return ed.SelectLine();
    default:
      // aecNone, aecInsert (a macro step, not a key), aecGotoLine and aecSort (the main
      // window's dialogs) and keys bound to unknown names run nothing here.
      return;
  }
}

void TVelEditorCommander::BringCaretLineIntoView() {
  const int line = m_editor.CaretY();
  if (m_editor.IsLineVisible(line)) return;
  if (line < m_editor.TopLine())
    m_editor.SetTopLine(line);
  else
    m_editor.SetTopLine(std::max(0, line - std::max(1, m_editor.VisibleLines()) + 1));
  if (IVelEditorView* view = m_editor.View()) {
    view->UpdateScrollBars();
    view->InvalidateAll();
  }
}

void TVelEditorCommander::KeyDown(uint16_t& key, TShiftState shift) {
  // Gives an empty editor one empty line before anything else, even when no key map is set.
  if (m_editor.LineCount() == 0) m_editor.SetLines({""});
  // Without a key map the caret line is not brought into view either.
  if (!m_shortCut) return;
  TVelEditorCommand command = m_shortCut->FindCommand(key, shift);
  const bool modified = shift.Contains(ssShift) || shift.Contains(ssCtrl) || shift.Contains(ssAlt);
  // Uses the looked-up command, including aecNone. Scroll commands are excluded so an unmodified
  // key bound to them scrolls instead of jumping back to the caret.
  if (!modified && command != aecScrollUp && command != aecScrollDown) BringCaretLineIntoView();
  if (command != aecNone) {
    // Any bound value other than aecNone consumes the key, including aecUnknownCommand, which then
    // runs nothing.
    key = 0;
    // Because the substituted aecBlockIndent does not record itself, ExecuteCommand records it as
    // an aecBlockIndent step.
    if (command == aecInsertTab && m_editor.SelectAvail()) command = aecBlockIndent;
    ExecuteCommand(command);
  } else if (key == VK_HANJA && OnHanjaKey) {
    OnHanjaKey(m_editor);
  }
}

void TVelEditorCommander::KeyPress(std::string_view text, TShiftState shift) {
  // Only the first byte is tested: anything below 32 (control characters) is dropped, as is every
  // key typed with Ctrl.
  if (text.empty() || static_cast<uint8_t>(text[0]) < 32 || shift.Contains(ssCtrl)) return;
  // Shift+Space is dropped so it can serve other uses; Space alone types a blank.
  if (text == " " && shift.Contains(ssShift)) return;
  m_editor.InsertChar(text);
}

void TVelEditorCommander::StartMacroRecording() {
  if (m_macro) m_macro->StartRecording();
}

void TVelEditorCommander::StopMacroRecording() {
  if (m_macro) m_macro->StopRecording();
}

// Returns 0 without a macro. Each event is filled only when the commander's handler is set, so
// Play skips unset handlers, and each wrapper passes this commander's editor.
int TVelEditorCommander::PlayMacro(int count) {
  if (!m_macro) return 0;
  TVelMacroPlayEvents events;
  // The lambdas capture this; they are used only within m_macro->Play below, while the commander
  // exists.
  if (OnMacroPlayingStart) events.OnMacroPlayingStart = [this] { OnMacroPlayingStart(m_editor); };
  if (OnMacroPlayingProgress)
    events.OnMacroPlayingProgress = [this](int i, int total, bool& cancel) {
      OnMacroPlayingProgress(m_editor, i, total, cancel);
    };
  if (OnMacroPlayingEnd) events.OnMacroPlayingEnd = [this] { OnMacroPlayingEnd(m_editor); };
  return m_macro->Play(*this, count, events);
}

bool TVelEditorCommander::IsReadOnly() const { return m_editor.HasOption(aeoReadOnly); }

// The step's data is informational and is dropped here; the command then runs through the same
// path as a key.
void TVelEditorCommander::ExecuteCommand(TVelEditorCommand command, std::string_view) { ExecuteCommand(command); }

// Uses the same InsertChar call as KeyPress, but without KeyPress's filters on control characters
// and modifier keys.
void TVelEditorCommander::InsertTypedText(std::string_view text) { m_editor.InsertChar(text); }
