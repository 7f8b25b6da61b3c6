#!/usr/bin/env bash
# Builds Corvalon, installs it into a folder of the user's own and starts it through its
# launcher, the copy in the install folder, which hands the start to a browser user's own copy.
# While no browser user exists the user set-up program CorvalUsers opens instead, so that one
# can be created. The install folder is $CORVALON_INSTALL_DIR, by default ~/.local/lib/corvalon.
# Arguments (an address or a file) go to the launcher.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$top/scripts/install-deps.sh"
build=${CORVALON_BUILD_DIR:-$top/build}
# A new build folder is configured without the tests; one configured already (by the tests'
# command, say) keeps its set-up, and the build regenerates itself when a CMake file changed.
# Only the installed programs are brought up to date, so a start with nothing changed waits
# for one quick check.
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${CORVALON_BUILD_TYPE:-RelWithDebInfo}" \
    -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)" --target Corvalon CorvalUsers CorvalSweepwarden CVNCacheMediaTool CVNUpdater
install_dir=${CORVALON_INSTALL_DIR:-$HOME/.local/lib/corvalon}
mkdir -p "$install_dir"
cmake --install "$build" --prefix "$install_dir" >/dev/null

# Each user's program folder holds copies of the programs. A new build brings them up to date,
# as finishing an upgrade would (the copy is replaced, so a running browser keeps its own).
users=0
for folder in "$install_dir"/*/; do
  name=$(basename "$folder")
  case "$name" in kvdat | kvgrf | abouts | *.*) continue ;; esac
  [ -f "$folder/Corvalon" ] || continue
  users=$((users + 1))
  for program in Corvalon CorvalSweepwarden CorvalKindlemaster CVNPrivacyCleanup CVNCacheMediaTool; do
    if [ -f "$install_dir/$program" ] && [ "$install_dir/$program" -nt "$folder/$program" ]; then
      cp --remove-destination "$install_dir/$program" "$folder/$program"
    fi
  done
done

# The web engine refuses to run as root with its sandbox.
if [ "$(id -u)" = 0 ]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi

if [ "$users" = 0 ]; then
  exec "$install_dir/CorvalUsers"
fi
exec "$install_dir/Corvalon" "$@"
