/*
 * Compares two sheet contexts and returns one row per shown field. Each section first turns a
 * context into keyed objects (TChiavi): the columns a record writes, minus identifiers and the
 * section's key columns, with captions from the table declaration and values as display text.
 * ConfrontaOggetti then merges the two keyed lists, left order first. Objects present on both
 * sides give Uguale or Cambiato rows, and objects on one side only give SoloSinistra or SoloDestra
 * rows for their non-empty fields. Confronta runs the sections in the same order Sezioni lists
 * them, and DifferenzePerSezione counts every row that is not Uguale.
 */
#include "Confronto.h"

#include <QHash>
#include <QSet>

#include <QCoreApplication>

#include <algorithm>

namespace zelm::confronto {
namespace {

// The sections name the rows (the card goes to a row's place by them): translated where they are
// shown (TestoSezione), never here.
const QString kScheda = QStringLiteral(QT_TRANSLATE_NOOP("Confronto", "Scheda"));
const QString kDettagli = QStringLiteral(QT_TRANSLATE_NOOP("Confronto", "Dettagli"));
const QString kOpzioni = QStringLiteral(QT_TRANSLATE_NOOP("Confronto", "Opzioni di lavorazione"));
const QString kPreferenze = QStringLiteral(QT_TRANSLATE_NOOP("Confronto", "Preferenze componenti"));
const QString kAnnotazioni = QStringLiteral(QT_TRANSLATE_NOOP("Confronto", "Annotazioni"));
const QString kFile = QStringLiteral(QT_TRANSLATE_NOOP("Confronto", "Riferimenti ai file"));

/// A value as the card shows it: NULL and an empty text alike, a date as a day.
QString Testo(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    return v.toString();
}

/// An object's fields shown, in its order: (column, caption, value).
struct TCampo {
    QString nome, titolo, valore;
};
using TOggetto = QList<TCampo>;

/// The columns a comparison never shows: identifiers and the key the object is matched by.
/// Captions are the declared columns' titles.
TOggetto Campi(const TDataObject& record, const QSet<QString>& tranne, const TTabella& tabella) {
    // ValoriDi yields columns in the order the record's Write emits them, so a section's fields
    // follow that order. Titolo falls back to the bare column name when the declaration lacks the
    // column.
    TOggetto out;
    for (const auto& [nome, valore] : ValoriDi(record))
        if (!tranne.contains(nome))
            out.push_back({nome, tabella.Titolo(nome), Testo(valore)});
    return out;
}

/// Objects keyed: two with the same key on one side are told apart by their order ("#2").
using TChiavi = QList<std::pair<QString, TOggetto>>;

// Duplicate keys get a numeric suffix. For example, a third "Tomaia" is first tried as "Tomaia",
// then "Tomaia #2" (already taken), and lands on "Tomaia #3". Keys within one side are therefore
// unique, which the lookups in ConfrontaOggetti rely on.
void Aggiungi(TChiavi& out, QString chiave, TOggetto campi) {
    int n = 1;
    const QString base = chiave;
    while (std::any_of(out.cbegin(), out.cend(), [&](const auto& e) { return e.first == chiave; }))
        chiave = QStringLiteral("%1 #%2").arg(base).arg(++n);
    out.push_back({chiave, std::move(campi)});
}

void ConfrontaOggetti(QList<TRiga>& out, const QString& sezione, const TChiavi& a,
                      const TChiavi& b) {
    // Left's order first, then what only the right has.
    QStringList ordine;
    for (const auto& [k, _] : a)
        ordine << k;
    for (const auto& [k, _] : b)
        if (!ordine.contains(k))
            ordine << k;
    // A linear search that returns the first match, which is the only match because Aggiungi never
    // stores a key twice.
    const auto trova = [](const TChiavi& l, const QString& k) -> const TOggetto* {
        for (const auto& e : l)
            if (e.first == k)
                return &e.second;
        return nullptr;
    };
    for (const QString& k : ordine) {
        const TOggetto* sa = trova(a, k);
        const TOggetto* sd = trova(b, k);
        if (sa && sd) {
            // The same object: field by field, in the left's order.
            for (const TCampo& c : *sa) {
                // When the right object lacks this column, destra stays empty, so the field
                // compares as if the right held an empty value. Columns that only the right object
                // has are not listed, because only the left's fields are walked.
                QString destra;
                for (const TCampo& d : *sd)
                    if (d.nome == c.nome)
                        destra = d.valore;
                out.push_back({sezione, k, c.titolo, c.valore, destra,
                               c.valore == destra ? TEsito::Uguale : TEsito::Cambiato, c.nome});
            }
            continue;
        }
        // Empty fields are skipped here, so an object present on one side whose fields are all
        // empty produces no rows at all.
        const TOggetto& solo = sa ? *sa : *sd;
        for (const TCampo& c : solo)
            if (!c.valore.isEmpty())
                out.push_back({sezione, k, c.titolo, sa ? c.valore : QString(),
                               sa ? QString() : c.valore,
                               sa ? TEsito::SoloSinistra : TEsito::SoloDestra, c.nome});
    }
}

// Built once on first use. These columns are dropped from every section's objects.
const QSet<QString>& Identificatori() {
    static const QSet<QString> id{QStringLiteral("ID"), QStringLiteral("IDMODEL"),
                                  QStringLiteral("IDVARIANTEMODEL"), QStringLiteral("IDOPZIONE")};
    return id;
}

// Detail rows are keyed by TipoDett, so TIPODETT is excluded as well, since it already appears as
// the row's object. A missing list gives no objects.
TChiavi Dettagli(const TZelmModelContext& c) {
    TChiavi out;
    if (const auto* l = c.Dett())
        for (const auto& d : *l)
            Aggiungi(out, d->TipoDett(),
                     Campi(*d, Identificatori() + QSet<QString>{QStringLiteral("TIPODETT")},
                           TZelmModelDettData::Tabella()));
    return out;
}

// Each line is keyed by the sheet's set number and its IdOpzione, for example set 2 and IdOpzione
// 5 give "Set 2, riga 5". Each side uses its own set number, so when the two sheets' sets differ
// no line matches, and every line appears as one-sided.
template <typename L> TChiavi RigheDiSet(const L* l, int set) {
    TChiavi out;
    if (!l)
        return out;
    for (const auto& r : *l)
        Aggiungi(out, QStringLiteral("Set %1, riga %2").arg(set).arg(r->IdOpzione()),
                 Campi(*r, Identificatori(), L::Item::Tabella()));
    return out;
}

// Keyed by day and kind. Two annotations with the same day and kind are told apart by Aggiungi's
// "#2" suffix.
TChiavi Annotazioni(const TZelmModelContext& c) {
    TChiavi out;
    if (const auto* l = c.Sto())
        for (const auto& s : *l)
            Aggiungi(out,
                     QStringLiteral("%1 - %2").arg(
                         s->DataAnnotazione().toString(QStringLiteral("dd/MM/yyyy")),
                         s->TipoAnnotazione()),
                     Campi(*s,
                           Identificatori() + QSet<QString>{QStringLiteral("DATAANNOTAZIONE"),
                                                            QStringLiteral("TIPOANNOTAZIONE")},
                           TZelmModelStoData::Tabella()));
    return out;
}

/// The sheet's own fields, split between its section and the file references.
TChiavi Scheda(const TZelmModelContext& c, bool file) {
    TChiavi out;
    if (!c.Model())
        return out;
    TOggetto campi;
    for (TCampo& f : Campi(*c.Model(), {QStringLiteral("ID")}, TZelmModelData::Tabella())) {
        const bool diFile =
            f.nome == QLatin1String("NOMEFILE") || f.nome == QLatin1String("PERCORSOFILE");
        if (diFile == file)
            campi.push_back(std::move(f));
    }
    out.push_back({QString(), std::move(campi)});
    return out;
}

// A context without a sheet reports set 0.
int NumeroSet(const TZelmModelContext& c, TTipoSet tipo) {
    if (!c.Model())
        return 0;
    return tipo == TTipoSet::Opzioni ? c.Model()->SetOpzioniLavoraz()
                                     : c.Model()->SetPreferenzeComponenti();
}

} // namespace

// Uses the same "Confronto" context as the QT_TRANSLATE_NOOP marks above, so the untranslated
// names stored in TRiga::sezione are found here.
QString TestoSezione(const QString& sezione) {
    return QCoreApplication::translate("Confronto", sezione.toUtf8().constData());
}

QStringList Sezioni() {
    return {kScheda, kDettagli, kOpzioni, kPreferenze, kAnnotazioni, kFile};
}

QList<TRiga> Confronta(const TZelmModelContext& a, const TZelmModelContext& b) {
    QList<TRiga> out;
    ConfrontaOggetti(out, kScheda, Scheda(a, false), Scheda(b, false));
    ConfrontaOggetti(out, kDettagli, Dettagli(a), Dettagli(b));
    ConfrontaOggetti(out, kOpzioni, RigheDiSet(a.Opz(), NumeroSet(a, TTipoSet::Opzioni)),
                     RigheDiSet(b.Opz(), NumeroSet(b, TTipoSet::Opzioni)));
    ConfrontaOggetti(out, kPreferenze, RigheDiSet(a.PrefComp(), NumeroSet(a, TTipoSet::Preferenze)),
                     RigheDiSet(b.PrefComp(), NumeroSet(b, TTipoSet::Preferenze)));
    ConfrontaOggetti(out, kAnnotazioni, Annotazioni(a), Annotazioni(b));
    ConfrontaOggetti(out, kFile, Scheda(a, true), Scheda(b, true));
    return out;
}

// Every section is pre-inserted with 0 so the map names sections that have no differences.
QMap<QString, int> DifferenzePerSezione(const QList<TRiga>& righe) {
    QMap<QString, int> out;
    for (const QString& s : Sezioni())
        out.insert(s, 0);
    for (const TRiga& r : righe)
        if (r.esito != TEsito::Uguale)
            ++out[r.sezione];
    return out;
}

} // namespace zelm::confronto
