#!/usr/bin/env bash
# The long resource soak: a million calls of every routine that allocates,
# a hundred thousand GETFILEINFOQQ searches and SYSTEMQQ, SYSTEM and RUNQQ
# runs; heap, open descriptors and child processes must stay flat. Prints one
# line per routine. DRAVPORT_SOAK_CALLS changes the million.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/setup.sh"
echo "== soaking (${DRAVPORT_SOAK_CALLS:-1000000} calls a routine)"
DRAVPORT_SOAK_CALLS="${DRAVPORT_SOAK_CALLS:-1000000}" "$BUILD/tests/test_soak_posix" --gtest_brief=1
