#!/usr/bin/env bash
# Builds both presets (plain, and AddressSanitizer + UndefinedBehaviorSanitizer)
# and runs every test in each.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
for preset in default asan; do
  echo "== $preset =="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset" -j "$(nproc)"
done
