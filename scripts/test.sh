#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (unit, gui, web, e2e).
# Extra arguments go to ctest, e.g. `scripts/test.sh -L unit`. Without them the unit and gui
# tests then run once more with the clock 400 days ahead (scripts/clocktest.sh), so that a test
# or a date rule that holds only on some days fails today.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" -DBUILD_TESTING=ON -DCORVALON_WERROR=ON
cd "${CORVALON_BUILD_DIR:-$top/build}"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300 "$@"
if [[ $# -eq 0 ]]; then
  "$top/scripts/clocktest.sh" +400d
fi
