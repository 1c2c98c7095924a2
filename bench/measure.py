#!/usr/bin/env python3
"""Times a standard tool and our program side by side, as whole processes.

  measure.py [--runs N] [--limit X] NAME PEER_COMMAND OUR_COMMAND [PEER_COUNT OUR_COUNT]

Each command is a shell command line. The two run in turn (peer, ours, peer, ours, ...), so a
change of load on a shared machine hits both; each run's processor time (user + system, from the
kernel's accounting of the process and its children) and wall time are kept, and the medians are
printed with their ratios. The optional count commands read a run's standard output on their
standard input and print the figure both sides must agree on (matching lines, line count, ...).
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time


def run(command, out_path):
    with open(out_path, "wb") as out:
        start = time.monotonic()
        p = subprocess.Popen(["sh", "-c", command], stdout=out)
        _, status, usage = os.wait4(p.pid, 0)
        wall = time.monotonic() - start
    if os.waitstatus_to_exitcode(status) not in (0, 1):  # grep says 1 for "nothing found"
        sys.exit(f"failed ({status}): {command}")
    return (usage.ru_utime + usage.ru_stime) * 1000, wall * 1000, usage.ru_maxrss


def count(command, out_path):
    with open(out_path, "rb") as out:
        return subprocess.run(["sh", "-c", command], stdin=out, capture_output=True, check=True).stdout.decode().strip()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runs", type=int, default=int(os.environ.get("QE_BENCH_RUNS", "5")))
    ap.add_argument("--limit", type=float, default=None, help="the ratio the goal allows")
    ap.add_argument("name")
    ap.add_argument("peer")
    ap.add_argument("ours")
    ap.add_argument("peer_count", nargs="?")
    ap.add_argument("our_count", nargs="?")
    a = ap.parse_args()
    times = {"peer": [], "ours": []}
    with tempfile.TemporaryDirectory() as tmp:
        outs = {side: os.path.join(tmp, side) for side in times}
        for _ in range(a.runs):
            for side, command in (("peer", a.peer), ("ours", a.ours)):
                times[side].append(run(command, outs[side]))
        counts = None
        if a.peer_count and a.our_count:
            counts = (count(a.peer_count, outs["peer"]), count(a.our_count, outs["ours"]))

    def med(side, k):
        return statistics.median(t[k] for t in times[side])

    cpu = med("ours", 0) / max(med("peer", 0), 0.1)
    wall = med("ours", 1) / max(med("peer", 1), 0.1)
    print(f"{a.name}: medians of {a.runs} interleaved runs")
    print(f"  peer  cpu {med('peer', 0):9.1f} ms  wall {med('peer', 1):9.1f} ms  peak {max(t[2] for t in times['peer']) // 1024:6d} MB"
          f"  {a.peer}")
    print(f"  ours  cpu {med('ours', 0):9.1f} ms  wall {med('ours', 1):9.1f} ms  peak {max(t[2] for t in times['ours']) // 1024:6d} MB"
          f"  {a.ours}")
    verdict = ""
    if a.limit is not None:
        verdict = f" (goal <= {a.limit}: {'met' if cpu <= a.limit else 'NOT met'} by cpu)"
    print(f"  ratio ours/peer: cpu {cpu:.2f}, wall {wall:.2f}{verdict}")
    if counts:
        same = "equal" if counts[0] == counts[1] else "DIFFER"
        print(f"  counts compared: peer {counts[0]}, ours {counts[1]} ({same})")


if __name__ == "__main__":
    main()
