#!/usr/bin/env bash
# Installs what is missing, builds, and starts the desktop program. Without a
# display the program says that it needs a desktop session, shows
# pixanto-cli doing the same job and exits 1.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
build_dir=${PIXANTO_BUILD_DIR:-build}
if [ -x "$build_dir/src/app/pixanto" ]; then
  exec "$build_dir/src/app/pixanto" "$@"
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "pixanto 需要桌面会话，这里无法打开显示。不用窗口也可以用 pixanto-cli 做同样的事：" >&2
  echo "  \$ pixanto-cli render --preview 字" >&2
  "$build_dir/src/cli/pixanto-cli" render --preview 字 || true
  exit 1
fi
exec "$build_dir/src/cli/pixanto-cli" "${@:---help}"
