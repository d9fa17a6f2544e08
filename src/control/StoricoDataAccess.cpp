/*
 * Serves the sheet history. It marks the current transaction with operation, user and program as
 * transaction-scoped context variables, and checks once per database name whether the history
 * table, its procedure and its triggers are in place and match the watched tables. It also reads a
 * sheet's history and rebuilds the objects a deletion removed. The check compares a SHA-1
 * fingerprint of the catalogue's columns with the text kept in the procedure's description, so a
 * column change on a watched table turns the history off. Deleted objects come from
 * OggettiEliminati and are put back one by one through Reinserisci, the sheet row first.
 */
#include "StoricoDataAccess.h"

#include "framework/core/Log.h"
#include "framework/core/ZavoError.h"
#include "framework/db/DbHelpers.h"
#include "framework/db/IBDatabase.h"
#include "framework/db/IBSQL.h"
#include "framework/db/IBTransaction.h"
#include "model/Storico.h"

#include <QCryptographicHash>
#include <QHash>
#include <QPair>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <iterator>

#include <QCoreApplication>
#include <mutex>

std::unique_ptr<TIBSQL> IstruzioneSegnaStorico(TIBDatabase& database, TIBTransaction& tr) {
    using namespace zelm::storico;
    auto sql = std::make_unique<TIBSQL>(&database, &tr);
    // USER_TRANSACTION scope keeps the three values only for this transaction, so the mark must be
    // set again in each new one. FROM RDB$DATABASE yields a single row, so each of the three calls
    // runs once.
    sql->SetSQL(QStringLiteral("SELECT RDB$SET_CONTEXT('USER_TRANSACTION', '%1', :OPERAZIONE), "
                               "RDB$SET_CONTEXT('USER_TRANSACTION', '%2', :UTENTE), "
                               "RDB$SET_CONTEXT('USER_TRANSACTION', '%3', :PROGRAMMA) "
                               "FROM RDB$DATABASE")
                    .arg(kVarOperazione, kVarUtente, kVarProgramma));
    return sql;
}

void SegnaStorico(TIBSQL& sql, const QString& operazione, const QString& utente,
                  const QString& programma) {
    // Reads and caches this database's history state before the mark, logging when the history is
    // absent; the mark is set whatever the result.
    StoricoPresente(*sql.Database());
    sql.ParamByName("OPERAZIONE").SetString(operazione);
    sql.ParamByName("UTENTE").SetString(utente.left(64));
    sql.ParamByName("PROGRAMMA").SetString(programma);
    sql.ExecQuery();
    // Closing lets a statement built by IstruzioneSegnaStorico be reused for the next mark.
    sql.Close();
}

void SegnaStorico(TIBDatabase& database, TIBTransaction& tr, const QString& operazione,
                  const QString& utente, const QString& programma) {
    // The temporary statement is built, used and freed within this call.
    SegnaStorico(*IstruzioneSegnaStorico(database, tr), operazione, utente, programma);
}

QList<TColonnaStorico> ColonneStorico(TIBDatabase& database, TIBTransaction& tr,
                                      const QString& tabella) {
    TIBSQL sql(&database, &tr);
    // Catalogue names are padded CHAR, hence the TRIM. Columns come in their table position order,
    // and an unknown table gives an empty list.
    sql.SetSQL(QStringLiteral(
        "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE FROM RDB$RELATION_FIELDS RF "
        "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE RF.RDB$RELATION_NAME = :T ORDER BY RF.RDB$FIELD_POSITION"));
    sql.ParamByName("T").SetString(tabella);
    sql.ExecQuery();
    QList<TColonnaStorico> out;
    for (; !sql.Eof(); sql.Next()) {
        const int tipo = sql.Fields(1).AsInteger();
        // CHAR, VARCHAR, BLOB
        out.push_back({sql.Fields(0).AsString(), tipo == 14 || tipo == 37 || tipo == 261});
    }
    return out;
}

