#!/usr/bin/env bash
# The version read from debian/changelog's first line: Debian's forms accepted as written, a line
# that is not a version stops the configure with an Italian message.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
tmp=$(mktemp -d /tmp/zelm-versione.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
fail=0
check() { # VERSION-TEXT EXPECTED (debian=…/numeric=… or "rifiutata")
  printf 'zelm (%s) bookworm; urgency=medium\n' "$1" >"$tmp/changelog"
  local got
  if got=$(cmake -DCHANGELOG="$tmp/changelog" -P "$here/cmake/ZelmVersion.cmake" 2>&1); then
    got=$(sed -n 's/^-- //p' <<<"$got")
  elif grep -q "La prima riga di" <<<"$got"; then
    got=rifiutata
  fi
  [[ "$got" == "$2" ]] || { echo "versione '$1': atteso '$2', letto '$got'"; fail=1; }
}
check 0.2 "debian=0.2 numeric=0.2"
check 1:0.3~rc1-1 "debian=1:0.3~rc1-1 numeric=0.3"
check 0.2+git20261213 "debian=0.2+git20261213 numeric=0.2"
check 10.20.3 "debian=10.20.3 numeric=10.20.3"
check abc rifiutata
check "" rifiutata
check "v0.2" rifiutata
# The tree's own changelog is read, and its top entry is newer than the one before it.
cmake -DCHANGELOG="$here/debian/changelog" -P "$here/cmake/ZelmVersion.cmake" >/dev/null
mapfile -t versions < <(grep -oP '^zelm \(\K[^)]+' "$here/debian/changelog" | head -2)
if [[ ${#versions[@]} -eq 2 ]] && ! dpkg --compare-versions "${versions[0]}" gt "${versions[1]}"; then
  echo "la prima voce di debian/changelog (${versions[0]}) non è più recente di ${versions[1]}"
  fail=1
fi
exit "$fail"
