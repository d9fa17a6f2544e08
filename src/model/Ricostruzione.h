// A sheet as it stood at an earlier moment, rebuilt from its history: every change recorded
// after that moment undone, newest first. Pure over the records; the service reads the rows.
#pragma once

#include "ZelmModelContext.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

namespace zelm::storico {

/// One row of ZELMMODELSTORICO as the rebuild needs it (values as the history keeps them: a
/// text, NULL as an invalid QVariant).
struct TRigaStorico {
    qint64 id = 0;
    QString oggetto; ///< "Scheda", "Dettaglio", "Opzione", "Preferenza", "Annotazione"
    int idOggetto = 0;
    QString campo; ///< empty: the object was added
    QVariant prima, dopo;
    qint64 transazione = 0;
};

/// The sheet `ora` (its context as loaded now; without a sheet when it has been deleted since)
/// before the changes `dopo` (the history's rows of the sheet recorded after the moment, in any
/// order): a field changed goes back to its earlier value, an object added is taken out, an
/// object deleted comes back with every field the history kept of it. Rows of other objects
/// (the archive's own) are passed over. The result holds the sheet and its four lists.
std::unique_ptr<TZelmModelContext> Ricostruisci(const TZelmModelContext& ora,
                                                QList<TRigaStorico> dopo);

} // namespace zelm::storico
