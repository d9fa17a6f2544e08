#include "SiteRoles.h"

#include "Identificatori.h"
#include "model/Storico.h"

#include "framework/core/ZavoError.h"
#include "framework/db/DbHelpers.h"
#include "framework/db/IBDatabase.h"
#include "framework/db/IBSQL.h"
#include "framework/db/IBTransaction.h"
#include "framework/session/ZavoUser.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace zelm::sito {
namespace {

/// What the read-only role does to a table the operator writes.
enum class TLettura { Niente, Scrive, Aggiunge };
/// Tables a role may change besides reading. Every role reads every table; what is not listed
/// here (the users, their profiles and parameters, the host suite's reference tables) only the
/// administrator's role changes. A table missing from a database is skipped there.
struct TScrittura {
    const char* tabella;
    TLettura lettura = TLettura::Niente; ///< its own layouts and placements; the window log
    const char* colonna = nullptr;       ///< Aggiunge: the one column it updates afterwards
};
constexpr TScrittura kScritture[] = {
    // The sheets and their sub-records.
    {"ZELMMODEL"},
    {"ZELMMODELDETT"},
    {"ZELMMODELOPZ"},
    {"ZELMMODELPREFCOMP"},
    {"ZELMMODELSTO"},
    // The import's log and claims.
    {"ZELMLOGIMPXLS"},
    {"ZELMIMPXLSLOCK"},
    // Item-master articles, photos and the viewer's calls.
    {"ANAMAG"},
    {"ORVOITEMPHOTO"},
    {"ORVOVIEWERCALL"},
    // The product's per-user parameters.
    {"TABX"},
    // Every user's own list layouts and window placements.
    {"STOASP1", TLettura::Scrive},
    {"STOPOS1", TLettura::Scrive},
    {"SETGRID", TLettura::Scrive},
    // The host's window log: every workstation adds its windows and their handles; only the
    // operator changes or deletes rows.
    {"SELBALOGFUNZ", TLettura::Aggiunge, "HANDLEFINESTRA"},
};

/// A user name as Firebird keeps it unquoted: letters, digits, _ and $, at most 31.
QString CheckedUser(const QString& utente) {
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,30}$"));
    if (!valid.match(utente).hasMatch())
        throw EZavoError(QStringLiteral("Nome utente del database non valido: %1").arg(utente));
    return utente.toUpper();
}

} // namespace

QStringList Ruoli() {
    return {kOperatore, kLettura, kAmministratore};
}

namespace {
/// One right of a role: its kind as the catalogue writes it (S, I, U, D, R, X), the object and,
/// for a right on one column, the column.
struct TDiritto {
    QString ruolo, tipo, oggetto, colonna;
    bool operator==(const TDiritto&) const = default;
};
size_t qHash(const TDiritto& d, size_t seed = 0) {
    return qHashMulti(seed, d.ruolo, d.tipo, d.oggetto, d.colonna);
}

QString Nome(const QString& tipo) {
    static const QHash<QString, QString> nomi{{QStringLiteral("S"), QStringLiteral("SELECT")},
                                              {QStringLiteral("I"), QStringLiteral("INSERT")},
                                              {QStringLiteral("U"), QStringLiteral("UPDATE")},
                                              {QStringLiteral("D"), QStringLiteral("DELETE")},
                                              {QStringLiteral("R"), QStringLiteral("REFERENCES")},
                                              {QStringLiteral("X"), QStringLiteral("EXECUTE")},
                                              {QStringLiteral("G"), QStringLiteral("USAGE")}};
    return nomi.value(tipo);
}

QString Istruzione(const TDiritto& d, bool concedi, bool procedura, bool sequenza) {
    const QString diritto =
        Nome(d.tipo) + (d.colonna.isEmpty()
                            ? QString()
                            : QStringLiteral(" (%1)").arg(IdentificatoreSql(d.colonna)));
    const QString oggetto = (procedura  ? QStringLiteral("PROCEDURE ")
                             : sequenza ? QStringLiteral("SEQUENCE ")
                                        : QStringLiteral("TABLE ")) +
                            IdentificatoreSql(d.oggetto);
    return concedi ? QStringLiteral("GRANT %1 ON %2 TO ROLE %3").arg(diritto, oggetto, d.ruolo)
                   : QStringLiteral("REVOKE %1 ON %2 FROM ROLE %3").arg(diritto, oggetto, d.ruolo);
}
} // namespace

