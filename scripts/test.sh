#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (unit, gui, web, e2e).
# Extra arguments go to ctest, e.g. `scripts/test.sh -L unit`.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" -DBUILD_TESTING=ON -DCORVALON_WERROR=ON
cd "${CORVALON_BUILD_DIR:-$top/build}"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300 "$@"
