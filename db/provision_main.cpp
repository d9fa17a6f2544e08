// zelm-provision FOLDER [--empty] [--replace|--aggiorna] [--server HOST/PORT: [--alias]] [--ruoli]
//                [--sospendi-storico] | --copia [--in DIR] [--conserva N] | --verifica FILE
//                | --verifica-ultima
//                [--assegna R=U]… [--archivio VALORE [--ditta NOME]…] | --ditte
// Creates a host folder (user/user.fdb, dati/archivio.fdb, bin, temp, foto) for the demo, a test
// or a site. Databases already there are kept and brought up to date (a gbak copy first, then the
// schema steps they lack, the roles granted again, the history's triggers made again) unless
// --replace is given.
#include "Copie.h"
#include "HostDb.h"
#include "Schema.h"
#include "SiteRoles.h"
#include "Storico.h"

#include "framework/core/Lingua.h"
#include "framework/core/Log.h"
#include "framework/core/SlotGuard.h"
#include "framework/db/DBConnection.h"

#include "framework/core/ZavoError.h"
#include "framework/db/DatabaseError.h"
#include "framework/db/IBDatabase.h"
#include "framework/db/IBSQL.h"
#include "framework/db/IBTransaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {
// The usage text is only marked for translation here. Tr translates it when it is printed, under
// the same "zelm-provision" context.
const char* const kUso = QT_TRANSLATE_NOOP(
    "zelm-provision",
    "Uso: zelm-provision CARTELLA [--empty] [--replace] [--server HOST/PORTA:]\n"
    "Prepara la cartella del programma ospite: user/user.fdb, dati/archivio.fdb, bin, temp, foto.\n"
    "  --empty     database vuoti, senza i dati dimostrativi\n"
    "  --replace   sostituisce i database già presenti (senza: sono mantenuti e aggiornati)\n"
    "  --aggiorna  (il comportamento normale; anche --keep) mantiene i database già presenti e\n"
    "              li porta alla versione di questo programma: prima una copia con gbak in\n"
    "              CARTELLA/copie, poi i passi che mancano, i ruoli concessi di nuovo, i trigger\n"
    "              della storia rifatti sulle colonne di adesso\n"
    "  --server    crea i database attraverso un server Firebird (amministratore da\n"
    "              ISC_USER/ISC_PASSWORD)\n"
    "  --alias     con --server, raggiunge i database per i loro alias zelm_utenti e\n"
    "              zelm_archivio (un server del sito non apre alcun database per percorso)\n"
    "  --ruoli     crea i ruoli ZELM_OPERATORE, ZELM_LETTURA e ZELM_AMMINISTRATORE nei due\n"
    "              database e concede loro i diritti\n"
    "  --assegna RUOLO=UTENTE  l'utente del database agisce attraverso il ruolo (i diritti\n"
    "              dati all'utente direttamente sono tolti); ripetibile\n"
    "  --archivio VALORE  il parametro \"Archivio\" delle ditte indicate con --ditta NOME\n"
    "              (ripetibile; senza: la prima in ordine alfabetico) per ogni utente\n"
    "  --ditte     elenca le ditte del database utenti e termina, senza cambiare nulla\n"
    "  --copia     copia con gbak il database utenti e l'archivio in CARTELLA/copie (o in\n"
    "              --in CARTELLA_COPIE), con le righe delle tabelle delle schede accanto\n"
    "              (FILE.conteggi); tiene le ultime --conserva N copie di ciascuno (14)\n"
    "  --verifica FILE  ripristina la copia in un database temporaneo, lo convalida (gfix -v\n"
    "              -full), ne conta le righe delle schede contro FILE.conteggi e lo toglie\n"
    "  --verifica-ultima  la stessa verifica sull'ultima copia dell'archivio\n"
    "  --sospendi-storico  toglie i trigger della storia delle schede (la sospensione è\n"
    "              l'ultima riga della storia) perché il programma ospite possa cambiare le\n"
    "              tabelle delle schede; --aggiorna li rimette sulle colonne di allora\n"
    "  --version   la versione; --help questo testo\n");

/// One of this program's texts in the language of the locale it runs in.
QString Tr(const char* testo) {
    // The context has to match the one given to QT_TRANSLATE_NOOP. Without a matching translation,
    // Qt returns the Italian source text unchanged.
    return QCoreApplication::translate("zelm-provision", testo);
}
} // namespace