void ApplicaRuoli(const QString& connection) {
    TIBDatabase db;
    db.SetDatabaseName(connection);
    db.Open();
    {
        // Roles first, committed: the grants below name them.
        TIBTransaction tr(&db);
        tr.StartTransaction();
        const QStringList there =
            PrimaColonna(db, tr, QStringLiteral("SELECT RDB$ROLE_NAME FROM RDB$ROLES"));
        for (const QString& ruolo : Ruoli())
            if (!there.contains(ruolo))
                EseguiIstruzione(db, tr, QStringLiteral("CREATE ROLE ") + ruolo);
        tr.Commit();
    }
    // The identifiers' procedure follows the sequences the database has now (the host suite may
    // have added one since the last upgrade).
    if (db.HaProcedura(kProceduraIdentificatori))
        RifaiDalCatalogo(db, zelm::identificatori::IstruzioniIdentificatori);
    TIBTransaction tr(&db);
    tr.StartTransaction();
    const QStringList tables =
        PrimaColonna(db, tr,
                     QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS "
                                    "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"));
    const QSet<QString> present(tables.begin(), tables.end());
    const QStringList procedures =
        PrimaColonna(db, tr, QStringLiteral("SELECT RDB$PROCEDURE_NAME FROM RDB$PROCEDURES"));
    // The users' passwords: where the view and the check are there, the workstations' roles
    // read the users through them and never UTENTI itself.
    const bool vistaUtenti = present.contains(TZavoUser::kVistaUtenti) &&
                             procedures.contains(TZavoUser::kProceduraPassword);

    // The rights each role must have, whole: what it holds beyond them is taken back (a site
    // set up by an earlier version gave more).
    QSet<TDiritto> voluti;
    const auto vuole = [&](const QString& ruolo, const QString& tipi, const QString& oggetto,
                           const QString& colonna = QString()) {
        for (const QChar t : tipi)
            voluti.insert({ruolo, QString(t), oggetto, colonna});
    };
    for (const QString& t : tables) {
        if (!(vistaUtenti && t == QLatin1String("UTENTI")))
            for (const QString& r : {kOperatore, kLettura})
                vuole(r, QStringLiteral("S"), t);
        // The history is written by its procedure alone: the administrator reads it.
        vuole(kAmministratore,
              t == storico::kTabella ? QStringLiteral("S") : QStringLiteral("SIUDR"), t);
    }
    for (const TScrittura& w : kScritture) {
        const QString t = QString::fromLatin1(w.tabella);
        if (!present.contains(t))
            continue;
        vuole(kOperatore, QStringLiteral("IUD"), t);
        if (w.lettura == TLettura::Scrive)
            vuole(kLettura, QStringLiteral("IUD"), t);
        else if (w.lettura == TLettura::Aggiunge) {
            // Adds its own rows, and writes its window's handle on them: nothing else of it.
            vuole(kLettura, QStringLiteral("I"), t);
            vuole(kLettura, QStringLiteral("U"), t, QString::fromLatin1(w.colonna));
        }
    }
    // New identifiers through the procedure only: no role moves a sequence itself.
    for (const QString& p : {kProceduraIdentificatori, TZavoUser::kProceduraPassword})
        if (procedures.contains(p))
            for (const QString& r : Ruoli())
                vuole(r, QStringLiteral("X"), p);

    // What the roles hold now (13: a role as grantee): tables and views (0), sequences (14),
    // procedures (5).
    TIBSQL held(&db, &tr);
    held.SetSQL(
        QStringLiteral("SELECT TRIM(RDB$USER), TRIM(RDB$PRIVILEGE), TRIM(RDB$RELATION_NAME), "
                       "TRIM(RDB$FIELD_NAME), RDB$OBJECT_TYPE FROM RDB$USER_PRIVILEGES "
                       "WHERE RDB$USER_TYPE = 13 AND RDB$OBJECT_TYPE IN (0, 5, 14) AND RDB$USER IN "
                       "(:R0, :R1, :R2)"));
    for (int i = 0; i < 3; ++i)
        held.ParamByName(QStringView(QStringLiteral("R%1").arg(i))).SetString(Ruoli().at(i));
    held.ExecQuery();
    QSet<TDiritto> tenuti;
    QList<std::pair<TDiritto, int>> daTogliere;
    for (; !held.Eof(); held.Next()) {
        const TDiritto d{held.Fields(0).AsString(), held.Fields(1).AsString(),
                         held.Fields(2).AsString(), held.Fields(3).AsString()};
        // The same right from two grantors is one row here, one revoke.
        if (!voluti.contains(d) && !tenuti.contains(d))
            daTogliere.push_back({d, held.Fields(4).AsInteger()});
        tenuti.insert(d);
    }
    held.Close();
    for (const auto& [d, tipo] : daTogliere)
        EseguiIstruzione(db, tr, Istruzione(d, false, tipo == 5, tipo == 14));
    for (const TDiritto& d : voluti)
        if (!tenuti.contains(d))
            EseguiIstruzione(db, tr, Istruzione(d, true, procedures.contains(d.oggetto), false));
    tr.Commit();
}

