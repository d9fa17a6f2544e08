/*
 * Looks up the product's column tables by name, and turns a table's column list into names,
 * translated titles and an in-memory dataset's field definitions. TabelleProdotto lists the five
 * tables; Tabella and TTabella::Colonna search them linearly and return nullptr when nothing
 * matches.
 */
#include "Colonne.h"

#include "MemDataSet.h"
#include "ZelmModelData.h"
#include "ZelmModelSubData.h"

#include <QCoreApplication>
#include <QRegularExpression>

const TColonna* TTabella::Colonna(const QString& n) const {
    for (const TColonna& c : colonne)
        if (n == QLatin1String(c.nome))
            return &c;
    return nullptr;
}

QString TTabella::Titolo(const QString& n) const {
    const TColonna* c = Colonna(n);
    return c ? TitoloColonna(*c) : n;
}

QString TitoloColonna(const TColonna& c) {
    // The sizes' columns are numbered as they are built: one text to translate for all of them.
    static const QRegularExpression taglia(QStringLiteral("^Taglia (\\d+)$"));
    const QString titolo = QString::fromUtf8(c.titolo);
    // "Taglia 12" is translated as "Taglia %1" and then filled with 12, so translators see a
    // single text for every size column.
    if (const auto m = taglia.match(titolo); m.hasMatch())
        return QCoreApplication::translate("Colonne", "Taglia %1").arg(m.captured(1));
    return QCoreApplication::translate("Colonne", c.titolo);
}

QStringList TTabella::Nomi() const {
    QStringList nomi;
    for (const TColonna& c : colonne)
        nomi << QLatin1String(c.nome);
    return nomi;
}

void TTabella::DefinisciTabella(TMemDataSet& table) const {
    table.ClearFieldDefs();
    for (const TColonna& c : colonne) {
        // Intero maps to Int, Data to QDate, and any other kind to a string; only Testo columns
        // pass their length, the others pass 0.
        const QMetaType::Type tipo = c.tipo == TColonna::Intero ? QMetaType::Int
                                     : c.tipo == TColonna::Data ? QMetaType::QDate
                                                                : QMetaType::QString;
        table.AddFieldDef(QLatin1String(c.nome), tipo, c.tipo == TColonna::Testo ? c.lunghezza : 0);
    }
    // The field list is cleared first, so calling this again on the same dataset does not repeat
    // definitions; the dataset is created only after every field is defined.
    table.CreateDataSet();
}

const std::vector<const TTabella*>& TabelleProdotto() {
    static const std::vector<const TTabella*> tabelle = {
        &TZelmModelData::Tabella(),    &TZelmModelDettData::Tabella(),
        &TZelmModelOpzData::Tabella(), &TZelmModelPrefCompData::Tabella(),
        &TZelmModelStoData::Tabella(),
    };
    return tabelle;
}

const TTabella* Tabella(const QString& nome) {
    for (const TTabella* t : TabelleProdotto())
        if (nome == QLatin1String(t->nome))
            return t;
    return nullptr;
}
