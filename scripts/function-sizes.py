#!/usr/bin/python3
"""Prints "path name lines" for every function definition in the C++ files named on
standard input (one per line) whose body spans more than the limit, lines counted as
from the body's opening brace to its closing one. Universal ctags finds each
definition and the line of its closing brace; the opening brace is the one that
brace closes, found with comments, strings and character literals blanked out.
    function-sizes.py LIMIT < files
"""
import subprocess
import sys


def word_before(text, i):
    """The letters, digits and underscores just before position i."""
    j = i
    while j > 0 and (text[j - 1].isalnum() or text[j - 1] == "_"):
        j -= 1
    return text[j:i]


def blank_code(text):
    """The text with comments and literals replaced by blanks, line breaks kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        nxt = text[i + 1] if i + 1 < n else ""
        if c == "/" and nxt == "/":
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif c == "/" and nxt == "*":
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("".join(ch if ch == "\n" else " " for ch in text[i:j]))
            i = j
        elif c == "R" and nxt == '"' and word_before(text, i) in ("", "u8", "u", "U", "L"):
            open_paren = text.find("(", i + 2)
            delim = text[i + 2:open_paren]
            j = text.find(")" + delim + '"', open_paren)
            j = n if j < 0 else j + len(delim) + 2
            out.append("".join(ch if ch == "\n" else " " for ch in text[i:j]))
            i = j
        elif c == '"' or (c == "'" and not word_before(text, i)[:1].isdigit()):
            # A quote inside a number is a digit separator (1'000); after u, U, L or u8 it
            # starts a character literal as it does alone.
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(" " * (j - i))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def brace_pairs(code):
    """For each line, the opening lines of the outermost brace pairs that close on it."""
    closing = {}
    stack = []
    line = 1
    for ch in code:
        if ch == "\n":
            line += 1
        elif ch == "{":
            stack.append(line)
        elif ch == "}" and stack:
            opened = stack.pop()
            depth = len(stack)
            best = closing.get(line)
            if best is None or depth < best[0]:
                closing[line] = (depth, opened)
    return {end: opened for end, (depth, opened) in closing.items()}


def main():
    limit = int(sys.argv[1])
    files = [f for f in sys.stdin.read().split("\n") if f]
    if not files:
        return 0
    tags = subprocess.run(
        ["ctags", "--languages=C++", "--language-force=C++", "--kinds-C++=f", "--fields=+ne", "-x",
         "--_xformat=%F\t%N\t%e", "-L", "-"],
        input="\n".join(files), capture_output=True, text=True, check=True).stdout
    pairs = {}
    for row in tags.splitlines():
        path, name, end = row.split("\t")
        if not end.isdigit():
            continue
        if path not in pairs:
            with open(path, encoding="utf-8", errors="replace") as source:
                pairs[path] = brace_pairs(blank_code(source.read()))
        opened = pairs[path].get(int(end))
        if opened is not None and int(end) - opened > limit:
            print(f"{path} {name} {int(end) - opened}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
