#!/usr/bin/env bash
# The sanitizer job: builds the libraries, the game, the tests and the fuzz harnesses with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer (build-asan), runs the whole test suite there (the
# end-to-end scenarios run the sanitized game), then every fuzz harness for a few seconds.
# Any memory fault, leak or undefined behaviour fails the run; leaks that the checker can trace to the
# software GL driver's libraries are suppressed by those names (scripts/lsan.supp).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh --sanitizer
BUILD_DIR=${ASAN_BUILD_DIR:-build-asan}
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCITYDRIVE_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" --parallel
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:check_initialization_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
# The suites that open a GL window (through the render test fixture or the window itself) draw with the
# software GL driver (Mesa's llvmpipe), which keeps allocations of its own for the process's life. Its
# code has no frame pointers, so the checker's fast unwinder cannot name the driver's library for a
# suppression (the slow one takes minutes per test): those suites run without the leak checker, still
# under every memory and undefined-behaviour check. They are found in the test sources, so a new window
# test needs nothing here.
GL_SUITES="^($(grep -rlE 'RenderFixture.h|Window::Open|SDL_VIDEODRIVER' tests |
  xargs grep -ohE '^TEST(_F|_P)?\( *[A-Za-z0-9_]+' | sed -E 's/.*\( *//' | sort -u | paste -sd'|'))[.]"
(cd "$BUILD_DIR" && ctest --output-on-failure --parallel "$(nproc)" --timeout 900 -E "$GL_SUITES")
(cd "$BUILD_DIR" && ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" \
  ctest --output-on-failure --parallel "$(nproc)" --timeout 900 -R "$GL_SUITES")
./scripts/fuzz.sh --seconds "${FUZZ_SECONDS:-5}" "$BUILD_DIR"
