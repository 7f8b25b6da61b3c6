#!/usr/bin/env python3
"""Start-up time and memory of Corvalon against a bare Qt WebEngine window, side by side.

Prints figures; it never fails on them. In one run, on one display:

  * time from starting a program to a window whose title holds the page's title, for
      - barewebview (tools/startbench), a bare engine window that loads the page, maximised as
        Corvalon's window opens (so both draw pages of the same size): drawn as Corvalon draws on
        this machine (the graphics card where it has a hardware driver, else
        software without OpenGL) with a profile kept on disk as Corvalon keeps a user's, and once
        more as Qt sets it up by default (the default drawing, nothing kept on disk),
      - Corvalon through its launcher (the installed copy, as users start it),
      - the user's own copy of Corvalon started directly,
    interleaved, --runs times each, as medians and ratios to the bare window that draws as
    Corvalon does (the headline);
  * memory: the PSS of all the program's processes once the page shows, with one tab and with
    --tabs tabs (small pages, each of its own site, so each has its own page process; each page
    comes to the front once in both programs, as a page handed to a browser does, and is drawn
    there: Corvalon gets them one by one through its launcher, the bare window brings each to
    the front in turn for a moment).

The pages are served on loopback addresses 127.0.0.1 .. 127.0.0.N. Every Corvalon start begins
from the same saved state of a user "bench" (made once with the user set-up program, then one
start and close), and every start of the bare window from the same saved profile (one start),
so no run inherits what an earlier one left behind. Without --display the
script starts its own Xvfb and window manager.

    python3 tools/startbench/startbench.py [--build build] [--runs 7] [--tabs 5]
"""

import argparse
import ctypes
import http.server
import json
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import types

PR_SET_CHILD_SUBREAPER = 36
PAGE_TITLE = "Bench Page {}"
USER = "bench"
PROGRAMS = ("Corvalon", "CorvalUsers")


def log(*parts):
    print(*parts, file=sys.stderr, flush=True)


# --- processes -----------------------------------------------------------------------------


def children_of(pid):
    kids = []
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/children") as f:
                kids += [int(k) for k in f.read().split()]
    except OSError:
        pass
    return kids


def descendants(pid):
    seen, todo = [], [pid]
    while todo:
        p = todo.pop()
        for k in children_of(p):
            if k not in seen:
                seen.append(k)
                todo.append(k)
    return seen


