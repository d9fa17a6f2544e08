/*
 * Holds a sheet as a fixed kColonne × kRighe grid of trimmed texts, stored row by row in one
 * vector. Cell widths come from explicit areas or from a width source that is queried lazily and
 * cached. DaCsv fills the grid from comma-separated text.
 */
#include "FoglioXls.h"

#include <QFile>
#include <QTemporaryDir>

TFoglioXls::TFoglioXls() : fTesti(kColonne * kRighe) {}

QString TFoglioXls::Testo(int col, int row) const {
    if (col < 0 || row < 0 || col >= kColonne || row >= kRighe)
        return QString();
    return fTesti[row * kColonne + col];
}

void TFoglioXls::SetTesto(int col, int row, const QString& text) {
    // The sheet counts as having content even when the cell falls outside the grid and the text is
    // dropped.
    fHaFogli = true;
    if (col >= 0 && row >= 0 && col < kColonne && row < kRighe)
        fTesti[row * kColonne + col] = text.trimmed();
}

int TFoglioXls::Larghezza(int col, int row) const {
    for (const TArea& a : fAree)
        if (a.col == col && a.row == row)
            return std::max(1, a.width);
    if (!fFonte)
        return 1;
    const int key = row * kColonne + col;
    auto it = fLarghezze.find(key);
    if (it == fLarghezze.end())
        it = fLarghezze.insert(key, std::max(1, fFonte(col, row)));
    return *it;
}

TFoglioXls TFoglioXls::DaCsv(const QByteArray& csv) {
    TFoglioXls foglio;
    foglio.fHaFogli = true;
    const QString text = QString::fromUtf8(csv);
    int row = 0, col = 0;
    QString field;
    bool quoted = false, wasQuoted = false;
    auto store = [&] {
        if (row < kRighe && col < kColonne)
            foglio.fTesti[row * kColonne + col] = field.trimmed();
        field.clear();
        wasQuoted = false;
    };
    for (int i = 0; i < text.size() && row < kRighe; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c; // line breaks inside quotes belong to the cell
            }
        } else if (c == u'"' && field.isEmpty() && !wasQuoted) {
            quoted = wasQuoted = true;
        } else if (c == u',') {
            store();
            ++col;
        } else if (c == u'\n' || c == u'\r') {
            // CR followed by LF counts as one line break.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            store();
            ++row;
            col = 0;
        } else {
            field += c;
        }
    }
    // A last field with no line break after it still has to be stored here.
    if (!field.isEmpty())
        store();
    return foglio;
}
