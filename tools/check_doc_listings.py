#!/usr/bin/env python3
"""Checks that the listings of a guide are the files they name.

A listing is a fenced code block right after a line `<!-- listing: path/from/repo/root -->`; its text
must equal that file's text. Exits 1 naming every listing that differs or whose file is missing.
"""
import pathlib
import re
import sys

MARK = re.compile(r"^<!-- listing: (\S+) -->\s*$")


def listings(text):
    lines = text.splitlines(keepends=True)
    i = 0
    while i < len(lines):
        m = MARK.match(lines[i])
        i += 1
        if not m:
            continue
        while i < len(lines) and not lines[i].strip():
            i += 1
        if i >= len(lines) or not lines[i].startswith("```"):
            yield m.group(1), None
            continue
        i += 1
        body = []
        while i < len(lines) and not lines[i].startswith("```"):
            body.append(lines[i])
            i += 1
        i += 1
        yield m.group(1), "".join(body)


def main(argv):
    if len(argv) < 2:
        print("usage: check_doc_listings.py GUIDE.md...", file=sys.stderr)
        return 2
    root = pathlib.Path(__file__).resolve().parent.parent
    failed = False
    for guide in argv[1:]:
        found = 0
        for path, body in listings(pathlib.Path(guide).read_text(encoding="utf-8")):
            found += 1
            target = root / path
            if body is None:
                print(f"{guide}: the listing mark for {path} has no code block after it")
                failed = True
            elif not target.is_file():
                print(f"{guide}: {path} does not exist")
                failed = True
            elif target.read_text(encoding="utf-8") != body:
                print(f"{guide}: the listing of {path} differs from the file")
                failed = True
        if found == 0:
            print(f"{guide}: no listings found")
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
