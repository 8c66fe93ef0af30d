#!/usr/bin/env python3
"""Checks that the getters beside setters in C++ headers follow the engine's accessor rule.

Within one class: a value set by `SetX(value)` is read by `x()`, so a reader `GetX()` or `X()`
beside it is an error; a value set by `SetX(key, value)` is read by `GetX(key)`, so a reader
`X(key)` or `x(key)` beside it is an error. Arguments: header files or folders (searched for
*.h). Exits 1 naming every pair that breaks the rule, or when no setter was found at all (a check
that looks at nothing must not pass).
"""
import pathlib
import re
import sys

CLASS_HEAD = re.compile(r"(?:^|[\s;}])(?:class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)(?:\s+final)?\s*(?::[^{]*)?$")
MEMBER = re.compile(r"\b(\w+)\s*\(")


def strip_comments_and_strings(text):
    """The text with comments, string and character literals blanked (newlines kept)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("".join(ch if ch == "\n" else " " for ch in text[i:j]))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * max(0, min(j, n) - i - 1) + (c if j < n else ""))
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def argument_count(params):
    """Top-level arguments of a parameter list (commas inside <>, (), {} and [] do not count)."""
    params = params.strip()
    if not params or params == "void":
        return 0
    depth, count = 0, 1
    for c in params:
        if c in "<([{":
            depth += 1
        elif c in ">)]}":
            depth -= 1
        elif c == "," and depth == 0:
            count += 1
    return count


def class_members(text):
    """Yields (class name, {member name: [argument counts]}) for every class or struct body."""
    code = strip_comments_and_strings(text)
    stack = []  # (class name or None, start of the text of this scope, members)
    scope_text = []  # the class-scope text of each open class, without nested bodies
    last = 0
    i = 0
    while i < len(code):
        c = code[i]
        if c == "{":
            head = code[last:i]
            if stack and stack[-1][0] is not None:
                scope_text[-1].append(head)
            m = None if re.search(r"\benum\b", head) else CLASS_HEAD.search(head)
            stack.append((m.group(1) if m else None, {}))
            scope_text.append([])
            last = i + 1
        elif c == "}":
            if stack and stack[-1][0] is not None:
                scope_text[-1].append(code[last:i])
            if stack:
                name, _ = stack.pop()
                body = "".join(scope_text.pop())
                if name is not None:
                    yield name, members_of(body)
            last = i + 1
        elif c == ";" and stack and stack[-1][0] is not None:
            scope_text[-1].append(code[last:i + 1])
            last = i + 1
        elif c == ";":
            last = i + 1
        i += 1


def members_of(body):
    members = {}
    for m in MEMBER.finditer(body):
        start = m.end()
        depth, j = 1, start
        while j < len(body) and depth:
            depth += {"(": 1, ")": -1}.get(body[j], 0)
            j += 1
        members.setdefault(m.group(1), []).append(argument_count(body[start:j - 1]))
    return members


def lower_first(name):
    return name[:1].lower() + name[1:]


def problems(cls, members):
    for setter, counts in members.items():
        if not re.match(r"Set[A-Z]", setter):
            continue
        value = setter[3:]
        for count in set(counts):
            if count == 1:
                for reader in ("Get" + value, value):
                    if 0 in members.get(reader, []):
                        yield f"{cls}::{reader}() beside {setter}(value): name it {lower_first(value)}()"
            elif count >= 2:
                for reader in (value, lower_first(value)):
                    if any(k >= 1 for k in members.get(reader, [])):
                        yield f"{cls}::{reader}(key) beside {setter}(key, value): name it Get{value}(key)"


def headers(paths):
    for p in map(pathlib.Path, paths):
        if p.is_dir():
            yield from sorted(p.rglob("*.h"))
        else:
            yield p


def main(argv):
    if len(argv) < 2:
        print("usage: check_accessor_names.py HEADER_OR_FOLDER...", file=sys.stderr)
        return 2
    setters = 0
    found = []
    for header in headers(argv[1:]):
        for cls, members in class_members(header.read_text(encoding="utf-8")):
            setters += sum(1 for name in members if re.match(r"Set[A-Z]", name))
            found.extend(f"{header}: {p}" for p in problems(cls, members))
    for line in found:
        print(line)
    if setters == 0:
        print("no setters found: nothing was checked")
        return 1
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
