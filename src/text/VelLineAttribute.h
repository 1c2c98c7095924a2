// Per-line record: bookmark, flags and highlighting state.
#pragma once

#include <cstdint>

enum TVelLineFlag : uint8_t {
  alfBreaked = 0x01,      // soft break made by word wrap: joins the previous line on save
  alfParsed = 0x02,       // highlighting state is valid
  alfInComment = 0x04,    // the line ends inside a block comment
  alfLock = 0x08,         // locked against editing
  alfModified = 0x10,     // modified mark in the gutter
  alfHasHyperLink = 0x20,
  alfHasError = 0x40,
  alfBreakPoint = 0x80,
};

struct TVelLineAttribute {
  int8_t BookmarkNo = -2;  // -2 none, -1 unnumbered, 0..9 numbered (kept small: one per line)
  uint8_t Flags = 0;
  uint8_t BlockCommentDepth = 0;
  uint8_t DiffMark = 0;  // 0 none, 1 added, 2 deleted, 3 changed

  bool Has(TVelLineFlag f) const { return (Flags & f) != 0; }
  void Set(TVelLineFlag f, bool on) { Flags = on ? (Flags | f) : (Flags & ~f); }
  bool IsDefault() const { return BookmarkNo == -2 && Flags == 0 && BlockCommentDepth == 0 && DiffMark == 0; }
};
