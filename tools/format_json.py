#!/usr/bin/env python3
"""Formats the game's scene, prefab and settings JSON the one way the repository keeps them.

Objects put one member on a line, indented by two spaces. A short array of plain values
(numbers, strings, booleans) stays on one line, so positions and colours read as [0, 26, -19],
and so does a short object whose members are plain values or such arrays:
{ "type": "Light" }. Numbers are written exactly as they were typed, members keep their order.

    tools/format_json.py FILE...          rewrite the files in place
    tools/format_json.py --check FILE...  list the files that differ, exit 1 if any
"""
import json
import sys

INDENT = "  "
INLINE_LIMIT = 80  # the longest array kept on one line, brackets included


class Number(str):
    """A number kept as the text it was written with."""


class Members(list):
    """An object as read: its (key, value) pairs in file order; empty for {}."""


def parse(text):
    return json.loads(text, object_pairs_hook=Members, parse_float=Number, parse_int=Number,
                      parse_constant=Number)


def is_plain(value):
    return not isinstance(value, list) or not value


def is_flat(value):
    """A plain value, or an array of plain values."""
    return is_plain(value) or (not isinstance(value, Members) and all(is_plain(m) for m in value))


def emit(value, depth):
    pad = INDENT * (depth + 1)
    close = INDENT * depth
    if isinstance(value, Members):
        if not value:
            return "{}"
        if all(is_flat(v) for _, v in value):
            line = "{ " + ", ".join(f"{json.dumps(k, ensure_ascii=False)}: {emit(v, depth + 1)}"
                                    for k, v in value) + " }"
            if len(close) + len(line) <= INLINE_LIMIT + 20:
                return line
        lines = [f"{pad}{json.dumps(k, ensure_ascii=False)}: {emit(v, depth + 1)}" for k, v in value]
        return "{\n" + ",\n".join(lines) + "\n" + close + "}"
    if isinstance(value, list):
        if not value:
            return "[]"
        if all(is_plain(m) for m in value):
            line = "[" + ", ".join(emit(m, depth + 1) for m in value) + "]"
            if len(line) <= INLINE_LIMIT:
                return line
        return "[\n" + ",\n".join(pad + emit(m, depth + 1) for m in value) + "\n" + close + "]"
    if isinstance(value, Number):
        return str(value)
    return json.dumps(value, ensure_ascii=False)


def format_text(text):
    return emit(parse(text), 0) + "\n"


def main(argv):
    check = "--check" in argv
    files = [a for a in argv if a != "--check"]
    if not files:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    differing = []
    for path in files:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        try:
            formatted = format_text(text)
        except json.JSONDecodeError as error:
            print(f"{path}: not JSON: {error}", file=sys.stderr)
            return 2
        if formatted == text:
            continue
        if check:
            differing.append(path)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(formatted)
    for path in differing:
        print(f"{path}: not formatted; run tools/format_json.py {path}")
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
