#!/usr/bin/env python3
"""The score board against real servers on 127.0.0.1.

  board_test.py api ZKBOARD ZKSIM REPLAYS [--pg] [--client ZELKA_KALDEN]
                                                   the API, page, safety and moderation;
                                                   the desktop's --submit
  board_test.py recovery ZKBOARD REPLAYS           killed verifiers and servers lose nothing
  board_test.py shared-queue ZKBOARD REPLAYS       two servers, two verifiers, one PostgreSQL

Exit status 0 on success, 1 on a failure, 77 when PostgreSQL is not installed."""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from board_harness import (Board, Postgres, TestFailure, check, flip_input_bit, with_version, zksim_score)

ADMIN_TOKEN = "moderator-secret-0123456789"


def read(path):
    with open(path, "rb") as f:
        return f.read()


def test_api(zkboard, zksim, replays, use_pg, work):
    pg = Postgres().start() if use_pg else None
    try:
        db = pg.url() if pg else "sqlite:" + os.path.join(work, "board.db")
        site = os.path.join(work, "site")
        os.makedirs(site)
        with open(os.path.join(site, "index.html"), "w") as f:
            f.write("<!DOCTYPE html><title>the browser edition</title>")
        with open(os.path.join(work, "secret-outside-the-site"), "w") as f:
            f.write("do not serve")
        token_file = os.path.join(work, "admin-token")
        with open(token_file, "w") as f:
            f.write(ADMIN_TOKEN + "\n")
        board = Board(zkboard, db, work, ["--workers", "2", "--submit-rate", "10000", "--submit-burst", "10000",
                                          "--site", site, "--admin-token-file", token_file]).start()
        try:
            api_cases(board, zksim, replays, work)
        except TestFailure:
            print(board.log(), file=sys.stderr)
            raise
        finally:
            board.stop()
        # Migrations run once: a second start finds the schema current and the data kept.
        board2 = Board(zkboard, db, work, ["--workers", "0"], name="again").start()
        try:
            status, health = board2.json("GET", "/api/v1/health")
            check(health.get("schema") == 1, f"schema version after a restart: {health}")
            status, listing = board2.json("GET", "/api/v1/scores?difficulty=NORMAL")
            check(listing["entries"], "the entries did not survive a restart")
        finally:
            board2.stop()
    finally:
        if pg:
            pg.remove()


