#!/usr/bin/env bash
# Fresh machine to full test run: installs what is missing, builds, runs every test.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/setup.sh"
echo "== testing"
cd "$BUILD"
ctest --output-on-failure -j "$(nproc)" --timeout 300
