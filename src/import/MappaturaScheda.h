// A workbook's sheet, read into neutral records, mapped onto the records the archive stores.
// Nothing here touches the database: identifiers, the customer's code, the size range and the
// two set numbers are the archive's to give (ImportXls).
#pragma once

#include "LetturaScheda.h"

#include "model/ZelmModelContext.h"

#include <memory>

/// What a workbook gives of one sheet.
struct TSchedaXls {
    TTestataXls Testata;
    TTaglieXls Taglie;
    QList<TSetOpzioniItem> Opzioni;
    QList<TPreferenzeComp> Preferenze;
    QString NomeFile, PercorsoFile; ///< the workbook's name and folder, as the sheet records them
};

/// The sheet mapped: the context to store and the labels each set is matched by (every
/// preference label read, marked or not).
struct TSchedaMappata {
    std::unique_ptr<TZelmModelContext> Contesto;
    QStringList EtichetteOpzioni, EtichettePreferenze;
};

/// The text columns of each table the import stores as read: an empty cell is an empty text
/// there, never NULL (the host suite's programs tell the two apart). A detail row's sizes past
/// its last value stay NULL. The sheet's are marked in its column table.
struct TTestiComeLetti {
    static const QStringList& Scheda() { return TZelmModelData::TestiComeLetti(); }
    static inline const QStringList Dettaglio{QStringLiteral("TIPODETT")};
    static inline const QStringList Opzione{QStringLiteral("ETICHETTA"),
                                            QStringLiteral("DESCRIZIONE")};
    static inline const QStringList Preferenza{QStringLiteral("ETICHETTA")};
};

/// The first text of the header, name or folder longer than its column holds, as the import's
/// message; "" when every one fits. Runs before mapping, which cuts texts to their columns.
QString TestoTroppoLungo(const TSchedaXls& scheda);

/// The sheet (variant 0, no status: the import leaves it to be set), its detail rows, its
/// options (each with its description), the marked preferences, no annotations.
TSchedaMappata MappaScheda(const TSchedaXls& scheda);
