#!/usr/bin/env python3
"""Lists every test of the build tree that carries no label and fails if there is
one: a test without a label runs in no slice (ctest -L unit, -L corpus, ...), so it
would be skipped by whoever runs slices only.
Usage: check_labels.py CTEST BUILD_FOLDER"""
import json
import subprocess
import sys


def main():
    if len(sys.argv) != 3:
        sys.exit('usage: check_labels.py CTEST BUILD_FOLDER')
    ctest, build = sys.argv[1:]
    listing = subprocess.run([ctest, '--show-only=json-v1'], cwd=build, capture_output=True, text=True)
    if listing.returncode != 0:
        sys.exit('check_labels.py: ctest could not list the tests:\n' + listing.stderr)
    tests = json.loads(listing.stdout).get('tests', [])
    if not tests:
        sys.exit('check_labels.py: ctest listed no tests in ' + build)
    bare = []
    for test in tests:
        labels = [p.get('value') for p in test.get('properties', []) if p.get('name') == 'LABELS']
        if not labels or not labels[0]:
            bare.append(test['name'])
    for name in bare:
        print('no label: ' + name)
    if bare:
        sys.exit(f'{len(bare)} of {len(tests)} tests have no label; give them one where they are added')
    print(f'all {len(tests)} tests have a label')


if __name__ == '__main__':
    main()
