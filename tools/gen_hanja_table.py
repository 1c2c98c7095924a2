#!/usr/bin/python3
"""Generate the Hanja reading table of the qeditcv plug-in.

Reads the Korean readings (kHangul) of the Unihan database shipped by
Debian's unicode-data package and writes src/plugins/hanja/HanJaReadings.cpp:
one {Hangul, First, Last} row per run of KS X 1001 Hanja codes (CP949 lead
bytes 0xCA-0xFD, trail bytes 0xA1-0xFE) that share one reading.

KS X 1001 files its Hanja in order of reading, and a character with several
readings is filed once per reading. So for each code we take, among the
character's readings, the one that keeps the sequence of readings in code
order; when no reading fits, or more than one does, we stop and say why
rather than write a table that silently converts wrongly.

Run with Debian's /usr/bin/python3 (standard library only):
    tools/gen_hanja_table.py [--unihan FILE] [--output FILE]
"""

import argparse
import bz2
import os
import sys

DEFAULT_UNIHAN = "/usr/share/unicode/Unihan_Readings.txt.bz2"
REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_OUTPUT = os.path.join(REPO, "src", "plugins", "hanja", "HanJaReadings.cpp")

HANJA_LEADS = range(0xCA, 0xFD + 1)
HANJA_TRAILS = range(0xA1, 0xFE + 1)
EXPECTED_CODES = 4888

# KS X 1001 Hangul syllables: the only readings the table may produce.
HANGUL_FIRST, HANGUL_LAST = 0xB0A1, 0xC8FE

# Rows the standard is known to have; a table that disagrees is wrong.
KNOWN_ROWS = [
    (0xCAA1, 0xCABD, 0xB0A1),
    (0xCABE, 0xCAC8, 0xB0A2),
    (0xCAC9, 0xCAE0, 0xB0A3),
    (0xCAE1, 0xCAEA, 0xB0A5),
    (0xFDE9, 0xFDE9, 0xC8EF),
    (0xFDEA, 0xFDFD, 0xC8F1),
    (0xFDFE, 0xFDFE, 0xC8FA),
]
KNOWN_CODES = {0xD0DD: 0xB1DD, 0xD1D1: 0xB1E8}  # the two filings of one character


class TableError(Exception):
    pass


def open_unihan(path):
    if path.endswith(".bz2"):
        return bz2.open(path, "rt", encoding="utf-8")
    return open(path, "rt", encoding="utf-8")


def read_hangul_readings(path):
    """Map code point -> list of (syllable, source tags) from kHangul."""
    readings = {}
    with open_unihan(path) as f:
        for line in f:
            if line.startswith("#") or "\tkHangul\t" not in line:
                continue
            cp, _, value = line.rstrip("\n").split("\t", 2)
            entries = []
            for item in value.split():
                syllable, _, sources = item.partition(":")
                entries.append((syllable, sources))
            readings[int(cp[2:], 16)] = entries
    if not readings:
        raise TableError(f"{path}: no kHangul field found")
    return readings


def cp949_code(text):
    raw = text.encode("cp949")
    if len(raw) != 2:
        raise TableError(f"{text!r} is not one double-byte CP949 character")
    return raw[0] << 8 | raw[1]


def hanja_codes():
    for lead in HANJA_LEADS:
        for trail in HANJA_TRAILS:
            yield lead << 8 | trail


def candidates_for(code, readings):
    """The CP949 codes of the Hangul readings a Hanja code may have."""
    char = bytes([code >> 8, code & 0xFF]).decode("cp949")
    entries = readings.get(ord(char))
    if not entries:
        raise TableError(f"0x{code:04X} (U+{ord(char):04X} {char}) has no kHangul reading")
    # Readings tagged with source 0 are those KS X 1001 lists; the rest only
    # count when the character has no such reading at all.
    ks = [s for s, src in entries if "0" in src]
    chosen = ks or [s for s, _ in entries]
    codes = sorted({cp949_code(s) for s in chosen})
    for c in codes:
        if not HANGUL_FIRST <= c <= HANGUL_LAST or (c & 0xFF) < 0xA1:
            raise TableError(f"0x{code:04X} ({char}): reading 0x{c:04X} is not a KS X 1001 syllable")
    return char, codes


