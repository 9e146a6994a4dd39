#!/usr/bin/env bash
# Checks the formatting, then builds each preset and runs every test in it:
#   default  GCC, release with debug info
#   clang    Clang, AddressSanitizer + UndefinedBehaviorSanitizer, every target
# so that GCC and Clang each build every target once and every test runs both
# plainly and under the sanitizers; after the default preset's tests each
# benchmark program runs once, briefly. Then each fuzz program, which the
# clang preset builds too, runs for a few seconds.
#
#   bash scripts/test.sh              the above
#   bash scripts/test.sh asan ...     these presets only (no format check, no fuzzing)
#
# Each stage's wall and CPU time is printed at the end (and appended to
# $QV_STAGE_LOG when set, as .ci/run does).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

stages=${QV_STAGE_LOG:-$(mktemp)}
[ -n "${QV_STAGE_LOG:-}" ] || trap 'rm -f "$stages"' EXIT
# stage NAME COMMAND...: runs COMMAND and notes its times under NAME.
stage() {
  local name=$1 TIMEFORMAT
  shift
  echo "== $name" >&2
  TIMEFORMAT="$(printf '%-22s' "$name") %1R s wall  %1U s user  %1S s sys"
  { time "$@" 2>&3; } 3>&2 2>>"$stages"
}

# Every tracked source and header, as the repository's .clang-format wants it.
format_check() {
  local files bad
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
  else
    mapfile -t files < <(find . -path ./build -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | sort)
  fi
  command -v clang-format >/dev/null || { echo "clang-format is not installed" >&2; return 1; }
  local out status=0
  out=$(printf '%s\0' "${files[@]}" | xargs -0 -n 25 -P "$(nproc)" clang-format --dry-run --Werror 2>&1) || status=$?
  bad=$(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$out" | sort -u)
  if [ -n "$bad" ]; then
    echo "clang-format: these files differ from .clang-format (run clang-format -i on them):" >&2
    echo "$bad" | sed 's/^/  /' >&2
    return 1
  elif [ $status -ne 0 ]; then
    echo "$out" >&2
    return 1
  fi
  echo "${#files[@]} files formatted"
}

# Each benchmark program of a preset once, briefly (a benchmark's least run:
# one iteration), several at a time: a benchmark that no longer runs to its
# end fails here rather than unseen. What they measure is not judged.
bench_run() {
  local preset=$1 programs
  mapfile -t programs < <(find "build/$preset/bin" -maxdepth 1 -type f -name 'bench_*' -perm -u+x | sort)
  [ ${#programs[@]} -gt 0 ] || { echo "no benchmark programs in build/$preset/bin" >&2; return 1; }
  printf '%s\0' "${programs[@]}" |
    xargs -0 -n 1 -P "$jobs" sh -c \
      'out=$("$0" --benchmark_min_time=0.001 2>&1) || { printf "%s\n%s failed\n" "$out" "$0" >&2; exit 1; }'
}

presets=("$@")
if [ ${#presets[@]} -eq 0 ]; then
  presets=(default clang)
  stage "format check" format_check
fi
# Half as many jobs as processors (two at least): a compiler run, or a
# sanitized test, takes more processor time the more run beside it (shared
# caches and memory: here a compiler run alone 12 s, one of two 15 s, one of
# eight 18.5 s), so the build and the tests cost about a sixth less processor
# time this way for about half as much again of wall time. QV_JOBS overrides.
jobs=${QV_JOBS:-$(($(nproc) / 2))}
[ "$jobs" -ge 2 ] || jobs=2
for preset in "${presets[@]}"; do
  stage "$preset configure" cmake --preset "$preset" >/dev/null
  stage "$preset build" cmake --build --preset "$preset" -j "$jobs"
  stage "$preset tests" ctest --preset "$preset" -j "$jobs"
  if [ "$preset" = default ]; then
    stage "$preset benchmarks" bench_run "$preset"
  fi
done
if [ $# -eq 0 ]; then
  QV_FUZZ_PRESET=clang stage "fuzz" bash scripts/fuzz.sh all 5
fi

[ -n "${QV_STAGE_LOG:-}" ] || { echo "== times"; cat "$stages"; }
