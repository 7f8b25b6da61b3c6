#!/usr/bin/env bash
# Measures the path a typed address takes from the address bar to the engine's load.
#
# Runs one address bar web test (an address typed into the address bar of a real window, then
# Enter; with --alt the Alt+Enter case, which opens the next free tab) under gdb. The address
# bar's Enter handler arms two watches:
#   - every function defined in src/mainwindow/ (the window and its features): each call made
#     between the Enter and the load is a trip back through the window;
#   - the engine's load (TEmbeddedWB::startOwnNavigation handing the request to the engine
#     page): its first hit prints the backtrace and ends the run.
# The figures:
#   - the project's source files on the backtrace from the key handler to the load, outermost
#     first, each once, and how many there are;
#   - the frames of that backtrace that lie in src/mainwindow/;
#   - the functions of src/mainwindow/ called between the Enter and the load, each once.
#
# Usage: scripts/addresspath.sh [--alt] [--quick] [build dir]
#   build dir: ./build or $CORVALON_BUILD_DIR unless given
#   --quick: the backtrace only, without the watch on src/mainwindow/ (listing its functions
#            takes gdb half a minute or more)
# The build measured is the one given; its CMAKE_BUILD_TYPE is printed with the figures. With
# an optimised build gdb still names inlined calls from the debug info (RelWithDebInfo has it),
# but a call inlined away leaves no breakpoint hit: measure a Debug build to see every call.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
test_name=AddressBarWebTest.EscRestoresTheFormerAddressAndTypedTextIsNavigatedAsTyped
arm_condition='key == 0x01000004 || key == 0x01000005' # Qt::Key_Return, Qt::Key_Enter
case_name=Enter
watch=1
while [[ "${1:-}" == --* ]]; do
    case $1 in
    --alt)
        test_name=AddressBarWebTest.TextThatCannotBeAnAddressIsSearchedWithTheSearchBoxEngine
        arm_condition='(key == 0x01000004 || key == 0x01000005) && (shift.i & 0x08000000) != 0' # Qt::AltModifier
        case_name=Alt+Enter
        ;;
    --quick) watch=0 ;;
    *)
        echo "addresspath: unknown option $1" >&2
        exit 2
        ;;
    esac
    shift
done
build=${1:-${CORVALON_BUILD_DIR:-$top/build}}
build=$(cd "$build" && pwd)
program=$(find "$build/tests" -type f -name mainwindow_addressbar_web_test -perm -u+x | head -n1)
if [[ -z "$program" ]]; then
    echo "addresspath: no mainwindow_addressbar_web_test under $build/tests (build with -DBUILD_TESTING=ON)" >&2
    exit 2
fi
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")

