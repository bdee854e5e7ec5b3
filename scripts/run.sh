#!/usr/bin/env bash
# Installs what is missing, builds, and starts the desktop program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
build_dir=${PIXANTO_BUILD_DIR:-build}
if [ -x "$build_dir/src/app/pixanto" ]; then
  exec "$build_dir/src/app/pixanto" "$@"
fi
exec "$build_dir/src/cli/pixanto-cli" "${@:---help}"
