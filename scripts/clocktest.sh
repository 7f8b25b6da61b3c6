#!/usr/bin/env bash
# Runs the built tests with the clock the programs read moved, so that a test or a date rule that
# holds only on some days fails today: `scripts/clocktest.sh +400d` (an offset as faketime takes
# it: +400d, -2h, +90) or `scripts/clocktest.sh "2027-12-31 23:59:30"` (the moment the clock
# stands at when the run starts; it goes on from there). Further arguments go to ctest; without
# them the unit and gui labels run. Build first (scripts/test.sh, or scripts/build.sh with
# -DBUILD_TESTING=ON).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
[[ $# -ge 1 ]] || { echo "usage: $0 <+offset|date and time> [ctest arguments]" >&2; exit 2; }
when=$1
shift
command -v faketime >/dev/null || { echo "clocktest: faketime is missing (scripts/install-deps.sh)" >&2; exit 1; }
if [[ $when =~ ^[+-][0-9]+[smhdy]?$ ]]; then
  offset=$when
else
  target=$(date -d "$when" +%s) || exit 2
  offset=$(printf '%+d' $((target - $(date +%s))))
fi
[[ $# -gt 0 ]] || set -- -L 'unit|gui'
cd "${CORVALON_BUILD_DIR:-$top/build}"
echo "clocktest: the clock reads $(faketime -f "$offset" date '+%a %Y-%m-%d %H:%M:%S')"
# Only the wall clock moves: timers, timeouts and waits run on the monotonic clock as they do on
# any day. libfaketime 0.9.10 would still make every timed wait on a condition variable of the
# monotonic clock return at once (Qt's QThread::wait, GStreamer's video sink) unless its
# monotonic fix is off, and would add the offset to the file times that stat() and lstat() give
# but not to those of statx(), which Qt reads: file times are read as they were written.
export FAKETIME_DONT_FAKE_MONOTONIC=1 FAKETIME_FORCE_MONOTONIC_FIX=0 NO_FAKE_STAT=1
exec faketime -f "$offset" ctest --output-on-failure --parallel "$(nproc)" --timeout 300 "$@"
