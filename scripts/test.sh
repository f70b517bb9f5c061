#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole test suite: a normal build, a build
# with AddressSanitizer and UndefinedBehaviorSanitizer, and short libFuzzer runs. Starts its own
# Xvfb for the tests that need a display.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

zarvo_setup

passed=0
failed=0
# zarvo_ctest DIR TIMEOUT: runs every test of a build and adds its counts to the totals.
zarvo_ctest() {
  local log="$1/ctest.log" status=0
  (cd "$1" && ctest --output-on-failure -j "$ZARVO_JOBS" --timeout "$2") 2>&1 | tee "$log" || status=1
  local line
  line=$(grep -E '[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
  if [ -z "$line" ]; then
    echo "ctest ran no test in $1" >&2
    exit 1
  fi
  local f t
  f=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$line")
  t=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/' <<<"$line")
  passed=$((passed + t - f))
  failed=$((failed + f))
  if [ "$status" -ne 0 ] || [ "$f" -ne 0 ]; then
    echo "tests: $passed passed, $failed failed"
    exit 1
  fi
}

echo "== Formatting"
mapfile -t sources < <(cd "$ZARVO_ROOT" && git ls-files '*.h' '*.cpp' 2>/dev/null || true)
if [ "${#sources[@]}" -gt 0 ]; then
  (cd "$ZARVO_ROOT" && clang-format --dry-run -Werror "${sources[@]}")
fi

echo "== Generated trig table"
python3 "$ZARVO_ROOT/scripts/gen_trig_table.py" --check

zarvo_start_xvfb
echo "Tests that need a display use DISPLAY=$DISPLAY"

echo "== Build"
zarvo_build "$ZARVO_ROOT/build" -DZARVO_WERROR=ON

echo "== clang-tidy"
# The library and the program, with the flags of the build; their own headers are checked too.
# clang-tidy counts the warnings it suppressed in system headers on stderr: that line is dropped.
zarvo_tidy() {
  local out status=0
  out=$(clang-tidy -p "$ZARVO_ROOT/build" --quiet --header-filter="^$ZARVO_ROOT/(common/|[^/]*\.h\$)" "$1" 2>&1) ||
    status=$?
  if [ -n "$out" ]; then
    grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' <<<"$out" || true
  fi
  return "$status"
}
export -f zarvo_tidy
export ZARVO_ROOT
(cd "$ZARVO_ROOT" && git ls-files --full-name ':(glob)common/**/*.cpp' ':(glob)*.cpp') |
  sed "s|^|$ZARVO_ROOT/|" | xargs -P "$ZARVO_JOBS" -n 1 bash -c 'zarvo_tidy "$1"' _

echo "== Tests"
zarvo_ctest "$ZARVO_ROOT/build" 600

echo "== Benchmarks (smoke run)"
for b in "$ZARVO_ROOT"/build/*_bench; do
  [ -x "$b" ] || continue
  "$b" --benchmark_min_time=0.01 >/dev/null
done

echo "== Sanitizer build and tests"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$ZARVO_ROOT/tests/lsan.supp:print_suppressions=0"
zarvo_build "$ZARVO_ROOT/build-asan" -DZARVO_SANITIZE=ON -DZARVO_WERROR=ON -DZARVO_BENCH=OFF
zarvo_ctest "$ZARVO_ROOT/build-asan" 900

if compgen -G "$ZARVO_ROOT/fuzz/*_fuzz.cpp" >/dev/null; then
  echo "== Fuzzing"
  zarvo_build "$ZARVO_ROOT/build-fuzz" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DZARVO_FUZZ=ON \
    -DZARVO_TESTS=OFF -DZARVO_BENCH=OFF
  # A short run with a fixed seed and count, so it ends the same way every time. The image
  # targets load only the formats whose readers no fuzz run has faulted (README, "What it does
  # not do"); the others are passed over. Long runs leave ZARVO_FUZZ_FORMATS unset.
  declare -A formats=(
    [image_fuzz]="BMP,CUR,ICO,JPG,LBM,PNG,PNM,TGA,WEBP,XCF,XV"
    [devilimage_fuzz]="dpx,exr,fits,jp2,jpg,mng,pcx,png,tif"
  )
  # DevIL's readers are slower under the sanitizers; fewer runs keep its share near a minute.
  declare -A runs=([devilimage_fuzz]=5000)
  for f in "$ZARVO_ROOT"/fuzz/*_fuzz.cpp; do
    name=$(basename "$f" .cpp)
    corpus="$ZARVO_ROOT/build-fuzz/corpus-$name"
    rm -rf "$corpus" && mkdir -p "$corpus"
    if [ -d "$ZARVO_ROOT/fuzz/corpus/$name" ]; then cp "$ZARVO_ROOT/fuzz/corpus/$name"/* "$corpus"/; fi
    (cd "$ZARVO_ROOT/build-fuzz" && ZARVO_FUZZ_FORMATS="${formats[$name]:-}" "./$name" -seed=1 -runs="${runs[$name]:-20000}" \
      -max_len=16384 -rss_limit_mb=2048 -timeout=25 "$corpus")
  done
fi

echo "tests: $passed passed, $failed failed"