def api_cases(board, zksim, replays, work):
    # Whole games of the corpus: the board computes what zksim computes; the score
    # the client claims in the query is ignored.
    accepted = {}
    for name in ("game-easy", "game-normal", "game-hard"):
        path = os.path.join(replays, name + ".zkr")
        status, r = board.submit(read(path), "Player-" + name[5:], "&score=99999999")
        check(status == 202 and r.get("deletion_token") and r.get("id"), f"submit {name}: {status} {r}")
        accepted[name] = (r["id"], r["deletion_token"], zksim_score(zksim, path))
    for name, (entry_id, _, want) in accepted.items():
        e = board.wait_done(entry_id)
        check(e["status"] == "accepted", f"{name} not accepted: {e}")
        check(e["score"] == want, f"{name}: board score {e['score']}, zksim {want}")
        check(e["difficulty"] == name[5:].upper(), f"{name}: difficulty {e['difficulty']}")
        check(e["game_version"] == "0.9999" and e["sorcery"] and e["frames"] > 0 and e["stages"].startswith("1"),
              f"{name}: figures {e}")
        check(len(e["content_hash"]) == 64, f"{name}: content hash {e['content_hash']}")

    # The same file again is the same entry.
    normal = read(os.path.join(replays, "game-normal.zkr"))
    status, r = board.submit(normal, "Someone Else")
    check(status == 200 and r.get("duplicate") and r["id"] == accepted["game-normal"][0] and "deletion_token" not in r,
          f"duplicate: {status} {r}")

    # One input bit flipped: the board re-plays it and stores its own score.
    original = accepted["game-normal"][2]
    flipped = flip_input_bit(normal, 1, 3, 6)
    path = os.path.join(work, "flipped.zkr")
    with open(path, "wb") as f:
        f.write(flipped)
    want = zksim_score(zksim, path)
    check(want != original, "the flipped bit does not change the game: pick another")
    # Sent under the same name as the original: the board shows that name once.
    status, r = board.submit(flipped, "Player-normal", f"&score={original}")
    check(status == 202, f"flipped: {status} {r}")
    e = board.wait_done(r["id"])
    check(e["status"] == "refused" or e["score"] == want, f"flipped replay: {e}, zksim says {want}")
    check(e.get("score") != original, f"the flipped replay got the original's score: {e}")
    status, listing = board.json("GET", "/api/v1/scores?difficulty=NORMAL")
    mine = [x for x in listing["entries"] if x["name"] == "Player-normal"]
    best = max(original, e.get("score", -1))
    check(len(mine) == 1 and mine[0]["score"] == best, f"the best of one name: {mine}, wanted {best}")

    # Bodies that are not replays of this game: refused with a reason, nothing stored.
    bad = {
        "truncated": (normal[:100000], 422, "too short"),
        "oversized": (normal + bytes(200000), 413, "larger than a replay"),
        "other version": (with_version(normal, "0.9998"), 422, "version"),
        "junk": (bytes((k * 7919) % 251 for k in range(len(normal))), 422, "not a usable replay"),
        "empty": (b"", 422, "empty"),
    }
    for what, (body, want_status, want_text) in bad.items():
        status, r = board.submit(body, "Bad")
        check(status == want_status and want_text in r.get("error", ""), f"{what}: {status} {r}")
    status, r = board.json("POST", "/api/v1/scores?name=Form", normal,
                           {"Content-Type": "application/x-www-form-urlencoded"})
    check(status == 413 and "octet-stream" in r.get("error", ""), f"form body: {status} {r}")

    # Names: checked, normalised to NFC, escaped wherever shown.
    easy = read(os.path.join(replays, "stage1-easy.zkr"))
    for name, why in (("", "empty"), ("x" * 17, "longer"), ("a\tb", "cannot be shown"), (" lead", "space"),
                      ("<script>alert(1)</script>", "longer")):
        status, r = board.submit(easy, name)
        check(status == 400 and why in r.get("error", ""), f"name {name!r}: {status} {r}")
    status, r = board.submit(easy, "Ame\u0301lie")  # decomposed: stored composed
    check(status == 202, f"NFC name: {status} {r}")
    check(board.wait_done(r["id"])["name"] == "Am\u00e9lie", "the name was not stored in NFC")
    script = "<script>alert(1)"
    status, r = board.submit(read(os.path.join(replays, "stage1-normal.zkr")), script)
    check(status == 202, f"script name: {status} {r}")
    script_id = r["id"]
    e = board.wait_done(script_id)
    check(e["status"] == "accepted", f"script entry: {e}")
    status, _, page = board.request("GET", "/")
    page = page.decode("utf-8")
    check(status == 200 and "&lt;script&gt;alert(1)" in page and "<script>" not in page,
          "the name is not escaped on the page")
    check(f'href="/play/?replay=/api/v1/replays/{script_id}.zkr"' in page, "no watch link on the page")
    check(f'href="/api/v1/replays/{script_id}.zkr"' in page, "no replay link on the page")

    # The board: one best entry per name, best first; each difficulty its own page.
    status, listing = board.json("GET", "/api/v1/scores?difficulty=NORMAL&limit=100")
    scores = [x["score"] for x in listing["entries"]]
    check(scores == sorted(scores, reverse=True), f"not best first: {scores}")
    names = [x["name"] for x in listing["entries"]]
    check(len(names) == len(set(names)), f"a name shows twice: {names}")
    check(all(x["difficulty"] == "NORMAL" for x in listing["entries"]), "another difficulty on the NORMAL board")
    status, _, hard_page = board.request("GET", "/?difficulty=HARD")
    check(status == 200 and "Player-hard" in hard_page.decode() and "Player-normal" not in hard_page.decode(),
          "the HARD page")
    for path, want in (("/api/v1/scores?difficulty=LUNATIC", 400), ("/api/v1/scores?limit=0", 400),
                       ("/api/v1/scores/999999", 404), ("/api/v1/replays/999999.zkr", 404)):
        status, _, _ = board.request("GET", path)
        check(status == want, f"GET {path}: {status}, wanted {want}")

    # The stored file comes back byte for byte; the API answers other pages.
    status, headers, body = board.request("GET", f"/api/v1/replays/{accepted['game-normal'][0]}.zkr")
    check(status == 200 and body == normal, "the stored replay differs from the submitted one")
    check(headers.get("Access-Control-Allow-Origin") == "*", "no CORS header on the API")
    status, headers, _ = board.request("OPTIONS", "/api/v1/scores",
                                       headers={"Origin": "http://elsewhere", "Access-Control-Request-Method": "POST"})
    check(status == 204 and "POST" in headers.get("Access-Control-Allow-Methods", ""), f"preflight: {status}")

    # The browser edition, read-only, nothing outside it.
    status, _, body = board.request("GET", "/play/")
    check(status == 200 and b"browser edition" in body, f"/play/: {status}")
    for path in ("/play/../secret-outside-the-site", "/play/%2e%2e/secret-outside-the-site",
                 "/play/..%2fsecret-outside-the-site", "/play/%2e%2e%2fsecret-outside-the-site"):
        status, _, body = board.request("GET", path)
        check(b"do not serve" not in body, f"{path} left the site folder ({status})")
    status, _, _ = board.request("POST", "/play/index.html", b"x")
    check(status != 200, "the site accepted a POST")

    # Deletion needs the entry's own token.
    entry_id, token, _ = accepted["game-easy"]
    for wrong in ("", "0" * 32, accepted["game-hard"][1]):
        status, r = board.json("DELETE", f"/api/v1/scores/{entry_id}", headers={"X-Deletion-Token": wrong})
        check(status == 403, f"deletion with the wrong token {wrong!r}: {status} {r}")
    check(board.json("GET", f"/api/v1/scores/{entry_id}")[0] == 200, "a wrong token deleted the entry")
    status, r = board.json("DELETE", f"/api/v1/scores/{entry_id}", headers={"X-Deletion-Token": token})
    check(status == 200 and r.get("deleted"), f"deletion: {status} {r}")
    check(board.json("GET", f"/api/v1/scores/{entry_id}")[0] == 404, "the deleted entry is still there")
    check(board.request("GET", f"/api/v1/replays/{entry_id}.zkr")[0] == 404, "the deleted replay is still there")

    # Moderation: only with the admin token; hidden entries leave the board and the page.
    hard_id = accepted["game-hard"][0]
    for auth in (None, "Bearer wrong-token-0123456789", "Bearer " + accepted["game-hard"][1], ADMIN_TOKEN):
        status, r = board.json("POST", f"/api/v1/admin/scores/{hard_id}/hide",
                               headers={"Authorization": auth} if auth else {})
        check(status == 403, f"hide with {auth!r}: {status} {r}")
    admin = {"Authorization": "Bearer " + ADMIN_TOKEN}
    status, r = board.json("POST", f"/api/v1/admin/scores/{hard_id}/hide", headers=admin)
    check(status == 200 and r.get("hidden") is True, f"hide: {status} {r}")
    status, listing = board.json("GET", "/api/v1/scores?difficulty=HARD")
    check(all(x["id"] != hard_id for x in listing["entries"]), "a hidden entry is on the board")
    check("Player-hard" not in board.request("GET", "/?difficulty=HARD")[2].decode(), "a hidden entry is on the page")
    check(board.request("GET", f"/api/v1/replays/{hard_id}.zkr")[0] == 404, "a hidden replay can be downloaded")
    status, r = board.json("POST", f"/api/v1/admin/scores/{hard_id}/unhide", headers=admin)
    check(status == 200 and r.get("hidden") is False, f"unhide: {status} {r}")
    status, listing = board.json("GET", "/api/v1/scores?difficulty=HARD")
    check(any(x["id"] == hard_id for x in listing["entries"]), "the entry did not come back")
    check(board.json("POST", "/api/v1/admin/scores/999999/hide", headers=admin)[0] == 404, "hiding nothing")


