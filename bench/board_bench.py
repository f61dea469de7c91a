#!/usr/bin/env python3
"""The score board's figures (not a test):

  bench/board_bench.py [--build DIR] [--seconds 30] [--readers 200] [--submitters 20] [--no-pg]

1. Verification CPU per game: `zkboard --verify-one` on each whole game of the replay
   corpus (the cheapest of three runs), and the same games played through all stages
   with the heroine unbreakable (zksim --debug), the dearest a real game can be.
2. The board under load on loopback: READERS threads reading the board (JSON and page
   in turn) and SUBMITTERS threads sending replays that all differ, for SECONDS, on
   SQLite and on PostgreSQL (a throwaway cluster); requests per second, p50/p99
   latency, and the check that no accepted submission is lost or doubled."""
import argparse
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(SOURCE, "tests", "board"))
from board_harness import Board, Postgres  # noqa: E402

REPLAYS = os.path.join(SOURCE, "tests", "replays")


def child_cpu(cmd, stdin_path=None):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    with open(stdin_path, "rb") if stdin_path else open(os.devnull, "rb") as f:
        out = subprocess.run(cmd, stdin=f, capture_output=True, text=True, check=True).stdout
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime), out


def verification_cpu(build):
    print("== verification CPU per game (cheapest of 3)")
    for name in ("game-easy", "game-normal", "game-hard"):
        path = os.path.join(REPLAYS, name + ".zkr")
        runs = [child_cpu([os.path.join(build, "zkboard"), "--verify-one"], path) for _ in range(3)]
        cpu = min(r[0] for r in runs)
        print(f"{name:12s} zkboard --verify-one  cpu_s={cpu:.3f}  {runs[0][1].strip()}")
        runs = [child_cpu([os.path.join(build, "zksim"), "--stage", "1", "--fast", "--debug", "--replay", path,
                           "--frames", "62000"]) for _ in range(3)]
        cpu = min(r[0] for r in runs)
        last = runs[0][1].strip().splitlines()[-1]
        print(f"{name:12s} all stages (--debug)  cpu_s={cpu:.3f}  {last}")


def load(build, db, work, args, label, pg=None):
    board = Board(os.path.join(build, "zkboard"), db, work,
                  ["--workers", "2", "--submit-rate", "1000000", "--submit-burst", "1000000",
                   "--http-threads", str(args.http_threads)], name=label).start()
    try:
        r = subprocess.run([os.path.join(build, "bench", "board_load"), str(board.port), str(args.readers),
                            str(args.submitters), str(args.seconds), os.path.join(REPLAYS, "game-normal.zkr")],
                           capture_output=True, text=True)
        print(f"== {label}: {args.readers} readers, {args.submitters} submitters, {args.seconds} s")
        print(r.stdout.strip())
        if r.returncode != 0:
            print(r.stderr.strip())
            print(f"{label}: LOST OR DOUBLED ENTRIES")
    finally:
        board.stop()


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--build", default=os.path.join(SOURCE, "build"))
    p.add_argument("--seconds", type=float, default=30)
    p.add_argument("--readers", type=int, default=200)
    p.add_argument("--submitters", type=int, default=20)
    p.add_argument("--http-threads", type=int, default=256)
    p.add_argument("--no-pg", action="store_true")
    p.add_argument("--no-verify", action="store_true")
    args = p.parse_args()
    build = os.path.abspath(args.build)
    if not args.no_verify:
        verification_cpu(build)
    work = tempfile.mkdtemp(prefix="zkboard-bench-")
    try:
        load(build, "sqlite:" + os.path.join(work, "bench.db"), work, args, "SQLite")
        if not args.no_pg and Postgres.available():
            pg = Postgres().start()
            try:
                load(build, pg.url(), work, args, "PostgreSQL")
            finally:
                pg.remove()
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
