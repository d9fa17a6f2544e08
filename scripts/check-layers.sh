#!/usr/bin/env bash
# What the build cannot refuse (README, "Layout"). Each library sees only the headers of the
# libraries it links (cmake/ZelmLayers.cmake), so an include that crosses the layers the wrong
# way does not compile; what remains is checked here: the windows link the control layer, which
# links the database layer, yet they never use it themselves nor hold SQL text; the control and
# model layers link QtCore only, yet a module-qualified include (<QtWidgets/…>) would still be
# found on Qt's include root.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
rule() { # rule FOLDER PATTERN WHY
  local hits
  hits=$(grep -rnE "$2" "$1" --include='*.cpp' --include='*.h' || true)
  if [[ -n "$hits" ]]; then
    echo "Livelli: $3" >&2
    echo "$hits" >&2
    status=1
  fi
}
rule src/view '#include "framework/db/' "le finestre passano dai servizi, mai dallo strato del database"
rule src/view '"(SELECT|INSERT|UPDATE|DELETE|WHERE|ORDER BY|AND) [A-Z*(]' \
  "le istruzioni SQL delle finestre stanno nello strato di controllo (control/ElenchiSql)"
rule src/control '#include <Qt(Widgets|Gui|PrintSupport)/' "lo strato di controllo usa solo QtCore"
rule src/model '#include <Qt(Widgets|Gui|PrintSupport)/' "i record e i contesti usano solo QtCore"
exit "$status"
