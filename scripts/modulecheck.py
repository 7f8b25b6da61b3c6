#!/usr/bin/env python3
"""Keeps the modules closed: prints four figures on the source tree (src/) and, with --check,
fails when one of them is higher than its baseline (scripts/modulecheck.baseline), so that the
figures only go down.

  1. Public data members of the module classes: every class named T...Module, the picture
     editor TfrmSpecialFX, the window TfrmBrowser, and the state records the modules share
     (MODULE_LIKE below); each with its public bases. Records of a form's controls
     (CONTROL_RECORDS) are set aside: controls are the form's widgets, named as the form names
     them, not feature state.
  2. Writes to another module's member from another folder: `X->member =`, `X.member[...] =`,
     `X->member += ...`, `++X->member` and the like, where `member` is a public data member of a
     module class defined in a folder other than the writing file's.
  3. Writes to a tab's facts outside slots/: `Tab().x = ...` (and `Tab().x[...]`, `+=`, `++`...).
  4. Pairs of folders of src/ that include each other (a file of each includes a header of the
     other).

    python3 scripts/modulecheck.py            the figures
    python3 scripts/modulecheck.py --list     the figures and the places behind 2, 3 and 4
    python3 scripts/modulecheck.py --check    the figures; exit 1 when one is above its baseline
    python3 scripts/modulecheck.py --update   the figures; the baseline rewritten to them
    --baseline FILE                            another baseline file (the check's own test)

The figures come from a small declaration reader and regular expressions, not a compiler
(scripts/shape.py reads the class bodies). Figure 2 goes by the member's name: a write to a
field of the same name in some other record is counted too, and a write through a reference
or pointer held elsewhere (`bool &dirty = Groups->bDirty; dirty = true;`) is missed. A module
class's members are counted under the class and each of its bases once; a class's own figure
holds its bases' members.
"""
import os
import re
import sys
from collections import defaultdict

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import shape  # noqa: E402

BASELINE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "modulecheck.baseline")

# Classes that hold a module's or the window's state without the Module name: the picture
# editor, the window, the facts of a tab, and the window's state records the modules are handed.
MODULE_LIKE = ("TfrmSpecialFX", "TfrmBrowser", "TTabState", "TMasterTimerState", "TBrowserFrameState")
# Records of a form's or the window's controls, set aside.
CONTROL_RECORDS = ("TBrowserControls", "TSpecialFXControls")
TAB_FOLDER = "slots"
# A record defined in a lower folder than the module that keeps it: its writes are the keeper's.
KEEPER_FOLDER = {"TMasterTimerState": "mainwindow"}  # kept by TMasterTimer (mainwindow/mastertimer.h)
WINDOW_FOLDER = "mainwindow"
# The facts of a tab: their writes outside slots/ are figure 3, not figure 2.
TAB_FACTS = "TTabState"


def folder_of(rel):
    return shape.folder_of(rel)


_stripped = {}


def code(rel):
    """The file's text without comments and string contents, read once."""
    if rel not in _stripped:
        _stripped[rel] = shape.strip_comments_and_strings(shape.read(rel))
    return _stripped[rel]


def module_class_names(files):
    names = set(MODULE_LIKE)
    for rel in files:
        if rel.endswith(".h"):
            text = code(rel)
            names.update(re.findall(r"\b(?:class|struct)\s+(T\w*Module)\s*(?:final\s*)?(?::[^;{]*)?\{", text))
    return sorted(names)


def public_bases(kind, bases):
    """The names of the bases whose public members stay public in the derived class."""
    out = []
    for base in shape.top_level((bases or "").strip().lstrip(":").strip(), ","):
        base = shape.remove_template_args(base).strip()
        if not base:
            continue
        words = base.split()
        access = next((w for w in words if w in ("public", "protected", "private")),
                      "public" if kind == "struct" else "private")
        name = words[-1].split("::")[-1]
        if access == "public" and re.match(r"T\w+$", name):
            out.append(name)
    return out