void AssegnaRuolo(const QString& connection, const QString& ruolo, const QString& utente) {
    if (!Ruoli().contains(ruolo))
        throw EZavoError(QStringLiteral("Ruolo sconosciuto: %1").arg(ruolo));
    const QString user = CheckedUser(utente);
    TIBDatabase db;
    db.SetDatabaseName(connection);
    db.Open();
    TIBTransaction tr(&db);
    tr.StartTransaction();
    // What the user holds by itself, outside any role (user grantees are of type 8).
    TIBSQL held(&db, &tr);
    held.SetSQL(QStringLiteral(
        "SELECT DISTINCT TRIM(RDB$RELATION_NAME), RDB$OBJECT_TYPE FROM RDB$USER_PRIVILEGES "
        "WHERE RDB$USER = :UTENTE AND RDB$USER_TYPE = 8 AND RDB$OBJECT_TYPE IN (0, 14)"));
    held.ParamByName("UTENTE").SetString(user);
    held.ExecQuery();
    QStringList revokes;
    for (; !held.Eof(); held.Next()) {
        const QString object = IdentificatoreSql(held.Fields(0).AsString());
        revokes << (held.Fields(1).AsInteger() == 14
                        ? QStringLiteral("REVOKE USAGE ON SEQUENCE %1 FROM USER %2")
                        : QStringLiteral("REVOKE ALL ON TABLE %1 FROM USER %2"))
                       .arg(object, user);
    }
    held.Close();
    for (const QString& r : revokes)
        EseguiIstruzione(db, tr, r);
    EseguiIstruzione(db, tr, QStringLiteral("GRANT %1 TO USER %2").arg(ruolo, user));
    tr.Commit();
}

QStringList Ditte(const QString& userConnection) {
    TIBDatabase db;
    db.SetDatabaseName(userConnection);
    db.Open();
    TIBTransaction tr(&db);
    tr.StartTransaction();
    return PrimaColonna(db, tr,
                        QStringLiteral("SELECT DISTINCT INTESTAZIONE FROM TABTREBON "
                                       "WHERE PARAMETRO = 'Archivio' AND INTESTAZIONE IS NOT NULL "
                                       "ORDER BY 1"));
}

int PuntaArchivio(const QString& userConnection, const QString& valore, const QStringList& ditte) {
    TIBDatabase db;
    db.SetDatabaseName(userConnection);
    db.Open();
    TIBTransaction tr(&db);
    tr.StartTransaction();
    int changed = 0;
    QSet<int> users;
    for (const QString& ditta : ditte) {
        TIBSQL who(&db, &tr);
        who.SetSQL(QStringLiteral("SELECT DISTINCT UTENTE FROM TABTREBON "
                                  "WHERE PARAMETRO = 'Archivio' AND INTESTAZIONE = :DITTA"));
        who.ParamByName("DITTA").SetString(ditta);
        who.ExecQuery();
        for (; !who.Eof(); who.Next())
            users.insert(who.Fields(0).AsInteger());
        who.Close();
        TIBSQL set(&db, &tr);
        set.SetSQL(QStringLiteral("UPDATE TABTREBON SET VALORE = :VALORE "
                                  "WHERE PARAMETRO = 'Archivio' AND INTESTAZIONE = :DITTA"));
        set.ParamByName("VALORE").SetString(valore);
        set.ParamByName("DITTA").SetString(ditta);
        set.ExecQuery();
        changed += set.RowsAffected();
    }
    for (int utente : users)
        RicostruisciTestoTrebon(db, tr, utente);
    tr.Commit();
    return changed;
}

} // namespace zelm::sito
