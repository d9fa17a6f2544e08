#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite (embedded databases, a private
# Firebird server on loopback, and the GUI tests offscreen). Exit code non-zero on any failure.
#   ./test.sh                              the suite, in build/
#   ./test.sh --sanitize=address,undefined the suite built with ASan and UBSan, in build-asan/
#   ./test.sh --sanitize=thread            the tests that start threads, with TSan, in build-tsan/
# Under a sanitizer the first report ends the test that made it (and the run fails); the
# suppressions in scripts/sanitizers/ name only code that is not ours.
set -euo pipefail
cd "$(dirname "$0")"
root="$PWD"
sanitize=""
for a in "$@"; do
  case "$a" in
  --sanitize=*) sanitize=${a#--sanitize=} ;;
  *) echo "Opzione sconosciuta: $a (uso: ./test.sh [--sanitize=address,undefined|thread])" >&2; exit 2 ;;
  esac
done
scripts/setup-deps.sh
case "$sanitize" in
"")
  dir=build
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
  ;;
address,undefined | undefined,address)
  dir=build-asan
  cmake --preset asan >/dev/null
  sup="$root/scripts/sanitizers"
  # No interception of __tls_get_addr: the embedded Firebird engine is a plug-in unloaded at
  # exit, and the dynamic TLS the runtime had recorded for it then points at freed memory, which
  # crashed LeakSanitizer's tracer at exit ("Tracer caught signal 11") after the tests passed.
  export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0"
  export LSAN_OPTIONS="suppressions=$sup/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$sup/ubsan.supp"
  ;;
thread)
  dir=build-tsan
  cmake --preset tsan >/dev/null
  # No lock-order check: the embedded Firebird engine holds more locks at once than the
  # detector can track (it stops the process with a CHECK failure in sanitizer_deadlock_detector),
  # and every cycle it reported was inside the engine or its client library. A child process
  # (the server restarts) may start threads after fork: the tool would end it, not check it.
  export TSAN_OPTIONS="halt_on_error=1:detect_deadlocks=0:die_after_fork=0:suppressions=$root/scripts/sanitizers/tsan.supp"
  ;;
*) echo "--sanitize: address,undefined oppure thread" >&2; exit 2 ;;
esac
if [[ "$sanitize" == thread ]]; then
  # Only the binaries whose cases start threads (the run takes no other).
  cmake --build "$dir" -j"$(nproc)" --target zelm_test_threads
else
  cmake --build "$dir" -j"$(nproc)"
fi
scripts/check-format.sh
scripts/check-layers.sh

srv=$(mktemp -d /tmp/zelm-fbserver.XXXXXX)
port=${ZELM_TEST_SERVER_PORT:-3055}
# A port something else already listens on (another run's server) is skipped.
while (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do port=$((port + 1)); done
# The cleanup never changes the verdict: a red run stays red, a green one green.
cleanup() {
  local rc=$?
  set +e
  "$root/scripts/fbserver.sh" stop "$srv" >/dev/null 2>&1
  rm -rf "$srv" 2>/dev/null || { sleep 1; rm -rf "$srv" 2>/dev/null; }
  exit "$rc"
}
trap cleanup EXIT
# Half the suite runs on the server: without it the run proves nothing about a site.
if ! scripts/fbserver.sh start "$srv" "$port"; then
  echo "ERRORE: il server Firebird di prova non si è avviato (porta $port): i test in modalità" \
    "server non possono girare, la verifica si ferma qui." >&2
  exit 1
fi
export ZELM_TEST_SERVER="127.0.0.1/$port"
export ZELM_TEST_SERVER_DIR="$srv/db"
export QT_QPA_PLATFORM=offscreen
# The suites assert the Italian texts; the English ones choose their language themselves.
unset LC_ALL LC_MESSAGES
export LANG=C.UTF-8
cd "$dir"
log=$(mktemp /tmp/zelm-ctest.XXXXXX)
status=0
case "$sanitize" in
"") ctest --output-on-failure -j2 --timeout 600 2>&1 | tee "$log" || status=$? ;;
# The package is built and checked from the plain tree; the office's own process is not ours.
address,undefined | undefined,address)
  ctest --output-on-failure -j2 --timeout 1200 -LE package 2>&1 | tee "$log" || status=$?
  ;;
# What starts threads (label "threads"): the lookups' background attachment, the viewer's
# thumbnails, the parked connections, the grid's fetch, the server restarts, the site
# credentials, several processes and users at once.
thread) ctest --output-on-failure -j2 --timeout 1200 -L threads 2>&1 | tee "$log" || status=$? ;;
esac
# A green run checked every behaviour: a skipped case (no server, no office, a missing tool) fails
# it. The summary says how many cases ran in each mode.
skipped=$(grep -cE '^[[:space:]]+[0-9]+ - .*\((Skipped|Disabled|Not Run)\)$' "$log" || true)
passed() { grep -E "Test +#[0-9]+: .*Passed" "$log" | grep -cE "$1" || true; }
ran=$(passed .)
server=$(passed '/Server[[:alnum:]_]* ')
embedded=$(passed '/Embedded[[:alnum:]_]* ')
echo "Riepilogo: $ran test superati: $embedded su archivio locale, $server sul server di prova," \
  "$((ran - server - embedded)) senza modalità (unità, finestre, programmi interi); saltati: $skipped"
rm -f "$log"
if [[ "$skipped" -gt 0 ]]; then
  echo "ERRORE: $skipped test saltati: una verifica che salta qualcosa non è superata." >&2
  [[ "$status" -eq 0 ]] && status=1
fi
exit "$status"