namespace {
using zelm::schema::TDatabase;

// Tells whether the site's roles were ever created in the database at `connection`. It counts the
// rows of RDB$ROLES named kOperatore and opens its own connection and transaction. Only that one
// role is looked for; the other two are not checked.
bool HaIRuoli(const QString& connection) {
    TIBDatabase db;
    db.SetDatabaseName(connection);
    db.Open();
    TIBTransaction tr(&db);
    tr.StartTransaction();
    TIBSQL sql(&db, &tr);
    sql.SetSQL(QStringLiteral("SELECT COUNT(*) FROM RDB$ROLES WHERE RDB$ROLE_NAME = :R"));
    sql.ParamByName("R").SetString(zelm::sito::kOperatore);
    sql.ExecQuery();
    // A count of one or more means the operator role exists.
    return sql.Fields(0).AsInteger() > 0;
}

/// Before databases that are kept are touched: their versions and this program's printed, a
/// newer one refused, and a copy of each that has steps to take, in FOLDER/copie. False (the
/// reason printed) when nothing may be done.
bool PreparaAggiornamento(const THostFolder& f, bool userThere, bool archiveThere,
                          QTextStream& out) {
    // Each database's presence, path, schema kind and printed name, so both go through the same
    // loop in a fixed order: the user database first, then the archive.
    struct TDb {
        bool there;
        QString path;
        TDatabase quale;
        const char* nome;
    };
    // Because of this order, an archive newer than this program is refused after the user
    // database's copy may already have been taken. No schema step has run by then.
    for (const TDb& d : {TDb{userThere, f.userDb, TDatabase::Utenti, "Database utenti"},
                         TDb{archiveThere, f.archiveDb, TDatabase::Archivio, "Archivio"}}) {
        // A database that is not there yet will be created, so it has no version to check and
        // nothing to copy.
        if (!d.there)
            continue;
        const QString connection = f.Connection(d.path);
        int versione = 0;
        {
            TIBDatabase db;
            db.SetDatabaseName(connection);
            db.Open();
            versione = zelm::schema::VersioneDi(db);
        }
        const int attuale = zelm::schema::VersioneAttuale(d.quale);
        // A version of 0 gets the wording for a database older than the numbered versions. For
        // example, "Archivio: versione 0 (precedente alle versioni), questo programma porta la N".
        out << (versione == 0
                    ? Tr(QT_TRANSLATE_NOOP("zelm-provision",
                                           "%1: versione %2 (precedente alle versioni), questo "
                                           "programma porta la %3"))
                    : Tr(QT_TRANSLATE_NOOP("zelm-provision",
                                           "%1: versione %2, questo programma porta la %3")))
                   .arg(d.nome)
                   .arg(versione)
                   .arg(attuale)
            << "\n";
        // A database newer than this program stops everything. stdout is flushed first so the
        // version lines come out before the error on stderr. The caller then exits with 1.
        if (versione > attuale) {
            out.flush();
            QTextStream(stderr) << Tr(QT_TRANSLATE_NOOP("zelm-provision",
                                                        "%1 più recente di questo programma: "
                                                        "occorre aggiornare il pacchetto zelm; "
                                                        "nulla è stato cambiato."))
                                       .arg(d.nome)
                                << "\n";
            return false;
        }
        // Already at this program's version: no step to take and so no copy.
        if (versione == attuale)
            continue;
        // The copy's file name is built from the copie folder, the database's path and the version
        // it had before any step, so each version leaves its own copy.
        const QString copia =
            zelm::copie::FileDellaCopia(f.root + QStringLiteral("/copie"), d.path, versione);
        out << Tr(QT_TRANSLATE_NOOP("zelm-provision", "Copia di sicurezza: %1")).arg(copia) << "\n";
        // Flushed before the gbak run so the copy's name is on screen while it runs.
        out.flush();
        zelm::copie::CopiaDiSicurezza(connection, copia);
    }
    return true;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The language is set from the environment before any Tr call, so every message, the usage
    // included, is in that language.
    zelm::lingua::Attiva(zelm::lingua::DaAmbiente());
    zelm::log::Installa(QStringLiteral("zelm-provision"));
    // Drops the program's own name.
    QStringList args = app.arguments().mid(1);
    QTextStream err(stderr), out(stdout);
    QString folder, server, archivio;
    QStringList assegna, ditte;
    bool demo = true, replace = false, ruoli = false, elencaDitte = false, sospendi = false;
    bool copia = false, verificaUltima = false, perAlias = false;
    // --conserva is kept as text and checked only when a copy or verify mode runs. The default is
    // 14.
    QString cartellaCopie, verifica, conserva = QStringLiteral("14");
    // Reads the value that follows an option into `into` and moves `i` past it, so the loop never
    // reads the value as an option or a folder. When the option is the last argument, as in
    // "CARTELLA --server", it prints the missing value and the usage and returns false; the caller
    // then exits with 2.
    const auto value = [&](int& i, QString& into) {
        if (i + 1 >= args.size()) {
            err << Tr(QT_TRANSLATE_NOOP("zelm-provision", "Manca il valore dell'opzione %1"))
                       .arg(args[i])
                << "\n"
                << Tr(kUso);
            return false;
        }
        into = args[++i];
        return true;
    };
    // Options are handled in the order given. For "X --bogus --help", the unknown option is met
    // first, so the exit is 2 with an error, not the help.
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            out << Tr(kUso);
            return 0;
        }
        if (a == QLatin1String("--version")) {
            out << "zelm-provision " << zelm::log::Versione() << "\n";
            return 0;
        }
        if (a == QLatin1String("--empty")) {
            demo = false;
        } else if (a == QLatin1String("--replace")) {
            replace = true;
        } else if (a == QLatin1String("--keep") || a == QLatin1String("--aggiorna")) {
            replace = false;
        } else if (a == QLatin1String("--server")) {
            if (!value(i, server))
                return 2;
        } else if (a == QLatin1String("--alias")) {
            perAlias = true;
        } else if (a == QLatin1String("--ruoli")) {
            ruoli = true;
        } else if (a == QLatin1String("--ditte")) {
            elencaDitte = true;
        } else if (a == QLatin1String("--sospendi-storico")) {
            sospendi = true;
        } else if (a == QLatin1String("--copia")) {
            copia = true;
        } else if (a == QLatin1String("--verifica-ultima")) {
            verificaUltima = true;
        } else if (a == QLatin1String("--in")) {
            if (!value(i, cartellaCopie))
                return 2;
        } else if (a == QLatin1String("--conserva")) {
            if (!value(i, conserva))
                return 2;
        } else if (a == QLatin1String("--verifica")) {
            if (!value(i, verifica))
                return 2;
        } else if (a == QLatin1String("--archivio")) {
            if (!value(i, archivio))
                return 2;
        } else if (a == QLatin1String("--ditta") || a == QLatin1String("--assegna")) {
            QString v;
            if (!value(i, v))
                return 2;
            (a == QLatin1String("--ditta") ? ditte : assegna) << v;
        } else if (a.startsWith(QLatin1Char('-'))) {
            err << Tr(QT_TRANSLATE_NOOP("zelm-provision", "Opzione sconosciuta: %1")).arg(a) << "\n"
                << Tr(kUso);
            return 2;
        } else if (folder.isEmpty()) {
            folder = a;
        } else {
            err << Tr(QT_TRANSLATE_NOOP("zelm-provision", "Una sola cartella, non anche %1")).arg(a)
                << "\n"
                << Tr(kUso);
            return 2;
        }
    }
    // Without a folder, only the usage is printed, and the exit is 2.
    if (folder.isEmpty()) {
        err << Tr(kUso);
        return 2;
    }
    // A site's server has its own administrator password: given the Firebird way. An account
    // other than SYSDBA is the site's administrator, whose rights come through its role.
    if (!qEnvironmentVariableIsEmpty("ISC_PASSWORD")) {
        const QString utente = qEnvironmentVariableIsEmpty("ISC_USER")
                                   ? QStringLiteral("SYSDBA")
                                   : qEnvironmentVariable("ISC_USER");
        ImpostaCredenzialiSito(utente, qEnvironmentVariable("ISC_PASSWORD"),
                               utente.compare(QLatin1String("SYSDBA"), Qt::CaseInsensitive) == 0
                                   ? QString()
                                   : zelm::sito::kAmministratore);
    }
    // Checked after parsing, so "--alias --server H" is accepted in either order.
    if (perAlias && server.isEmpty()) {
        err << Tr(QT_TRANSLATE_NOOP("zelm-provision", "--alias vale solo con --server")) << "\n"
            << Tr(kUso);
        return 2;
    }
    // The layout only names the paths and connections; nothing is created here. The modes below
    // are tried in a fixed order: --ditte, then copy/verify, then --sospendi-storico, then
    // provisioning. Each of the first three returns, so "--ditte --copia" only lists.
    const THostFolder layout = HostFolderLayout(folder, server, perAlias);
    if (elencaDitte) {
        try {
            for (const QString& d : zelm::sito::Ditte(layout.Connection(layout.userDb)))
                out << d << "\n";
        } catch (const EZavoError& e) {
            err << LogCurrentError() << "\n";
            return 1;
        }
        return 0;
    }
    // Any of --copia, --verifica or --verifica-ultima selects this mode; the provisioning flags
    // are then ignored.
    if (copia || !verifica.isEmpty() || verificaUltima) {
        bool numero = false;
        // "0", "-3" or "abc" are refused with exit 2 before any copy is made.
        const int quante = conserva.toInt(&numero);
        if (!numero || quante < 1) {
            err << Tr(QT_TRANSLATE_NOOP("zelm-provision",
                                        "--conserva: un numero di copie da 1 in su, non %1"))
                       .arg(conserva)
                << "\n";
            return 2;
        }
        if (cartellaCopie.isEmpty())
            cartellaCopie = layout.root + QStringLiteral("/copie");
        try {
            if (copia)
                for (const QString& fatta :
                     zelm::copie::CopiaDelSito(layout, cartellaCopie, quante))
                    out << Tr(QT_TRANSLATE_NOOP("zelm-provision", "Copia fatta: %1")).arg(fatta)
                        << "\n";
            // --verifica-ultima replaces any file given with --verifica.
            if (verificaUltima) {
                verifica = zelm::copie::UltimaCopia(cartellaCopie);
                if (verifica.isEmpty()) {
                    err << Tr(QT_TRANSLATE_NOOP("zelm-provision",
                                                "Nessuna copia dell'archivio in %1"))
                               .arg(cartellaCopie)
                        << "\n";
                    return 1;
                }
            }
            // With --copia and a verify option together, the copy is made first. --verifica-ultima
            // therefore checks the copy just made if UltimaCopia returns it.
            if (!verifica.isEmpty())
                out << zelm::copie::VerificaCopia(verifica) << "\n";
        } catch (const EZavoError& e) {
            err << LogCurrentError() << "\n";
            return 1;
        }
        return 0;
    }
    if (sospendi) {
        try {
            // SospendiStorico returns true when it removed triggers and false when the history had
            // none. Both cases exit with 0.
            out << (SospendiStorico(layout.Connection(layout.archiveDb))
                        ? Tr(QT_TRANSLATE_NOOP("zelm-provision",
                                               "Storia delle schede sospesa: i suoi trigger sono "
                                               "tolti finché zelm-provision CARTELLA --aggiorna "
                                               "non li rimette."))
                        : Tr(QT_TRANSLATE_NOOP(
                              "zelm-provision",
                              "La storia delle schede non ha trigger: nulla da sospendere.")))
                << "\n";
        } catch (const EZavoError& e) {
            err << LogCurrentError() << "\n";
            return 1;
        }
        return 0;
    }
    // Presence is taken before provisioning. said() and the summary therefore report the state
    // before this run, not after.
    const bool userThere = QFileInfo::exists(layout.userDb);
    const bool archiveThere = QFileInfo::exists(layout.archiveDb);
    try {
        // Only kept databases get the version check and the gbak copy; with --replace both are
        // skipped.
        if (!replace && !PreparaAggiornamento(layout, userThere, archiveThere, out))
            return 1;
        // f.aggiornamenti lists the schema steps that were applied; it is empty when nothing was
        // needed.
        const THostFolder f = ProvisionHostFolder(folder, demo, replace, server, perAlias);
        // Not there before gives "creato". There before gives "sostituito" with --replace and
        // "mantenuto" without it.
        const auto said = [&](bool there) {
            return !there    ? Tr(QT_TRANSLATE_NOOP("zelm-provision", "creato"))
                   : replace ? Tr(QT_TRANSLATE_NOOP("zelm-provision", "sostituito"))
                             : Tr(QT_TRANSLATE_NOOP("zelm-provision", "mantenuto"));
        };
        out << Tr(QT_TRANSLATE_NOOP("zelm-provision", "Database utenti %1: %2"))
                   .arg(said(userThere), f.userDb)
            << "\n"
            << Tr(QT_TRANSLATE_NOOP("zelm-provision", "Archivio %1: %2"))
                   .arg(said(archiveThere), f.archiveDb)
            << "\n";
        for (const QString& a : f.aggiornamenti)
            out << Tr(QT_TRANSLATE_NOOP("zelm-provision", "Passo applicato: %1")).arg(a) << "\n";
        // User database first, then the archive, for every grant and assignment below.
        const QStringList connections{f.Connection(f.userDb), f.Connection(f.archiveDb)};
        // A site's roles see what the steps added; the history's writer keeps its rights.
        if (!ruoli && !f.aggiornamenti.isEmpty() && HaIRuoli(f.Connection(f.archiveDb))) {
            for (const QString& c : connections)
                zelm::sito::ApplicaRuoli(c);
            out << Tr(QT_TRANSLATE_NOOP("zelm-provision", "Ruoli concessi di nuovo: %1"))
                       .arg(zelm::sito::Ruoli().join(QStringLiteral(", ")))
                << "\n";
        }
        // The summary is printed only when at least one database existed before; a folder created
        // from nothing gets none.
        if (userThere || archiveThere)
            out << (f.aggiornamenti.isEmpty()
                        ? Tr(QT_TRANSLATE_NOOP("zelm-provision",
                                               "Nessun passo da applicare: i database erano già "
                                               "alla versione di questo programma."))
                        : Tr(QT_TRANSLATE_NOOP("zelm-provision", "Aggiornamento completato.")))
                << "\n";
        // Grants the roles in both databases whether or not they existed before.
        if (ruoli) {
            for (const QString& c : connections)
                zelm::sito::ApplicaRuoli(c);
            out << Tr(QT_TRANSLATE_NOOP("zelm-provision", "Ruoli: %1"))
                       .arg(zelm::sito::Ruoli().join(QStringLiteral(", ")))
                << "\n";
        }
        // "operatore = mario" gives role "OPERATORE" and user "mario", printed as "MARIO". The
        // user is everything after the first '=', so "R=a=b" names user "a=b". Without '=', the
        // user is empty.
        for (const QString& a : assegna) {
            const QString ruolo = a.section(QLatin1Char('='), 0, 0).trimmed().toUpper();
            const QString utente = a.section(QLatin1Char('='), 1).trimmed();
            for (const QString& c : connections)
                zelm::sito::AssegnaRuolo(c, ruolo, utente);
            out << Tr(QT_TRANSLATE_NOOP("zelm-provision", "Utente %1: ruolo %2"))
                       .arg(utente.toUpper(), ruolo)
                << "\n";
        }
        // With no --ditta, only the first name Ditte returns is used. When the user database has
        // no ditte, the empty list is passed on. n is the count of parameters PuntaArchivio
        // reports.
        if (!archivio.isEmpty()) {
            if (ditte.isEmpty()) {
                const QStringList tutte = zelm::sito::Ditte(f.Connection(f.userDb));
                if (!tutte.isEmpty())
                    ditte << tutte.first();
            }
            const int n = zelm::sito::PuntaArchivio(f.Connection(f.userDb), archivio, ditte);
            out << Tr(QT_TRANSLATE_NOOP("zelm-provision", "Archivio %1 per %2 (%3 parametri)"))
                       .arg(archivio, ditte.join(QStringLiteral(", ")))
                       .arg(n)
                << "\n";
        }
    } catch (const EDatabaseError& e) {
        // The engine's refusal of a change of shape names no Italian cause.
        if (e.HasCode(FbCode::NoPermission) || e.HasCode(FbCode::NoPrivilege))
            err << Tr(QT_TRANSLATE_NOOP(
                       "zelm-provision",
                       "Operazione non permessa all'utente del database: creare o aggiornare gli "
                       "oggetti dell'archivio richiede il proprietario del database o SYSDBA "
                       "(ISC_USER/ISC_PASSWORD)."))
                << "\n";
        // The permission hint is only added before the logged error; it never replaces it. Runtime
        // failures exit with 1 and usage errors with 2.
        err << LogCurrentError() << "\n";
        return 1;
    } catch (const EZavoError& e) {
        // Any other error of the framework is logged the same way, and the exit is 1.
        err << LogCurrentError() << "\n";
        return 1;
    }
    return 0;
}
