#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The test suite under AddressSanitizer with UndefinedBehaviorSanitizer, and
# the tests labelled "fils" (the bridge and the prints' writer, the round,
# the store, audio, the selection and the results: every place where threads
# meet) under ThreadSanitizer. Any report
# fails the run, and so does a selection that finds no test.
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
supp="$racine/tests/sanitiseurs"
bash "$racine/scripts/installer.sh"

bash "$racine/scripts/construire.sh" "$racine/build-asan" \
    -DZENTIRO_SANITIZE=address,undefined -DZENTIRO_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
LSAN_OPTIONS="suppressions=$supp/lsan.supp" \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LIMITE_FERMETURE_MS=5000 \
    ctest --test-dir "$racine/build-asan" --output-on-failure -j2 --no-tests=error

bash "$racine/scripts/construire.sh" "$racine/build-tsan" \
    -DZENTIRO_SANITIZE=thread -DZENTIRO_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
# Qt is not built with ThreadSanitizer: its thread pool, which paints and
# converts images, hands memory between its own threads through futexes that
# the sanitizer cannot see. ignore_noninstrumented_modules drops the accesses
# that Qt's own code makes through malloc, new, delete and memmove; every
# access made by our code, on any thread, is still checked.
TSAN_OPTIONS="ignore_noninstrumented_modules=1:halt_on_error=1:second_deadlock_stack=1" \
    ctest --test-dir "$racine/build-tsan" --output-on-failure -j2 --no-tests=error -L '^fils$'
