#!/usr/bin/env bash
# The catalogues' check on a small tree of its own: complete, it passes; a text added without its
# English, a translation left unfinished, or one kept for a text the code no longer has, each
# fails it with the text named. Then the product's own catalogues.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
check="$here/scripts/check-translations.sh"
tmp=$(mktemp -d /tmp/zelm-prova-traduzioni.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
fail=0
mkdir -p "$tmp/src" "$tmp/translations"
for ts in zelm_en.ts zelm_it.ts; do
  lang=$([[ $ts == zelm_en.ts ]] && echo en_GB || echo it_IT)
  printf '<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n<TS version="2.1" language="%s" sourcelanguage="it_IT">\n</TS>\n' "$lang" >"$tmp/translations/$ts"
done
sorgente() { # the fixture's window, with the texts given
  {
    echo '#include <QObject>'
    echo 'class TFinestra : public QObject {'
    echo '    Q_OBJECT'
    echo 'public:'
    echo '    void Testi() {'
    for t in "$@"; do echo "        tr(\"$t\");"; done
    echo '    }'
    echo '};'
  } >"$tmp/src/Finestra.h"
}
traduci() { # every unfinished English entry gets a text
  sed -i 's|<translation type="unfinished"></translation>|<translation>in English</translation>|' \
    "$tmp/translations/zelm_en.ts"
}
atteso() { # NAME EXIT PATTERN
  local out rc=0
  out=$("$check" "$tmp" 2>&1) || rc=$?
  if [[ $rc -ne $2 ]] || ! grep -q -- "$3" <<<"$out"; then
    echo "$1: atteso exit $2 e '$3', avuto exit $rc:"
    echo "$out"
    fail=1
  fi
}
sorgente "Salva" "Chiudi"
"$check" --aggiorna "$tmp" >/dev/null
traduci
atteso "catalogo completo" 0 ""
sorgente "Salva" "Chiudi" "Elimina la scheda"
atteso "testo nuovo senza traduzione" 1 "Elimina la scheda"
"$check" --aggiorna "$tmp" >/dev/null
atteso "testo aggiunto al catalogo ma non tradotto" 1 "senza traduzione"
traduci
atteso "testo tradotto" 0 ""
sorgente "Salva" "Elimina la scheda"
atteso "testo tolto dal codice" 1 "che il codice non ha più"
"$check" --aggiorna "$tmp" >/dev/null
atteso "catalogo aggiornato dopo il testo tolto" 0 ""
# The product's own catalogues are complete and current.
if ! "$check"; then
  echo "i cataloghi del prodotto non sono completi"
  fail=1
fi
exit "$fail"
