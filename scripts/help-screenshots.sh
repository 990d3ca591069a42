#!/usr/bin/env bash
# Takes the pictures of the help pages again from the real windows (after a window changed):
# builds the widget tests and runs the picture maker on a sample budget, writing
# src/resources/help/img/*.png. Runs under xvfb-run when it is installed, offscreen otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake --build "$build" -- tallowen_ui_tests
export TALLOWEN_HELP_SCREENSHOTS=$PWD/src/resources/help/img
run=("$build/tests/tallowen_ui_tests" --gtest_filter='HelpScreenshots.*')
if command -v xvfb-run >/dev/null; then
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}"
else
  QT_QPA_PLATFORM=offscreen "${run[@]}"
fi
ls -l "$TALLOWEN_HELP_SCREENSHOTS"
