#!/usr/bin/env python3
"""Runs two sorvane builds alternately on the throughput cases and prints the
median CPU time (user and system) and wall time of each with the ratios
new/base, and the median peak memory. The CPU time is the steadier figure on
a machine that runs other work.

    run_cases.py BASE-BINARY NEW-BINARY INPUT-DIRECTORY OUTPUT-DIRECTORY RUNS

Needs /usr/bin/time (Debian package "time").
"""
import os
import shutil
import statistics
import subprocess
import sys
import time

# name, directory under the inputs, arguments (OUT: the run's output
# directory; DATA: the working tree's data directory, which both builds then
# read, so that they convert with the same definitions and theme)
CASES = [
    ("c-10mb", ".", ["-i", "big.c", "-o", "OUT/big.html"]),
    ("c-10mb-same-data", ".", ["-D", "DATA", "-i", "big.c", "-o", "OUT/big.html"]),
    ("python-2mb", ".", ["-i", "big.py", "-o", "OUT/big.html"]),
    ("python-2mb-same-data", ".", ["-D", "DATA", "-i", "big.py", "-o", "OUT/big.html"]),
    ("python-2mb-without-hook", ".", ["-S", "pynohook.lang", "-i", "big.py", "-o", "OUT/nohook.html"]),
    ("c-1mb-one-line", ".", ["-i", "oneline.c", "-o", "OUT/oneline.html"]),
    ("c-1mb-80-byte-lines", ".", ["-i", "lines80.c", "-o", "OUT/lines80.html"]),
    ("parens-300kb", ".", ["-i", "parens.c", "-o", "OUT/parens.html"]),
    ("pairs-150000", ".", ["-i", "pairs.c", "-o", "OUT/pairs.html"]),
    ("c-shipped-definition", ".", ["-S", "c", "-i", "lines80.c", "-o", "OUT/plain.html"]),
    ("c-100-extra-expressions", ".", ["-S", "cextra.lang", "-i", "lines80.c", "-o", "OUT/extra.html"]),
    ("start-up-2kb", ".", ["-i", "small.c", "-o", "OUT/small.html"]),
    ("start-up-2kb-same-data", ".", ["-D", "DATA", "-i", "small.c", "-o", "OUT/small.html"]),
    ("batch-1000-files", "batch", ["-B", "*.c", "-d", "OUT/batch", "-q"]),
]


def run_once(binary, directory, args, scratch):
    """Wall seconds, CPU seconds (user and system) and peak resident
    kilobytes of one run. The program runs under /usr/bin/time, whose own
    small process is what forks it, so the peak is the program's alone."""
    report = os.path.join(scratch, "rusage")
    start = time.perf_counter()
    result = subprocess.run(["/usr/bin/time", "-f", "%U %S %M", "-o", report, binary] + args, cwd=directory,
                            stdout=subprocess.DEVNULL)
    elapsed = time.perf_counter() - start
    if result.returncode != 0:
        sys.exit("%s %s failed with %d" % (binary, " ".join(args), result.returncode))
    with open(report) as f:
        user, system, kilobytes = f.read().split()[-3:]
    return elapsed, float(user) + float(system), int(kilobytes)


def main():
    base, new, inputs, output, runs = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5])
    # The data directory the new build stages next to its binary.
    data = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(new))), "share", "sorvane")
    print("%-26s %9s %9s %7s %9s %9s %7s %9s %9s" % ("case", "base-cpu", "new-cpu", "ratio", "base-wall", "new-wall",
                                                     "ratio", "base-KB", "new-KB"))
    for name, directory, args in CASES:
        wall = {"base": [], "new": []}
        cpu = {"base": [], "new": []}
        memory = {"base": [], "new": []}
        for _ in range(runs):
            for side, binary in (("base", base), ("new", new)):
                out = os.path.join(output, side)
                shutil.rmtree(out, ignore_errors=True)
                os.makedirs(os.path.join(out, "batch"))
                seconds, used, kilobytes = run_once(binary, os.path.join(inputs, directory),
                                                    [data if a == "DATA" else a.replace("OUT", out) for a in args],
                                                    output)
                wall[side].append(seconds)
                cpu[side].append(used)
                memory[side].append(kilobytes)
        bc, nc = statistics.median(cpu["base"]), statistics.median(cpu["new"])
        bw, nw = statistics.median(wall["base"]), statistics.median(wall["new"])
        print("%-26s %9.1f %9.1f %7.2f %9.1f %9.1f %7.2f %9d %9d" % (
            name, bc * 1000, nc * 1000, nc / bc, bw * 1000, nw * 1000, nw / bw,
            statistics.median(memory["base"]), statistics.median(memory["new"])))
        sys.stdout.flush()
    with open("/proc/loadavg") as f:
        print("load average: " + " ".join(f.read().split()[:3]))


if __name__ == "__main__":
    main()