def pss_kib(pid):
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            for line in f:
                if line.startswith("Pss:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


class Programs:
    """Everything this script started (the display excepted). As the children's subreaper it
    also adopts what they leave running detached (the launcher's hand-over)."""

    def __init__(self, keep):
        self.keep = set(keep)

    def running(self):
        return [p for p in descendants(os.getpid()) if p not in self.keep and not self._is_tool(p)]

    @staticmethod
    def _is_tool(pid):
        try:
            with open(f"/proc/{pid}/comm") as f:
                return f.read().strip() in ("xdotool", "Xvfb", "openbox")
        except OSError:
            return True

    def pss_mib(self):
        procs = self.running()
        return sum(pss_kib(p) for p in procs) / 1024.0, len(procs)

    def pss_split_mib(self):
        """The PSS of the engine's own processes (page processes and their zygotes) and of the rest."""
        engine = other = 0
        for p in self.running():
            try:
                with open(f"/proc/{p}/comm") as f:
                    is_engine = f.read().strip().startswith("QtWebEngineProc")
            except OSError:
                continue
            if is_engine:
                engine += pss_kib(p)
            else:
                other += pss_kib(p)
        return other / 1024.0, engine / 1024.0

    def kill_all(self):
        for sig in (signal.SIGTERM, signal.SIGKILL):
            procs = self.running()
            if not procs:
                return
            for p in procs:
                try:
                    os.kill(p, sig)
                except OSError:
                    pass
            deadline = time.monotonic() + 3
            while time.monotonic() < deadline and self.running():
                self._reap()
                time.sleep(0.02)
        self._reap()

    @staticmethod
    def _reap():
        try:
            while os.waitpid(-1, os.WNOHANG)[0] > 0:
                pass
        except ChildProcessError:
            pass


# --- the display and the window titles -----------------------------------------------------


def window_with_title(text, env):
    r = subprocess.run(["xdotool", "search", "--name", re.escape(text)], env=env, capture_output=True, text=True)
    return r.returncode == 0 and r.stdout.strip() != ""


def wait_for_title(text, env, timeout=60.0):
    start = time.monotonic()
    while time.monotonic() - start < timeout:
        if window_with_title(text, env):
            return True
        time.sleep(0.01)
    return False


def start_display(env):
    for n in range(90, 140):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            break
    display = f":{n}"
    # -noreset: with no window manager, the server would reset whenever its last client left (a
    # program just ended, before the next starts), and a program connecting meanwhile is refused
    # and counts as a start without its page.
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x900x24", "-nolisten", "tcp", "-noreset"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(200):
        if os.path.exists(f"/tmp/.X11-unix/X{n}"):
            break
        time.sleep(0.02)
    env["DISPLAY"] = display
    wm = None
    if shutil.which("openbox"):
        wm = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(0.5)
    else:
        log("openbox is not installed: without a window manager no window opens maximised, so the "
            "figures are not those of a desktop (apt-get install openbox)")
    return [p for p in (xvfb, wm) if p]


# --- the pages -----------------------------------------------------------------------------


def serve_pages(site, tabs):
    class Quiet(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *a, **k):
            super().__init__(*a, directory=site, **k)

        def log_message(self, *a):
            pass

    for n in range(1, tabs + 1):
        with open(os.path.join(site, f"p{n}.html"), "w") as f:
            f.write(f"<!doctype html><html><head><title>{PAGE_TITLE.format(n)}</title></head>"
                    f"<body><h1>Page {n}</h1><p>{'A small page of text. ' * 40}</p></body></html>")
    first = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Quiet)
    port = first.server_address[1]
    servers = [first] + [http.server.ThreadingHTTPServer((f"127.0.0.{n}", port), Quiet) for n in range(2, tabs + 1)]
    for s in servers:
        threading.Thread(target=s.serve_forever, daemon=True).start()
    return [f"http://127.0.0.{n}:{port}/p{n}.html" for n in range(1, tabs + 1)]


# --- the user's saved state ----------------------------------------------------------------


def snapshot(live, saved):
    if os.path.exists(saved):
        shutil.rmtree(saved)
    shutil.copytree(live, saved, symlinks=True, ignore=lambda d, names: [n for n in names if n in PROGRAMS])


def restore(saved, live):
    """Puts the live folder back as saved, leaving the program files where they are."""
    for root, dirs, files in os.walk(live, topdown=False):
        rel = os.path.relpath(root, live)
        for name in files + dirs:
            path = os.path.join(root, name)
            # Links go in any case: the copy below makes the saved ones again, and cannot make a
            # link where one already is (a sound server's runtime link in the user's folder).
            if os.path.islink(path):
                os.remove(path)
        for name in files:
            if name in PROGRAMS:
                continue
            path = os.path.join(root, name)
            if os.path.lexists(path) and not os.path.lexists(os.path.join(saved, rel, name)):
                os.remove(path)
        for name in dirs:
            path = os.path.join(root, name)
            if os.path.lexists(path) and not os.path.lexists(os.path.join(saved, rel, name)):
                shutil.rmtree(path, ignore_errors=True)
    shutil.copytree(saved, live, symlinks=True, dirs_exist_ok=True)


# --- the benchmark -------------------------------------------------------------------------


