#include "plugins/hanja/qeditcv.h"

#include <cstddef>
#include <cstdint>

#include "plugins/hanja/HanJaReadings.h"

namespace {

// The plug-in works on CP949 text whatever the locale says, and it must not
// need the editor's libraries, so it carries the code page's lead-byte rule.
constexpr unsigned char FirstLeadByte = 0x81;
constexpr unsigned char LastLeadByte = 0xFE;
// Everything below the first Hanja row (Hangul, symbols) is left alone
// without a table look-up.
constexpr unsigned char FirstHanJaLead = 0xCA;
constexpr unsigned char FirstHanJaTrail = 0xA1;
constexpr unsigned char LastHanJaTrail = 0xFE;

bool IsLeadByte(unsigned char b) { return b >= FirstLeadByte && b <= LastLeadByte; }

// A run may continue from one lead byte's 0xFE to the next one's 0xA1, so
// its First..Last range also spans codes whose trail byte is no Hanja trail
// at all; those must not be looked up.
bool IsHanJaCode(unsigned char lead, unsigned char trail) {
  return lead >= FirstHanJaLead && trail >= FirstHanJaTrail && trail <= LastHanJaTrail;
}

// Hangul code of the run that holds code, or 0 when no run does.
std::uint16_t FindReading(std::uint16_t code) {
  std::size_t low = 0;
  std::size_t high = HanJaReadingCount;
  while (low < high) {
    const std::size_t mid = low + (high - low) / 2;
    const THanJaReading& row = HanJaReadings[mid];
    if (code < row.First)
      high = mid;
    else if (code > row.Last)
      low = mid + 1;
    else
      return row.Hangul;
  }
  return 0;
}

}  // namespace

extern "C" {

const char* GetName(void) { return "HanJa Converter"; }

const char* GetAuthor(void) { return "QuorEdit developers"; }

const char* GetCopyright(void) {
  return "Copyright (C) QuorEdit developers. Hanja readings derived from the "
         "Unicode Character Database (Unihan), Unicode License.";
}

uint16_t GetMajorVersion(void) { return 1; }

uint16_t GetMinorVersion(void) { return 0; }

uint16_t GetCommandCount(void) { return 1; }

char* HanJaToHangul(const char* Source, char* Dest) {
  if (Source == nullptr || Dest == nullptr)
    return Dest;
  const auto* src = reinterpret_cast<const unsigned char*>(Source);
  auto* dst = reinterpret_cast<unsigned char*>(Dest);
  // Lead bytes are only recognisable walking from the start: a trail byte
  // may itself look like a lead byte.
  for (std::size_t i = 0; src[i] != 0;) {
    const unsigned char lead = src[i];
    if (!IsLeadByte(lead)) {
      dst[i] = lead;
      i += 1;
      continue;
    }
    const unsigned char trail = src[i + 1];
    if (trail == 0) {  // a lone lead byte at the end is kept as it is
      dst[i] = lead;
      break;
    }
    const std::uint16_t hangul =
        IsHanJaCode(lead, trail) ? FindReading(static_cast<std::uint16_t>(lead << 8 | trail)) : 0;
    if (hangul != 0) {
      dst[i] = static_cast<unsigned char>(hangul >> 8);
      dst[i + 1] = static_cast<unsigned char>(hangul & 0xFF);
    } else {
      dst[i] = lead;
      dst[i + 1] = trail;
    }
    i += 2;
  }
  return Dest;
}

}  // extern "C"
