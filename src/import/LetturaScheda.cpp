/*
 * Reads one model workbook's grid (a TFoglioXls addressed by column and row within kColonne ×
 * kRighe) into the sheet's header, size grid, option set and component preferences. Most values
 * are found by label: Trova finds the first cell equal to a label, and Valore steps from it down
 * or right for the first non-empty text. Header dates go through NormalizzaData; an unreadable one
 * does not raise but leaves the first message in ErroreData, while an empty grid or a missing
 * customer code raises EZavoError. The four readers share no state and can run in any order on the
 * same grid.
 */
#include "LetturaScheda.h"

#include "framework/core/DataBreve.h"
#include "framework/core/ZavoError.h"

namespace {
/// The first cell equal to `label` from (firstCol, firstRow), row by row.
bool Trova(const TFoglioXls& f, const QString& label, int firstCol, int firstRow, int& col,
           int& row) {
    // The scan covers the rectangle from (firstCol, firstRow) to the grid's end, since every row
    // restarts at firstCol; only the label is trimmed, so the cell's text must match it exactly.
    const QString wanted = label.trimmed();
    for (row = std::max(0, firstRow); row < TFoglioXls::kRighe; ++row)
        for (col = std::max(0, firstCol); col < TFoglioXls::kColonne; ++col)
            if (f.Testo(col, row) == wanted)
                return true;
    return false;
}

// Example: label found at (2,3), n = 5, right (dCol 1): cells (3,3) to (7,3) are tried in turn and
// the first non-empty one is returned; the walk stops early at the grid's edge. No sheets, no
// label or all five empty give an empty string.
QString Valore(const TFoglioXls& f, const QString& label, int n, int firstCol, int firstRow,
               int dCol, int dRow) {
    int col = 0, row = 0;
    if (!f.HaFogli() || !Trova(f, label, firstCol, firstRow, col, row))
        return QString();
    for (int i = 1; i <= n; ++i) {
        const int c = col + i * dCol, r = row + i * dRow;
        if (c >= TFoglioXls::kColonne || r >= TFoglioXls::kRighe)
            break;
        if (const QString v = f.Testo(c, r); !v.isEmpty())
            return v;
    }
    return QString();
}

/// A date of the header; an unreadable one leaves its message in `errore` (the first only).
QDate DataEtichettata(const char* label, const QString& text, QString& errore) {
    try {
        return NormalizzaData(text);
    } catch (const EZavoError&) {
        // Only the first bad date is reported; later ones still return an invalid date but leave
        // the message alone.
        if (errore.isEmpty())
            errore = QStringLiteral("%1: '%2' non è una data valida (atteso gg/mm/aaaa)")
                         .arg(QLatin1String(label), text.trimmed());
        return QDate();
    }
}

QDate DataDestra(const TFoglioXls& f, const char* label, QString& errore) {
    return DataEtichettata(label, ValoreDestra(f, QLatin1String(label), 5), errore);
}

/// The first cell of column A from `firstRow` whose text, upper-cased, is `label`; -1 if none.
int RigaInColonnaA(const TFoglioXls& f, const char* label, int firstRow) {
    // The cell is upper-cased before comparing, so `label` must be passed in upper case.
    for (int row = firstRow; row < TFoglioXls::kRighe; ++row)
        if (f.Testo(0, row).toUpper() == QLatin1String(label))
            return row;
    return -1;
}
} // namespace

QString ValoreSotto(const TFoglioXls& f, const QString& label, int n, int firstCol, int firstRow) {
    return Valore(f, label, n, firstCol, firstRow, 0, 1);
}

QString ValoreDestra(const TFoglioXls& f, const QString& label, int n, int firstCol, int firstRow) {
    return Valore(f, label, n, firstCol, firstRow, 1, 0);
}

// Example: " 12-03-24 ok" becomes "12-03-24 OK", then "12-03-24", then "12/03/24". The two passes
// on "//" collapse runs of up to four slashes into one.
QDate NormalizzaData(const QString& text) {
    QString t = text.trimmed().toUpper();
    t.remove(QStringLiteral("OK"));
    t = t.trimmed();
    t.replace(QLatin1Char('-'), QLatin1Char('/'));
    t.replace(QStringLiteral("//"), QStringLiteral("/"));
    t.replace(QStringLiteral("//"), QStringLiteral("/"));
    // A lone colon is an empty date field, not an error.
    if (t == QLatin1String(":"))
        return QDate();
    return DataBreveValida(t);
}

