#!/usr/bin/env python3
"""Which code of the browser library a start runs, and the linker script that puts it together.

Runs the user's copy of Corvalon under callgrind, from the same saved state of the user "bench"
as startbench.py: the first page, the other --tabs pages handed through the launcher, and some
seconds more once every page shows. Every function of libcorvalonbrowser.so that ran (its
copies under other names too: a class's constructors and destructors share one body) is placed
by the linker script it writes (src/app/startorder.ld by default) at the front of the library's
code, in one block. A start then maps that block and the pages of code it never runs stay on
disk; spread over the whole library, a few functions in each 64 KiB had the kernel map nearly
all of it.

The script only orders: a function it does not name (new code, a renamed one) is linked after
the block as before, so a list that has grown old costs memory, never correctness. Run it again
after larger changes to the start:

    python3 tools/startbench/startorder.py [--build build] [--tabs 5] [--out src/app/startorder.ld]

Needs valgrind (callgrind, callgrind_control), nm (binutils) and xdotool.
"""

import argparse
import collections
import glob
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import startbench as sb  # noqa: E402

LIBRARY = "libcorvalonbrowser.so"
THUNK = re.compile(r"^_ZT[hv]n?\d+_(?:n?\d+_)?(.*)$")  # _ZThn16_N1A1fEv, _ZTv0_n24_N1A1fEv


def functions_that_ran(callgrind_out, library):
    """The (mangled) names of the functions of `library` with costs in a callgrind file, in the
    order the file first names them. Functions callgrind could not place in an object ("???")
    count too: code_sections keeps only the names the library defines."""
    objects, names = {}, {}
    current_object = None
    ran, seen = [], set()
    entry = re.compile(r"^(c?ob|c?fn)=\((\d+)\)(?: (.*))?$")
    with open(callgrind_out, errors="replace") as f:
        for line in f:
            m = entry.match(line.rstrip("\n"))
            if not m:
                continue
            kind, ident, text = m.groups()
            table = objects if kind.endswith("ob") else names
            if text:
                table[ident] = text
            if kind == "ob":
                current_object = objects.get(ident)
            elif kind == "fn" and current_object and (current_object.endswith("/" + library) or current_object == "???"):
                # Callgrind marks recursion levels with 'N after the name.
                name = re.sub(r"'\d+$", "", names[ident])
                if name not in seen:
                    seen.add(name)
                    ran.append(name)
    return ran


def code_sections(ran, library_path):
    """Input section names for the functions: each function's own section (-ffunction-sections),
    its aliases' names beside it, a cold part's in .text.unlikely."""
    nm = subprocess.run(["nm", "--defined-only", library_path], capture_output=True, text=True, check=True).stdout
    address_of, names_at = {}, collections.defaultdict(list)
    for line in nm.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[1] in "tTwW":
            address_of[parts[2]] = parts[0]
            names_at[parts[0]].append(parts[2])
    # Static constructors run at every load; the compiler puts them all in .text.startup.
    sections, seen = [".text.startup", ".text.startup.*"], set()
    for name in ran:
        if name.endswith(".cold") and name[: -len(".cold")] in address_of:
            candidates = [".text.unlikely." + name[: -len(".cold")]]
        elif name in address_of:
            candidates = [".text." + n for n in [name] + names_at[address_of[name]]]
            # A thunk that adjusts `this` for a second base class can share its function's
            # section instead of having its own.
            thunk = THUNK.match(name)
            if thunk:
                candidates.append(".text._Z" + thunk.group(1))
        else:
            candidates = []  # not the library's (an address without a symbol, another object's)
        for section in candidates:
            if section not in seen:
                seen.add(section)
                sections.append(section)
    return sections


