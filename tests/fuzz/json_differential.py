#!/usr/bin/env python3
"""The game's JSON reader against Python's json module, file by file.

    json_differential.py JSON_CANON DIR_OR_FILE...

Every file under the given paths (a fuzz corpus) and a table of hard cases is read by
both. Python's result is brought to the game's own rules first: a NUL byte anywhere, or
nesting past 64 levels, refuses the text; a number too large for a real, and a text with a
lone surrogate or malformed UTF-8, reads as null (as a key: U+FFFD for each bad part); a
key repeated keeps its first place and its last value. Then the two must agree exactly:
both refuse, or both give the same value with keys in the same order.
"""

import json
import math
import os
import subprocess
import sys
import tempfile

MAX_DEPTH = 64
REFUSED = object()

CASES = [
    b'{"coins": 5}', b'{"coins":5}\x00garbage', b'\x00', b'{"a": 1e400, "b": -1e999, "c": 1e-400}',
    b'{"a": "\\ud800", "b": "\\udc00x", "c": "\\ud83d\\ude00", "d": "\\ud800\\u0041"}',
    b'{"k\\ud800": 1, "k\\udfff": 2}', b'{"a": "\xff", "b\xc0\x80": 2, "c": "\xed\xa0\x80"}',
    b'{"a": "\xf0\x90\x80A", "b": "\xe2\x82\xac"}', b'[1, 2] x', b'{"a": NaN}', b'[Infinity]',
    b'{"a": 1, "a": 2, "b": 3}', b'[' * 64 + b']' * 64, b'[' * 65 + b']' * 65,
    b'18446744073709551616', b'-9223372036854775809', b'1' * 400, b'"\\u0000"', b'"a\tb"',
    b' \r\n\t{} ', b'{"a": [true, false, null, -0, 0.5e-3]}', b'[1e400e5]', b'[01e400]', b'[1.e400]', b'[-1e400.5]', b'"\\/\\b\\f\\n\\r\\t\\""',
    b'["\xff\\x"]', b'["\xff\t"]', b'["\t\xff"]', b'["\xff\\u12"]', b'{"k\xff\n": 1}',
]


def depth_of(value):
    deepest, stack = 0, [(value, 1)]
    while stack:
        item, level = stack.pop()
        if isinstance(item, list):
            deepest = max(deepest, level)
            children = [v for _, v in item] if isinstance(item, Pairs) else item
            stack.extend((child, level + 1) for child in children)
    return deepest


def has_surrogate(text):
    return any(0xD800 <= ord(c) <= 0xDFFF for c in text)


def to_game_rules(value):
    """Python's value as the game's reader gives it (lists of pairs keep the key order)."""
    if isinstance(value, float) and math.isinf(value):
        return None
    if isinstance(value, str):
        return None if has_surrogate(value) else value
    if isinstance(value, list) and not isinstance(value, Pairs):
        return [to_game_rules(v) for v in value]
    if isinstance(value, Pairs):
        merged = {}
        for key, item in value:
            key = "".join("\ufffd" if 0xD800 <= ord(c) <= 0xDFFF else c for c in key)
            merged[key] = to_game_rules(item)  # a repeated key keeps its first place
        return Pairs(merged.items())
    return value


class Pairs(list):
    pass


def whole_number(digits):
    """An integer as the game reads it: whole when it fits 64 bits, else a real."""
    if len(digits) < 40 and -2**63 <= int(digits) < 2**64:
        return int(digits)
    return float(digits)


def refuse_constant(name):
    raise ValueError(name)


def python_reads(data):
    if b"\x00" in data:
        return REFUSED
    # Malformed bytes become lone surrogates, which the rules above turn into null.
    text = data.decode("utf-8", "surrogateescape")
    if text.startswith("\ufeff"):
        text = text[1:]
    try:
        value = json.loads(text, object_pairs_hook=Pairs, parse_constant=refuse_constant,
                           parse_int=whole_number)
    except (ValueError, RecursionError):
        return REFUSED
    if depth_of(value) > MAX_DEPTH:
        return REFUSED
    return to_game_rules(value)


def game_value(value):
    """The game's dump read back with key order kept."""
    return json.loads(value, object_pairs_hook=Pairs)


def same(a, b):
    if isinstance(a, Pairs) and isinstance(b, Pairs):
        return len(a) == len(b) and all(ka == kb and same(va, vb) for (ka, va), (kb, vb) in zip(a, b))
    if isinstance(a, list) and isinstance(b, list) and not isinstance(a, Pairs) and not isinstance(b, Pairs):
        return len(a) == len(b) and all(same(x, y) for x, y in zip(a, b))
    if isinstance(a, bool) or isinstance(b, bool):
        return a is b
    if isinstance(a, (int, float)) and isinstance(b, (int, float)):
        return type(a) is type(b) and a == b
    return type(a) is type(b) and a == b


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    canon = sys.argv[1]
    files = []
    for root in sys.argv[2:]:
        if os.path.isdir(root):
            files += sorted(os.path.join(root, name) for name in os.listdir(root))
        else:
            files.append(root)
    with tempfile.TemporaryDirectory() as scratch:
        for i, case in enumerate(CASES):
            path = os.path.join(scratch, f"case_{i}")
            with open(path, "wb") as out:
                out.write(case)
            files.append(path)
        game_lines = []
        for start in range(0, len(files), 500):  # one run of the reader per 500 files
            batch = files[start:start + 500]
            out = subprocess.run([canon, *batch], check=True, capture_output=True).stdout.decode()
            game_lines += out.splitlines()
        disagreements = 0
        for path, line in zip(files, game_lines):
            with open(path, "rb") as f:
                data = f.read()
            ours = REFUSED if line == "invalid" else game_value(line[3:])
            theirs = python_reads(data)
            agree = (ours is REFUSED and theirs is REFUSED) or (
                ours is not REFUSED and theirs is not REFUSED and same(ours, theirs))
            if not agree:
                disagreements += 1
                if disagreements <= 5:
                    print(f"{os.path.basename(path)}: {data[:120]!r}\n  game:   {line[:200]}\n"
                          f"  python: {'refused' if theirs is REFUSED else json.dumps(theirs)[:200]}")
    print(f"{len(files)} texts read by both readers: {disagreements} disagreements")
    return 1 if disagreements else 0


if __name__ == "__main__":
    sys.exit(main())
