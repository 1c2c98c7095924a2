// Telling Wansung from Johab in text that is neither Unicode by mark nor valid UTF-8: the
// bytes are read both ways and the reading that gives ordinary Korean wins.
#pragma once

#include <string>
#include <string_view>

#include "text/FileIO.h"
#include "text/VelEditorStrings.h"

// What one reading of the bytes gives. Hangul syllables are split into the 2,350 of KS X 1001
// (what ordinary text is made of) and the rest; rare counts characters a reader would not
// expect in running Hangul text (extension syllables, lone jamo); invalid counts byte pairs the
// code does not define.
struct THangulReading {
  int Common = 0;  // syllables among the 2,350
  int Rare = 0;
  int HanJa = 0;
  int Symbols = 0;
  int Invalid = 0;

  int Total() const { return Common + Rare + HanJa + Symbols + Invalid; }
  THangulReading& operator+=(const THangulReading& other);
  // Common syllables less what counts against the reading, per double-byte character.
  double Score() const;
};

struct THangulEvidence {
  THangulReading Wansung, Johab;
  THangulEvidence& operator+=(const THangulEvidence& other);
};

THangulEvidence ReadHangulEvidence(std::string_view data);

// Wansung unless the Johab reading is clearly the better one and rests on enough syllables;
// ASCII text and weak evidence stay Wansung.
TVelEditorCodeType DetectHangulCode(std::string_view data);
TVelEditorCodeType DetectHangulCode(const THangulEvidence& evidence);

// The same over a sample of large text: a few blocks spread over it, each cut to whole lines
// (all of it when it is small), so the cost stays flat whatever the size.
TVelEditorCodeType DetectHangulCodeSampled(std::string_view data);
// The same over the file a reader has open (its size when opened), read in such blocks; for a
// file too large to hold whole, with the same answer as over its bytes. Throws EFileError.
TVelEditorCodeType DetectHangulCodeSampled(TFileReader& reader);
// The same for a file by name, read in such blocks. Wansung for anything that is not a readable,
// regular file in the code page: a byte-order mark or a sample that is valid UTF-8 means Unicode,
// which is never Johab.
TVelEditorCodeType DetectFileHangulCode(const std::string& fileName);
