#!/usr/bin/env bash
# The site server's set-up driven as an administrator would, on a private Firebird server of its
# own (its own folder, port and security database; never the machine's service): refusals before
# anything changes, a dry run, the first run, the roles checked with isql-fb as each account, the
# companies' archive, a second run, other answers, and a run that failed halfway.
#   test_site_server.sh BUILD_DIR
set -uo pipefail
build=${1:?build folder}
root=$(cd "$(dirname "$0")/../.." && pwd)
[[ -x /usr/sbin/firebird ]] || { echo "Server Firebird non installato: saltato"; exit 77; }

work=$(mktemp -d /tmp/zelm-site.XXXXXX)
fb="$work/fb" etc="$work/etc" cartella="$work/sito"
port=3150
while (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do port=$((port + 1)); done
cleanup() { "$root/scripts/fbserver.sh" stop "$fb" >/dev/null 2>&1; rm -rf "$work"; }
trap cleanup EXIT
"$root/scripts/fbserver.sh" start "$fb" "$port" >/dev/null || exit 1
printf '# Password for firebird SYSDBA user\nISC_USER=sysdba\nISC_PASSWORD="plumbcore"\n' \
  > "$fb/SYSDBA.password"
export ZELM_SITE_FBCONF="$fb" ZELM_SITE_ETC="$etc" \
       ZELM_SITE_SERVIZIO="$root/scripts/fbserver.sh servizio $fb" \
       ZELM_SITE_PROVISION="$build/db/zelm-provision"
unset ISC_USER ISC_PASSWORD

fails=0
check() { # description, then a command that must succeed
  local what=$1; shift
  if "$@"; then echo "ok   - $what"; else echo "FAIL - $what"; fails=$((fails + 1)); fi
}
site() { "$root/scripts/site-server.sh" "$@"; }
comuni=(--cartella "$cartella" --server 127.0.0.1 --porta "$port" --utente ZSITO --demo)
# isql-fb as an account; the password from the environment, as every tool here gets it.
come() { # user password role statement
  ISC_USER=$1 ISC_PASSWORD=$2 isql-fb -q -bail -role "$3" "127.0.0.1/$port:zelm_archivio" <<< "$4" 2>&1
}
come_utenti() {
  ISC_USER=$1 ISC_PASSWORD=$2 isql-fb -q -bail -role "$3" "127.0.0.1/$port:zelm_utenti" <<< "$4" 2>&1
}
admin() {
  ISC_USER=SYSDBA ISC_PASSWORD=plumbcore isql-fb -q "127.0.0.1/$port:$1" <<< "SET HEADING OFF; $2" 2>&1
}
mode() { stat -c '%a' "$1"; }

# --- Refused before anything changes ---------------------------------------------------------
out=$(site "${comuni[@]}" --password SEGRETA1 2>&1 < /dev/null)
check "--password on the command line is refused" grep -q "standard input" <<< "$out"
for bad in "--server 127.0.0.1';DROP" "--cartella relativa" "--cartella /tmp/a'b" "--ascolto 1.2.3.4;x" \
           "--porta 70000" "--utente SYSDBA"; do
  read -r opt val <<< "$bad"
  out=$(printf 'segreta2026\n' | site "${comuni[@]}" "$opt" "$val" 2>&1)
  check "refused: $bad" test $? -ne 0
done
check "nothing recorded after refusals" test ! -e "$etc/site-server.conf"
printf 'operatore=segreta2026\n' > "$work/pw"
chmod 644 "$work/pw"
out=$(site "${comuni[@]}" --password-file "$work/pw" 2>&1)
check "a password file others can read is refused" grep -q "chmod 600" <<< "$out"

# --- Dry run ----------------------------------------------------------------------------------
conf_prima=$(cat "$fb/firebird.conf")
out=$(printf 'segreta2026\n' | site "${comuni[@]}" --prova 2>&1)
check "dry run succeeds" test $? -eq 0
check "dry run says what would change" grep -q "WireCrypt" <<< "$out"
check "dry run changes no configuration" test "$conf_prima" == "$(cat "$fb/firebird.conf")"
check "dry run creates no database" test ! -e "$cartella/user/user.fdb"
check "dry run records nothing" test ! -e "$etc/site-server.conf"

# --- The databases as the product first made them, with their sheets: the first run upgrades --
fixture="$root/tests/fixtures/schema"
mkdir -p "$cartella/user" "$cartella/dati"
prima() { # file schema data
  { echo "CREATE DATABASE '127.0.0.1/$port:$1' PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8;"
    sed -e "s#\${ARCHIVIO}#127.0.0.1/$port:$cartella/dati/archivio.fdb#g" \
        -e "s#\${BINDIR}#$cartella/bin#g; s#\${TEMPDIR}#$cartella/temp#g" \
        -e "s#\${PHOTODIR}#$cartella/foto#g" "$2" "$3"
    echo "COMMIT;"
  } | ISC_USER=SYSDBA ISC_PASSWORD=plumbcore isql-fb -q -bail -ch UTF8 >/dev/null
}
prima "$cartella/user/user.fdb" "$fixture/utenti-primo.sql" "$fixture/utenti-primo-dati.sql" &&
  prima "$cartella/dati/archivio.fdb" "$fixture/archivio-primo.sql" "$fixture/archivio-primo-dati.sql" ||
  { echo "FAIL - the first release's databases could not be made"; exit 1; }
schede_prima=$(grep -c "^INSERT INTO ZELMMODEL " "$fixture/archivio-primo-dati.sql")

# --- First run ------------------------------------------------------------------------------
printf 'operatore=segreta2026\nlettura=sololettura26\n' > "$work/pw"
chmod 600 "$work/pw"
out=$(site "${comuni[@]}" --password-file "$work/pw" 2>&1)
rc=$?
first_out=$out
printf '    %s\n' "${out//$'\n'/$'\n'    }"
check "first run succeeds" test $rc -eq 0
check "the server listens on every interface" \
  bash -c "! grep -qE '^[[:space:]]*RemoteBindAddress' '$fb/firebird.conf'"
check "the wire is encrypted" grep -qE '^WireCrypt = Required' "$fb/firebird.conf"
check "logins by SHA-256 first, never the legacy one" grep -qE '^AuthServer = Srp256, Srp$' "$fb/firebird.conf"
check "no database opened by its path" grep -qE '^DatabaseAccess = None$' "$fb/firebird.conf"
percorso=$(ISC_USER=ZSITO ISC_PASSWORD=segreta2026 isql-fb -q -role ZELM_OPERATORE "127.0.0.1/$port:$cartella/dati/archivio.fdb" <<< "SELECT 1 FROM RDB\$DATABASE;" 2>&1)
check "the archive is refused by its path" grep -q "not allowed by server configuration" <<< "$percorso"
env -u ISC_USER -u ISC_PASSWORD isql-fb -q <<< "CREATE DATABASE '127.0.0.1/$port:$work/altro.fdb' USER 'ZSITO' PASSWORD 'segreta2026';" >/dev/null 2>&1
check "no database is made by a path" test ! -e "$work/altro.fdb"
check "the script says the server listens everywhere and how to narrow it" grep -q "ascolta su tutte le interfacce" <<< "$first_out"
check "aliases registered" grep -q "^zelm_archivio = $cartella/dati/archivio.fdb" "$fb/databases.conf"
check "the answers are private and carry no password" \
  bash -c "[[ \$(stat -c %a '$etc/site-server.conf') == 600 ]] && ! grep -qi 'password\|segreta' '$etc/site-server.conf'"
check "the operator's workstation file" \
  grep -qxF "Ruolo=ZELM_OPERATORE" "$cartella/postazione/dati.ini"
check "the read-only workstation file" \
  grep -qxF "Utente=ZSITO_LET" "$cartella/postazione-lettura/dati.ini"
check "workstation files are 640" test "$(mode "$cartella/postazione/dati.ini")" == 640
check "the administrator's password is root's only" test "$(mode "$etc/site-server.secret")" == 600
check "the firewall rule is printed" grep -q "dport $port accept" <<< "$out"
adm_pw=$(sed -n 's/^password=//p' "$etc/site-server.secret")

check "the first release's archive is brought to today's version" \
  test "$(admin zelm_archivio "SELECT MAX(VERSIONE) FROM ZELMSCHEMA;" | tr -d '[:space:]')" == 6
check "with every sheet it had" \
  test "$(admin zelm_archivio "SELECT COUNT(*) FROM ZELMMODEL;" | tr -d '[:space:]')" == "$schede_prima"
check "a copy of it taken first" compgen -G "$cartella/copie/archivio-v0-*.fbk"
check "the upgrade said what it did" grep -q "Passo applicato: 3: storia delle schede" <<< "$out"

# --- The roles, as each account with a query tool ---------------------------------------------
out=$(come ZSITO segreta2026 ZELM_OPERATORE "UPDATE ZELMMODEL SET CODICE = 'OP' WHERE ID = 1; COMMIT;")
check "the operator changes a sheet" test -z "$out"
check "and the history records it" test "$(admin zelm_archivio "SELECT COUNT(*) FROM ZELMMODELSTORICO WHERE ID = 1 AND CAMPO = 'CODICE' AND VALOREDOPO = 'OP';" | tr -d '[:space:]')" == 1
out=$(come_utenti ZSITO segreta2026 ZELM_OPERATORE "UPDATE UTENTI SET PROFILOSICUREZZA = 0;")
check "the operator cannot change the users" grep -q "no permission" <<< "$out"
out=$(come ZSITO_LET sololettura26 ZELM_LETTURA "UPDATE ZELMMODEL SET CODICE = 'LE' WHERE ID = 1;")
check "the read-only account cannot change a sheet" grep -q "no permission" <<< "$out"
out=$(come ZSITO_LET sololettura26 ZELM_LETTURA "SET HEADING OFF; SELECT CODICE FROM ZELMMODEL WHERE ID = 1;")
check "the read-only account reads sheets" grep -q "OP" <<< "$out"
out=$(come ZSITO segreta2026 NESSUNO "SELECT COUNT(*) FROM ZELMMODEL;")
check "without its role an account reads nothing" grep -q "no permission" <<< "$out"
out=$(come_utenti ZSITO_ADM "$adm_pw" ZELM_AMMINISTRATORE "UPDATE UTENTI SET INFO2 = INFO2; COMMIT;")
check "the administrator changes the users" test -z "$out"

# --- A workstation's account with a query tool: a table of what it must not do ----------------
# Each line: the database, then the statement; each tried as the operator and as the read-only
# account, each refused by the engine.
attacchi=(
  "zelm_archivio|SELECT GEN_ID(ID_ZELMMODELSTORICO_COUNTER, -1000) FROM RDB\$DATABASE;"
  "zelm_archivio|SELECT GEN_ID(ID_ZELMMODEL_COUNTER, 2000000000) FROM RDB\$DATABASE;"
  "zelm_archivio|SELECT NEXT VALUE FOR IDMODEL_ZELMMODEL_COUNTER FROM RDB\$DATABASE;"
  "zelm_archivio|SELECT GEN_ID(IDANAMAGCOUNTER, -5) FROM RDB\$DATABASE;"
  "zelm_archivio|INSERT INTO ZELMMODELSTORICO (IDSTORICO, ID) VALUES (-1, 1);"
  "zelm_archivio|DELETE FROM ZELMMODELSTORICO;"
  "zelm_archivio|EXECUTE PROCEDURE ZELMSTORICO_SCRIVI (1, 1, 0, 'Scheda', 1, 'CODICE', 'a', 'b', 'Modifica');"
  "zelm_utenti|SELECT PWDUTENTE FROM UTENTI;"
  "zelm_utenti|SELECT GEN_ID(IDFINESTRA_SELBALOGFUNZ_COUNTER, -5) FROM RDB\$DATABASE;"
)
for chi in "ZSITO segreta2026 ZELM_OPERATORE" "ZSITO_LET sololettura26 ZELM_LETTURA"; do
  read -r acc pw ruolo <<< "$chi"
  for a in "${attacchi[@]}"; do
    out=$(ISC_USER=$acc ISC_PASSWORD=$pw isql-fb -q -bail -role "$ruolo" \
            "127.0.0.1/$port:${a%%|*}" <<< "${a#*|}" 2>&1)
    check "refused to $acc: ${a#*|}" grep -q "no permission" <<< "$out"
  done
done
# The administrator reads the history and writes nothing of it.
for st in "INSERT INTO ZELMMODELSTORICO (IDSTORICO, ID) VALUES (-1, 1);" \
          "UPDATE ZELMMODELSTORICO SET UTENTE = 'altro';" "DELETE FROM ZELMMODELSTORICO;"; do
  out=$(come ZSITO_ADM "$adm_pw" ZELM_AMMINISTRATORE "$st")
  check "refused to the administrator: $st" grep -q "no permission" <<< "$out"
done
out=$(come ZSITO_ADM "$adm_pw" ZELM_AMMINISTRATORE "SELECT COUNT(*) FROM ZELMMODELSTORICO;")
check "the administrator reads the history" bash -c "! grep -q 'no permission' <<< \"\$1\"" _ "$out"
# The read-only account adds to the window log and writes its window's handle; nothing else.
out=$(come_utenti ZSITO_LET sololettura26 ZELM_LETTURA "INSERT INTO SELBALOGFUNZ (IDFINESTRA, UTENTE, FUNZIONE) VALUES (900, 1, 'prova'); UPDATE SELBALOGFUNZ SET HANDLEFINESTRA = 7 WHERE IDFINESTRA = 900; COMMIT;")
check "the read-only account adds to the window log" test -z "$out"
for st in "DELETE FROM SELBALOGFUNZ;" "UPDATE SELBALOGFUNZ SET FUNZIONE = 'altro';"; do
  out=$(come_utenti ZSITO_LET sololettura26 ZELM_LETTURA "$st")
  check "refused to the read-only account: $st" grep -q "no permission" <<< "$out"
done
# What the roles may do instead: identifiers one at a time through the procedure (never the
# history's), the users without their passwords, a password checked.
out=$(come ZSITO segreta2026 ZELM_OPERATORE "SET HEADING OFF; SELECT COUNT(*) FROM ZELM_NUOVI_ID('ID_ZELMMODEL_COUNTER', 3); SELECT COUNT(*) FROM ZELM_NUOVI_ID('ID_ZELMMODELSTORICO_COUNTER', 1); SELECT COUNT(*) FROM ZELM_NUOVI_ID('ID_ZELMMODEL_COUNTER', 5000);")
check "identifiers through the procedure, never the history's, at most 1,000 a call" \
  test "$(tr -s '[:space:]' ' ' <<< "$out" | sed 's/^ //; s/ $//')" == "3 0 1000"
out=$(come_utenti ZSITO_LET sololettura26 ZELM_LETTURA "SET HEADING OFF; SELECT NOMEUTENTE FROM ZELMUTENTI WHERE CODICE = 1; SELECT ESITO FROM ZELMUTENTI_PASSWORD(1, 'mario'); SELECT ESITO FROM ZELMUTENTI_PASSWORD(1, 'mario ');")
check "the users read through the view, a password checked whole" \
  test "$(tr -s '[:space:]' ' ' <<< "$out" | sed 's/^ //; s/ $//')" == "Mario Rossi 1 0"
# The history's "who": a forged context names a user, the server names the account and address.
out=$(come ZSITO segreta2026 ZELM_OPERATORE "SELECT RDB\$SET_CONTEXT('USER_TRANSACTION', 'ZELM_UTENTE', 'mario.rossi'), RDB\$SET_CONTEXT('USER_TRANSACTION', 'ZELM_OPERAZIONE', 'Ripristino') FROM RDB\$DATABASE; UPDATE ZELMMODEL SET CODICE = 'FALSO' WHERE ID = 1; COMMIT;")
check "the history names the account, its role and the address the server saw" \
  test "$(admin zelm_archivio "SELECT TRIM(UTENTEDB) || '|' || TRIM(RUOLODB) || '|' || INDIRIZZO || '|' || UTENTE FROM ZELMMODELSTORICO WHERE ID = 1 AND VALOREDOPO = 'FALSO';" | tr -d '[:space:]')" == "ZSITO|ZELM_OPERATORE|127.0.0.1|mario.rossi"
# A change of trailing blanks alone is a change.
come ZSITO segreta2026 ZELM_OPERATORE "UPDATE ZELMMODEL SET CODICE = 'FALSO ' WHERE ID = 1; COMMIT;" >/dev/null
check "trailing blanks added are recorded" \
  test "$(admin zelm_archivio "SELECT COUNT(*) FROM ZELMMODELSTORICO WHERE ID = 1 AND VALOREPRIMA = 'FALSO' AND CHAR_LENGTH(VALOREDOPO) = 6;" | tr -d '[:space:]')" == 1

# --- The copies' configuration, and a copy made and verified as its service would ------------
check "the copies' configuration is written" \
  grep -qx "ZELM_HOST_DIR=$cartella" "$etc/zelm-copia.conf"
out=$(set -a; . "$etc/zelm-copia.conf"; set +a
      ISC_USER=SYSDBA ISC_PASSWORD=plumbcore "$build/db/zelm-provision" "$ZELM_HOST_DIR" \
        --server "$ZELM_COPIA_SERVER" --alias --copia --conserva "$ZELM_COPIA_CONSERVA" 2>&1 &&
      ISC_USER=SYSDBA ISC_PASSWORD=plumbcore "$build/db/zelm-provision" "$cartella" \
        --verifica-ultima 2>&1)
check "the service's copy is made and verified" grep -q "si ripristina ed è integra" <<< "$out"

# --- The companies' archive: the first only, once ---------------------------------------------
archivio() { admin zelm_utenti "SELECT DISTINCT VALORE FROM TABTREBON WHERE PARAMETRO = 'Archivio' AND INTESTAZIONE = '$1';" | tr -d '[:space:]'; }
check "the first company points at the site's archive" \
  test "$(archivio 'CALZATURIFICIO BRENTA')" == "127.0.0.1/$port:zelm_archivio"
adige=$(archivio 'SUOLIFICIO ADIGE')
check "the second company keeps its archive" test "$adige" != "127.0.0.1/$port:zelm_archivio"
admin zelm_utenti "UPDATE TABTREBON SET VALORE = 'altro:archivio' WHERE PARAMETRO = 'Archivio' AND INTESTAZIONE = 'CALZATURIFICIO BRENTA'; COMMIT;" >/dev/null

# --- Second run, same answers: checks and completes -------------------------------------------
out=$(printf 'segreta2026\n' | site "${comuni[@]}" --rete 10.1.2.0/24 2>&1)
check "a second run with the same answers succeeds" test $? -eq 0
check "the firewall rule names the site's network" grep -q "ip saddr 10.1.2.0/24 tcp dport $port" <<< "$out"
check "a second run does not point the companies again" test "$(archivio 'CALZATURIFICIO BRENTA')" == "altro:archivio"
# The login must answer, not merely fail without the word "error".
out=$(come ZSITO_LET sololettura26 ZELM_LETTURA "SELECT 'LETTURA-RIUSCITA' FROM RDB\$DATABASE;")
check "a second run keeps the read-only account's password" grep -q "LETTURA-RIUSCITA" <<< "$out"

# --- One account per workstation, on the site already set up; one revoked --------------------
out=$(site "${comuni[@]}" --postazione banco1 --postazione ufficio2,lettura 2>&1 < /dev/null)
check "workstations are added to a site set up earlier" test $? -eq 0
ini_banco="$cartella/postazione-banco1/dati.ini" ini_ufficio="$cartella/postazione-ufficio2/dati.ini"
check "each has its own file, private" \
  bash -c "[[ \$(stat -c %a '$ini_banco') == 640 && \$(stat -c %a '$cartella/postazione-banco1') == 700 ]]"
check "in its own account and role" \
  bash -c "grep -qxF 'Utente=ZELMP_BANCO1' '$ini_banco' && grep -qxF 'Ruolo=ZELM_OPERATORE' '$ini_banco' &&
           grep -qxF 'Utente=ZELMP_UFFICIO2' '$ini_ufficio' && grep -qxF 'Ruolo=ZELM_LETTURA' '$ini_ufficio'"
pw_banco=$(sed -n 's/^Password=//p' "$ini_banco") pw_ufficio=$(sed -n 's/^Password=//p' "$ini_ufficio")
check "with its own password" test -n "$pw_banco" -a "$pw_banco" != "$pw_ufficio"
out=$(come ZELMP_BANCO1 "$pw_banco" ZELM_OPERATORE "UPDATE ZELMMODEL SET CODICE = 'BANCO1' WHERE ID = 1; COMMIT;")
check "the workstation's account saves" test -z "$out"
check "and the history names that workstation's account" \
  test "$(admin zelm_archivio "SELECT TRIM(UTENTEDB) FROM ZELMMODELSTORICO WHERE ID = 1 AND VALOREDOPO = 'BANCO1';" | tr -d '[:space:]')" == ZELMP_BANCO1
out=$(come ZELMP_UFFICIO2 "$pw_ufficio" ZELM_LETTURA "UPDATE ZELMMODEL SET CODICE = 'UFFICIO' WHERE ID = 1;")
check "the read-only workstation cannot change a sheet" grep -q "no permission" <<< "$out"
out=$(site "${comuni[@]}" --postazione banco1,lettura 2>&1 < /dev/null)
check "a workstation's role is not changed in place" grep -q "revocarla prima" <<< "$out"
# Revoked while it is connected: its connection is cut, it cannot come back; the others work.
coproc BANCO { ISC_USER=ZELMP_BANCO1 ISC_PASSWORD=$pw_banco isql-fb -q -role ZELM_OPERATORE "127.0.0.1/$port:zelm_archivio" 2>&1; }
echo "SELECT 'COLLEGATA' FROM RDB\$DATABASE;" >&"${BANCO[1]}"
for _ in $(seq 1 300); do
  [[ "$(admin zelm_archivio "SELECT COUNT(*) FROM MON\$ATTACHMENTS WHERE MON\$USER = 'ZELMP_BANCO1';" | tr -d '[:space:]')" == 1 ]] && break
  sleep 0.1
done
check "the workstation is connected before it is revoked" \
  test "$(admin zelm_archivio "SELECT COUNT(*) FROM MON\$ATTACHMENTS WHERE MON\$USER = 'ZELMP_BANCO1';" | tr -d '[:space:]')" == 1
out=$(site "${comuni[@]}" --revoca-postazione banco1 2>&1 < /dev/null)
check "a workstation is revoked" grep -q "Postazione BANCO1 revocata" <<< "$out"
echo "SELECT 'ANCORA' FROM RDB\$DATABASE;" >&"${BANCO[1]}"
exec {BANCO[1]}>&-
dopo=$(timeout 30 cat <&"${BANCO[0]}")
check "its open connection is cut" bash -c "! grep -q ANCORA <<< \"\$1\"" _ "$dopo"
check "its file is gone" test ! -e "$ini_banco"
out=$(come ZELMP_BANCO1 "$pw_banco" ZELM_OPERATORE "SELECT 1 FROM RDB\$DATABASE;")
check "it cannot connect again" grep -qi "password" <<< "$out"
out=$(come ZELMP_UFFICIO2 "$pw_ufficio" ZELM_LETTURA "SET HEADING OFF; SELECT 'ALTRA-RIUSCITA' FROM RDB\$DATABASE;")
check "another workstation still works" grep -q "ALTRA-RIUSCITA" <<< "$out"
out=$(come ZSITO segreta2026 ZELM_OPERATORE "UPDATE ZELMMODEL SET CODICE = 'OP' WHERE ID = 1; COMMIT;")
check "and so does the shared operator account" test -z "$out"
# The windows on the revoked workstation's file: refused in Italian.
mkdir -p "$work/revocata/user"
printf '[CONFIG]\nNome Server=127.0.0.1/%s\nAlias=zelm_utenti\nUtente=ZELMP_BANCO1\nPassword=%s\nRuolo=ZELM_OPERATORE\n' \
  "$port" "$pw_banco" > "$work/revocata/user/dati.ini"
out=$(QT_QPA_PLATFORM=offscreen timeout 120 "$build/host/zelm-host" --folder "$work/revocata" --check 2>&1)
check "the revoked workstation's window is refused in Italian" \
  grep -q "Utente o password dell'archivio non accettati" <<< "$out"

# --- The answers file of the script's first version: read, rewritten, its hash never shown ----
saved=$(cat "$etc/site-server.conf")
printf 'cartella=%s\nserver=127.0.0.1\nutente=ZSITO\npassword_sha256=%s\ndemo=1\n' \
  "$cartella" 5e884898da28047151d0e56f8dc6292773603d0d6aabbdd62a11ef721d1542d8 \
  >"$etc/site-server.conf"
out=$(printf 'segreta2026\n' | site "${comuni[@]}" --rete 10.1.2.0/24 2>&1)
check "an earlier version's answers are accepted" test $? -eq 0
check "and written again in today's form" test "$(cat "$etc/site-server.conf")" == "$saved"
sed -i 's/^server=.*/server=altro.server/' "$etc/site-server.conf"
printf 'password_sha256=5e884898da28047151d0e56f8dc6292773603d0d6aabbdd62a11ef721d1542d8\n' \
  >>"$etc/site-server.conf"
out=$(printf 'segreta2026\n' | site "${comuni[@]}" 2>&1)
check "an answer of an earlier file that differs is refused" grep -q "risposte diverse" <<< "$out"
check "naming the answer" grep -qF 'server: registrato "altro.server", ora "127.0.0.1"' <<< "$out"
check "never showing a password's hash" bash -c "! grep -qi '5e884898\|password_sha' <<< \"\$1\"" _ "$out"
printf '%s\n' "$saved" >"$etc/site-server.conf"

# --- Other answers are refused ----------------------------------------------------------------
out=$(printf 'segreta2026\n' | site --cartella "$cartella" --server altro.server --porta "$port" \
        --utente ZSITO --demo 2>&1)
check "other answers are refused" grep -q "risposte diverse" <<< "$out"

# --- A run that failed halfway still refuses other answers ------------------------------------
etc2="$work/etc2"
out=$(printf 'segreta2026\n' | ZELM_SITE_ETC="$etc2" ZELM_SITE_SERVIZIO=false site "${comuni[@]}" 2>&1)
check "a failing service fails the run" test $? -ne 0
out=$(printf 'segreta2026\n' | ZELM_SITE_ETC="$etc2" site --cartella "$cartella" --server altro \
        --porta "$port" --utente ZSITO --demo 2>&1)
check "after a failure, other answers are still refused" grep -q "risposte diverse" <<< "$out"

# --- Listening on one address: the set-up checks the archive through that address ------------
fb3="$work/fb3" port3=$((port + 1))
while (exec 3<>"/dev/tcp/127.0.0.1/$port3") 2>/dev/null; do port3=$((port3 + 1)); done
"$root/scripts/fbserver.sh" start "$fb3" "$port3" >/dev/null || exit 1
cp "$fb/SYSDBA.password" "$fb3/"
out=$(printf 'segreta2026\n' | ZELM_SITE_FBCONF="$fb3" ZELM_SITE_ETC="$work/etc3" \
        ZELM_SITE_SERVIZIO="$root/scripts/fbserver.sh servizio $fb3" \
        site --cartella "$work/sito3" --server localhost --ascolto 127.0.0.1 --porta "$port3" 2>&1)
rc=$?
"$root/scripts/fbserver.sh" stop "$fb3" >/dev/null 2>&1
check "a server bound to one address is set up and checked through it" test $rc -eq 0
check "it listens on that address only" grep -qE '^RemoteBindAddress = 127\.0\.0\.1$' "$fb3/firebird.conf"
check "the workstations name the server and its port" \
  grep -qxF "Nome Server=localhost/$port3" "$work/sito3/postazione/dati.ini"
[[ $rc -eq 0 ]] || printf '    %s\n' "${out//$'\n'/$'\n'    }"

echo "$fails failures"
[[ $fails -eq 0 ]]
