#!/usr/bin/env python3
"""Prints figures on the shape of the source tree (src/):

  - references to the whole main window outside mainwindow/ and app/, per folder
    (`Browser.` / `Browser->`, and mentions of the window's class `TfrmBrowser`);
  - files outside mainwindow/ and app/ that include a mainwindow/ header;
  - the main window class: its public data members (its own and its bases'), the lines of the
    headers that declare it and its bases, and the length of its creation handler FormCreate;
  - the tab button (TTabPanel): its public data members;
  - the largest circle of files that include each other (a strongly connected component of the
    include graph, where a header also leads to the source files that define its classes'
    methods), with the folders it spans.

    python3 scripts/shape.py [--list]     (--list also names the files behind each figure)

The class figures come from a small declaration reader, not a compiler: it counts the
declarations in the public sections of a class body that are not functions, types, friends or
static members.
"""
import os
import re
import sys
from collections import defaultdict

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SRC = os.path.join(TOP, "src")
WINDOW_FOLDERS = ("mainwindow", "app")
WINDOW_CLASS = "TfrmBrowser"
WINDOW_CREATION = "FormCreate"
TAB_BUTTON_CLASS = "TTabPanel"


def source_files():
    for folder, _dirs, files in os.walk(SRC):
        for name in files:
            if name.endswith((".h", ".cpp")):
                path = os.path.join(folder, name)
                yield os.path.relpath(path, SRC)


def read(rel):
    with open(os.path.join(SRC, rel), encoding="utf-8", errors="replace") as f:
        return f.read()


