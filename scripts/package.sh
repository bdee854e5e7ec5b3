#!/usr/bin/env bash
# Builds the program and makes the Debian package pixanto_VERSION_amd64.deb in
# the build folder with CPack; then lintian checks it when installed
# (bash scripts/package.sh --lintian installs it first).
set -euo pipefail
cd "$(dirname "$0")/.."
lint=0
if [[ ${1:-} == --lintian ]]; then
  lint=1
  shift
  bash scripts/deps.sh lintian
else
  bash scripts/deps.sh
fi
bash scripts/build.sh
build_dir=${PIXANTO_BUILD_DIR:-build}
(cd "$build_dir" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build_dir"/pixanto_*_*.deb | head -n1)
echo "wrote $deb"
if ((lint)) || command -v lintian >/dev/null; then
  lintian --info "$deb"
fi
