/*
 * Looks up a command by its enumerator name, scanning EditorCommandNames in order and ignoring
 * ASCII letter case.
 */
#include "extensions/VelEditorCommand.h"

#include "text/VelStrUtils.h"

std::optional<TVelEditorCommand> EditorCommandFromName(std::string_view name) {
  for (int i = 0; i < EditorCommandCount; ++i)
    if (SameTextAscii(EditorCommandNames[i], name)) return static_cast<TVelEditorCommand>(i);
  return std::nullopt;
}
