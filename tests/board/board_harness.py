"""Starts real zkboard servers (and PostgreSQL clusters) for the board's tests and
talks to them over HTTP, with the standard library only."""
import http.client
import json
import os
import pwd
import shutil
import signal
import socket
import subprocess
import tempfile
import time


class TestFailure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise TestFailure(message)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Board:
    """One zkboard process on a loopback port."""

    def __init__(self, zkboard, db, workdir, extra=(), port=None, name="board"):
        self.zkboard, self.db, self.workdir, self.extra = zkboard, db, workdir, list(extra)
        self.port = port or free_port()
        self.name = name
        self.proc = None
        self.log_path = os.path.join(workdir, f"{name}-{self.port}.log")

    def start(self, verify_only=False):
        args = [self.zkboard, "--db", self.db] + self.extra
        if verify_only:
            args.append("--verify-only")
        else:
            args += ["--listen", f"127.0.0.1:{self.port}"]
        log = open(self.log_path, "ab")
        self.proc = subprocess.Popen(args, stdout=log, stderr=log, cwd=self.workdir)
        log.close()
        if verify_only:
            return self
        deadline = time.time() + 20
        while time.time() < deadline:
            check(self.proc.poll() is None, f"{self.name} stopped at start:\n{self.log()}")
            try:
                status, _, _ = self.request("GET", "/api/v1/health")
                if status == 200:
                    return self
            except OSError:
                pass
            time.sleep(0.05)
        raise TestFailure(f"{self.name} did not answer:\n{self.log()}")

    def log(self):
        try:
            with open(self.log_path, encoding="utf-8", errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def stop(self, sig=signal.SIGTERM):
        if self.proc and self.proc.poll() is None:
            self.proc.send_signal(sig)
            try:
                self.proc.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.proc = None

    def children(self):
        """Process ids of the running --verify-one children."""
        out = []
        if not self.proc:
            return out
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                if int(fields[1]) == self.proc.pid:
                    with open(f"/proc/{entry}/cmdline", "rb") as f:
                        if b"--verify-one" in f.read():
                            out.append(int(entry))
            except (OSError, IndexError, ValueError):
                pass
        return out

    def request(self, method, path, body=None, headers=None):
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=30)
        try:
            h = dict(headers or {})
            if body is not None and "Content-Type" not in h:
                h["Content-Type"] = "application/octet-stream"
            conn.request(method, path, body=body, headers=h)
            r = conn.getresponse()
            return r.status, dict(r.getheaders()), r.read()
        finally:
            conn.close()

    def json(self, method, path, body=None, headers=None):
        status, headers_out, data = self.request(method, path, body, headers)
        try:
            return status, json.loads(data.decode("utf-8")) if data else {}
        except ValueError:
            raise TestFailure(f"{method} {path} gave no JSON ({status}): {data[:200]!r}")

    def submit(self, data, name, extra_query=""):
        from urllib.parse import quote
        return self.json("POST", f"/api/v1/scores?name={quote(name)}{extra_query}", data)

    def wait_done(self, entry_id, timeout=60):
        deadline = time.time() + timeout
        while time.time() < deadline:
            status, e = self.json("GET", f"/api/v1/scores/{entry_id}")
            check(status == 200, f"entry {entry_id} is gone while pending ({status})")
            if e["status"] != "pending":
                return e
            time.sleep(0.05)
        raise TestFailure(f"entry {entry_id} still pending after {timeout} s:\n{self.log()}")


def zksim_score(zksim, replay_path):
    """The score zksim computes for a replay played from stage 1 to the end of the
    game: the score when play first leaves stages 1 to 4."""
    out = subprocess.run([zksim, "--stage", "1", "--fast", "--replay", replay_path, "--frames", "140000",
                          "--stage-hashes"], capture_output=True, text=True, check=True).stdout
    score = None
    for line in out.splitlines():
        if not line.startswith(("stage-end ", "run-end ")):
            continue
        fields = dict(f.split("=", 1) for f in line.split()[1:])
        if int(fields["stage"]) not in (1, 2, 3, 4):
            break
        score = int(fields["score"])
        if line.startswith("run-end "):
            break
    check(score is not None, f"zksim gave no stage end for {replay_path}")
    return score


# ---- replay files ---------------------------------------------------------------

EVENT_SLOTS = 16001
RECORD_FIXED = 48023


def flip_input_bit(data, record, event, bit):
    """A copy with one input bit of one event of one record flipped."""
    b = bytearray(data)
    offset = 0
    for _ in range(record):  # records before it (texts make them differ in length)
        offset += RECORD_FIXED - 6
        for _t in range(3):
            n = b[offset] | (b[offset + 1] << 8)
            offset += 2 + n
    flags = offset + EVENT_SLOTS * 2 + 2 + event
    b[flags] ^= 1 << bit
    return bytes(b)


def with_version(data, version):
    """Record 0's version text replaced (same length)."""
    old = b"\x06\x000.9999"
    i = data.find(old, RECORD_FIXED - 6 - 4)
    check(i > 0 and len(version) == 6, "no version text in record 0")
    return data[:i + 2] + version.encode() + data[i + 8:]


# ---- PostgreSQL -------------------------------------------------------------------

class Postgres:
    """A throwaway PostgreSQL 15 cluster in a temporary folder on a loopback port.
    As root it runs as the postgres user (the server refuses to run as root)."""

    BIN = "/usr/lib/postgresql/15/bin"

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="zkboard-pg-")
        self.port = free_port()
        self.user = None
        if os.geteuid() == 0:
            self.user = "postgres"
            pw = pwd.getpwnam(self.user)
            os.chown(self.dir, pw.pw_uid, pw.pw_gid)
        self.data = os.path.join(self.dir, "data")
        self.started = False

    @classmethod
    def available(cls):
        if not os.path.exists(os.path.join(cls.BIN, "initdb")):
            return False
        if os.geteuid() == 0:
            try:
                pwd.getpwnam("postgres")
            except KeyError:
                return False
        return True

    def run(self, *args):
        cmd = list(args)
        if self.user:
            cmd = ["runuser", "-u", self.user, "--"] + cmd
        r = subprocess.run(cmd, capture_output=True, text=True)
        if r.returncode != 0:
            raise TestFailure(f"{' '.join(args)} failed:\n{r.stdout}\n{r.stderr}")

    def start(self):
        self.run(f"{self.BIN}/initdb", "-D", self.data, "-U", "board", "--auth=trust", "-E", "UTF8",
                 "--locale=C.UTF-8")
        opts = (f"-p {self.port} -k {self.dir} -c listen_addresses=127.0.0.1 -c fsync=off "
                "-c max_connections=200 -c shared_buffers=32MB")
        self.run(f"{self.BIN}/pg_ctl", "-D", self.data, "-o", opts, "-l", os.path.join(self.dir, "log"), "-w", "start")
        self.started = True
        return self

    def url(self):
        return f"postgresql://board@127.0.0.1:{self.port}/postgres"

    def remove(self):
        try:
            if self.started:
                self.run(f"{self.BIN}/pg_ctl", "-D", self.data, "-m", "immediate", "-w", "stop")
        finally:
            shutil.rmtree(self.dir, ignore_errors=True)
