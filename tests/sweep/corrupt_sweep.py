#!/usr/bin/env python3
"""Corrupted-file sweep: truncations and bit flips of every kind of file the game reads.

    tests/sweep/corrupt_sweep.py BUILD_DIR [--flips N] [--seed S] [--keep]

Each damaged copy is given to the program that reads it (zksim for stage scripts,
pictures and replays; the desktop program under SDL's dummy drivers for the sounds,
config.cfg and zelka-kalden.ini) and the outcome is sorted:

  refused   stopped with a message naming the file
  told      the game ran on and named the file (a stand-in, or the setting not used)
  same      ran as with the good file (the damage hit bytes nobody reads)
  changed   ran, and the game differs, without a word (a quiet loss, unless the
            format cannot tell: see the notes printed with it)
  FAULT     a crash, a hang, a run-time error where the start should have refused,
            or a settings file saved with a choice the game does not offer

Not part of the test suite: it takes a few minutes (BUILD_DIR needs zksim,
zelka-kalden and data/). Exit status 1 when anything is a FAULT.
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile

TIMEOUT = 60


def flips(data, count, rng, lo=0, hi=None):
    """count copies of data with one bit flipped each, at random offsets in [lo, hi)."""
    hi = len(data) if hi is None else hi
    out = []
    for _ in range(count):
        if hi <= lo:
            break
        at = rng.randrange(lo, hi)
        bit = rng.randrange(8)
        b = bytearray(data)
        b[at] ^= 1 << bit
        out.append((f"bit {bit} of byte {at}", bytes(b)))
    return out


def cuts(data, extra=()):
    points = sorted({0, 1, len(data) // 2, max(len(data) - 1, 0), max(len(data) - 2, 0), *extra})
    return [(f"cut to {n} bytes", data[:n]) for n in points if n < len(data)]


def run(cmd, env=None, cwd=None):
    try:
        p = subprocess.run(cmd, capture_output=True, text=True, errors="replace", timeout=TIMEOUT, env=env, cwd=cwd)
        return p.returncode, p.stdout, p.stderr
    except subprocess.TimeoutExpired:
        return "hang", "", ""


class Sweep:
    def __init__(self, build, flips_each, seed):
        self.build = os.path.abspath(build)
        self.zksim = os.path.join(self.build, "zksim")
        self.game = os.path.join(self.build, "zelka-kalden")
        self.data = os.path.join(self.build, "data")
        self.flips = flips_each
        self.rng = random.Random(seed)
        self.tmp = tempfile.mkdtemp(prefix="zk_sweep_")
        self.results = {}  # kind -> {outcome: [detail]}
        self.env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")

    def note(self, kind, outcome, detail):
        self.results.setdefault(kind, {}).setdefault(outcome, []).append(detail)

    # A data folder whose file rel is replaced by data; the rest links to the build's.
    def data_with(self, rel, data):
        root = os.path.join(self.tmp, "data")
        shutil.rmtree(root, ignore_errors=True)
        for sub in ("stages", "pictures", "snd"):
            src = os.path.join(self.data, sub)
            if not os.path.isdir(src):
                continue
            os.makedirs(os.path.join(root, sub))
            for name in os.listdir(src):
                os.symlink(os.path.join(src, name), os.path.join(root, sub, name))
        target = os.path.join(root, rel)
        os.unlink(target)
        with open(target, "wb") as f:
            f.write(data)
        return root

    def zk(self, args):
        return run([self.zksim] + args, env=self.env)

    # ---- stage scripts: the start-up check refuses, or the stage plays.
    def scripts(self):
        for stage in (0, 1, 2, 3, 4, 99):
            rel = f"stages/stage{stage}.txt"
            good = open(os.path.join(self.data, rel), "rb").read()
            args = ["--stage", str(stage if stage in (1, 2, 3) else 1), "--fast", "--frames", "600", "--hash",
                    "--bot", "weave", "--debug"]
            st, ref, _ = self.zk(["--data", self.data] + args)
            assert st == 0, f"the good data does not run: {st}"
            for what, data in cuts(good) + flips(good, self.flips, self.rng):
                st, out, err = self.zk(["--data", self.data_with(rel, data)] + args)
                detail = f"{rel}: {what}"
                if st == "hang" or (isinstance(st, int) and st >= 128):
                    self.note("stage script", "FAULT", f"{detail}: status {st}")
                elif st == 2 and f"stage{stage}.txt" in err:
                    self.note("stage script", "refused", detail)
                elif st != 0:
                    self.note("stage script", "FAULT", f"{detail}: status {st}: {err.strip()[:200]}")
                elif out == ref:
                    self.note("stage script", "same", detail)
                else:
                    self.note("stage script", "changed", detail)

    # ---- pictures: a stand-in, told with the file's name and the right word.
    def pictures(self):
        folder = os.path.join(self.data, "pictures")
        for name in sorted(os.listdir(folder)):
            if not name.endswith(".png") or name.endswith("r.png"):
                continue
            rel = f"pictures/{name}"
            good = open(os.path.join(self.data, rel), "rb").read()
            for what, data in cuts(good)[:3] + flips(good, max(2, self.flips // 4), self.rng):
                st, out, err = self.zk(["--data", self.data_with(rel, data), "--stage", "1", "--frames", "3"])
                detail = f"{rel}: {what}"
                if st == "hang" or (isinstance(st, int) and st != 0):
                    self.note("picture", "FAULT", f"{detail}: status {st}: {err.strip()[:200]}")
                elif name in err:
                    word_ok = "damaged" in err and "missing" not in err
                    self.note("picture", "told" if word_ok else "FAULT",
                              detail if word_ok else f"{detail}: wrong word: {err.strip()[:200]}")
                else:
                    self.note("picture", "same", detail)  # read as a picture (a flip in a byte libpng skips)

    def desktop(self, home, frames=20, extra=()):
        return run([self.game, "--home", home, "--frames", str(frames), *extra], env=self.env)

    # ---- sounds: the desktop program warns with the file's name, and plays on.
    def sounds(self):
        folder = os.path.join(self.data, "snd")
        names = sorted(n for n in os.listdir(folder) if n.endswith(".wav"))[:3]
        home = os.path.join(self.tmp, "home-snd")
        for name in names:
            rel = f"snd/{name}"
            good = open(os.path.join(self.data, rel), "rb").read()
            for what, data in cuts(good)[:2] + flips(good, 2, self.rng, 0, 44):
                shutil.rmtree(home, ignore_errors=True)
                os.makedirs(home)
                st, out, err = self.desktop(home, 30, ["--data", self.data_with(rel, data)])
                detail = f"{rel}: {what}"
                if st != 0:
                    self.note("sound", "FAULT", f"{detail}: status {st}: {err.strip()[:200]}")
                elif name in err:
                    self.note("sound", "told" if "damaged" in err else "FAULT", detail)
                else:
                    self.note("sound", "same", detail)

    # ---- config.cfg: every cut and every single-bit flip of a typical file.
    def settings(self):
        good = bytes([0x80, 0x14, 0x0A, 0, 0, 0, 0, 0, 0x39, 0x30, 0, 0, 0, 0, 0])  # hi-score 12345
        home = os.path.join(self.tmp, "home-cfg")
        variants = [(f"cut to {n} bytes", good[:n]) for n in range(len(good))]
        variants += [(f"bit {bit} of byte {at}", bytes(b ^ (1 << bit) if k == at else b for k, b in enumerate(good)))
                     for at in range(len(good)) for bit in range(8)]
        for what, data in variants:
            shutil.rmtree(home, ignore_errors=True)
            os.makedirs(home)
            with open(os.path.join(home, "config.cfg"), "wb") as f:
                f.write(data)
            st, out, err = self.desktop(home)
            saved = open(os.path.join(home, "config.cfg"), "rb").read()
            b1 = saved[1] if len(saved) > 1 else 0
            offered = ((b1 >> 4) & 3) < 2 and ((b1 >> 1) & 3) < 3
            detail = f"config.cfg: {what}"
            if st != 0:
                self.note("config.cfg", "FAULT", f"{detail}: status {st}: {err.strip()[:200]}")
            elif not offered:
                self.note("config.cfg", "FAULT", f"{detail}: saved with byte 1 = {b1:#04x}, a choice never offered")
            elif saved[:15] == good[:15]:
                self.note("config.cfg", "same", detail)
            else:
                self.note("config.cfg", "changed", detail)  # a flipped setting the file cannot tell from a chosen one

    def ini(self):
        good = b"window_scale=2\nsoundfont=\n"
        home = os.path.join(self.tmp, "home-ini")
        for what, data in cuts(good) + flips(good, self.flips, self.rng):
            shutil.rmtree(home, ignore_errors=True)
            os.makedirs(home)
            with open(os.path.join(home, "zelka-kalden.ini"), "wb") as f:
                f.write(data)
            st, out, err = self.desktop(home)
            detail = f"zelka-kalden.ini: {what}"
            self.note("zelka-kalden.ini", "FAULT" if st != 0 else "same", detail if st == 0 else f"{detail}: {st}")
        # Not a file at all: ignored, told once, and the game plays.
        for kind in ("folder", "pipe"):
            for name in ("config.cfg", "zelka-kalden.ini"):
                shutil.rmtree(home, ignore_errors=True)
                os.makedirs(home)
                path = os.path.join(home, name)
                os.mkdir(path) if kind == "folder" else os.mkfifo(path)
                st, out, err = self.desktop(home)
                told = err.count(f"{name} is a") == 1
                self.note("not a file", "told" if st == 0 and told else "FAULT",
                          f"{name} as a {kind}" + ("" if st == 0 and told else f": status {st}: {err.strip()[:300]}"))

    # ---- replays: refused with the file's name, or the recorded game.
    def replays(self):
        src = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "replays", "stage1-normal.zkr")
        good = open(src, "rb").read()
        args = ["--stage", "1", "--debug", "--difficulty", "NORMAL", "--frames", "8000", "--fast", "--hash"]
        st, ref, _ = self.zk(args + ["--replay", src])
        assert st == 0
        path = os.path.join(self.tmp, "damaged.zkr")
        record = 48023 + 12  # record 0 carries "0.9999" and the difficulty
        used = record + 2 * 160  # the frame stamps of record 1's events
        variants = cuts(good, (48023, record, 2 * record))
        variants += flips(good, self.flips * 3, self.rng)  # anywhere
        variants += flips(good, self.flips * 2, self.rng, record, used)  # inside the events played
        for what, data in variants:
            with open(path, "wb") as f:
                f.write(data)
            st, out, err = self.zk(args + ["--replay", path])
            detail = f"stage1-normal.zkr: {what}"
            if st == "hang" or (isinstance(st, int) and st >= 128):
                self.note("replay", "FAULT", f"{detail}: status {st}")
            elif st != 0:
                self.note("replay", "refused" if "damaged.zkr" in err else "FAULT", detail)
            elif out == ref:
                self.note("replay", "same", detail)
            else:
                self.note("replay", "changed", detail)

    def report(self):
        faults = 0
        for kind, outcomes in self.results.items():
            line = ", ".join(f"{o} {len(v)}" for o, v in sorted(outcomes.items()))
            print(f"{kind:18} {line}")
            for o in ("FAULT", "changed"):
                for d in outcomes.get(o, [])[:12]:
                    print(f"    {o}: {d}")
            faults += len(outcomes.get("FAULT", []))
        print("notes: a replay or config.cfg has no checksum (the formats are kept): a flip in an event's stamp or")
        print("       flags, or in a setting, gives another valid file; \"changed\" counts those.")
        return faults


def main():
    args = sys.argv[1:]
    if not args or args[0].startswith("-"):
        print(__doc__, file=sys.stderr)
        return 2
    build = args[0]
    flips_each = int(args[args.index("--flips") + 1]) if "--flips" in args else 12
    seed = int(args[args.index("--seed") + 1]) if "--seed" in args else 35
    s = Sweep(build, flips_each, seed)
    try:
        for part in (s.scripts, s.pictures, s.sounds, s.settings, s.ini, s.replays):
            part()
            print(f"sweep: {part.__name__} done", file=sys.stderr)
        return 1 if s.report() else 0
    finally:
        if "--keep" not in args:
            shutil.rmtree(s.tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
