#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The test suite under AddressSanitizer with UndefinedBehaviorSanitizer, and
# the tests labelled "fils" (the bridge and the prints' writer, the round,
# the store, audio, the selection and the results: every place where threads
# meet) under ThreadSanitizer. Any report
# fails the run, and so does a selection that finds no test.
# Usage: sanitiseurs.sh [construire | tester]
#   with no argument, builds and runs both; "construire" only builds the two
#   trees, "tester" only runs the tests of trees already built (CI builds
#   them while the plain suite runs).
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
supp="$racine/tests/sanitiseurs"
asan="$racine/build-asan"
tsan="$racine/build-tsan"
quoi=${1:-tout}

construire_asan() {
    bash "$racine/scripts/construire.sh" "$asan" \
        -DZENTIRO_SANITIZE=address,undefined -DZENTIRO_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
}

# The ThreadSanitizer tree builds only the programs of the tests it runs.
construire_tsan() {
    cmake -S "$racine" -B "$tsan" -DZENTIRO_SANITIZE=thread -DZENTIRO_BENCH=OFF \
        -DCMAKE_BUILD_TYPE=Debug >/dev/null
    local cibles
    mapfile -t cibles < <(ctest --test-dir "$tsan" -N -L '^fils$' | sed -n 's/^ *Test *#[0-9]*: //p')
    ((${#cibles[@]})) || { echo "aucun test étiqueté fils" >&2; return 1; }
    cmake --build "$tsan" -j"$(nproc)" --target "${cibles[@]}"
}

tester_asan() {
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    LSAN_OPTIONS="suppressions=$supp/lsan.supp" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LIMITE_FERMETURE_MS=5000 \
        bash "$racine/scripts/lancer_tests.sh" "$asan"
}

# Qt is not built with ThreadSanitizer: its thread pool, which paints and
# converts images, hands memory between its own threads through futexes that
# the sanitizer cannot see. ignore_noninstrumented_modules drops the accesses
# that Qt's own code makes through malloc, new, delete and memmove; every
# access made by our code, on any thread, is still checked.
tester_tsan() {
    TSAN_OPTIONS="ignore_noninstrumented_modules=1:halt_on_error=1:second_deadlock_stack=1" \
        bash "$racine/scripts/lancer_tests.sh" "$tsan" -L '^fils$'
}

bash "$racine/scripts/installer.sh" --tests
case "$quoi" in
construire)
    construire_asan
    construire_tsan
    ;;
tester)
    tester_asan
    tester_tsan
    ;;
tout)
    construire_asan
    # The ThreadSanitizer tree builds while the AddressSanitizer tests run,
    # at the lowest priority: those tests mostly wait on the game, and the
    # ones that time it keep the processor they need.
    mkdir -p "$tsan"
    (renice -n 19 -p "$BASHPID" >/dev/null; construire_tsan) >"$tsan/construction.log" 2>&1 &
    construction=$!
    statut=0
    tester_asan || statut=$?
    wait "$construction" || { cat "$tsan/construction.log" >&2; exit 1; }
    ((statut == 0)) || exit "$statut"
    tester_tsan
    ;;
*)
    echo "usage : sanitiseurs.sh [construire | tester]" >&2
    exit 2
    ;;
esac
