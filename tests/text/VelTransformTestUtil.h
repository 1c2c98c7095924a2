// Shared pieces of the text transformation tests: Korean sample bytes and a one-step undo check.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "VelEditorTestUtil.h"

// CP949 bytes: two Hangul syllables, and a syllable whose trail byte is the letter 'A'.
#define HAN "\xC7\xD1"
#define GUL "\xB1\xDB"
#define GAK "\x81\x41"

// Runs the command, checks the result, then checks that one Undo gives back the exact text
// and one Redo the result again.
inline void ExpectOneUndoStep(EditorFixture& f, const std::function<void()>& command,
                              const std::vector<std::string>& expected) {
  const std::vector<std::string> before = f.Text();
  const int undoCount = f.ed.UndoList().Count();
  command();
  EXPECT_EQ(f.Text(), expected);
  if (before == expected) return;
  EXPECT_TRUE(f.ed.Modified());
  ASSERT_GT(f.ed.UndoList().Count(), undoCount);
  f.ed.Undo();
  EXPECT_EQ(f.Text(), before) << "one undo restores the text";
  EXPECT_EQ(f.ed.UndoList().Count(), undoCount) << "the command was one step";
  f.ed.Redo();
  EXPECT_EQ(f.Text(), expected) << "redo repeats it";
}
