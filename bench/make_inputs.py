#!/usr/bin/env python3
"""Writes the throughput inputs into a directory: generated C and Python,
a long single line of C and the same text in lines of at most 80 bytes, the
pathological bracket inputs, a definition with extra keyword expressions
that never match, a small file for start-up and a batch of small files."""
import os
import random
import re
import sys

C_TYPES = ["int", "char", "long", "unsigned", "double", "size_t", "uint32_t", "struct node *", "const char *"]
C_WORDS = ["count", "index", "buffer", "length", "node", "next", "value", "result", "flags", "offset",
           "table", "entry", "limit", "state", "cursor", "width", "height", "total", "item", "key"]
C_CALLS = ["memcpy", "strlen", "printf", "fprintf", "malloc", "free", "compute_hash", "list_append",
           "read_block", "check_bounds"]


def c_function(rng, n):
    name = "%s_%d" % (rng.choice(C_WORDS), n)
    args = ", ".join("%s %s" % (rng.choice(C_TYPES), rng.choice(C_WORDS)) for _ in range(rng.randint(1, 3)))
    out = ["/* %s: %s the %s of the %s. */" % (name, rng.choice(["returns", "updates", "checks"]),
                                                rng.choice(C_WORDS), rng.choice(C_WORDS)),
           "static %s %s(%s)" % (rng.choice(C_TYPES), name, args), "{"]
    for _ in range(rng.randint(4, 14)):
        w1, w2, w3 = rng.choice(C_WORDS), rng.choice(C_WORDS), rng.choice(C_WORDS)
        kind = rng.randint(0, 9)
        if kind == 0:
            out.append('    %s("%s %%d: %%s\\n", %s, "%s");' % (rng.choice(C_CALLS), w1, w2, w3))
        elif kind == 1:
            out.append("    for (%s = 0; %s < %d; ++%s) {" % (w1, w1, rng.randint(1, 4096), w1))
            out.append("        %s[%s] += %s * 0x%X;  // scale" % (w2, w1, w3, rng.randint(0, 65535)))
            out.append("    }")
        elif kind == 2:
            out.append("    if (%s != NULL && %s->%s >= %d.%dL) return %s;" % (w1, w1, w2, rng.randint(0, 99),
                                                                           rng.randint(0, 99), w3))
        elif kind == 3:
            out.append("#define %s_%s (%d << %d)" % (w1.upper(), w2.upper(), rng.randint(1, 9), rng.randint(1, 31)))
        elif kind == 4:
            out.append("    %s = '%s';" % (w1, rng.choice(["a", "\\n", "\\t", "\\\\", "'\\''"[1:3]])))
        else:
            out.append("    %s %s = %s(%s, %s + %d);" % (rng.choice(C_TYPES), w1, rng.choice(C_CALLS), w2, w3,
                                                         rng.randint(0, 1000)))
    out.append("    return 0;")
    out.append("}")
    out.append("")
    return "\n".join(out) + "\n"


PY_WORDS = C_WORDS + ["self", "items", "name", "path"]


def py_function(rng, n):
    name = "%s_%d" % (rng.choice(PY_WORDS), n)
    out = ["", "def %s(%s, %s=None):" % (name, rng.choice(PY_WORDS), rng.choice(PY_WORDS)),
           '    """%s the %s of the %s."""' % (rng.choice(["Return", "Update", "Check"]), rng.choice(PY_WORDS),
                                               rng.choice(PY_WORDS))]
    for _ in range(rng.randint(3, 10)):
        w1, w2, w3 = rng.choice(PY_WORDS), rng.choice(PY_WORDS), rng.choice(PY_WORDS)
        kind = rng.randint(0, 6)
        if kind == 0:
            out.append('    print(f"{%s}: %s %%d" %% %s)' % (w1, w2, w3))
        elif kind == 1:
            out.append("    for %s in range(%d):  # %s" % (w1, rng.randint(1, 999), w2))
            out.append("        %s.append(%s[%s] * %d.%d)" % (w2, w3, w1, rng.randint(0, 99), rng.randint(0, 9)))
        elif kind == 2:
            out.append("    if %s is not None and %s.%s > 0x%x:" % (w1, w1, w2, rng.randint(0, 4095)))
            out.append("        return '%s\\n'" % w3)
        else:
            out.append("    %s = %s(%s, %s + %d)" % (w1, rng.choice(["len", "sorted", "dict", "int"]), w2, w3,
                                                     rng.randint(0, 100)))
    out.append("    return %s" % rng.choice(PY_WORDS))
    return "\n".join(out) + "\n"