def test_client(zkboard, zksim, client, replays, work):
    """zelka-kalden --submit sends the file and prints the score the board computed."""
    board = Board(zkboard, "sqlite:" + os.path.join(work, "client.db"), work, ["--workers", "1"], name="client").start()
    try:
        path = os.path.join(replays, "game-hard.zkr")
        want = zksim_score(zksim, path)
        r = subprocess.run([client, "--submit", path, "--name", "Desk Top", "--server",
                            f"http://127.0.0.1:{board.port}/"], capture_output=True, text=True, timeout=60)
        check(r.returncode == 0 and f"Accepted: score {want} on HARD" in r.stdout, f"--submit: {r.returncode}\n"
              f"{r.stdout}{r.stderr}")
        status, listing = board.json("GET", "/api/v1/scores?difficulty=HARD")
        check([(x["name"], x["score"]) for x in listing["entries"]] == [("Desk Top", want)], f"board: {listing}")
        # A file that is no replay is refused before anything is sent.
        r = subprocess.run([client, "--submit", __file__, "--name", "Desk Top", "--server",
                            f"http://127.0.0.1:{board.port}"], capture_output=True, text=True, timeout=60)
        check(r.returncode == 1 and "not a usable replay" in r.stderr, f"--submit junk: {r.returncode} {r.stderr}")
        check(len(board.json("GET", "/api/v1/scores?difficulty=HARD")[1]["entries"]) == 1, "junk reached the board")
    finally:
        board.stop()