TTestataXls LeggiTestata(const TFoglioXls& f) {
    TTestataXls t;
    bool empty = true;
    // The scan stops at the first non-empty cell, so only a wholly empty grid raises.
    for (int row = 0; row < TFoglioXls::kRighe && empty; ++row)
        for (int col = 0; col < TFoglioXls::kColonne && empty; ++col)
            empty = f.Testo(col, row).isEmpty();
    if (empty)
        throw EZavoError(QStringLiteral("Il foglio di lavoro è vuoto o non leggibile"));
    t.SiglaCliente = ValoreSotto(f, QStringLiteral("CLIENTE"), 1);
    if (t.SiglaCliente.isEmpty())
        throw EZavoError(QStringLiteral("Errore ZELMMODEL: SiglaCliente mancante"));
    // Every date below writes into the same message, so it keeps the first failure of the header.
    QString& errore = t.ErroreData;
    t.Data = DataEtichettata("DATA", ValoreSotto(f, QStringLiteral("DATA"), 1), errore);
    // A missing date is reported only when no earlier date failed.
    if (!t.Data.isValid() && errore.isEmpty())
        errore = QStringLiteral("Errore ZELMMODEL: Data mancante");
    for (const TDescrizioneTappa& tappa : Tappe()) {
        const auto i = static_cast<size_t>(tappa.tappa);
        if (tappa.foglio)
            t.Tappe.prevista[i] = DataDestra(f, tappa.foglio, errore);
        // The fallback searches for the label followed by 26 spaces and a colon, exactly; a
        // message left by the first attempt stays even when this one reads.
        if (tappa.tappa == TTappa::Prototipo && !t.Tappe.prevista[i].isValid())
            // Some workbooks write the prototype's date after a padded label.
            t.Tappe.prevista[i] = DataEtichettata(
                tappa.foglio,
                ValoreDestra(f, QLatin1String(tappa.foglio) + QString(26, QLatin1Char(' ')) + ":",
                             5),
                errore);
        if (tappa.foglioConferma)
            t.Tappe.conferma[i] = DataDestra(f, tappa.foglioConferma, errore);
    }
    t.Lavorazione = ValoreSotto(f, QStringLiteral("LAVORAZIONE"), 1);
    t.Codice = ValoreSotto(f, QStringLiteral("CODICE"), 1);
    t.Forma = ValoreSotto(f, QStringLiteral("FORMA"), 1);
    t.Tacco = ValoreSotto(f, QStringLiteral("TACCO"), 1);
    t.Plato = ValoreSotto(f, QStringLiteral("PLATO"), 1);
    t.Stagione = ValoreDestra(f, QStringLiteral("STAGIONE"), 5);
    t.Tipo = ValoreDestra(f, QStringLiteral("TIPO"), 5);
    t.ModoLavorazione = ValoreDestra(f, QStringLiteral("LAVORAZ."), 5);
    t.Modello = ValoreDestra(f, QStringLiteral("MODELLO"), 5);
    t.Linea = ValoreDestra(f, QStringLiteral("LINEA"), 5);
    t.Industrializzatore = ValoreDestra(f, QStringLiteral("INDUSTRIALIZZATORE"), 5);
    // The three notes are searched only from row 60 down.
    t.NoteVarie = ValoreDestra(f, QStringLiteral("VARIE"), 5, 0, 60);
    t.NoteCuoio = ValoreDestra(f, QStringLiteral("CUOIO"), 5, 0, 60);
    t.NoteCamp = ValoreDestra(f, QStringLiteral("CAMP."), 5, 0, 60);
    return t;
}