def choose_readings(codes, candidates):
    """Pick one reading per code so that the readings never go backwards.

    low[i] is the smallest reading code i can take after a valid prefix,
    high[i] the largest it can take before a valid suffix; a candidate of
    code i is usable when it lies between low[i-1] and high[i+1].
    """
    n = len(codes)
    low = [0] * n
    prev = 0
    for i in range(n):
        fits = [c for c in candidates[i][1] if c >= prev]
        if not fits:
            char, cands = candidates[i]
            raise TableError(
                f"readings go backwards at 0x{codes[i]:04X} ({char}): candidates "
                f"{[hex(c) for c in cands]} all below the previous reading 0x{prev:04X}")
        prev = low[i] = fits[0]
    high = [0] * n
    nxt = 0xFFFF
    for i in reversed(range(n)):
        fits = [c for c in candidates[i][1] if c <= nxt]
        if not fits:
            raise TableError(f"readings go backwards before 0x{codes[i]:04X}")
        nxt = high[i] = fits[-1]
    chosen = []
    for i in range(n):
        floor = low[i - 1] if i > 0 else 0
        ceiling = high[i + 1] if i + 1 < n else 0xFFFF
        usable = [c for c in candidates[i][1] if floor <= c <= ceiling]
        if len(usable) != 1:
            char = candidates[i][0]
            raise TableError(
                f"0x{codes[i]:04X} ({char}): {len(usable)} readings fit between "
                f"0x{floor:04X} and 0x{ceiling:04X}: {[hex(c) for c in usable]}")
        chosen.append(usable[0])
    return chosen


def build_runs(codes, chosen):
    runs = []
    for code, hangul in zip(codes, chosen):
        if runs and runs[-1][2] == hangul:
            runs[-1][1] = code
        else:
            runs.append([code, code, hangul])
    return runs


def check(codes, chosen, runs):
    if len(codes) != EXPECTED_CODES or len(chosen) != EXPECTED_CODES:
        raise TableError(f"{len(chosen)} readings for {EXPECTED_CODES} codes")
    for a, b in zip(chosen, chosen[1:]):
        if b < a:
            raise TableError("readings go backwards")  # choose_readings guarantees this
    by_code = dict(zip(codes, chosen))
    for first, last, hangul in KNOWN_ROWS:
        if [first, last, hangul] not in runs:
            raise TableError(f"expected run 0x{first:04X}-0x{last:04X} -> 0x{hangul:04X} is missing")
    for code, hangul in KNOWN_CODES.items():
        if by_code[code] != hangul:
            raise TableError(f"0x{code:04X} reads 0x{by_code[code]:04X}, expected 0x{hangul:04X}")


def render(runs, unihan_path):
    lines = [
        "// Generated by tools/gen_hanja_table.py from the Unihan kHangul readings",
        f"// ({os.path.basename(unihan_path)}). Do not edit; run the script again.",
        "// One row per run of KS X 1001 Hanja codes that share a reading, in code order.",
        "",
        '#include "plugins/hanja/HanJaReadings.h"',
        "",
        "const THanJaReading HanJaReadings[] = {",
    ]
    for first, last, hangul in runs:
        syllable = bytes([hangul >> 8, hangul & 0xFF]).decode("cp949")
        lines.append(f"    {{0x{hangul:04X}, 0x{first:04X}, 0x{last:04X}}},  // {syllable}")
    lines += [
        "};",
        "",
        "const unsigned HanJaReadingCount = sizeof(HanJaReadings) / sizeof(HanJaReadings[0]);",
        "",
    ]
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--unihan", default=DEFAULT_UNIHAN, help="Unihan_Readings.txt[.bz2]")
    parser.add_argument("--output", default=DEFAULT_OUTPUT)
    args = parser.parse_args()
    try:
        readings = read_hangul_readings(args.unihan)
        codes = list(hanja_codes())
        candidates = [candidates_for(c, readings) for c in codes]
        chosen = choose_readings(codes, candidates)
        runs = build_runs(codes, chosen)
        check(codes, chosen, runs)
    except (OSError, TableError, UnicodeError) as e:
        print(f"gen_hanja_table: error: {e}", file=sys.stderr)
        return 1
    text = render(runs, args.unihan)
    with open(args.output, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    print(f"gen_hanja_table: {len(codes)} codes, {len(runs)} runs -> {args.output}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