def test_rate_limit(zkboard, replays, work):
    board = Board(zkboard, "sqlite:" + os.path.join(work, "rate.db"), work,
                  ["--workers", "0", "--submit-rate", "1", "--submit-burst", "2"], name="rate").start()
    try:
        normal = read(os.path.join(replays, "game-normal.zkr"))
        got = [board.submit(normal, "Quick")[0] for _ in range(3)]
        check(got[:2] in ([202, 200], [202, 202]) and got[2] == 429, f"rate limit: {got}")
        status, r = board.json("GET", "/api/v1/scores?difficulty=NORMAL")
        check(status == 200, "reading is not limited")
    finally:
        board.stop()


def wait_for_child(board, timeout=30):
    deadline = time.time() + timeout
    while time.time() < deadline:
        kids = board.children()
        if kids:
            return kids[0]
        time.sleep(0.002)
    raise TestFailure("no verification started")


def test_recovery(zkboard, replays, work):
    db = "sqlite:" + os.path.join(work, "recovery.db")
    files = [read(os.path.join(replays, n + ".zkr")) for n in ("game-normal", "game-easy", "game-hard")]
    # A verifier child killed mid-verification: that replay is refused with the
    # reason; the server goes on with the next.
    board = Board(zkboard, db, work, ["--workers", "1", "--submit-rate", "1000", "--submit-burst", "1000"]).start()
    try:
        ids = [board.submit(data, f"Crash{k}")[1]["id"] for k, data in enumerate(files[:2])]
        # SIGABRT: the sanitizers catch a SIGSEGV themselves and exit instead.
        os.kill(wait_for_child(board), signal.SIGABRT)
        verdicts = [board.wait_done(i) for i in ids]
        check(verdicts[0]["status"] == "refused" and "crashed" in verdicts[0].get("reason", ""),
              f"crashed verification: {verdicts[0]}")
        check(verdicts[1]["status"] == "accepted", f"the next one: {verdicts[1]}")
        # The whole server killed while verifying: the entry and its job survive, and
        # the next start verifies it.
        k = board.submit(files[2], "Survivor")[1]["id"]
        wait_for_child(board)
        board.stop(signal.SIGKILL)
        board.start()
        e = board.wait_done(k)
        check(e["status"] == "accepted" and e["attempts"] == 2, f"after the kill: {e}")
    finally:
        board.stop()
    # A game that does not end within the frame cap is refused with the reason.
    board = Board(zkboard, "sqlite:" + os.path.join(work, "cap.db"), work, ["--workers", "1", "--frame-cap", "2000"],
                  name="cap").start()
    try:
        e = board.wait_done(board.submit(files[0], "Endless")[1]["id"])
        check(e["status"] == "refused" and "did not end within 2000 frames" in e.get("reason", ""), f"frame cap: {e}")
    finally:
        board.stop()
    # A job whose verifiers keep dying is refused after the last attempt, not lost.
    board = Board(zkboard, "sqlite:" + os.path.join(work, "attempts.db"), work,
                  ["--workers", "1", "--max-attempts", "1"], name="attempts").start()
    try:
        k = board.submit(files[0], "Unlucky")[1]["id"]
        wait_for_child(board)
        board.stop(signal.SIGKILL)
        board.start()
        e = board.wait_done(k)
        check(e["status"] == "refused" and "never finished" in e.get("reason", ""), f"after the last attempt: {e}")
    finally:
        board.stop()


