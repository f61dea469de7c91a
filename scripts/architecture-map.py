#!/usr/bin/env python3
"""Writes the behaviour map of docs/ARCHITECTURE.md: every behaviour number, its name,
family and routine, read from the behaviour table (src/engine/ids/behaviour_ids.h),
and the file that holds the routine, found in the sources. With --check it only compares and fails when the
document is out of date (a ctest runs it that way)."""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DOC = os.path.join(ROOT, 'docs', 'ARCHITECTURE.md')
BEGIN = '<!-- behaviour map: made by scripts/architecture-map.py -->'
END = '<!-- end of the behaviour map -->'


def read(rel):
    with open(os.path.join(ROOT, rel), encoding='utf-8') as f:
        return f.read()


def build_map():
    table = read('src/engine/ids/behaviour_ids.h')
    rows = re.findall(r'^\s*X\((kAi\w+), (-?\d+), (\w+), (\w+)\)', table, re.M)
    if not rows:
        sys.exit('architecture-map: no rows in the behaviour table of src/engine/ids/behaviour_ids.h')
    defined = {}
    for folder, _, files in os.walk(os.path.join(ROOT, 'src')):
        for name in sorted(files):
            if not name.endswith('.cpp'):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, ROOT)
            with open(path, encoding='utf-8') as f:
                for m in re.finditer(r'^void (\w+)\(Game& g, int \w+\) \{', f.read(), re.M):
                    defined.setdefault(m.group(1), rel)
    lines = []
    missing = []
    for name, number, routine, family in sorted(rows, key=lambda r: int(r[1])):
        where = defined.get(routine)
        if where is None:
            missing.append(routine)
            continue
        lines.append(f'| {number} | `{name}` | {family} | `{routine}` | `{where}` |')
    if missing:
        sys.exit('architecture-map: no definition found for ' + ', '.join(missing))
    head = ['| No. | Name | Family | Routine | File |', '| --- | --- | --- | --- | --- |']
    return '\n'.join([BEGIN, *head, *lines, END])


def main():
    check = '--check' in sys.argv[1:]
    doc = read('docs/ARCHITECTURE.md')
    if BEGIN not in doc or END not in doc:
        sys.exit('architecture-map: docs/ARCHITECTURE.md has no behaviour map markers')
    a = doc.index(BEGIN)
    b = doc.index(END) + len(END)
    new = doc[:a] + build_map() + doc[b:]
    if check:
        if new != doc:
            sys.exit('docs/ARCHITECTURE.md: the behaviour map is out of date; run scripts/architecture-map.py')
        print('behaviour map current')
        return
    if new != doc:
        tmp = DOC + '.tmp'
        with open(tmp, 'w', encoding='utf-8') as f:
            f.write(new)
        os.replace(tmp, DOC)
    print('behaviour map written')


if __name__ == '__main__':
    main()
