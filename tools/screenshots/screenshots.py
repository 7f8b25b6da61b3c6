#!/usr/bin/env python3
"""Takes the README's pictures of the browser anew: the built programs installed into a folder of
their own, a user made as the user set-up program makes it, a few pages served on loopback, all on
a private Xvfb with openbox at 1280 x 900. The browser is driven with xdotool as a person drives
it (Ctrl+T and a typed address for each tab, Alt+letter for the tools pages) and each picture is
the screen as it shows, taken with ImageMagick's `import`.

    python3 tools/screenshots/screenshots.py [--build build] [--out docs/screenshots]

Build first (bash scripts/build.sh). Needs Xvfb, openbox, xdotool and ImageMagick (all in
scripts/packages.txt).
"""

import argparse
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "startbench"))
import startbench  # noqa: E402  (the benchmark's installed user, pages, display and processes)

startbench.USER = "Demo"
startbench.PAGE_TITLE = "Corvalon demo page {}"

# The pictures, in order: (file, keys pressed before it, what it shows).
SHOTS = [
    ("window.png", [], "the main window with three tabs"),
    ("quickgroups.png", ["alt+q"], "the tools area with the QuickGroups page"),
    ("pictures.png", ["alt+p"], "the Picture Tool"),
    ("wordprocessor.png", ["alt+w"], "the word processor"),
    ("media.png", ["alt+m"], "the media player's page"),
    ("newsfeeds.png", ["alt+n"], "the newsfeed reader"),
]

PAGE = """<!doctype html><html><head><title>{title}</title>
<style>body{{font-family:sans-serif;margin:2em 3em;color:#222}} h1{{color:#2a5d8f}}
.box{{display:inline-block;width:150px;height:90px;margin:8px;border-radius:8px}}</style></head>
<body><h1>{heading}</h1>
<p>A page served on this machine for the pictures of Corvalon's README. Links:
<a href="p1.html">first page</a>, <a href="p2.html">second page</a>, <a href="p3.html">third page</a>.</p>
<div><span class="box" style="background:#e9a23b"></span><span class="box" style="background:#3b8ee9"></span>
<span class="box" style="background:#5fbf5f"></span></div>
<p>{text}</p></body></html>"""


def xdo(env, *args):
    subprocess.run(["xdotool", *args], env=env, capture_output=True)


def main():
    top = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default=os.path.join(top, "build"))
    ap.add_argument("--out", default=os.path.join(top, "docs", "screenshots"))
    ap.add_argument("--width", type=int, default=960, help="width of the saved pictures (default 960)")
    args = ap.parse_args()
    if not os.access(os.path.join(args.build, "src", "app", "Corvalon"), os.X_OK):
        sys.exit(f"no built browser in {args.build}: build the project first (bash scripts/build.sh)")
    os.makedirs(args.out, exist_ok=True)

    user = startbench.bench_user(args.build, 3)
    env = user.env
    for n in (1, 2, 3):
        with open(os.path.join(user.site, f"p{n}.html"), "w") as f:
            f.write(PAGE.format(title=startbench.PAGE_TITLE.format(n), heading=f"Demo page {n}",
                                text="Some text of the page. " * 30))
    try:
        subprocess.Popen([user.user_copy, user.urls[0]], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not startbench.wait_for_title(startbench.PAGE_TITLE.format(1), env):
            sys.exit("the browser showed no page")
        time.sleep(3)
        title = startbench.PAGE_TITLE.format(1)
        xdo(env, "search", "--name", title, "windowactivate", "--sync")
        for url in user.urls[1:]:
            xdo(env, "key", "ctrl+t")
            time.sleep(0.8)
            xdo(env, "type", "--delay", "20", url)
            xdo(env, "key", "Return")
            time.sleep(2)
        xdo(env, "key", "ctrl+1")
        time.sleep(1.5)
        for name, keys, what in SHOTS:
            for key in keys:
                xdo(env, "key", key)
            time.sleep(2.5)
            path = os.path.join(args.out, name)
            # 256 colours keep each picture near 150 KB; the window's flat colours lose nothing.
            subprocess.run(["import", "-window", "root", "-resize", f"{args.width}x", "PNG8:" + path], env=env,
                           check=True)
            print(f"{path}: {what}")
    finally:
        user.procs.kill_all()
        for p in user.display_procs:
            p.terminate()


if __name__ == "__main__":
    main()
