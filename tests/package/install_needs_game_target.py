#!/usr/bin/env python3
"""Everything `cmake --install` copies out of the build tree is made by zk_game.

play.sh and package.sh build only the game's target; an install or a package
after them must find every file it installs. Configures a scratch tree as
package.sh does (tests off), asks CMake's file API for its targets and
installers, and finds in the generated makefiles which target makes each
installed file. Usage: install_needs_game_target.py SOURCE WORK
"""
import glob
import json
import os
import re
import shutil
import subprocess
import sys


def main():
    source, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    query = os.path.join(work, ".cmake", "api", "v1", "query")
    os.makedirs(query)
    open(os.path.join(query, "codemodel-v2"), "w").close()
    subprocess.run(["cmake", "-S", source, "-B", work, "-G", "Unix Makefiles", "-DZK_BUILD_TESTS=OFF"],
                   check=True, stdout=subprocess.DEVNULL)
    reply = os.path.join(work, ".cmake", "api", "v1", "reply")
    index = json.load(open(glob.glob(os.path.join(reply, "index-*.json"))[0]))
    codemodel = json.load(open(os.path.join(reply, index["reply"]["codemodel-v2"]["jsonFile"])))
    config = codemodel["configurations"][0]

    targets = {}  # id -> target object
    for t in config["targets"]:
        targets[t["id"]] = json.load(open(os.path.join(reply, t["jsonFile"])))
    by_name = {t["name"]: i for i, t in targets.items()}

    # Which target's makefile has a rule for each file of the tree.
    maker = {}
    for i, t in targets.items():
        build_make = os.path.join(work, t["paths"]["build"], "CMakeFiles", t["name"] + ".dir", "build.make")
        if not os.path.exists(build_make):
            continue
        for line in open(build_make):
            m = re.match(r"^([^\s#:][^:]*):", line)
            if m and not line.startswith("CMakeFiles/") and "/CMakeFiles/" not in m.group(1):
                maker.setdefault(os.path.normpath(os.path.join(work, m.group(1))), i)

    # zk_game and everything it depends on.
    made = set()
    todo = [by_name["zk_game"]]
    while todo:
        i = todo.pop()
        if i in made:
            continue
        made.add(i)
        todo += [d["id"] for d in targets[i].get("dependencies", [])]

    missing = []
    installed = 0
    for d in config["directories"]:
        directory = json.load(open(os.path.join(reply, d["jsonFile"])))
        for inst in directory.get("installers", []):
            if inst["type"] not in ("file", "directory"):
                continue
            for p in inst.get("paths", []):
                p = p if isinstance(p, str) else p["from"]
                # Relative paths are the sources'.
                full = os.path.normpath(os.path.join(source, p))
                if os.path.commonpath([full, os.path.normpath(work)]) != os.path.normpath(work):
                    continue  # a file of the sources, there from the start
                installed += 1
                i = maker.get(full)
                if i is None or i not in made:
                    who = targets[i]["name"] if i is not None else "no target"
                    missing.append(f"{os.path.relpath(full, work)} (made by {who})")
    if installed == 0:
        print("no installed file of the build tree was found: the check sees nothing")
        return 1
    if missing:
        print("installed, but not made by zk_game:\n  " + "\n  ".join(missing))
        return 1
    print(f"all {installed} installed files of the build tree are made by zk_game")
    return 0


if __name__ == "__main__":
    sys.exit(main())
