#include "diff/DiffKeyMap.h"

#include "extensions/VelEditorShortCut.h"

namespace {

struct Binding {
  TVelEditorCommand command;
  uint16_t key;
  TShiftState shift;
};

const TShiftState Shift{ssShift};
const TShiftState Ctrl{ssCtrl};
const TShiftState CtrlShift{ssCtrl, ssShift};
const TShiftState CtrlAlt{ssCtrl, ssAlt};

// Ctrl+] and Ctrl+[ find the matching bracket: the keys are the bracket keys themselves, not
// the virtual keys that happen to carry the brackets' character codes (93 and 91, the
// application and Windows keys).
const Binding WindowBindings[] = {
    {aecGotoLine, 'G', Ctrl},
    {aecSelectAll, 'A', Ctrl},
    {aecDeleteWord, 'T', Ctrl},
    {aecDeletePrevWord, VK_BACK, Ctrl},
    {aecDeleteLine, 'Y', Ctrl},
    {aecDeleteEOL, 'Y', CtrlShift},
    {aecDeleteBOL, 'Y', CtrlAlt},
    {aecUndo, 'Z', Ctrl},
    {aecRedo, 'Z', CtrlShift},
    {aecToggleBlockMode, 'B', Ctrl},
    {aecBlockIndent, 'I', CtrlShift},
    {aecBlockUnindent, 'U', CtrlShift},
    {aecForwardMatchingBracket, VK_OEM_6, Ctrl},
    {aecBackwardMatchingBracket, VK_OEM_4, Ctrl},
    {aecShowCodeTemplates, 'J', Ctrl},
    {aecToggleImeInputMode, VK_SPACE, Shift},
};

}  // namespace

void LoadDiffShortCuts(TVelEditorShortCut& keyMap) {
  keyMap.LoadDefault();
  TVelShortCut& list = keyMap.ShortCut();
  for (int i = list.Count() - 1; i >= 0; --i)
    if (list.Items(i).ShortCut() == ShortCut(VK_TAB, Shift)) list.Delete(i);
  for (const Binding& b : WindowBindings) list.AddShortCut(b.command, b.key, b.shift);
}
