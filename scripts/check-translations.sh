#!/usr/bin/env bash
# The catalogues beside the sources (translations/): every text the code marks for translation has
# its English form, none is left unfinished, and none stays for a text the code no longer has.
# lupdate reads the sources into temporary copies; the committed catalogues are compared with them.
#   scripts/check-translations.sh             check (CI, ./test.sh)
#   scripts/check-translations.sh --aggiorna  write the new texts into the catalogues (then
#                                             translate those marked unfinished, e.g. in linguist)
#   ... [ROOT]                                another tree (the check's own test uses a fixture)
set -euo pipefail
aggiorna=0
if [[ "${1:-}" == "--aggiorna" ]]; then
  aggiorna=1
  shift
fi
root="$(cd "${1:-$(dirname "$0")/..}" && pwd)"
lupdate=/usr/lib/qt6/bin/lupdate
[[ -x "$lupdate" ]] || lupdate=$(command -v lupdate6 || command -v lupdate || true)
if [[ -z "$lupdate" || ! -x "$lupdate" ]]; then
  echo "ERRORE: lupdate non trovato (pacchetto qt6-l10n-tools)" >&2
  exit 1
fi
sources=()
for d in src host db; do
  [[ -d "$root/$d" ]] && sources+=("$root/$d")
done
tmp=$(mktemp -d /tmp/zelm-traduzioni.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
status=0
# lupdate FILE.ts [extra options]: the sources' texts merged into a copy of FILE.ts.
run() {
  local ts="$1"
  shift
  cp "$root/translations/$ts" "$tmp/$ts"
  if ! "$lupdate" -silent -locations none -extensions cpp,h -source-language it_IT "$@" \
    "${sources[@]}" -ts "$tmp/$ts" >"$tmp/$ts.log" 2>&1; then
    cat "$tmp/$ts.log" >&2
    echo "ERRORE: lupdate non ha letto i sorgenti per $ts" >&2
    exit 1
  fi
  # Warnings (a tr() lupdate cannot place in a context, say) are faults of the source.
  if grep -q . "$tmp/$ts.log"; then
    cat "$tmp/$ts.log" >&2
    status=1
  fi
}
# Italian is the source: its catalogue holds only the plural forms of the texts with a number.
declare -A lingua=([zelm_en.ts]="-target-language en_GB"
                   [zelm_it.ts]="-target-language it_IT -pluralonly")
# Updating, texts gone from the code leave the catalogues at once.
extra=()
[[ $aggiorna -eq 1 ]] && extra=(-no-obsolete)
for ts in zelm_en.ts zelm_it.ts; do
  # shellcheck disable=SC2086 # the options are words
  run "$ts" ${lingua[$ts]} "${extra[@]}"
done
if [[ $aggiorna -eq 1 ]]; then
  cp "$tmp/zelm_en.ts" "$tmp/zelm_it.ts" "$root/translations/"
  for ts in zelm_en.ts zelm_it.ts; do
    echo "translations/$ts: $(grep -c 'type="unfinished"' "$root/translations/$ts" || true) testi da tradurre"
  done
  exit 0
fi
for ts in zelm_en.ts zelm_it.ts; do
  for kind in unfinished vanished obsolete; do
    n=$(grep -c "type=\"$kind\"" "$tmp/$ts" || true)
    if [[ $n -gt 0 ]]; then
      case $kind in
        unfinished) why="testi senza traduzione o con la traduzione da rivedere" ;;
        *) why="traduzioni di testi che il codice non ha più" ;;
      esac
      echo "ERRORE: translations/$ts: $n $why:" >&2
      grep -B3 "type=\"$kind\"" "$tmp/$ts" | grep -oP '<source>\K[^<]*' | head -20 | sed 's/^/  /' >&2
      status=1
    fi
  done
  if ! cmp -s "$tmp/$ts" "$root/translations/$ts"; then
    echo "ERRORE: translations/$ts non è quello che lupdate scrive dai sorgenti di oggi:" >&2
    diff "$root/translations/$ts" "$tmp/$ts" | head -20 >&2 || true
    status=1
  fi
done
if [[ $status -ne 0 ]]; then
  echo "Per aggiornare i cataloghi: scripts/check-translations.sh --aggiorna, poi tradurre i testi segnati (README, \"Traduzioni\")." >&2
fi
exit "$status"
