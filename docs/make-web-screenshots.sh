#!/usr/bin/env bash
# The screenshots of kovactl serve in docs/ (web-desktop-*.png, web-phone-*.png): the browser test
# run with docs/ as its output folder. Needs a build (./setup.sh), Debian's chromium and
# playwright-core (cd tests/web && npm install).
set -euo pipefail
cd "$(dirname "$0")/.."
node tests/web/browser-test.mjs "${BUILD_DIR:-build}/bin" . docs