def test_shared_queue(zkboard, replays, work):
    pg = Postgres().start()
    procs = []
    try:
        url = pg.url()
        opts = ["--submit-rate", "10000", "--submit-burst", "10000"]
        servers = [Board(zkboard, url, work, ["--workers", "0"] + opts, name=f"server{k}") for k in (1, 2)]
        verifiers = [Board(zkboard, url, work, ["--workers", "2"], name=f"verifier{k}") for k in (1, 2)]
        procs = servers + verifiers
        # Both servers start at once: the schema is made once.
        for s in servers:
            s.start()
        for v in verifiers:
            v.start(verify_only=True)
        base = read(os.path.join(replays, "stage1-normal.zkr"))
        ids = []
        for k in range(16):
            data = flip_input_bit(base, 1, 10 + k, 6)
            status, r = servers[k % 2].submit(data, f"Shared{k}")
            check(status == 202, f"submission {k}: {status} {r}")
            ids.append(r["id"])
        # The same file through the other server: still one entry.
        status, r = servers[1].submit(flip_input_bit(base, 1, 10, 6), "Again")
        check(status == 200 and r["id"] == ids[0], f"duplicate across servers: {status} {r}")
        workers = {}
        for i in ids:
            e = servers[0].wait_done(i)
            check(e["status"] == "accepted", f"entry {i}: {e}")
            status, full = servers[1].json("GET", f"/api/v1/scores/{i}")
            check(full["status"] == "accepted", f"entry {i} on the other server: {full}")
        # Each job was claimed once, and both verifier processes took some.
        for v in verifiers:
            v.stop()
        lines = [line for v in verifiers for line in v.log().splitlines() if ": entry " in line]
        for i in ids:
            done = [line for line in lines if f": entry {i} " in line]
            check(len(done) == 1, f"entry {i} verified {len(done)} times: {done}")
            workers[i] = done[0].split(":")[0:2]
        per_process = {v.name: sum(1 for line in v.log().splitlines() if ": entry " in line) for v in verifiers}
        check(all(n > 0 for n in per_process.values()), f"one verifier did all the work: {per_process}")
        check(len(lines) == len(ids), f"{len(lines)} verifications for {len(ids)} entries")
        status, listing = servers[1].json("GET", "/api/v1/scores?difficulty=NORMAL&limit=1000")
        check(len(listing["entries"]) == len(ids), f"{len(listing['entries'])} on the board, {len(ids)} sent")
    except TestFailure:
        for p in procs:
            print(f"---- {p.name}\n{p.log()}", file=sys.stderr)
        raise
    finally:
        for p in procs:
            p.stop()
        pg.remove()


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    mode = argv[1]
    use_pg = "--pg" in argv
    args = [a for a in argv[2:] if a != "--pg"]
    client = None
    if "--client" in args:
        k = args.index("--client")
        client = args[k + 1]
        del args[k:k + 2]
    if (use_pg or mode == "shared-queue") and not Postgres.available():
        print("PostgreSQL 15 is not installed (scripts/install-deps.sh): skipped")
        return 77
    work = tempfile.mkdtemp(prefix="zkboard-test-")
    try:
        if mode == "api":
            zkboard, zksim, replays = args
            test_api(zkboard, zksim, replays, use_pg, work)
            if not use_pg:
                test_rate_limit(zkboard, replays, work)
                if client:
                    test_client(zkboard, zksim, client, replays, work)
        elif mode == "recovery":
            zkboard, replays = args
            test_recovery(zkboard, replays, work)
        elif mode == "shared-queue":
            zkboard, replays = args
            test_shared_queue(zkboard, replays, work)
        else:
            print(__doc__, file=sys.stderr)
            return 2
        print(f"board {mode}{' (PostgreSQL)' if use_pg else ''}: passed")
        return 0
    except TestFailure as e:
        print(f"board {mode}: FAILED: {e}", file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