def generate(make, size, seed):
    rng = random.Random(seed)
    parts, total, n = [], 0, 0
    while total < size:
        text = make(rng, n)
        parts.append(text)
        total += len(text)
        n += 1
    return "".join(parts)[:size]


def write(path, text):
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write(text)


def main():
    out = sys.argv[1]
    langdir = sys.argv[2]  # data/langDefs of the tree, for the definition with extra rules
    os.makedirs(out, exist_ok=True)
    c_text = generate(c_function, 10 * 1024 * 1024, 1)
    # Cut at a line end so the file ends with a newline.
    write(os.path.join(out, "big.c"), c_text[:c_text.rindex("\n") + 1])
    py_text = generate(py_function, 2 * 1024 * 1024, 2)
    write(os.path.join(out, "big.py"), py_text[:py_text.rindex("\n") + 1])

    # 1 MB of C on one line (block comments only, so the line stays code),
    # and the same text in lines of at most 80 bytes: a line ends in place of
    # a blank after a semicolon, comma, brace or comment (never inside a string
    # or comment here), so both give the same tokens.
    flat = generate(c_function, 1024 * 1024 + 65536, 3)
    flat = "\n".join(l for l in flat.split("\n") if not l.lstrip().startswith(("#", "//")))
    flat = flat.replace("//", "/*x*/").replace("\n", " ")[:1024 * 1024]
    write(os.path.join(out, "oneline.c"), flat + "\n")
    lines, line = [], ""
    for piece in re.split(r"(?<=[;{},]) |(?<=\*/) ", flat):
        if line and len(line) + 1 + len(piece) > 80:
            lines.append(line)
            line = piece
        else:
            line = piece if not line else line + " " + piece
    lines.append(line)
    write(os.path.join(out, "lines80.c"), "\n".join(lines) + "\n")

    write(os.path.join(out, "parens.c"), "(" * (300 * 1024) + "\n")
    write(os.path.join(out, "pairs.c"), "()" * 150000 + "\n")

    # The C definition plus 100 keyword expressions that never match.
    with open(os.path.join(langdir, "c.lang"), encoding="utf-8") as f:
        definition = f.read()
    extra = "\nfor i = 1, 100 do\n" \
            "  table.insert(Keywords, { Id = 5, Regex = [[\\bQzx]] .. i .. [[_[A-Z]+\\b]] })\n" \
            "end\n"
    write(os.path.join(out, "cextra.lang"), definition + extra)
    # The Python definition without its state hook, to tell the engine's
    # time from the hook's.
    with open(os.path.join(langdir, "python.lang"), encoding="utf-8") as f:
        definition = f.read()
    write(os.path.join(out, "pynohook.lang"), definition + "\nOnStateChange = nil\n")
    write(os.path.join(out, "1mb.c"), flat[:1024 * 1024] + "\n")

    write(os.path.join(out, "small.c"), generate(c_function, 2048, 4).rsplit("\n", 1)[0] + "\n")
    batch = os.path.join(out, "batch")
    os.makedirs(batch, exist_ok=True)
    rng = random.Random(5)
    for i in range(1000):
        write(os.path.join(batch, "f%04d.c" % i), c_function(rng, i))


if __name__ == "__main__":
    main()
