# Sourced by the bench-*.sh scripts: the pixanto-cli to time (the first
# argument, or the build's) in $cli, /usr/bin/time at hand, and a scratch
# folder $work removed on exit.
cd "$(dirname "${BASH_SOURCE[0]}")/.."
cli=${1:-${PIXANTO_BUILD_DIR:-build}/src/cli/pixanto-cli}
[ -x "$cli" ] || { echo "no pixanto-cli at $cli (build first)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package: time)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
