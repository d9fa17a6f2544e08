// The statements of the product's lists (the search page, a sheet's history, the deleted sheets,
// the import log): plain functions over what the user typed, so that the windows hold no SQL
// and every filter's quoting is tested in one place.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

/// What the search page's filters hold; an empty text or a null date filters nothing.
struct TFiltriRicerca {
    bool nascondiSospese = false;
    QString siglaCliente;
    QString lavorazione, codice, forma, tacco, plato; ///< contained, any case
    QDate dataInizio, dataFine;                       ///< DATA within, both ends included
};

/// The condition that keeps a sheet that is not suspended (the search page's "hide suspended",
/// the sheet lookup, which never offers one).
QString CondizioneNonSospesa();
/// The search page's list: every sheet the filters keep.
QStringList SqlRicercaSchede(const TFiltriRicerca& filtri);

/// The history's lists, newest first until the user orders them otherwise.
QString OrdinamentoStorico();
/// A sheet's history: its own rows and those of the sub-records it shares with the model's other
/// variants (details and annotations) or has for its variant (options, preferences); `campo` and
/// `utente` (blanks around ignored) keep the rows whose field or user contains them.
QStringList SqlStoricoScheda(int id, int idModel, int idVariante, const QString& campo,
                             const QString& utente);
/// The last deletion of every sheet that is not in the archive now, with the values it had.
QStringList SqlSchedeEliminate();

/// The import log, every attempt.
QStringList SqlLogImportazioni();