QString ImprontaStorico(TIBDatabase& database, TIBTransaction& tr) {
    using namespace zelm::storico;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // The form number is hashed first, so raising kFormaStorico changes every fingerprint even
    // when no column has changed.
    hash.addData(QByteArray::number(kFormaStorico));
    // The history's own columns too: the procedure writes the server's facts only where the
    // table has their columns.
    for (const TColonnaStorico& c : ColonneStorico(database, tr, kTabella))
        hash.addData(c.nome.toUtf8() + ',');
    for (const TOggetto& o : kOggetti) {
        // Each object's table name is hashed with its columns, tagged /t for text and /v
        // otherwise, in position order. Adding, dropping, renaming or reordering a column, or
        // switching it between text and non-text, changes the hash.
        hash.addData(QByteArray("\n") + o.tabella + ':');
        for (const TColonnaStorico& c :
             ColonneStorico(database, tr, QString::fromLatin1(o.tabella)))
            hash.addData(c.nome.toUtf8() + (c.testo ? "/t," : "/v,"));
    }
    return QString::fromLatin1(hash.result().toHex());
}

QList<zelm::storico::TRigaStorico> RigheStoricoScheda(TIBDatabase& database, TIBTransaction& tr,
                                                      int idScheda, QList<QDateTime>* momenti) {
    using namespace zelm::storico;
    TIBSQL chi(&database, &tr);
    // The sheet's latest history row that carries a model gives the model and variant that scope
    // its child objects. A sheet with no such row returns an empty list and leaves momenti
    // untouched.
    chi.SetSQL(QStringLiteral("SELECT FIRST 1 IDMODEL, IDVARIANTE FROM %1 WHERE ID = :ID AND "
                              "OGGETTO = 'Scheda' AND IDMODEL IS NOT NULL ORDER BY IDSTORICO DESC")
                   .arg(kTabella));
    chi.ParamByName("ID").SetInteger(idScheda);
    chi.ExecQuery();
    if (chi.Eof())
        return {};
    const int idModel = chi.Fields(0).AsInteger();
    const int idVariante = chi.Fields(1).AsInteger();
    chi.Close();
    TIBSQL sql(&database, &tr);
    // Selects the sheet's own rows by ID, plus the rows of every other object of the same model
    // whose variant matches or is NULL, all in IDSTORICO order.
    sql.SetSQL(QStringLiteral(
                   "SELECT IDSTORICO, OGGETTO, IDOGGETTO, CAMPO, VALOREPRIMA, VALOREDOPO, "
                   "TRANSAZIONE, DATAORA FROM %1 WHERE (ID = :ID AND OGGETTO = 'Scheda') OR "
                   "(OGGETTO <> 'Scheda' AND IDMODEL = :M AND (IDVARIANTE = :V OR IDVARIANTE IS "
                   "NULL)) ORDER BY IDSTORICO")
                   .arg(kTabella));
    sql.ParamByName("ID").SetInteger(idScheda);
    sql.ParamByName("M").SetInteger(idModel);
    sql.ParamByName("V").SetInteger(idVariante);
    sql.ExecQuery();
    QList<TRigaStorico> out;
    // A NULL value becomes an invalid QVariant, which keeps it distinct from an empty string.
    const auto valore = [&](int i) {
        return sql.Fields(i).IsNull() ? QVariant() : QVariant(sql.Fields(i).AsString());
    };
    for (; !sql.Eof(); sql.Next()) {
        out.push_back({sql.Fields(0).AsInt64(), sql.Fields(1).AsString().trimmed(),
                       sql.Fields(2).AsInteger(), sql.Fields(3).AsString().trimmed(), valore(4),
                       valore(5), sql.Fields(6).AsInt64()});
        // When momenti is given, it gets one time per row, so its entry i belongs to out[i].
        if (momenti)
            *momenti << sql.Fields(7).AsDateTime();
    }
    return out;
}

QMap<QString, bool> TriggerStorico(TIBDatabase& database, TIBTransaction& tr) {
    TIBSQL sql(&database, &tr);
    // A NULL inactive flag counts as 0, so such a trigger is reported as active (true).
    sql.SetSQL(QStringLiteral("SELECT TRIM(RDB$TRIGGER_NAME), COALESCE(RDB$TRIGGER_INACTIVE, 0) "
                              "FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME STARTING WITH :P"));
    sql.ParamByName("P").SetString(zelm::storico::kPrefissoTrigger);
    sql.ExecQuery();
    QMap<QString, bool> out;
    for (; !sql.Eof(); sql.Next())
        out.insert(sql.Fields(0).AsString(), sql.Fields(1).AsInteger() == 0);
    return out;
}