def find_class(files, name):
    for rel in files:
        if rel.endswith(".h") and re.search(r"\b(?:class|struct)\s+" + name + r"\b", shape.read(rel)):
            kind, body, bases = shape.class_body(code(rel), name)
            if body is not None:
                return rel, kind, body, bases
    return None, None, None, None


def class_members(files, name, seen=None):
    """[(header, class, public data members)] of the class and its public bases, controls
    records left out."""
    seen = set() if seen is None else seen
    if name in seen or name in CONTROL_RECORDS:
        return []
    seen.add(name)
    rel, kind, body, bases = find_class(files, name)
    if rel is None:
        return []
    out = [(rel, name, shape.public_data_members(kind, body))]
    for base in public_bases(kind, bases):
        out.extend(class_members(files, base, seen))
    return out


ASSIGN = r"(?:=(?!=)|\+=|-=|\*=|/=|\|=|&=|\^=|<<=|>>=|\+\+|--)"
SUBSCRIPTS = r"(?:\s*\[[^\]\n]*\])*"


def member_writes(files, owners):
    """(file, line, member, owning class) of each write to a module member from another folder."""
    hits = []
    post = re.compile(r"(?:->|\.)\s*(\w+)\b" + SUBSCRIPTS + r"\s*" + ASSIGN)
    pre = re.compile(r"(?:\+\+|--)\s*[\w:]+\s*(?:->|\.)\s*(\w+)\b")
    for rel in files:
        text = code(rel)
        here = folder_of(rel)
        for rx in (post, pre):
            for m in rx.finditer(text):
                member = m.group(1)
                if member not in owners:
                    continue
                foreign = sorted(c for c, folder in owners[member] if folder != here)
                if foreign and all(folder != here for _c, folder in owners[member]):
                    line = text.count("\n", 0, m.start()) + 1
                    hits.append((rel, line, member, "/".join(foreign)))
    return sorted(set(hits))


def tab_writes(files):
    rx = re.compile(r"\bTab\s*\(\s*\)\s*\.\s*(\w+)\b" + SUBSCRIPTS + r"\s*" + ASSIGN)
    pre = re.compile(r"(?:\+\+|--)\s*[\w:>.\-]*\bTab\s*\(\s*\)\s*\.\s*(\w+)\b")
    hits = []
    for rel in files:
        if folder_of(rel) == TAB_FOLDER:
            continue
        text = code(rel)
        for r in (rx, pre):
            for m in r.finditer(text):
                hits.append((rel, text.count("\n", 0, m.start()) + 1, m.group(1)))
    return sorted(set(hits))


def mutual_includes(files):
    """{(a, b): [example file of a including b, example file of b including a]} for folder pairs."""
    edges = defaultdict(list)
    folders = {folder_of(f) for f in files}
    for rel in files:
        here = folder_of(rel)
        for inc in shape.INCLUDE.findall(shape.read(rel)):
            there = inc.split("/", 1)[0] if "/" in inc else here
            if there != here and there in folders:
                edges[(here, there)].append(f"{rel} -> {inc}")
    pairs = {}
    for (a, b), where in edges.items():
        if a < b and (b, a) in edges:
            pairs[(a, b)] = (where[0], edges[(b, a)][0], len(where), len(edges[(b, a)]))
    return pairs


