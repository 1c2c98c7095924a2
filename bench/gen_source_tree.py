#!/usr/bin/env python3
"""Writes a tree of generated C-like source files: gen_source_tree.py DIR FILES TOTAL_MB"""
import os, random, sys

root, files, total_mb = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
rng = random.Random(1234)
words = ["int", "return", "static", "const", "value", "buffer", "count", "index", "struct", "void",
         "char", "size_t", "while", "for", "if", "else", "result", "length", "node", "next"]
per_file = total_mb * 1024 * 1024 // files
# a pool of lines, so generation is quick; a few carry the literal and the expression's text
pool = []
for i in range(4000):
    n = rng.randint(3, 14)
    line = "    " + " ".join(rng.choice(words) for _ in range(n)) + ";"
    r = rng.random()
    if r < 0.01:
        line += " // needle_token here"
    elif r < 0.02:
        line += " foo%dbar" % rng.randint(0, 99999)
    pool.append(line)
for f in range(files):
    d = os.path.join(root, "dir%02d" % (f % 40), "sub%d" % (f % 7))
    os.makedirs(d, exist_ok=True)
    lines, size = [], 0
    while size < per_file:
        line = pool[rng.randrange(len(pool))]
        lines.append(line)
        size += len(line) + 1
    with open(os.path.join(d, "file%04d.c" % f), "w") as out:
        out.write("\n".join(lines) + "\n")