def linker_script(sections):
    # The library's whole .text is described here, the named sections first and then what the
    # linker's own script puts there (binutils' default for x86-64, in its order), so that the
    # code stays one .text section for the tools that look for code there (valgrind).
    lines = ["/* The browser library's code, the functions a start runs first, in one block: written",
             "   by tools/startbench/startorder.py, which says how and when to run it again. */",
             "SECTIONS", "{", "  .text : ALIGN(4096)", "  {"]
    lines += [f"    *({s})" for s in sections]
    lines += ["    *(.text.unlikely .text.*_unlikely .text.unlikely.*)",
              "    *(.text.exit .text.exit.*)",
              "    *(.text.startup .text.startup.*)",
              "    *(.text.hot .text.hot.*)",
              "    *(SORT(.text.sorted.*))",
              "    *(.text .stub .text.* .gnu.linkonce.t.*)",
              "    *(.gnu.warning)",
              "  }", "}", "INSERT BEFORE .text;"]
    return "\n".join(lines) + "\n"


def main():
    top = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default=os.path.join(top, "build"))
    ap.add_argument("--tabs", type=int, default=5)
    ap.add_argument("--settle", type=float, default=10.0, help="seconds to go on once every page shows")
    ap.add_argument("--out", default=os.path.join(top, "src", "app", "startorder.ld"))
    ap.add_argument("--display", help="use this X display instead of a private Xvfb")
    args = ap.parse_args()
    library_path = os.path.join(args.build, "src", "app", LIBRARY)
    if not os.path.exists(library_path):
        sys.exit(f"{library_path} is missing: build the project first (bash scripts/build.sh)")

    user = sb.bench_user(args.build, args.tabs, args.display)
    sb.log("preparing the user's state ...")
    sb.save_first_start(user)  # leaves the user's folder as it saves it

    out_base = os.path.join(user.work, "callgrind.out")
    sb.log("starting under callgrind (a minute or two) ...")
    run = subprocess.Popen(["valgrind", "--tool=callgrind", "--demangle=no", "--child-silent-after-fork=yes",
                            f"--callgrind-out-file={out_base}.%p", user.user_copy, user.urls[0]],
                           env=user.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shown = sb.wait_for_title(sb.PAGE_TITLE.format(1), user.env, timeout=600)
    for n, url in enumerate(user.urls[1:], start=2):
        subprocess.Popen([os.path.join(user.inst, "Corvalon"), url], env=user.env,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shown = sb.wait_for_title(sb.PAGE_TITLE.format(n), user.env, timeout=300) and shown
    if not shown:
        user.procs.kill_all()
        shutil.rmtree(user.work, ignore_errors=True)
        sys.exit("not every page showed under callgrind: nothing written")
    # A person's pointer rests over the page, and the page reports what lies under it as it
    # moves: the hover path runs at every start, but under callgrind the engine's first move can
    # come too late to be counted. Move the pointer over the page ourselves.
    for x, y in ((600, 400), (640, 450), (700, 500), (640, 450)):
        subprocess.run(["xdotool", "mousemove", str(x), str(y)], env=user.env, capture_output=True)
        time.sleep(1.0)
    time.sleep(args.settle)
    subprocess.run(["callgrind_control", "--dump", str(run.pid)], stdout=subprocess.DEVNULL, check=True)
    dump = f"{out_base}.{run.pid}.1"
    deadline = time.monotonic() + 120
    while time.monotonic() < deadline and not os.path.exists(dump):
        time.sleep(0.5)
    time.sleep(2)  # the dump is written out
    user.procs.kill_all()
    for p in user.display_procs:
        p.terminate()
    try:
        if not os.path.exists(dump):
            sys.exit(f"callgrind wrote no dump ({glob.glob(out_base + '*')})")
        ran = functions_that_ran(dump, LIBRARY)
        sections = code_sections(ran, library_path)
        with open(args.out, "w") as f:
            f.write(linker_script(sections))
        print(f"{len(ran)} functions ran, {len(sections)} sections named: {args.out}")
    finally:
        shutil.rmtree(user.work, ignore_errors=True)


if __name__ == "__main__":
    main()
