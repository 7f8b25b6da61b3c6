#!/usr/bin/env bash
# Lists every stand-in left in the source: operations and controls whose feature is not built
# yet, marked with CVN_STANDIN("feature", "operation").
#
#   scripts/standins.sh            the list, one "feature: operation  (file:line)" a line
#   scripts/standins.sh --features the features that still have stand-ins, one a line
#   scripts/standins.sh --check    checks the README's "Not there yet" list against the
#                                  features found: both must name the same features
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"

list() {
    # The macro's own definition and comments that show its use are not stand-ins. No stand-in
    # at all is an empty list, not a failure (grep finds nothing).
    { grep -rn --include='*.cpp' --include='*.h' -E 'CVN_STANDIN\("[^"]+", *"[^"]+"\)' src || true; } \
        | { grep -v '#define CVN_STANDIN' || true; } | { grep -vE '^[^:]+:[0-9]+: *//' || true; } \
        | sed -E 's/^([^:]+):([0-9]+):.*CVN_STANDIN\("([^"]+)", *"([^"]+)"\).*/\3: \4  (\1:\2)/' \
        | sort
}

features() {
    list | sed -E 's/^([^:]+): .*/\1/' | sort -u
}

readme_features() {
    # The bullet lines "- `feature`: ..." under the heading "### Not there yet".
    awk '/^### Not there yet/ { on = 1; next } /^#/ { on = 0 } on' README.md \
        | sed -nE 's/^- `([^`]+)`.*/\1/p' | sort -u
}

case "${1:-}" in
"")
    list
    ;;
--features)
    features
    ;;
--check)
    # A call with a name the script cannot read would escape the list.
    unreadable=$(grep -rn --include='*.cpp' --include='*.h' 'CVN_STANDIN(' src \
        | grep -v '#define CVN_STANDIN' | grep -vE '^[^:]+:[0-9]+: *//' \
        | grep -vE 'CVN_STANDIN\("[^"]+", *"[^"]+"\)' || true)
    if [ -n "$unreadable" ]; then
        echo "stand-ins whose names are not two string literals:" >&2
        echo "$unreadable" >&2
        exit 1
    fi
    found=$(features)
    listed=$(readme_features)
    if [ "$found" != "$listed" ]; then
        echo "README's \"Not there yet\" list and the stand-ins in the source differ:" >&2
        diff <(echo "$listed") <(echo "$found") | sed -nE 's/^< (.*)/  listed in the README, no stand-in left: \1/p; s/^> (.*)/  stand-ins left, not listed in the README: \1/p' >&2
        exit 1
    fi
    echo "$(list | wc -l) stand-ins in $(echo "$found" | grep -c . || true) features, as the README lists"
    ;;
*)
    echo "usage: $0 [--features|--check]" >&2
    exit 2
    ;;
esac