def strip_comments_and_strings(text):
    """Blanks comments and the insides of string and character literals, keeping line breaks."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
        elif text.startswith('R"', i):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            end = text.find(")" + m.group(1) + '"', i)
            end = n if end < 0 else end + len(m.group(1)) + 2
            out.append('""' + "\n" * text.count("\n", i, end))
            i = end
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def top_level(s, seps):
    """Splits s at characters of seps that stand outside (), [], {} and <>."""
    parts, depth, cur = [], 0, []
    for ch in s:
        if ch in "([{<":
            depth += 1
        elif ch in ")]}>":
            depth = max(0, depth - 1)
        if ch in seps and depth == 0:
            parts.append("".join(cur))
            cur = []
        else:
            cur.append(ch)
    parts.append("".join(cur))
    return parts


def remove_template_args(s):
    prev = None
    while prev != s:
        prev = s
        s = re.sub(r"<[^<>]*>", "", s)
    return s


def class_body(text, name):
    """The body (between its braces) of class or struct `name` in text, and its base list."""
    m = re.search(r"\b(class|struct)\s+" + re.escape(name) + r"\b([^;{]*)\{", text)
    if not m:
        return None, None, None
    start = m.end()
    depth, i = 1, start
    while i < len(text) and depth:
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
        i += 1
    return m.group(1), text[start:i - 1], m.group(2)


def public_data_members(kind, body):
    """Names of the non-static data members declared in the public sections of a class body."""
    public = kind == "struct"
    members = []
    depth, stmt = 0, []
    i = 0
    while i < len(body):
        ch = body[i]
        if depth == 0:
            m = re.match(r"\s*(public|protected|private)\s*(slots|Q_SLOTS)?\s*:(?!:)", body[i:])
            pending = re.sub(r"\b(Q_OBJECT|Q_GADGET)\b", "", "".join(stmt)).strip()
            if m and not pending:
                public = m.group(1) == "public"
                stmt = []
                i += m.end()
                continue
        if ch == "{":
            depth += 1
            stmt.append(ch)
        elif ch == "}":
            depth -= 1
            stmt.append(ch)
            if depth == 0:
                s = "".join(stmt).strip()
                # A function body or a nested type ends the statement; an initialiser in
                # braces (`int x{3};`) goes on to its semicolon.
                if "(" in s.split("{", 1)[0] or re.match(r"(enum|struct|class|union)\b", s):
                    stmt = []
        elif ch == ";" and depth == 0:
            s = "".join(stmt).strip()
            stmt = []
            if public:
                members.extend(declared_data(s))
        else:
            stmt.append(ch)
        i += 1
    return members


def declared_data(s):
    s = re.sub(r"\s+", " ", s).strip()
    s = re.sub(r"^(Q_OBJECT|Q_GADGET)\s*", "", s)
    if not s or re.match(r"(using|friend|typedef|static|enum|struct|class|union|template|Q_[A-Z_]+)\b", s):
        return []
    if re.search(r"\boperator\b", s):
        return []
    bare = remove_template_args(s)
    head = re.split(r"[={]", bare, 1)[0]
    if "(" in head:
        # A function, unless the parenthesis holds a pointer declarator: `void (*f)(int)`.
        if not re.search(r"\(\s*[*&]\s*\w+\s*\)", head):
            return []
    names = []
    for decl in top_level(s, ","):
        decl = re.split(r"[={]", remove_template_args(decl), 1)[0]
        decl = re.sub(r"\[[^\]]*\]", "", decl)
        m = re.search(r"(\w+)\s*\)?\s*(:\s*\d+)?\s*$", decl.strip())
        if m:
            names.append(m.group(1))
    return names


def find_class(files, name):
    for rel in files:
        if not rel.endswith(".h"):
            continue
        text = strip_comments_and_strings(read(rel))
        kind, body, bases = class_body(text, name)
        if body is not None:
            return rel, kind, body, bases
    return None, None, None, None


def class_with_bases(files, name):
    """(header, class, public data members) for the class and, recursively, its own bases."""
    out = []
    rel, kind, body, bases = find_class(files, name)
    if rel is None:
        return out
    out.append((rel, name, public_data_members(kind, body)))
    for base in re.findall(r"(?:public|protected|private)?\s*([A-Za-z_]\w*)\s*(?:,|$)", (bases or "").strip(" :")):
        if base.startswith(("Q", "public", "protected", "private")) and not base.startswith("T"):
            continue
        out.extend(class_with_bases(files, base))
    return out


def function_length(files, qualified):
    pattern = re.compile(r"\b" + re.escape(qualified) + r"\s*\([^)]*\)\s*(const\s*)?\{")
    for rel in files:
        if not rel.endswith(".cpp"):
            continue
        raw = read(rel)
        text = strip_comments_and_strings(raw)
        m = pattern.search(text)
        if not m:
            continue
        depth, i = 1, m.end()
        while i < len(text) and depth:
            depth += {"{": 1, "}": -1}.get(text[i], 0)
            i += 1
        return rel, text.count("\n", m.start(), i) + 1
    return None, 0


INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def include_graph(files):
    """Edges from each file to the files it includes, and from each header to the source files
    that define its classes' methods: a header stands for its classes, so x.cpp needing y.h while
    y's methods (in y.cpp or elsewhere) need x.h is a circle."""
    known = set(files)
    declared = {}
    for rel in files:
        if rel.endswith(".h"):
            text = strip_comments_and_strings(read(rel))
            for m in re.finditer(r"\b(?:class|struct)\s+(\w+)\s*(?:final\s*)?(?::[^;{]*)?\{", text):
                declared.setdefault(m.group(1), rel)
    definition = re.compile(r"^[A-Za-z][^\n;=]*?\b(\w+)::~?\w+\s*\([^;]*?$", re.M)
    graph = defaultdict(set)
    for rel in files:
        here = os.path.dirname(rel)
        for inc in INCLUDE.findall(read(rel)):
            for cand in (os.path.normpath(os.path.join(here, inc)), os.path.normpath(inc)):
                if cand in known:
                    graph[rel].add(cand)
                    break
        if rel.endswith(".cpp"):
            for name in set(definition.findall(strip_comments_and_strings(read(rel)))):
                if name in declared:
                    graph[declared[name]].add(rel)
    return graph


