#!/usr/bin/env bash
# Builds Corvalon, installs it into a folder of the user's own and starts it.
# The install folder is $CORVALON_INSTALL_DIR, by default ~/.local/lib/corvalon.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" -DBUILD_TESTING=OFF
install_dir=${CORVALON_INSTALL_DIR:-$HOME/.local/lib/corvalon}
cmake --install "${CORVALON_BUILD_DIR:-$top/build}" --prefix "$install_dir" >/dev/null
exec "$install_dir/Corvalon" "$@"
