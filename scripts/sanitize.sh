#!/usr/bin/env bash
# Builds the whole test suite, the window tests included, with
# AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and runs
# it offscreen; any sanitizer report fails the run. Then the memory check of
# the editor soak (scripts/memcheck.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/deps.sh valgrind heaptrack

build_dir=${PIXANTO_ASAN_BUILD_DIR:-build-asan}
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  cmake -S . -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPIXANTO_SANITIZE=ON -DPIXANTO_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build_dir" -j "$(nproc)"

export QT_QPA_PLATFORM=offscreen
# Full stacks for every allocation, so the leak suppressions can name the
# one system function they excuse (scripts/lsan.supp).
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:fast_unwind_on_malloc=0:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:detect_invalid_pointer_pairs=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0
(cd "$build_dir" && ctest --output-on-failure -j "$(nproc)" --timeout 900)

bash scripts/memcheck.sh
