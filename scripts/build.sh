#!/usr/bin/env bash
# Configures and builds into build/ (or $PIXANTO_BUILD_DIR); rebuilds only what changed.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${PIXANTO_BUILD_DIR:-build}
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
fi
cmake --build "$build_dir" -j "$(nproc)"
