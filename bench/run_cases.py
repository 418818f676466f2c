#!/usr/bin/env python3
"""Runs two sorvane builds alternately on the throughput cases and prints the
median CPU time (user and system) and wall time of each with the ratios
new/base, and the peak memory of one more run. The CPU time is the steadier
figure on a machine that runs other work.

    run_cases.py BASE-BINARY NEW-BINARY INPUT-DIRECTORY OUTPUT-DIRECTORY RUNS

Needs /usr/bin/time (Debian package "time") for the peak memory.
"""
import os
import shutil
import statistics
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


def run_once(binary, directory, args):
    """Wall seconds and CPU seconds (user and system) of one run, from the
    child's own resource usage."""
    here = os.getcwd()
    os.chdir(directory)
    try:
        start = time.perf_counter()
        pid = os.posix_spawn(binary, [binary] + args, os.environ,
                             file_actions=[(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0)])
        _, status, usage = os.wait4(pid, 0)
        elapsed = time.perf_counter() - start
    finally:
        os.chdir(here)
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit("%s %s failed with %d" % (binary, " ".join(args), code))
    return elapsed, usage.ru_utime + usage.ru_stime


def peak_memory(binary, directory, args, scratch):
    """Peak resident kilobytes of one run under /usr/bin/time, whose own
    small process is what forks the program, so the peak is the program's
    alone (a child of this process would count this process's memory)."""
    report = os.path.join(scratch, "rusage")
    here = os.getcwd()
    os.chdir(directory)
    try:
        pid = os.posix_spawn("/usr/bin/time", ["/usr/bin/time", "-f", "%M", "-o", report, binary] + args,
                             os.environ, file_actions=[(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0)])
        os.waitpid(pid, 0)
    finally:
        os.chdir(here)
    with open(report) as f:
        return int(f.read().split()[-1])


def main():
    base, new, inputs, output, runs = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5])
    # The data directory the new build stages next to its binary.
    data = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(new))), "share", "sorvane")

    def arguments(args, side):
        """The case's arguments for one side, with its output directory emptied."""
        out = os.path.join(output, side)
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(os.path.join(out, "batch"))
        return [data if a == "DATA" else a.replace("OUT", out) for a in args]

    print("%-26s %9s %9s %7s %9s %9s %7s %9s %9s" % ("case", "base-cpu", "new-cpu", "ratio", "base-wall", "new-wall",
                                                     "ratio", "base-KB", "new-KB"))
    for name, directory, args in CASES:
        wall = {"base": [], "new": []}
        cpu = {"base": [], "new": []}
        memory = {}
        for _ in range(runs):
            for side, binary in (("base", base), ("new", new)):
                seconds, used = run_once(binary, os.path.join(inputs, directory), arguments(args, side))
                wall[side].append(seconds)
                cpu[side].append(used)
        for side, binary in (("base", base), ("new", new)):
            memory[side] = peak_memory(binary, os.path.join(inputs, directory), arguments(args, side), output)
        bc, nc = statistics.median(cpu["base"]), statistics.median(cpu["new"])
        bw, nw = statistics.median(wall["base"]), statistics.median(wall["new"])
        print("%-26s %9.1f %9.1f %7.2f %9.1f %9.1f %7.2f %9d %9d" % (
            name, bc * 1000, nc * 1000, nc / bc, bw * 1000, nw * 1000, nw / bw,
            memory["base"], memory["new"]))
        sys.stdout.flush()
    with open("/proc/loadavg") as f:
        print("load average: " + " ".join(f.read().split()[:3]))


if __name__ == "__main__":
    main()