namespace {
TStatoStorico LeggiStatoStorico(TIBDatabase& database) {
    using namespace zelm::storico;
    const QString rimedio = QCoreApplication::translate(
        "StoricoDataAccess", ": l'amministratore la rimette con zelm-provision CARTELLA "
                             "--aggiorna.");
    // The check runs in a transaction of its own, so it does not depend on the caller's
    // transaction.
    TIBTransaction tr(&database);
    tr.StartTransaction();
    TIBSQL sql(&database, &tr);
    // With no history table the state is off, with the provisioning advice, before the procedure
    // is looked up.
    if (TabelleEsistenti(sql, {kTabella}).isEmpty())
        return {false,
                QCoreApplication::translate(
                    "StoricoDataAccess", "Questo archivio non ha lo storico delle schede: "
                                         "l'amministratore lo aggiunge con zelm-provision CARTELLA "
                                         "--aggiorna.")};
    sql.Close();
    TIBSQL proc(&database, &tr);
    proc.SetSQL(QStringLiteral("SELECT CAST(RDB$DESCRIPTION AS VARCHAR(200)) FROM RDB$PROCEDURES "
                               "WHERE RDB$PROCEDURE_NAME = :P"));
    proc.ParamByName("P").SetString(kProcedura);
    proc.ExecQuery();
    const bool procedura = !proc.Eof();
    const QString impronta = procedura ? proc.Fields(0).AsString().trimmed() : QString();
    proc.Close();
    const QMap<QString, bool> trigger = TriggerStorico(database, tr);
    const auto attivi = std::count(trigger.cbegin(), trigger.cend(), true);
    // Fewer active triggers than watched objects turns the history off: with five objects and four
    // active triggers it is off even though the procedure exists.
    if (!procedura || attivi < qsizetype(std::size(kOggetti)))
        return {false, QCoreApplication::translate(
                           "StoricoDataAccess",
                           "La storia delle schede è spenta (la sua procedura o i suoi "
                           "trigger mancano o sono disattivati)") +
                           rimedio};
    // The procedure's description must read the translated prefix followed by the current
    // fingerprint; any difference means the tables have changed since provisioning.
    if (impronta != QCoreApplication::translate("StoricoDataAccess", "impronta:") +
                        ImprontaStorico(database, tr))
        return {false, QCoreApplication::translate(
                           "StoricoDataAccess",
                           "La storia delle schede non segue più le tabelle delle "
                           "schede (una colonna è stata aggiunta, cambiata o tolta, o "
                           "i suoi trigger sono di una versione precedente)") +
                           rimedio};
    // The transaction is committed only when the history is found present.
    tr.Commit();
    return {true, QString()};
}
} // namespace

TStatoStorico StatoStorico(TIBDatabase& database) {
    // A static cache keyed by database name: the first answer, present or not, holds for the rest
    // of the process.
    static std::mutex lock;
    static QHash<QString, TStatoStorico> known;
    {
        const std::lock_guard guard(lock);
        const auto it = known.constFind(database.DatabaseName());
        if (it != known.constEnd())
            return *it;
    }
    // The read runs outside the lock, so two threads may both read a new database; the later
    // insert overwrites the earlier one.
    const TStatoStorico stato = LeggiStatoStorico(database);
    // Only the thread that read the state logs its absence.
    if (!stato.presente)
        qCInfo(zelmDb).noquote() << "l'archivio" << database.DatabaseName()
                                 << "senza storico delle schede:" << stato.motivo;
    const std::lock_guard guard(lock);
    known.insert(database.DatabaseName(), stato);
    return stato;
}

bool StoricoPresente(TIBDatabase& database) {
    return StatoStorico(database).presente;
}