// The "STAGIONE" label must lie in the first 13 rows; the sizes follow in the next row from column
// B up to the first empty cell, and detail rows run until a heading in column A ends them.
TTaglieXls LeggiTaglie(const TFoglioXls& f) {
    TTaglieXls out;
    int labelRow = -1;
    for (int row = 0; row < TFoglioXls::kRighe && labelRow < 0; ++row)
        for (int col = 0; col < TFoglioXls::kColonne; ++col)
            if (f.Testo(col, row).toUpper() == QLatin1String("STAGIONE")) {
                labelRow = row;
                break;
            }
    if (labelRow < 0 || labelRow > 12)
        return out;
    for (int col = 1; col < TFoglioXls::kColonne; ++col) {
        const QString size = f.Testo(col, labelRow + 1);
        if (size.isEmpty())
            break;
        out.Taglie << size;
    }
    const int count = static_cast<int>(out.Taglie.size());
    for (int row = labelRow + 2; row < TFoglioXls::kRighe; ++row) {
        const QString label = f.Testo(0, row).toUpper();
        if (label == QLatin1String("TIPO") || label == QLatin1String("LAVORAZ.") ||
            label == QLatin1String("LAVORAZIONE") || label == QLatin1String("MODELLO"))
            break;
        QStringList values;
        // A merged cell stands for as many sizes as it is wide.
        for (int col = 1; col - 1 < count && col < TFoglioXls::kColonne;) {
            const QString text = f.Testo(col, row);
            // The cells a merged area covers read empty: only a text followed by an empty cell
            // can stand for several sizes, and only its width is asked for.
            const bool mayCover = !text.isEmpty() && col < count && f.Testo(col + 1, row).isEmpty();
            const int width = mayCover ? f.Larghezza(col, row) : 1;
            for (int i = 0; i < width && values.size() < count; ++i)
                values << text;
            col += width;
        }
        bool empty = true;
        for (const QString& v : values)
            empty = empty && v.isEmpty();
        // A row whose size cells are all empty is skipped even when column A has a label.
        if (empty)
            continue;
        // "interi" marks alternate sizes: with four sizes the row becomes X . X .
        if (values.value(0).toLower().contains(QLatin1String("interi")))
            for (int i = 0; i < values.size(); ++i)
                values[i] = i % 2 == 0 ? QStringLiteral("X") : QString();
        for (QString& v : values)
            if (v.isEmpty())
                v = QStringLiteral(".");
        out.Righe << TRigaDettaglio{label, values};
    }
    return out;
}

// Column A/B pairs after the "LINEA" row (searched from row 10) until an empty label; the "COLORE"
// row is the last one taken.
QList<TSetOpzioniItem> LeggiOpzioni(const TFoglioXls& f) {
    QList<TSetOpzioniItem> list;
    const int linea = RigaInColonnaA(f, "LINEA", 10);
    if (linea < 0)
        return list;
    for (int row = linea + 1; row < TFoglioXls::kRighe; ++row) {
        const QString label = f.Testo(0, row);
        if (label.isEmpty())
            break;
        list << TSetOpzioniItem{label, f.Testo(1, row)};
        if (label.toUpper() == QLatin1String("COLORE"))
            break;
    }
    return list;
}

QList<TPreferenzeComp> LeggiPreferenze(const TFoglioXls& f) {
    QList<TPreferenzeComp> list;
    // Here "LINEA" is searched from the top of column A.
    const int linea = RigaInColonnaA(f, "LINEA", 0);
    if (linea < 0)
        return list;
    const std::pair<int, int> pairs[] = {{10, 9}, {14, 13}, {18, 17}}; // label, mark: K/J, O/N, S/R
    // The first three rows after "LINEA" are read even if blank; from the fourth on, a row with
    // all three labels empty ends the list.
    for (int row = linea + 1, n = 1; row < TFoglioXls::kRighe; ++row, ++n) {
        bool any = false;
        for (const auto& [label, mark] : pairs)
            any = any || !f.Testo(label, row).isEmpty();
        if (!any && n >= 4)
            break;
        for (const auto& [label, mark] : pairs)
            if (const QString text = f.Testo(label, row); !text.isEmpty())
                list << TPreferenzeComp{text, f.Testo(mark, row).toUpper() == QLatin1String("X")};
    }
    return list;
}
