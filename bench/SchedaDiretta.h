// What a direct program reads to show a sheet as the card shows it (the sheet, its customer, its
// details, options, preferences and annotations, its size range and its two sets), and how it
// names its change for the history: each statement prepared once with parameters, the rows
// kept as values. The anchors of the lines that load and save a sheet share it.
#pragma once

#include "control/StoricoDataAccess.h"
#include "framework/db/IBDatabase.h"
#include "framework/db/IBSQL.h"
#include "framework/db/IBTransaction.h"

#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

class TSchedaDiretta {
public:
    using Row = std::vector<QVariant>;
    struct TLetta {
        std::vector<Row> sheet, cliente, dett, opz, pref, sto, taglie, setOpz, setPref;
        QString linea; ///< the sheet's LINEA, the field the seats' clerks change
    };

    TSchedaDiretta(TIBDatabase& db, TIBTransaction& tr) : fDb(db), fTr(tr) {
        fSheet = Make({"SELECT * FROM ZELMMODEL WHERE ID=:ID"});
        fCliente = Make({"SELECT * FROM CLIENTI WHERE CODICE=:CODICE"});
        fDett = Make({"SELECT * FROM ZELMMODELDETT WHERE IDMODEL=:IDMODEL ORDER BY ID"});
        fOpz = Make({"SELECT * FROM ZELMMODELOPZ WHERE IDMODEL=:IDMODEL AND "
                     "IDVARIANTEMODEL=:IDVARIANTEMODEL ORDER BY ID"});
        fPref = Make({"SELECT * FROM ZELMMODELPREFCOMP WHERE IDMODEL=:IDMODEL AND "
                      "IDVARIANTEMODEL=:IDVARIANTEMODEL ORDER BY ID"});
        fSto = Make({"SELECT * FROM ZELMMODELSTO WHERE IDMODEL=:IDMODEL ORDER BY "
                     "DATAANNOTAZIONE, ID"});
        fTaglie = Make({"SELECT * FROM TAGLIEOPERATIVE WHERE CODICE=:CODICE ORDER BY NRIGA"});
        fSetOpz = Make({"SELECT * FROM ZELMSETOPZIONILAVORAZ WHERE NSET=:NSET ORDER BY NRIGA"});
        fSetPref =
            Make({"SELECT * FROM ZELMSETPREFERENZECOMPONENTI WHERE NSET=:NSET ORDER BY NRIGA"});
        // The product's own statement: the history's context has one text.
        fSegna = IstruzioneSegnaStorico(db, tr);
    }

    /// Sheet `id` and everything the card shows with it, on the transaction under way.
    TLetta Leggi(int id) {
        TLetta l;
        fSheet->ParamByName("ID").SetInteger(id);
        fSheet->ExecQuery();
        const int idModel = fSheet->FieldByName("IDMODEL").AsInteger();
        const int variante = fSheet->FieldByName("IDVARIANTE").AsInteger();
        const QString cliente = fSheet->FieldByName("CODICECLIENTE").AsString();
        const QString taglia = fSheet->FieldByName("TAGLIAOPERATIVA").AsString();
        const int setOpz = fSheet->FieldByName("SETOPZIONILAVORAZ").AsInteger();
        const int setPref = fSheet->FieldByName("SETPREFERENZECOMPONENTI").AsInteger();
        l.linea = fSheet->FieldByName("LINEA").AsString();
        Read(*fSheet, l.sheet, true);
        if (!cliente.isEmpty()) {
            fCliente->ParamByName("CODICE").SetString(cliente);
            Read(*fCliente, l.cliente);
        }
        fDett->ParamByName("IDMODEL").SetInteger(idModel);
        Read(*fDett, l.dett);
        for (TIBSQL* s : {fOpz.get(), fPref.get()}) {
            s->ParamByName("IDMODEL").SetInteger(idModel);
            s->ParamByName("IDVARIANTEMODEL").SetInteger(variante);
        }
        Read(*fOpz, l.opz);
        Read(*fPref, l.pref);
        fSto->ParamByName("IDMODEL").SetInteger(idModel);
        Read(*fSto, l.sto);
        if (!taglia.isEmpty()) {
            fTaglie->ParamByName("CODICE").SetString(taglia);
            Read(*fTaglie, l.taglie);
        }
        if (setOpz != 0) {
            fSetOpz->ParamByName("NSET").SetInteger(setOpz);
            Read(*fSetOpz, l.setOpz);
        }
        if (setPref != 0) {
            fSetPref->ParamByName("NSET").SetInteger(setPref);
            Read(*fSetPref, l.setPref);
        }
        return l;
    }

    /// The history's rows of this transaction name the operation, the clerk and the program.
    void Segna(const QString& operazione, const QString& utente, const QString& programma) {
        fSegna->ParamByName("OPERAZIONE").SetString(operazione);
        fSegna->ParamByName("UTENTE").SetString(utente);
        fSegna->ParamByName("PROGRAMMA").SetString(programma);
        fSegna->ExecQuery();
        fSegna->Close();
    }

private:
    std::unique_ptr<TIBSQL> Make(const QStringList& lines) {
        auto s = std::make_unique<TIBSQL>(&fDb, &fTr);
        s->SetSQL(lines);
        return s;
    }
    /// Every row of `s` (run here unless `eseguita`), as values in the statement's column order.
    static void Read(TIBSQL& s, std::vector<Row>& rows, bool eseguita = false) {
        if (!eseguita)
            s.ExecQuery();
        for (; !s.Eof(); s.Next()) {
            Row r;
            r.reserve(static_cast<size_t>(s.FieldCount()));
            for (int i = 0; i < s.FieldCount(); ++i)
                r.push_back(s.Fields(i).AsVariant());
            rows.push_back(std::move(r));
        }
        s.Close();
    }

    TIBDatabase& fDb;
    TIBTransaction& fTr;
    std::unique_ptr<TIBSQL> fSheet, fCliente, fDett, fOpz, fPref, fSto, fTaglie, fSetOpz, fSetPref;
    std::unique_ptr<TIBSQL> fSegna;
};
