#!/usr/bin/env bash
# Installs what is missing, builds, and starts the desktop program on the default budget file.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "tallowen: no display available (set DISPLAY, or run under xvfb-run)" >&2
  exit 1
fi
bash scripts/build.sh >&2
exec ./build/tallowen "$@"