std::vector<TOggettoEliminato> OggettiEliminati(TIBDatabase& database, TIBTransaction& tr,
                                                int idScheda) {
    using namespace zelm::storico;
    // The transaction of the sheet's last deletion, and its model and variant.
    TIBSQL last(&database, &tr);
    // A deletion is a sheet row with CAMPO 'ID' and no value after. The latest such row gives its
    // transaction, model and variant; if there is none, the result is an empty list.
    last.SetSQL(QStringLiteral("SELECT FIRST 1 TRANSAZIONE, IDMODEL, IDVARIANTE FROM %1 WHERE "
                               "ID = :ID AND OGGETTO = 'Scheda' AND CAMPO = 'ID' AND "
                               "VALOREDOPO IS NULL ORDER BY IDSTORICO DESC")
                    .arg(kTabella));
    last.ParamByName("ID").SetInteger(idScheda);
    last.ExecQuery();
    if (last.Eof())
        return {};
    const qint64 transazione = last.Fields(0).AsInt64();
    const int idModel = last.Fields(1).AsInteger();
    const int idVariante = last.Fields(2).AsInteger();
    last.Close();

    QHash<QString, QString> tabelle;
    for (const TOggetto& o : kOggetti)
        tabelle.insert(QString::fromLatin1(o.oggetto), QString::fromLatin1(o.tabella));
    TIBSQL rows(&database, &tr);
    // Selects every field emptied in that transaction for objects of the same model and variant
    // (or no variant); for sheet rows only this sheet counts. VALOREPRIMA holds each deleted
    // value.
    rows.SetSQL(QStringLiteral(
                    "SELECT OGGETTO, IDOGGETTO, CAMPO, VALOREPRIMA FROM %1 WHERE TRANSAZIONE = :T "
                    "AND IDMODEL = :M AND (IDVARIANTE = :V OR IDVARIANTE IS NULL) AND "
                    "VALOREDOPO IS NULL AND CAMPO IS NOT NULL AND "
                    "(OGGETTO <> 'Scheda' OR ID = :ID) ORDER BY IDSTORICO")
                    .arg(kTabella));
    rows.ParamByName("T").SetInt64(transazione);
    rows.ParamByName("M").SetInteger(idModel);
    rows.ParamByName("V").SetInteger(idVariante);
    rows.ParamByName("ID").SetInteger(idScheda);
    rows.ExecQuery();
    std::vector<TOggettoEliminato> out;
    // Maps (table, object id) to the object's index in out, so every field of one object lands in
    // one entry and objects keep their first-seen order.
    QHash<QPair<QString, int>, size_t> where;
    for (; !rows.Eof(); rows.Next()) {
        const QString tabella = tabelle.value(rows.Fields(0).AsString().trimmed());
        if (tabella.isEmpty())
            continue;
        const QPair<QString, int> key{tabella, rows.Fields(1).AsInteger()};
        auto it = where.constFind(key);
        if (it == where.constEnd()) {
            it = where.insert(key, out.size());
            out.push_back({tabella, key.second, {}});
        }
        out[*it].campi.insert(rows.Fields(2).AsString().trimmed(), rows.Fields(3).AsString());
    }
    // The sheet's row first: the others refer to it.
    std::stable_partition(out.begin(), out.end(), [](const TOggettoEliminato& o) {
        // stable_partition keeps the other objects behind the sheet row in their first-seen order.
        return o.tabella == QLatin1String("ZELMMODEL");
    });
    return out;
}

QStringList Reinserisci(TIBDatabase& database, TIBTransaction& tr,
                        const TOggettoEliminato& oggetto) {
    // Names written by the triggers from the catalogue; checked all the same before they make
    // a statement.
    static const QRegularExpression nome(QStringLiteral("^[A-Z][A-Z0-9_$]{0,30}$"));
    // Collects the columns the table has now, to tell which stored fields still have a place.
    QSet<QString> esistenti;
    for (const TColonnaStorico& c : ColonneStorico(database, tr, oggetto.tabella))
        esistenti.insert(c.nome);
    QStringList colonne, valori, perse;
    QList<QString> dati;
    for (auto it = oggetto.campi.cbegin(); it != oggetto.campi.cend(); ++it) {
        // The table name and every field name must be uppercase identifiers of at most 31
        // characters; otherwise the whole object is refused before any statement is built.
        if (!nome.match(it.key()).hasMatch() || !nome.match(oggetto.tabella).hasMatch())
            throw EZavoError(
                QCoreApplication::translate("StoricoDataAccess", "Storico non valido: campo \"%1\"")
                    .arg(it.key()));
        // A column the host suite has dropped since: the rest of the object comes back.
        if (!esistenti.contains(it.key())) {
            perse << oggetto.tabella + QLatin1Char('.') + it.key();
            continue;
        }
        colonne << it.key();
        // Parameters are numbered P1, P2 and so on, in the order the columns are kept, and dati
        // holds the values in that same order.
        valori << QStringLiteral(":P%1").arg(colonne.size());
        dati << it.value();
    }
    TIBSQL sql(&database, &tr);
    // For example, fields ID and OLD with OLD dropped give INSERT INTO T (ID) VALUES (:P1), and
    // T.OLD is returned.
    sql.SetSQL(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(oggetto.tabella, colonne.join(QLatin1Char(',')), valori.join(QLatin1Char(','))));
    for (int i = 0; i < dati.size(); ++i)
        sql.ParamByName(QStringLiteral("P%1").arg(i + 1)).SetString(dati[i]);
    sql.ExecQuery();
    return perse;
}
