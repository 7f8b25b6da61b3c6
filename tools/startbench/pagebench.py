#!/usr/bin/env python3
"""Where a user waits once the window is up, Corvalon beside the bare Qt WebEngine window.

Prints figures; it never fails on them. Three measurements, each interleaved with what it is
held against, every start from the same saved state (the machinery of startbench.py):

  * heavy: a page of 1.7 MB with 40,000 links, made like the index of a language's library
    documentation (one long table of definition lists), typed into the address bar (Alt+D, the
    address, Enter): the time from Enter to the page's load event, in Corvalon and in the bare
    window with an address line (barewebview --address-line), and the main thread's longest
    stall from Enter to a second after the load event;
  * handover: Corvalon started with one page, then four pages handed to it one after the other
    through the launcher, as a person opening links from other programs: the time from starting
    the launcher to the window's title holding the handed page's title, the first hand-over
    apart from the later ones;
  * history: the user's copy started directly with history lists of --history-lines lines each
    (visited, typed, chronological) and with none: the time to the first page's title, and the
    main thread's longest stall in the six seconds after the start.

The programs write their pages' load events and the main thread's stalls to a file named by
CORVALON_LOOP_TRACE (platform/looptrace.h): a 5 ms timer on the main thread notes each pass more
than 20 ms late; the times are the monotonic clock, the one this script reads.

    taskset -c 2-3 python3 tools/startbench/pagebench.py [--build build] [--runs 7]
        [--only heavy,handover,history] [--history-lines 200000] [--handover-after 0]

--handover-after waits that many seconds after the first page's title before the first hand-over
(0: at once, as a person who opens a second link right after the first). For a closer look,
PAGEBENCH_KEEP_TRACE=PREFIX keeps each run's trace file, PAGEBENCH_PERF=PREFIX records the main
thread of each heavy-page run with perf (call graphs), PAGEBENCH_AFTER_S sets how long after the
heavy page's load event the stalls and the processor time are counted (1 s).
"""

import argparse
import datetime
import os
import random
import statistics
import subprocess
import sys
import time
import types

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import startbench as sb  # noqa: E402

HEAVY = "genindex-all.html"
SETTLE_S = 4.0  # after the first page's title: the start's later stages are over
AFTER_S = float(os.environ.get("PAGEBENCH_AFTER_S", "1.0"))  # watched after the load event


def log(*parts):
    print(*parts, file=sys.stderr, flush=True)


def now_ms():
    return time.monotonic() * 1000.0


# --- the heavy page ------------------------------------------------------------------------


def write_heavy_page(path, entries=19000):
    """An index page in the manner of a documentation generator's "all in one page" index: letter
    headings, a three-column table of definition lists, an entry's further places in a nested
    list. Same text every time (a fixed seed)."""
    rnd = random.Random(7)
    words = ["array", "buffer", "codec", "decode", "encode", "format", "getattr", "handler", "iterator",
             "json", "kwargs", "locale", "module", "number", "object", "parser", "queue", "reader", "socket",
             "thread", "unicode", "value", "writer", "zipfile"]
    out = ['<!DOCTYPE html>\n<html lang="en"><head><meta charset="utf-8">'
           '<title>Index &#8212; Bench Documentation</title>'
           '<style>body{font-family:sans-serif;margin:0 2em}table.indextable td{vertical-align:top;width:33%}'
           'dl{margin:0}dd{margin-left:1.5em}a{color:#0645ad;text-decoration:none}</style></head><body>'
           '<div class="body" role="main"><h1 id="index">Index &#8211; All entries</h1>']
    made = 0
    letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    per_letter = entries // len(letters)
    for letter in letters:
        out.append(f'<h2 id="{letter}">{letter}</h2><table style="width: 100%" class="indextable genindextable">'
                   '<tr><td style="width: 33%; vertical-align: top;"><dl>')
        for i in range(per_letter):
            if i and i % (per_letter // 3 + 1) == 0:
                out.append('</dl></td><td style="width: 33%; vertical-align: top;"><dl>')
            name = letter.lower() + rnd.choice(words) + str(i)
            page = f"library/{rnd.choice(words)}.html"
            if i % 4 == 0:
                out.append(f'<dt>{name}</dt><dd><dl>'
                           f'<dt><a href="{page}#{name}">(method)</a></dt>'
                           f'<dt><a href="{page}#{name}.a">(attribute)</a></dt>'
                           f'</dl></dd>')
                made += 2
            else:
                out.append(f'<dt><a href="{page}#{name}">{name}()</a></dt>')
                made += 1
        out.append('</dl></td></tr></table>')
    out.append('</div></body></html>\n')
    text = "".join(out)
    with open(path, "w") as f:
        f.write(text)
    return len(text), made


# --- the trace -----------------------------------------------------------------------------


def read_trace(path):
    lines = []
    try:
        with open(path) as f:
            for raw in f:
                parts = raw.rstrip("\n").split(" ", 2)
                if len(parts) >= 2:
                    try:
                        lines.append((float(parts[0]), parts[1], parts[2] if len(parts) > 2 else ""))
                    except ValueError:
                        pass
    except OSError:
        pass
    return lines


def wait_for_mark(path, what, detail_part, since_ms, timeout=60.0):
    end = time.monotonic() + timeout
    while True:
        for at, kind, detail in read_trace(path):
            if kind == what and at >= since_ms and detail_part in detail:
                return at
        if time.monotonic() >= end:
            return None
        time.sleep(0.01)


def longest_stall(path, start_ms, end_ms):
    """The longest stall that overlaps start_ms..end_ms (a stall line names the time it ended)."""
    worst = 0.0
    for at, kind, detail in read_trace(path):
        if kind == "stall":
            late = float(detail)
            if at > start_ms and at - late < end_ms:
                worst = max(worst, late)
    return worst


# --- processor time ------------------------------------------------------------------------

TICK_MS = 1000.0 / os.sysconf("SC_CLK_TCK")


def cpu_ms(pid, thread=None):
    """User and system time of a process (or of one of its threads) so far."""
    path = f"/proc/{pid}/task/{thread}/stat" if thread else f"/proc/{pid}/stat"
    try:
        with open(path) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) * TICK_MS
    except (OSError, IndexError, ValueError):
        return 0.0


