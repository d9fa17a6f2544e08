#!/usr/bin/env bash
# Fails when an include crosses the layers the wrong way (README, "Layout"): the windows never
# reach the database layer, the control and model layers never include widgets, the model never
# reaches the control layer, the import never reaches the windows.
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
rule src/control '#include <Q(Widget|Dialog|MainWindow|Application|PushButton|LineEdit|TableView|Label)|#include <QtWidgets|#include "view/|#include "framework/ui/' \
  "lo strato di controllo usa solo QtCore"
rule src/model '#include <Q(Widget|Dialog|Application)|#include <QtWidgets|#include "control/|#include "view/|#include "framework/ui/' \
  "i record e i contesti usano solo QtCore e non vedono il controllo"
rule src/import '#include "view/' "l'importazione non vede le finestre"
exit "$status"
