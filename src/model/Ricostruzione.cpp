/*
 * Rebuilds a sheet as it stood at an earlier moment by undoing history rows over its current
 * objects. The present sheet, details, options, preferences and annotations are flattened into
 * maps of column values keyed by kind and identifier. Each history row, in descending id order,
 * either removes an object added after the moment or puts back a field's earlier text. The result
 * is read back into fresh records through a read-only TRow that accepts both typed values and the
 * history's text form.
 */
#include "Ricostruzione.h"

#include "Storico.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace zelm::storico {
namespace {

/// An object's columns: what the records wrote, or the history's texts.
using TCampi = QHash<QString, QVariant>;
/// The objects of each kind, by identifier.
using TStato = QHash<QString, QMap<int, TCampi>>;

/// A row read from an object's columns, whichever form they came in: the record's own values
/// or the history's texts ("12", "2026-03-12").
class TCampiRow : public TRow {
public:
    // Holds a reference to the map, which must outlive the row; Lista passes one that lives until
    // FromRow returns.
    explicit TCampiRow(const TCampi& campi) : fCampi(campi) {}
    bool IsNull(const char* name) const override {
        const QVariant v = fCampi.value(QLatin1String(name));
        return !v.isValid() || v.isNull();
    }
    // Missing or NULL columns read as 0; a text such as "12" converts through QVariant, and one
    // that is not a number also gives 0.
    int AsInteger(const char* name) const override {
        return fCampi.value(QLatin1String(name)).toInt();
    }
    QString AsString(const char* name) const override {
        return IsNull(name) ? QString() : fCampi.value(QLatin1String(name)).toString();
    }
    double AsFloat(const char* name) const override {
        return fCampi.value(QLatin1String(name)).toDouble();
    }
    // Typed values pass through and a date gains midnight; text is tried first as a full timestamp
    // from its first 19 characters, then as an ISO date from its first 10, so "2026-03-12" gives
    // midnight of that day.
    QDateTime AsDateTime(const char* name) const override {
        const QVariant v = fCampi.value(QLatin1String(name));
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime();
        if (v.typeId() == QMetaType::QDate)
            return QDateTime(v.toDate(), QTime(0, 0));
        // The history's cast of a timestamp: "2026-03-12 10:15:00.0000".
        const QString t = v.toString();
        QDateTime dt = QDateTime::fromString(t.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return dt.isValid() ? dt
                            : QDateTime(QDate::fromString(t.left(10), Qt::ISODate), QTime(0, 0));
    }
    QDate AsDate(const char* name) const override {
        const QVariant v = fCampi.value(QLatin1String(name));
        if (v.typeId() == QMetaType::QDate)
            return v.toDate();
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().date();
        return QDate::fromString(v.toString().left(10), Qt::ISODate);
    }
    // Writes are ignored: this row is only read from.
    void SetNull(const char*) override {}
    void SetInteger(const char*, int) override {}
    void SetString(const char*, const QString&) override {}
    void SetFloat(const char*, double) override {}
    void SetDate(const char*, const QDate&) override {}
    void SetDateTime(const char*, const QDateTime&) override {}

private:
    const TCampi& fCampi;
};

// Flattens a record into the column names and values ValoriDi reports; a repeated name keeps its
// last value.
TCampi CampiDi(const TDataObject& record) {
    TCampi out;
    for (const auto& [nome, valore] : ValoriDi(record))
        out.insert(nome, valore);
    return out;
}

// Objects are keyed by Id, so two records with the same Id keep the later one; a null or empty
// list creates no entry for the kind.
template <typename L> void Leggi(TStato& stato, const char* oggetto, const L* lista) {
    if (lista)
        for (const auto& r : *lista)
            stato[QLatin1String(oggetto)].insert(r->Id(), CampiDi(*r));
}

// QMap iterates by ascending identifier, so the rebuilt list is in Id order whatever order the
// present list had.
template <typename L> std::unique_ptr<L> Lista(const TStato& stato, const char* oggetto) {
    auto out = std::make_unique<L>();
    const QMap<int, TCampi> oggetti = stato.value(QLatin1String(oggetto));
    for (auto it = oggetti.cbegin(); it != oggetti.cend(); ++it)
        out->Add(L::Item::FromRow(TCampiRow(it.value())));
    return out;
}

} // namespace

std::unique_ptr<TZelmModelContext> Ricostruisci(const TZelmModelContext& ora,
                                                QList<TRigaStorico> dopo) {
    TStato stato;
    // The sheet itself is stored under the kind Scheda, keyed by its Id.
    if (const TZelmModelData* m = ora.Model())
        stato[QStringLiteral("Scheda")].insert(m->Id(), CampiDi(*m));
    Leggi(stato, "Dettaglio", ora.Dett());
    Leggi(stato, "Opzione", ora.Opz());
    Leggi(stato, "Preferenza", ora.PrefComp());
    Leggi(stato, "Annotazione", ora.Sto());

    // Undoing from the highest id down means that when a field changed several times, the
    // lowest-id row's earlier value is written last and is what remains.
    std::sort(dopo.begin(), dopo.end(),
              [](const TRigaStorico& a, const TRigaStorico& b) { return a.id > b.id; });
    // Only kinds listed in kOggetti are replayed; history rows of other kinds are skipped.
    QSet<QString> tipi;
    for (const TOggetto& o : kOggetti)
        tipi.insert(QString::fromLatin1(o.oggetto));
    for (const TRigaStorico& r : dopo) {
        if (!tipi.contains(r.oggetto))
            continue;
        // operator[] creates the kind's entry when absent.
        QMap<int, TCampi>& oggetti = stato[r.oggetto];
        if (r.campo.isEmpty()) {
            oggetti.remove(r.idOggetto); // added after the moment: not there before
            continue;
        }
        // A field changed goes back; a field of an object deleted comes back with it (the
        // deletion wrote one row per field the object had).
        oggetti[r.idOggetto].insert(r.campo, r.prima);
    }

    auto out = std::make_unique<TZelmModelContext>();
    const QMap<int, TCampi> schede = stato.value(QStringLiteral("Scheda"));
    // When sheet entries exist, the one with the lowest Id becomes the model; otherwise the
    // context has none.
    if (!schede.isEmpty())
        out->SetModel(TZelmModelData::FromRow(TCampiRow(schede.first())));
    // Each list is built even when empty, so the rebuilt context always has all four lists set.
    out->SetDett(Lista<TZelmModelDettDataList>(stato, "Dettaglio"));
    out->SetOpz(Lista<TZelmModelOpzDataList>(stato, "Opzione"));
    out->SetPrefComp(Lista<TZelmModelPrefCompDataList>(stato, "Preferenza"));
    out->SetSto(Lista<TZelmModelStoDataList>(stato, "Annotazione"));
    return out;
}

} // namespace zelm::storico
