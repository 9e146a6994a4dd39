#!/usr/bin/env bash
# Builds the fuzz programs (preset "fuzz": clang, libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs one of them, or each in turn, for
# a number of seconds on its corpus (QV_FUZZ_PRESET=clang takes them from the
# clang preset's build instead, as the tests do after building it):
#
#   scripts/fuzz.sh modulefile 300     one program for five minutes
#   scripts/fuzz.sh all 5              every program for five seconds (CI)
#
# The committed seeds (fuzz/corpus/<name>) are only read; what a run finds
# goes to build/<preset>/corpus/<name>, and an input that crashes, breaks an
# invariant or hangs to build/<preset>/crashes/<name>/. The exit status is non-zero
# when any program failed; the failing inputs replay with
#   build/<preset>/bin/fuzz_<name> build/<preset>/crashes/<name>/<file>
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    echo "usage: scripts/fuzz.sh NAME|all SECONDS" >&2
    echo "names: $(programs | tr '\n' ' ')" >&2
    exit 2
}
# The programs: one per fuzz/<name>.cpp.
programs() {
    for f in fuzz/*.cpp; do basename "$f" .cpp; done
}
# The dictionary a program uses, if any.
dictionary() {
    case "$1" in
        modulefile | procindex | scan | declparse | fragment | templates | buildentry | numbering | explicitarg | codeline | typedtext | procspan | vbaline)
            echo fuzz/vba.dict
            ;;
        inifile | profile) echo fuzz/ini.dict ;;
        registry) echo fuzz/registry.dict ;;
        rtf) echo fuzz/rtf.dict ;;
        tli) echo fuzz/tli.dict ;;
        opcpackage | workbook | worddocument) echo fuzz/opc.dict ;;
        accesstext) echo fuzz/accesstext.dict ;;
        directaccess) echo fuzz/directaccess.dict ;;
    esac
}

[[ $# -eq 2 && $2 =~ ^[0-9]+$ ]] || usage
if [[ $1 == all ]]; then
    names=$(programs)
else
    programs | grep -x -- "$1" >/dev/null || usage
    names=$1
fi
seconds=$2

preset=${QV_FUZZ_PRESET:-fuzz}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target qv_fuzz -j 3

build=build/$preset
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:quarantine_size_mb=64}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

failed=()
for name in $names; do
    corpus="$build/corpus/$name"
    crashes="$build/crashes/$name"
    mkdir -p "$corpus" "$crashes" "fuzz/corpus/$name"
    # The Machine's private home goes here, not into the system's temp
    # folder; a crashed run leaves it behind, so each run clears it first.
    export TMPDIR="$PWD/$build/tmp/$name"
    rm -rf "$TMPDIR"
    mkdir -p "$TMPDIR"
    args=(-max_total_time="$seconds" -timeout=25 -rss_limit_mb=2560 -print_final_stats=1
          -artifact_prefix="$crashes/")
    dict=$(dictionary "$name")
    if [[ -n $dict ]]; then args+=(-dict="$dict"); fi
    echo "== fuzz_$name: $seconds s"
    if ! "$build/bin/fuzz_$name" "${args[@]}" "$corpus" "fuzz/corpus/$name" >"$build/fuzz_$name.log" 2>&1; then
        failed+=("$name")
        echo "fuzz_$name FAILED (log: $build/fuzz_$name.log, inputs: $crashes/)" >&2
        grep -E "^==[0-9]+==ERROR|invariant broken|runtime error|^SUMMARY" "$build/fuzz_$name.log" | head -5 >&2 || true
    fi
    grep -E "^(#[0-9]+\s+DONE|stat::number_of_executed_units|stat::peak_rss_mb)" "$build/fuzz_$name.log" || true
    rm -rf "$TMPDIR"
done

if ((${#failed[@]})); then
    echo "failed: ${failed[*]}" >&2
    exit 1
fi
