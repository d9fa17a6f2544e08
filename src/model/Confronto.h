// Two model sheets side by side, or one sheet with itself as it stood earlier: the comparison,
// section by section in the card's order, one row per field of each object, pure over the
// records (the service reads them, the window shows the rows).
#pragma once

#include "ZelmModelContext.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace zelm::confronto {

enum class TEsito { Uguale, Cambiato, SoloSinistra, SoloDestra };

struct TRiga {
    QString sezione;  ///< one of Sezioni()
    QString oggetto;  ///< which object of the section ("Tomaia", "Set 2 - Cuciture"); empty
                      ///< for the sheet's own fields
    QString campo;    ///< the field's caption
    QString sinistra; ///< the values as shown (a date dd/MM/yyyy; NULL and empty alike)
    QString destra;
    TEsito esito = TEsito::Uguale;
    QString colonna; ///< the field's column ("FORMA", "D3"): where the card shows it
};

/// The sections, in the card's order.
QStringList Sezioni();
/// A section's name as the session's language shows it.
QString TestoSezione(const QString& sezione);

/// Every field of both sheets: the sheet's own fields by their captions, the detail rows matched
/// by their label, options and preferences by set and line, annotations by date and kind, the
/// file references. An object on one side only has a row per field it holds there.
QList<TRiga> Confronta(const TZelmModelContext& sinistra, const TZelmModelContext& destra);

/// How many rows of each section differ (every section named, 0 included).
QMap<QString, int> DifferenzePerSezione(const QList<TRiga>& righe);

} // namespace zelm::confronto
