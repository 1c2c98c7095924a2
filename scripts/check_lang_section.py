#!/usr/bin/env python3
"""Compare one section of the language files against the English file.

Reports keys missing from or extra in a translation, duplicate keys, values left empty,
and differences in placeholders (%s, %d, %1:s …), "^" line breaks and "&" accelerators.
Exit status 1 when anything is reported.

Usage: check_lang_section.py [SECTION] [LANGUAGE_DIR]
"""
import os
import re
import sys

PLACEHOLDER = re.compile(r"%(?:\d+:)?-?\d*(?:\.\d+)?[sdxfegmnpu]|%%", re.I)


def read_section(path, section):
    entries, dups, inside = {}, [], False
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.rstrip("\r\n")
            if line.startswith("["):
                inside = line.strip().lower() == "[" + section.lower() + "]"
                continue
            if not inside or not line.strip() or line.lstrip().startswith(";"):
                continue
            key, sep, value = line.partition("=")
            if not sep:
                continue
            if key in entries:
                dups.append(key)
            entries[key] = value
    return entries, dups


def arguments(value):
    """The (argument index, type) pairs a text consumes; "%1:s" names its index, a plain
    "%s" takes the next one, so a translation may reorder arguments and still match."""
    result, nxt = [], 0
    for m in PLACEHOLDER.finditer(value):
        conv = m.group(0)
        if conv == "%%":
            continue
        index = re.match(r"%(\d+):", conv)
        i = int(index.group(1)) if index else nxt
        nxt = i + 1
        result.append((i, conv[-1].lower()))
    return sorted(result)


def accelerators(value):
    return len(re.findall(r"&[^&]", value.replace("&&", "")))


def main():
    section = sys.argv[1] if len(sys.argv) > 1 else "TfrmQuorEditMain"
    folder = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "data", "Languages")
    base, base_dups = read_section(os.path.join(folder, "QE_ENU.lang"), section)
    problems = [f"ENU: duplicate key {k}" for k in base_dups]
    if not base:
        problems.append(f"ENU: section [{section}] missing or empty")
    for lang in ("JPN", "CHS", "CHT"):
        other, dups = read_section(os.path.join(folder, f"QE_{lang}.lang"), section)
        problems += [f"{lang}: duplicate key {k}" for k in dups]
        problems += [f"{lang}: missing {k}" for k in base if k not in other]
        problems += [f"{lang}: extra {k}" for k in other if k not in base]
        for key, en in base.items():
            if key not in other:
                continue
            tr = other[key]
            if en and not tr:
                problems.append(f"{lang}: {key} is empty")
            if arguments(en) != arguments(tr):
                problems.append(f"{lang}: {key} placeholders {PLACEHOLDER.findall(en)} != "
                                f"{PLACEHOLDER.findall(tr)}")
            if en.count("^") != tr.count("^"):
                problems.append(f"{lang}: {key} has {tr.count('^')} '^', English {en.count('^')}")
            if accelerators(en) != accelerators(tr):
                problems.append(f"{lang}: {key} has {accelerators(tr)} '&', English {accelerators(en)}")
    for p in problems:
        print(p)
    print(f"[{section}]: {len(base)} keys in ENU; {len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
