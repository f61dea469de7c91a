#!/usr/bin/env bash
# How busy each part of a stage is, as the play-testing bot meets it: the stage is
# played from its start with the heroine unbreakable (--debug) on every difficulty,
# with both buttons held (SHOT, SLOW) and two equipment sets, and zksim --sections
# reports each part's enemy bullets on screen and the hits she took there. Prints a
# Markdown table per difficulty: bullets on screen (mean over the runs of each run's
# mean; the range of each run's most; the range on the part's first frame) and the
# hits of all the runs together.
#
#   scripts/stage-sections.sh [STAGE]     (default 3)
set -euo pipefail
cd "$(dirname "$0")/.."
STAGE="${1:-3}"
ZKSIM="${ZKSIM:-build/zksim}"
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
for d in EASY NORMAL HARD; do
  for hold in SHOT SLOW; do
    for sorcery in 1,1,1 2,2,3; do
      "$ZKSIM" --stage "$STAGE" --debug --bot dodge --bot-hold "$hold" --sorcery "$sorcery" --difficulty "$d" \
        --frames 40000 --fast --until-left --sections | grep '^section' | sed "s/^/$d /" >> "$out"
    done
  done
done
python3 - "$out" <<'PY'
import re, sys, collections
rows = collections.OrderedDict()
for line in open(sys.argv[1]):
    m = re.match(r'(\w+) section "(.*)" frames=(\d+) bullets-mean=([\d.]+) bullets-max=(\d+) bullets-first=(-?\d+) hits=(\d+)', line)
    d, name = m.group(1), m.group(2)
    rows.setdefault(name, collections.defaultdict(list))[d].append(
        (float(m.group(4)), int(m.group(5)), int(m.group(6)), int(m.group(7))))
for d in ("EASY", "NORMAL", "HARD"):
    print(f"\n{d} (bullets on screen: mean, most, on the first frame; hits of all runs)\n")
    print("| Part | Mean | Most | First | Hits |")
    print("|---|---|---|---|---|")
    for name, per in rows.items():
        runs = per.get(d)
        if not runs: continue
        mean = sum(r[0] for r in runs) / len(runs)
        mx = [r[1] for r in runs]; fst = [r[2] for r in runs]
        print(f"| {name} | {mean:.0f} | {min(mx)}–{max(mx)} | {min(fst)}–{max(fst)} | {sum(r[3] for r in runs)} |")
PY