# The engine's load: the line in startOwnNavigation that hands the request to the page.
web=$top/src/platform/webbrowser.cpp
load_line=$(awk '/^void TEmbeddedWB::startOwnNavigation/ { inside = 1 }
                 inside && /m_page->load\(/ { print NR; exit }' "$web")
if [[ -z "$load_line" ]]; then
    echo "addresspath: the engine load in $web was not found" >&2
    exit 2
fi

work=$(mktemp -d)
trap '[[ -n "${ADDRESSPATH_KEEP:-}" ]] && echo "gdb output kept in $work" >&2 || rm -rf "$work"' EXIT

cat >"$work/watch.py" <<'EOF'
import re
import gdb

# The debug info may name the sources of another checkout (a shared compiler cache): a file
# is the project's when its path has a src/<module>/ part.
SOURCE = re.compile(r"/src/([a-z]+/[^/]+)$")

def project_file(path):
    m = SOURCE.search(path or "")
    return m.group(1) if m else None

window_calls = []

class WindowCall(gdb.Breakpoint):
    def stop(self):
        frame = gdb.selected_frame()
        name = frame.name() or "?"
        window_calls.append(name)
        return False

window_places = []
window_breakpoints = []

# The functions are listed before the run; their breakpoints are set only once the key handler
# arms them, since gdb would place every one again at each library the program loads.
def watch_window():
    listing = gdb.execute("info functions -n .", to_string=True)
    current = None
    for line in listing.splitlines():
        if line.startswith("File "):
            current = line[5:].rstrip(":")
            continue
        m = re.match(r"^(\d+):", line)
        if m and current and (project_file(current) or "").startswith("mainwindow/"):
            window_places.append("%s:%s" % (current, m.group(1)))

def arm():
    if window_places and not window_breakpoints:
        for place in window_places:
            try:
                window_breakpoints.append(WindowCall(place, internal=True))
            except gdb.error:
                pass  # a line with no code of its own (a declaration in a header)
    for b in window_breakpoints:
        b.enabled = True

def report():
    for b in window_breakpoints:
        b.enabled = False
    print("==== backtrace ====")
    frame = gdb.newest_frame()
    while frame is not None:
        # The file of the function itself (an inlined call's line may lie in a Qt header).
        function = frame.function()
        sal = frame.find_sal()
        symtab = function.symtab if function is not None else sal.symtab
        path = symtab.fullname() if symtab else ""
        print("frame\t%s\t%s" % (project_file(path) or "-", frame.name() or "?"))
        frame = frame.older()
    seen = []
    for name in window_calls:
        if name not in seen:
            seen.append(name)
    for name in seen:
        print("windowcall\t%s" % name)
    print("==== end ====")
EOF

cat >"$work/commands.gdb" <<EOF
set pagination off
set confirm off
set breakpoint pending on
handle SIGPIPE SIGUSR1 SIGUSR2 SIG32 SIG33 SIG34 SIG35 nostop noprint pass
source $work/watch.py
python if $watch: watch_window()
break TFavouritesModule::editAddressKeyUp if $arm_condition
commands
silent
python arm()
enable 2
continue
end
break webbrowser.cpp:$load_line
disable 2
commands 2
silent
python report()
kill
quit
end
run
quit
EOF
# The test is stopped at the load and never removes its own folders: they go with $work.
mkdir -p "$work/tmp"
(cd "$build" && TMPDIR="$work/tmp" gdb -batch -nx -x "$work/commands.gdb" --args "$program" --gtest_filter="$test_name") \
    >"$work/gdb.out" 2>&1 || true

if ! grep -q '^==== backtrace ====' "$work/gdb.out"; then
    echo "addresspath: the load after $case_name was not reached; gdb said:" >&2
    tail -n 40 "$work/gdb.out" >&2
    exit 1
fi

sed -n '/^==== backtrace ====/,/^==== end ====/p' "$work/gdb.out" |
    awk -F'\t' -v build_type="${build_type:-unknown}" -v case_name="$case_name" -v watch="$watch" '
        $1 == "frame" && $2 != "-" { frames[n++] = $2 }
        $1 == "windowcall" { calls[c++] = $2 }
        END {
            # Innermost first: read them backwards, from the key handler down to the load.
            for (i = n - 1; i >= 0; --i) {
                file = frames[i]
                if (file ~ /^mainwindow\//)
                    ++window
                if (!(file in seen)) {
                    seen[file] = 1
                    order[files++] = file
                }
            }
            printf "build type: %s; key: %s in the address bar\n", build_type, case_name
            print "files on the chain from the address bar key handler to the engine load:"
            for (i = 0; i < files; ++i)
                printf "  src/%s\n", order[i]
            printf "files: %d\n", files
            printf "frames in src/mainwindow/ on the chain: %d\n", window + 0
            if (!watch) {
                print "functions of src/mainwindow/ called between the key and the load: not watched (--quick)"
                exit
            }
            printf "functions of src/mainwindow/ called between the key and the load: %d\n", c + 0
            for (i = 0; i < c; ++i)
                printf "  %s\n", calls[i]
        }'