def largest_cycle(files, graph):
    """Tarjan's strongly connected components, iteratively; returns the largest one."""
    index, low, on_stack, stack, best = {}, {}, set(), [], []
    counter = 0
    for root in files:
        if root in index:
            continue
        work = [(root, iter(sorted(graph[root])))]
        index[root] = low[root] = counter
        counter += 1
        stack.append(root)
        on_stack.add(root)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph[child]))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                comp = []
                while True:
                    w = stack.pop()
                    on_stack.discard(w)
                    comp.append(w)
                    if w == node:
                        break
                if len(comp) > len(best):
                    best = comp
    return sorted(best) if len(best) > 1 else []


def folder_of(rel):
    return rel.split(os.sep, 1)[0] if os.sep in rel else "."


NARROW_INTERFACE = "mainwindow/windowhost.h"


def main():
    listing = "--list" in sys.argv[1:]
    files = sorted(source_files())

    # Whole-window references outside the window's own folders.
    window_ref = re.compile(r"\bBrowser\s*(\.|->)")
    class_ref = re.compile(r"\b" + WINDOW_CLASS + r"\b")
    refs, class_refs = defaultdict(int), defaultdict(int)
    includers = []
    included = defaultdict(int)
    for rel in files:
        folder = folder_of(rel)
        if folder in WINDOW_FOLDERS:
            continue
        raw = read(rel)
        text = strip_comments_and_strings(raw)
        refs[folder] += len(window_ref.findall(text))
        class_refs[folder] += len(class_ref.findall(text))
        # The narrow window interface is the one mainwindow/ header a feature folder may include.
        wide = [inc for inc in INCLUDE.findall(raw) if inc.startswith("mainwindow/") and inc != NARROW_INTERFACE]
        if wide:
            includers.append(rel)
            for inc in wide:
                included[inc] += 1
    total = sum(refs.values())
    print(f"Whole-window references outside {'/ and '.join(WINDOW_FOLDERS)}/: {total}")
    for folder in sorted(refs, key=lambda f: -refs[f]):
        if refs[folder] or class_refs[folder]:
            print(f"  {folder + '/':16} Browser. {refs[folder]:5}   {WINDOW_CLASS} {class_refs[folder]:4}")
    print(f"Files outside them that include a mainwindow/ header other than {NARROW_INTERFACE}: {len(includers)}")
    print("  " + ", ".join(f"{inc.split('/')[-1]} {n}" for inc, n in sorted(included.items(), key=lambda i: -i[1])))
    if listing:
        for rel in includers:
            print("  " + rel)

    # The main window class and its bases.
    parts = class_with_bases(files, WINDOW_CLASS)
    members = sum(len(m) for _h, _c, m in parts)
    headers = sorted({h for h, _c, _m in parts})
    header_lines = sum(read(h).count("\n") for h in headers)
    print(f"{WINDOW_CLASS}: {members} public data members in {len(parts)} classes "
          f"({', '.join(c + ' ' + str(len(m)) for _h, c, m in parts)})")
    print(f"  its headers: {header_lines} lines in {len(headers)} files ({', '.join(headers)})")
    where, length = function_length(files, f"{WINDOW_CLASS}::{WINDOW_CREATION}")
    print(f"  {WINDOW_CREATION}: {length} lines ({where})")
    cpp_files = [f for f in files if f.endswith(".cpp") and
                 re.search(r"\b" + WINDOW_CLASS + r"::\w+\s*\(", read(f))]
    print(f"  files defining its methods: {len(cpp_files)}")

    # The tab button.
    tab = class_with_bases(files, TAB_BUTTON_CLASS)
    if tab:
        rel, _c, m = tab[0]
        print(f"{TAB_BUTTON_CLASS}: {len(m)} public data members ({rel})")
        if listing:
            print("  " + ", ".join(m))

    # The include circle.
    cycle = largest_cycle(files, include_graph(files))
    folders = sorted({folder_of(f) for f in cycle})
    print(f"Largest circle of files that include each other: {len(cycle)} files in "
          f"{len(folders)} folders ({', '.join(folders)})")
    if listing:
        for rel in cycle:
            print("  " + rel)


if __name__ == "__main__":
    main()