def bench_user(build, tabs, display=None):
    """Installs the build into a folder of its own, makes the user "bench" there as the user
    set-up program makes it, serves the pages and starts a display unless one is given. The
    programs it starts are its Programs' (as the children's subreaper, this process adopts what
    they leave running)."""
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
    work = tempfile.mkdtemp(prefix="startbench-")
    inst, home, site, saved, bare_profile = (os.path.join(work, d)
                                             for d in ("inst", "home", "site", "saved", "bareprofile"))
    for d in (inst, home, site, bare_profile):
        os.makedirs(d)
    subprocess.run(["cmake", "--install", build, "--prefix", inst], check=True, stdout=subprocess.DEVNULL)

    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_DATA_HOME=os.path.join(home, ".local", "share"), XDG_CACHE_HOME=os.path.join(home, ".cache"))
    env.pop("CORVALON_DIALOG_LOG", None)
    # A runtime folder of the benchmark's own: the window look-ups of its starts meet only the
    # processes it started, never those of other sessions or test runs on the machine.
    runtime = os.path.join(work, "runtime")
    os.makedirs(runtime, mode=0o700)
    env["XDG_RUNTIME_DIR"] = runtime
    if os.geteuid() == 0:
        env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
    display_procs = []
    if display:
        env["DISPLAY"] = display
    else:
        display_procs = start_display(env)
    procs = Programs([p.pid for p in display_procs])

    # No dialog ever waits for a person: every question gets the dialog's cancel answer.
    no_answers = os.path.join(work, "no-answers.json")
    with open(no_answers, "w") as f:
        f.write("[]")
    env["CORVALON_DIALOG_SCRIPT"] = no_answers
    urls = serve_pages(site, tabs)

    # The browser user, made as the user set-up program makes it.
    create = os.path.join(work, "create.json")
    with open(create, "w") as f:
        json.dump([{"result": 6}, {"result": 1}], f)
    subprocess.run([os.path.join(inst, "CorvalUsers")], env=dict(env, CORVALON_DIALOG_SCRIPT=create,
                   CORVALON_USERS_TEST_ACTIONS=f"create:{USER}"), timeout=60,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    procs.kill_all()
    user_copy = os.path.join(inst, USER, "Corvalon")
    if not os.access(user_copy, os.X_OK):
        sys.exit("the user set-up program made no user")

    return types.SimpleNamespace(work=work, inst=inst, home=home, site=site, saved=saved, bare_profile=bare_profile,
                                 env=env, procs=procs, display_procs=display_procs, urls=urls, user_copy=user_copy)


def save_first_start(user):
    """One start and close of the user's copy leaves the state every measured start begins from:
    saved as the user's folder and the install folder."""
    env = user.env
    subprocess.Popen([user.user_copy, user.urls[0]], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for_title(PAGE_TITLE.format(1), env)
    time.sleep(3)
    subprocess.run(["xdotool", "search", "--name", PAGE_TITLE.format(1), "windowactivate", "--sync", "key", "alt+F4"],
                   env=env, capture_output=True)
    # xdotool can stop when the window it typed into goes away at F4, before it lets the keys go:
    # the server would go on repeating Alt+F4, and the window manager close every later window.
    subprocess.run(["xdotool", "keyup", "F4", "keyup", "Alt_L"], env=env, capture_output=True)
    time.sleep(3)
    user.procs.kill_all()
    snapshot(user.home, os.path.join(user.saved, "home"))
    snapshot(user.inst, os.path.join(user.saved, "inst"))


def program_orders(names):
    """One order of the programs per run, in which each program follows each other one equally
    often over len(names) runs where that is even, as here (a balanced Latin square): a program
    leaves work to the system as it ends (the default bare window the most), and none may always
    start after the same one. Turning one order round by one place each run kept every program
    after the same one."""
    n = len(names)
    first, low, high = [0], 1, n - 1
    while len(first) < n:
        first.append(low)
        low += 1
        if len(first) < n:
            first.append(high)
            high -= 1
    return [[names[(i + r) % n] for i in first] for r in range(n)]


def main():
    top = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default=os.path.join(top, "build"))
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--tabs", type=int, default=5)
    ap.add_argument("--display", help="use this X display instead of a private Xvfb")
    args = ap.parse_args()

    bare = os.path.join(args.build, "tools", "startbench", "barewebview")
    if not os.access(bare, os.X_OK):
        sys.exit(f"{bare} is missing: build the project first (bash scripts/build.sh)")

    user = bench_user(args.build, args.tabs, args.display)
    env, inst, home, saved, bare_profile = user.env, user.inst, user.home, user.saved, user.bare_profile
    procs, display_procs, urls, user_copy = user.procs, user.display_procs, user.urls, user.user_copy

    programs = {
        "bare-same": lambda pages: [bare, "--draw-as-corvalon", "--profile", bare_profile] + pages,
        "bare": lambda pages: [bare] + pages,
        "launcher": lambda pages: [os.path.join(inst, "Corvalon"), pages[0]],
        "direct": lambda pages: [user_copy, pages[0]],
    }
    # The ratios are against the bare window that draws as Corvalon draws and keeps its profile
    # on disk; the default bare window stands beside it.
    def start(name, pages):
        return subprocess.Popen(programs[name](pages), env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def restore_state(name):
        if name == "bare-same":
            restore(os.path.join(saved, "bareprofile"), bare_profile)
        elif name != "bare":
            restore(os.path.join(saved, "home"), home)
            restore(os.path.join(saved, "inst"), inst)

    def timed_start(name):
        restore_state(name)
        # What the program before wrote as it ended, and the state just put back, go to the disk
        # now: written back during the start, they would slow whichever program starts next.
        os.sync()
        t0 = time.monotonic()
        start(name, urls[:1])
        ok = wait_for_title(PAGE_TITLE.format(1), env)
        ms = (time.monotonic() - t0) * 1000
        time.sleep(1.5)
        mib, count = procs.pss_mib()
        procs.kill_all()
        return (ms if ok else None), mib, count

    # One start and close of the browser leaves the state every timed start begins from; one
    # start of each program warms the disk cache.
    log("preparing the user's state ...")
    save_first_start(user)
    start("bare-same", urls[:1])
    wait_for_title(PAGE_TITLE.format(1), env)
    time.sleep(3)
    procs.kill_all()
    snapshot(bare_profile, os.path.join(saved, "bareprofile"))
    for name in programs:
        timed_start(name)

    times = {name: [] for name in programs}
    memory = {name: [] for name in programs}
    orders = program_orders(list(programs))
    for run in range(args.runs):
        for name in orders[run % len(orders)]:
            ms, mib, count = timed_start(name)
            shown = "no title" if ms is None else f"{round(ms)} ms"
            log(f"run {run + 1}: {name:8} {shown:>9}  {mib:6.0f} MiB PSS  {count} processes")
            if ms is not None:
                times[name].append(ms)
            memory[name].append(mib)

    # Several tabs: the bare window with one view per page; the browser started with the first
    # page and handed the others through its launcher, as a person opening links from elsewhere.
    several = {}
    for name in ("bare-same", "bare", "launcher"):
        restore_state(name)
        if name == "launcher":
            start(name, urls[:1])
            ok = wait_for_title(PAGE_TITLE.format(1), env)
            for n, url in enumerate(urls[1:], start=2):
                start(name, [url])
                ok = wait_for_title(PAGE_TITLE.format(n), env) and ok
        else:
            start(name, urls)
            ok = wait_for_title(PAGE_TITLE.format(1) + " [all loaded]", env)
        time.sleep(2.5)
        several[name] = procs.pss_mib() + procs.pss_split_mib() + (ok,)
        procs.kill_all()

    base = statistics.median(times["bare-same"]) if times["bare-same"] else None
    base_mem = statistics.median(memory["bare-same"])
    labels = {"bare-same": "bare window drawn as Corvalon draws, profile on disk",
              "bare": "bare Qt WebEngine window, default drawing, no profile on disk",
              "launcher": "Corvalon through its launcher",
              "direct": "Corvalon's user copy, direct"}
    print(f"\nStart to the page's title in the window, {args.runs} interleaved runs each, loopback page:\n")
    print("| program | median ms | ratio | PSS MiB (1 tab) | ratio |")
    print("|---|---|---|---|---|")
    for name in programs:
        med = statistics.median(times[name]) if times[name] else None
        mem = statistics.median(memory[name])
        ratio = f"{med / base:.2f}" if med and base else "-"
        failed = args.runs - len(times[name])
        note = f" ({failed} runs without the page)" if failed else ""
        print(f"| {labels[name]} | {round(med) if med else '-'}{note} | {ratio} | {mem:.0f} | {mem / base_mem:.2f} |")
    print(f"\nWith {args.tabs} loaded tabs (each page its own site):\n")
    print("| program | PSS MiB | processes | ratio | main process MiB | engine processes MiB |")
    print("|---|---|---|---|---|---|")
    for name in ("bare-same", "bare", "launcher"):
        mib, count, own, engine, ok = several[name]
        note = "" if ok else " (not every page showed)"
        print(f"| {labels[name]}{note} | {mib:.0f} | {count} | {mib / several['bare-same'][0]:.2f} | {own:.0f} | {engine:.0f} |")

    for p in display_procs:
        p.terminate()
    shutil.rmtree(user.work, ignore_errors=True)


if __name__ == "__main__":
    main()
