#!/usr/bin/env bash
# Builds the two Debian packages with the distribution's hardening flags in
# build-deb/ (or $PIXANTO_DEB_BUILD_DIR): pixanto-cli_VERSION_amd64.deb (the
# command-line tool, no Qt) and pixanto_VERSION_amd64.deb (the desktop
# program). Two runs on one commit give the same bytes.
# --lintian installs lintian first and fails unless it finds nothing
# (packaging/lintian-check.sh says which one finding is known to be false).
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
build_dir=${PIXANTO_DEB_BUILD_DIR:-build-deb}
mapfile -t debs < <(bash packaging/build-deb.sh "$build_dir")
printf 'wrote %s\n' "${debs[@]}"
if ((lint)) || command -v lintian >/dev/null; then
  bash packaging/lintian-check.sh "${debs[@]}"
fi