def figures(files, listing):
    fig = {}
    classes = module_class_names(files)
    owners = defaultdict(set)  # member name -> {(class, folder)}
    total = 0
    counted = set()
    print("Public data members of the module classes (controls records "
          f"{', '.join(CONTROL_RECORDS)} aside):")
    rows = []
    for name in classes:
        parts = class_members(files, name)
        if not parts:
            continue
        n = sum(len(m) for _h, _c, m in parts)
        fig[f"members {name}"] = n
        for rel, cls, members in parts:
            for member in members if cls != TAB_FACTS else ():
                owners[member].add((cls, KEEPER_FOLDER.get(cls, folder_of(rel))))
            if cls not in counted:
                counted.add(cls)
                total += len(members)
        detail = ", ".join(f"{c} {len(m)}" for _h, c, m in parts[1:] if m)
        rows.append((n, name, parts[0][0], detail))
    for n, name, rel, detail in sorted(rows, key=lambda r: (-r[0], r[1])):
        print(f"  {name:28} {n:4}  {rel}" + (f"  (with {detail})" if detail else ""))
    fig["members total"] = total
    print(f"  total, each class once: {total}")

    writes = member_writes(files, owners)
    by_folder = defaultdict(int)
    for rel, _line, _m, _c in writes:
        by_folder[folder_of(rel)] += 1
    from_window = by_folder.get(WINDOW_FOLDER, 0)
    fig["writes to module members from other feature folders"] = len(writes) - from_window
    fig[f"writes to module members from {WINDOW_FOLDER}/"] = from_window
    print(f"Writes to a module member from another folder: {len(writes)}, "
          f"{len(writes) - from_window} from feature folders, {from_window} from the window ({WINDOW_FOLDER}/)"
          + ("\n  " + ", ".join(f"{f}/ {n}" for f, n in sorted(by_folder.items(), key=lambda i: (-i[1], i[0])))
             if writes else ""))
    if listing:
        for rel, line, member, cls in writes:
            print(f"  {rel}:{line}  {member} ({cls})")

    tabs = tab_writes(files)
    fig[f"writes to Tab() outside {TAB_FOLDER}/"] = len(tabs)
    print(f"Writes to Tab().x outside {TAB_FOLDER}/: {len(tabs)}")
    if listing:
        for rel, line, member in tabs:
            print(f"  {rel}:{line}  {member}")

    pairs = mutual_includes(files)
    fig["folder pairs including each other"] = len(pairs)
    print(f"Folder pairs that include each other: {len(pairs)}"
          + ("  (" + ", ".join(f"{a}-{b}" for a, b in sorted(pairs)) + ")" if pairs else ""))
    if listing:
        for (a, b), (ab, ba, nab, nba) in sorted(pairs.items()):
            print(f"  {a} <-> {b}: {nab} includes, e.g. {ab}; {nba} back, e.g. {ba}")
    return fig


def read_baseline():
    base = {}
    if os.path.exists(BASELINE):
        with open(BASELINE, encoding="utf-8") as f:
            for line in f:
                line = line.strip()
                if line and not line.startswith("#"):
                    key, _sep, value = line.rpartition(" ")
                    base[key.strip()] = int(value)
    return base


def write_baseline(fig):
    with open(BASELINE + ".tmp", "w", encoding="utf-8") as f:
        f.write("# The highest figures scripts/modulecheck.py --check allows (figure, then value).\n"
                "# Lower a figure here when the code got better: scripts/modulecheck.py --update.\n")
        for key in sorted(fig):
            f.write(f"{key} {fig[key]}\n")
    os.replace(BASELINE + ".tmp", BASELINE)


def main():
    global BASELINE
    args = sys.argv[1:]
    if "--baseline" in args:
        BASELINE = os.path.abspath(args[args.index("--baseline") + 1])
    files = sorted(shape.source_files())
    fig = figures(files, "--list" in args)
    if "--update" in args:
        write_baseline(fig)
        print(f"Baseline written: {os.path.relpath(BASELINE, shape.TOP)}")
        return 0
    if "--check" in args:
        base = read_baseline()
        if not base:
            print(f"No baseline in {BASELINE}", file=sys.stderr)
            return 1
        up = [(k, v, base.get(k, 0)) for k, v in sorted(fig.items()) if v > base.get(k, 0)]
        down = [(k, v, base[k]) for k, v in sorted(fig.items()) if k in base and v < base[k]]
        for key, value, was in up:
            print(f"UP: {key}: {value}, baseline {was}", file=sys.stderr)
        if down:
            print("Lower than the baseline (scripts/modulecheck.py --update writes them): "
                  + ", ".join(f"{k} {v} (baseline {w})" for k, v, w in down))
        if up:
            print("A figure went up: keep module state private and reach other modules through "
                  "their operations (see --list for the places).", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
