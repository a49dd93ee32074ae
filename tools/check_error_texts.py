#!/usr/bin/env python3
"""Compares the error-text table of the alert module with a reference document, entry by entry.

Usage: check_error_texts.py REFERENCE.md [AlertConfig.cpp]
The reference holds markdown rows `| code | "text" | ... |`; every such row must be in the table with the
same text, character for character, and the table must hold no code the reference lacks.
Exits 1 and lists each difference when they differ.
"""
import os
import re
import sys

ROW = re.compile(r'^\|\s*(-?\d+)\s*\|\s*"(.*)"\s*\|')
ENTRY = re.compile(r'\{\s*(-?\d+)\s*,\s*"((?:[^"\\]|\\.)*)"\s*\}')


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    src = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
        os.path.dirname(__file__), '..', 'src', 'module', 'alert', 'AlertConfig.cpp')
    ref = {}
    for line in open(sys.argv[1], encoding='utf-8'):
        m = ROW.match(line)
        if m:
            ref[int(m.group(1))] = m.group(2)
    table = {}
    for m in ENTRY.finditer(open(src, encoding='utf-8').read()):
        code = int(m.group(1))
        if code in table:
            print(f'{code}: twice in the table')
        table[code] = m.group(2)
    bad = 0
    for code, text in ref.items():
        if code not in table:
            print(f'{code}: missing, expected "{text}"')
            bad += 1
        elif table[code] != text:
            print(f'{code}: "{table[code]}" differs from "{text}"')
            bad += 1
    for code in table.keys() - ref.keys():
        print(f'{code}: not in the reference')
        bad += 1
    print(f'{len(ref)} reference entries, {len(table)} table entries, {bad} differences')
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
