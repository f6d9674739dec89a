#!/usr/bin/env bash
# Fresh machine to demo: installs what is missing, builds, runs the example program.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/setup.sh"
echo "== running examples/demo.f90 (arguments: alpha 'two words' 42)"
echo
"$BUILD/examples/demo" alpha "two words" 42