def cpu_of(pids):
    return {p: cpu_ms(p) for p in pids}


def cpu_spent(before, after):
    return sum(v - before.get(p, 0.0) for p, v in after.items())


# --- the runs ------------------------------------------------------------------------------


def xdo(env, *args):
    return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True)


def summary(values):
    if not values:
        return "-"
    return f"{statistics.median(values):7.0f}  ({min(values):.0f} to {max(values):.0f})"


def main():
    top = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default=os.path.join(top, "build"))
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--only", default="heavy,handover,history")
    ap.add_argument("--history-lines", type=int, default=200000)
    ap.add_argument("--handover-after", type=float, default=0.0,
                    help="seconds between the first page's title and the first hand-over")
    ap.add_argument("--display", help="use this X display instead of a private Xvfb")
    args = ap.parse_args()
    wanted = set(args.only.split(","))

    bare = os.path.join(args.build, "tools", "startbench", "barewebview")
    if not os.access(bare, os.X_OK):
        sys.exit(f"{bare} is missing: build the project first (bash scripts/build.sh)")
    user = sb.bench_user(args.build, 5, args.display)
    env, inst, home, saved, bare_profile = user.env, user.inst, user.home, user.saved, user.bare_profile
    procs, urls, user_copy = user.procs, user.urls, user.user_copy
    size, links = write_heavy_page(os.path.join(user.site, HEAVY))
    heavy_url = urls[0].rsplit("/", 1)[0] + "/" + HEAVY
    trace = os.path.join(user.work, "trace.txt")
    traced = dict(env, CORVALON_LOOP_TRACE=trace)
    kvdat = os.path.join(home, ".local", "share", "Corvalon Web Browser", sb.USER, "kvdat")

    def restore_state(name):
        if name == "bare":
            sb.restore(os.path.join(saved, "bareprofile"), bare_profile)
        else:
            sb.restore(os.path.join(saved, "home"), home)
            sb.restore(os.path.join(saved, "inst"), inst)
        if os.path.exists(trace):
            os.remove(trace)
        os.sync()

    log("preparing the user's state ...")
    sb.save_first_start(user)
    subprocess.Popen([bare, "--draw-as-corvalon", "--profile", bare_profile, urls[0]], env=env,
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    sb.wait_for_title(sb.PAGE_TITLE.format(1), env)
    time.sleep(3)
    procs.kill_all()
    sb.snapshot(bare_profile, os.path.join(saved, "bareprofile"))
    results = []

    # -- heavy page ---------------------------------------------------------------------------
    def heavy_run(name):
        restore_state(name)
        command = ([bare, "--draw-as-corvalon", "--profile", bare_profile, "--address-line", urls[0]]
                   if name == "bare" else [user_copy, urls[0]])
        main_pid = subprocess.Popen(command, env=traced, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).pid
        ok = sb.wait_for_title(sb.PAGE_TITLE.format(1), env)
        time.sleep(SETTLE_S)
        done = None
        if ok:
            xdo(env, "search", "--name", sb.PAGE_TITLE.format(1), "windowactivate", "--sync")
            xdo(env, "key", "--clearmodifiers", "alt+d")
            time.sleep(0.2)
            xdo(env, "type", "--delay", "2", heavy_url)
            time.sleep(0.5)
            before, main_before = cpu_of(procs.running()), cpu_ms(main_pid, main_pid)
            perf = None
            if os.environ.get("PAGEBENCH_PERF"):
                perf = subprocess.Popen(["perf", "record", "-F", "1999", "--call-graph", "dwarf,16384", "-t", str(main_pid), "-o",
                                         os.environ["PAGEBENCH_PERF"] + f".{name}.data"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                time.sleep(0.5)
            t0 = now_ms()
            xdo(env, "key", "Return")
            done = wait_for_mark(trace, "load-finished", HEAVY, t0)
            time.sleep(max(0.0, (done or 0) / 1000.0 + AFTER_S - time.monotonic()))
            after, main_after = cpu_of(procs.running()), cpu_ms(main_pid, main_pid)
            if perf:
                perf.send_signal(2)
                perf.wait()
            started = wait_for_mark(trace, "load-started", "", t0, timeout=0)
            if os.environ.get("PAGEBENCH_KEEP_TRACE"):
                import shutil
                shutil.copy(trace, os.environ["PAGEBENCH_KEEP_TRACE"] + f".{name}.{int(t0)}")
            time.sleep(0.5)
        procs.kill_all()
        if not ok or done is None:
            return None
        return types.SimpleNamespace(ms=done - t0, stall=longest_stall(trace, t0, done + AFTER_S * 1000),
                                     to_start=(started - t0) if started else float("nan"),
                                     cpu=cpu_spent(before, after), main_cpu=main_after - main_before)

    if "heavy" in wanted:
        log(f"heavy page: {size / 1e6:.2f} MB, {links} links")
        runs = {"bare": [], "corvalon": []}
        heavy_run("bare")  # warms the disk cache and the server
        for run in range(args.runs):
            for name in (("bare", "corvalon") if run % 2 == 0 else ("corvalon", "bare")):
                r = heavy_run(name)
                log(f"run {run + 1}: {name:9} " + ("no load event" if r is None else
                    f"{r.ms:6.0f} ms (load started at {r.to_start:4.0f}), longest stall {r.stall:4.0f} ms, "
                    f"processor {r.cpu:5.0f} ms, main thread {r.main_cpu:5.0f} ms"))
                if r is not None:
                    runs[name].append(r)
        base = {k: statistics.median([getattr(r, k) for r in runs["bare"]]) if runs["bare"] else None
                for k in ("ms", "cpu", "main_cpu")}
        results.append(f"\nHeavy page ({size / 1e6:.2f} MB, {links} links), Enter to the load event, {args.runs} interleaved runs "
                       "(medians, the range in brackets; processor time of all the program's processes and of its "
                       "main thread from Enter to a second after the load event):\n")
        results.append("| program | Enter to load event, ms | ratio | longest stall, ms | processor ms | ratio | main thread ms |")
        results.append("|---|---|---|---|---|---|---|")
        for name, label in (("bare", "bare window with an address line"), ("corvalon", "Corvalon")):
            rs = runs[name]
            if not rs:
                results.append(f"| {label} | - | - | - | - | - | - |")
                continue
            ms = statistics.median([r.ms for r in rs])
            cpu = statistics.median([r.cpu for r in rs])
            ratio = f"{ms / base['ms']:.2f}" if base["ms"] else "-"
            cpu_ratio = f"{cpu / base['cpu']:.2f}" if base["cpu"] else "-"
            results.append(f"| {label} | {summary([r.ms for r in rs])} | {ratio} | {summary([r.stall for r in rs])} | "
                           f"{summary([r.cpu for r in rs])} | {cpu_ratio} | {summary([r.main_cpu for r in rs])} |")

    # -- hand-over ----------------------------------------------------------------------------
    if "handover" in wanted:
        first, later = [], []
        launcher = os.path.join(inst, "Corvalon")
        for run in range(args.runs):
            restore_state("corvalon")
            subprocess.Popen([launcher, urls[0]], env=traced, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if not sb.wait_for_title(sb.PAGE_TITLE.format(1), env):
                procs.kill_all()
                continue
            time.sleep(args.handover_after)
            shown = []
            for n, url in enumerate(urls[1:], start=2):
                t0 = now_ms()
                subprocess.Popen([launcher, url], env=traced, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                ok = sb.wait_for_title(sb.PAGE_TITLE.format(n), env, timeout=20)
                ms = now_ms() - t0
                shown.append(f"{ms:.0f}" if ok else "-")
                if ok:
                    (first if n == 2 else later).append(ms)
                time.sleep(1.0)
            log(f"run {run + 1}: hand-overs {', '.join(shown)} ms")
            if os.environ.get("PAGEBENCH_KEEP_TRACE"):
                import shutil
                shutil.copy(trace, os.environ["PAGEBENCH_KEEP_TRACE"] + f".handover.{run}")
            procs.kill_all()
        results.append(f"\nA page handed to the running browser, launcher start to the page's title, {args.runs} runs of four:\n")
        results.append("| hand-over | median ms (range) |")
        results.append("|---|---|")
        results.append(f"| first | {summary(first)} |")
        results.append(f"| second to fourth | {summary(later)} |")

    # -- history at the start -----------------------------------------------------------------
    def write_history(lines):
        os.makedirs(kvdat, exist_ok=True)
        stamp = datetime.datetime.now().strftime("%m/%d/%Y %I:%M ") + ("am" if datetime.datetime.now().hour < 12 else "pm")
        day = datetime.datetime.now().strftime("%a")
        order = list(range(lines))
        random.Random(41).shuffle(order)
        with open(os.path.join(kvdat, "listhistvis.dt"), "w", newline="") as vis, \
             open(os.path.join(kvdat, "listhisttyp.dt"), "w", newline="") as typ, \
             open(os.path.join(kvdat, "listhistchr.dt"), "w", newline="") as chrono:
            for i in order:
                line = f"www.site{i}.example.com/page     (Page {i})     [{stamp}]\r\n"
                vis.write(line)
                typ.write(line)
            for i in range(lines):
                chrono.write(f"[{day} {stamp}]   www.site{i}.example.com/page     (Page {i})\r\n")

    def history_run(lines):
        restore_state("corvalon")
        for name in ("listhistvis.dt", "listhisttyp.dt", "listhistchr.dt"):
            path = os.path.join(kvdat, name)
            if os.path.exists(path):
                os.remove(path)
        if lines:
            write_history(lines)
        os.sync()
        t0 = now_ms()
        subprocess.Popen([user_copy, urls[0]], env=traced, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        ok = sb.wait_for_title(sb.PAGE_TITLE.format(1), env)
        ms = now_ms() - t0
        time.sleep(6.0)
        procs.kill_all()
        over = wait_for_mark(trace, "start-over", "", t0, timeout=0)
        return (ms if ok else None), longest_stall(trace, t0, t0 + 6000), (over - t0) if over else float("nan")

    if "history" in wanted:
        times = {0: [], args.history_lines: []}
        stalls = {0: [], args.history_lines: []}
        history_run(0)
        for run in range(args.runs):
            for lines in ((0, args.history_lines) if run % 2 == 0 else (args.history_lines, 0)):
                ms, stall, over = history_run(lines)
                log(f"run {run + 1}: {lines:7} history lines " + ("no title" if ms is None else
                    f"{ms:6.0f} ms (start over at {over:4.0f}), longest stall {stall:4.0f} ms"))
                if ms is not None:
                    times[lines].append(ms)
                    stalls[lines].append(stall)
        base = statistics.median(times[0]) if times[0] else None
        results.append(f"\nStart to the first page's title, with and without history, {args.runs} interleaved runs:\n")
        results.append("| history lines (each list) | median ms (range) | ratio | longest stall in 6 s, median ms (range) |")
        results.append("|---|---|---|---|")
        for lines in (0, args.history_lines):
            med = statistics.median(times[lines]) if times[lines] else None
            ratio = f"{med / base:.2f}" if med and base else "-"
            results.append(f"| {lines} | {summary(times[lines])} | {ratio} | {summary(stalls[lines])} |")

    print("\n".join(results))
    for p in user.display_procs:
        p.terminate()
    import shutil
    shutil.rmtree(user.work, ignore_errors=True)


if __name__ == "__main__":
    main()
