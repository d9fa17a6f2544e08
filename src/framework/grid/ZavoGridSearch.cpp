// The grid's searches: a column search through the search dialog (F5), the all-columns search,
// and undoing a search (F6). Every exit path, refused searches included, leaves the grid's search
// state as it found it.
#include "RZavoGridForm.h"
#include "ZavoGrid.h"

#include "framework/db/DatabaseError.h"

#include "EditData.h"

#include "framework/core/Dialogs.h"
#include "framework/core/ScopeExit.h"
#include "framework/core/SlotGuard.h"
#include "framework/core/ZavoError.h"
#include "framework/db/DBConnection.h"
#include "framework/db/IBSQL.h"
#include "framework/db/IBTransaction.h"
#include "framework/ui/PlacementStore.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

// The owner's start callback runs first, so it still sees the flag as it was before; EndSearch
// does the reverse and clears the flag before its callback.
void TZavoGrid::StartSearch() {
    if (OnInizioRicerca)
        OnInizioRicerca();
    RicercaInCorso = true;
}

void TZavoGrid::EndSearch() {
    RicercaInCorso = false;
    if (OnFineRicerca)
        OnFineRicerca();
}

// Puts back an earlier statement text. A list that was closed before stays closed, and nothing is
// opened.
void TZavoGrid::RestoreQuery(const QStringList& sql, bool wasActive) {
    fQuery->Close();
    fQuery->SQL = sql;
    if (!wasActive)
        return;
    // Reopened as it was, ordering included: neither the owner nor the grid rewrites the text
    // while a search runs.
    const bool running = RicercaInCorso;
    RicercaInCorso = true;
    fSearchQuery = true;
    // Both flags go back on every exit, including when Open throws.
    TScopeExit reset([this, running] {
        fSearchQuery = false;
        RicercaInCorso = running;
    });
    fQuery->Open();
}

void TZavoGrid::EseguiRicerca(int field, const TParametriRicerca& p) {
    // A pending delayed search must not fire again once this one has run or been refused.
    if (fTimer)
        fTimer->stop();
    const TClasseCampo classe = Classe(field);
    if (!RicercaApplicabile(classe, p))
        return; // an incomplete date-time does nothing
    const QString origin = Origin(field);
    // Built before anything changes: an unreadable date leaves the list as it is.
    const QString condition = CondizioneRicerca(classe, origin, p, HaWhere(SQLIniziale));
    // The statement is the base text, then the condition line if any, then one ordering: the
    // search's own, or when it asks for none, the title orderings that apply to the columns of the
    // query open now.
    QStringList lines = SQLIniziale;
    if (!condition.isEmpty())
        lines << condition;
    const QString ordering = OrdinamentoRicerca(classe, origin, p);
    if (!ordering.isEmpty()) {
        lines << ordering;
    } else {
        QStringList origins; // the query open now is the base query
        for (int f = 0; f < fQuery->FieldCount(); ++f)
            origins << fQuery->FieldOrigin(f).toUpper();
        lines << OrderingLines(fMode, fOrd, fMulti, CampiPersonalizzati, origins, OrderBy);
    }

    // Everything the failure path must restore is saved before the query is closed.
    const QStringList before = fQuery->SQL;
    const QString filtroBefore = SQLFiltro;
    const bool wasActive = fQuery->Active();
    fQuery->Close();
    fQuery->SQL = lines;
    SQLFiltro = condition;
    fSearchQuery = true;
    try {
        fQuery->Open();
        fSearchQuery = false;
    } catch (...) {
        fSearchQuery = false;
        // On failure the filter, text and open state return to what they were. A failure while
        // reopening is swallowed, so the original error is the one raised.
        SQLFiltro = filtroBefore;
        try {
            RestoreQuery(before, wasActive);
        } catch (...) {
            // The list stays closed; the refusal below is what the user must read.
        }
        // Rethrowing sorts the error by type: a database error becomes a message naming the
        // column's title, and any other exception goes on unchanged.
        try {
            throw;
        } catch (const EDatabaseError& e) {
            // The engine's own words are English and name internals.
            throw EZavoError(
                tr("Ricerca su %1 non eseguita: %2").arg(fQuery->Title(field), e.Descrizione()));
        }
    }
}

void TZavoGrid::RicercaGenerica(const QString& testo) {
    StartSearch();
    // When this runs from the search dialog's Esegui, the search is ended by AttivaRicerche's own
    // exit, not here.
    TScopeExit end([this] {
        if (!fSearchDialog)
            EndSearch();
    });
    SalvaAspettoSuStorico();
    std::vector<TCampoRicerca> fields;
    for (int f = 0; f < fQuery->FieldCount(); ++f)
        fields.push_back({fQuery->FieldOrigin(f), Classe(f)});
    const QStringList lines = RicercaGenericaLines(SQLIniziale, fields, testo);
    const QStringList before = fQuery->SQL;
    const bool wasActive = fQuery->Active();
    fQuery->Close();
    fQuery->SQL = lines;
    // Unlike the column search, a failure here restores the text and open state but rethrows the
    // error unchanged.
    try {
        fQuery->Open();
    } catch (...) {
        try {
            RestoreQuery(before, wasActive);
        } catch (...) {
        }
        throw;
    }
    // This is reached only after a successful Open; a failure leaves SQLFiltro as it was.
    SQLFiltro.clear(); // a later re-query by the owner shows the list unfiltered
}

// An error from Open reaches the caller with the list closed on the base text and no filter.
void TZavoGrid::ReopenBase() {
    fQuery->Close();
    fQuery->SQL = SQLIniziale;
    SQLFiltro.clear();
    fQuery->Open();
}

void TZavoGrid::AnnullaRicerca() {
    if (!fQuery)
        return;
    StartSearch();
    TScopeExit end([this] { EndSearch(); });
    SalvaAspettoSuStorico();
    ReopenBase();
}

void TZavoGrid::LeggiPosizioneRicerca(TRZavoGridForm& form) {
    // Reads the dialog's last saved place and choices from the settings database, with the key
    // lines from LayoutStore; only the first row is read.
    TIBDatabase& db = SettingsDatabase();
    auto tr = CreaTransazione(db, TTipoTransazione::ReadCommitted);
    TIBSQL sql(&db, tr.get());
    sql.ParamCheck = false;
    sql.SetSQL(QStringList{QStringLiteral("SELECT * FROM \"%1\"").arg(TabellaPosizioneFinestre)} +
               LayoutStore().KeyLines());
    sql.ExecQuery();
    if (sql.Eof())
        return; // centred by the window system
    form.move(sql.FieldByName("POSX").AsInteger(), sql.FieldByName("POSY").AsInteger());
    // INFO3, INFO4 and INFO1 are the same columns ScriviPosizioneRicerca writes, so search type,
    // the upper-case box and ordering come back as the user left them.
    form.SetTipoRicerca(sql.FieldByName("INFO3").AsInteger());
    form.CheckUpper->setChecked(sql.FieldByName("INFO4").AsInteger() == 1);
    form.SetTipoOrdinamento(sql.FieldByName("INFO1").AsInteger());
}

void TZavoGrid::ScriviPosizioneRicerca(const TRZavoGridForm& form) {
    ScriviRigaPosizione(SettingsDatabase(), TabellaPosizioneFinestre, Utente, fSituazione,
                        CodiceProgetto,
                        {{QStringLiteral("POSX"), form.x()},
                         {QStringLiteral("POSY"), form.y()},
                         {QStringLiteral("INFO3"), form.TipoRicercaScelto()},
                         {QStringLiteral("INFO4"), form.CheckUpper->isChecked() ? 1 : 0},
                         {QStringLiteral("INFO1"), form.TipoOrdinamentoScelto()}});
}

void TZavoGrid::AttivaRicerche() {
    // Only one dialog at a time: while fSearchDialog is set, a second call returns at once.
    if (!fQuery || !fQuery->Active() || fSearchDialog)
        return;
    // The current cell's column is used as the field; with no current cell, FieldOfColumn(0) is
    // used. A negative result means nothing is searched.
    const int field = currentIndex().isValid() ? currentIndex().column() : FieldOfColumn(0);
    if (field < 0)
        return;
    StartSearch();
    // Whatever ends the search (a refusal, a failed read, the dialog closed) ends it here.
    TScopeExit end([this] {
        if (fTimer)
            fTimer->stop();
        fSearchDialog = nullptr;
        fCampoRicerca = -1;
        EndSearch();
    });
    // A refusal shows its warning and leaves through the scope guard, so the search state is
    // cleared and no dialog opens.
    if (!Searchable(field)) {
        Dialogs().Warning(tr("Attenzione: Non è possibile eseguire la ricerca su un "
                             "campo non indicizzato di una tabella di grandi "
                             "dimensioni"));
        return;
    }
    SalvaAspettoSuStorico();
    fCampoRicerca = field;
    TRZavoGridForm form(this);
    // fSearchDialog points at a dialog that lives in this frame; every exit path sets it back to
    // null.
    fSearchDialog = &form;
    form.CheckGenerica->setEnabled(true);
    LeggiPosizioneRicerca(form);
    const TClasseCampo classe = Classe(field);
    // Numbers get fewer search types, dates get the date boxes, and blobs start with the
    // upper-case box unticked.
    if (classe == clNumero)
        form.RiduciTipiRicerca();
    else if (classe == clData || classe == clDataOra)
        form.ModoData();
    else if (classe == clBlob)
        form.CheckUpper->setChecked(false);
    form.setFont(font());
    form.setWindowTitle(tr("Ricerca su ") + fQuery->Title(field));

    // The values are read from the form at each run, so every run uses what the dialog shows at
    // that moment.
    auto params = [&] {
        TParametriRicerca p;
        p.testo = form.EditStringa->text();
        p.tipo = form.TipoRicercaScelto();
        p.upper = form.CheckUpper->isChecked();
        p.ordinamento = form.TipoOrdinamentoScelto();
        p.data1 = form.EditData1->text();
        p.data2 = form.EditData2->text();
        return p;
    };
    // A refused search is shown and the dialog stays open on it.
    auto run = [&] { return RunGuarded([&] { EseguiRicerca(field, params()); }); };
    // The timer is created once and kept by the grid across dialogs. It is single-shot, so
    // restarting it at each change runs the search one second after the last edit.
    if (!fTimer) {
        fTimer = new QTimer(this);
        fTimer->setInterval(1000);
        fTimer->setSingleShot(true);
    }
    QMetaObject::Connection timerRun = connect(fTimer, &QTimer::timeout, &form, run);
    // Only this dialog's connection is undone at exit, so the kept timer never calls into a form
    // that is gone.
    TScopeExit disconnectTimer([&] { disconnect(timerRun); });
    connect(&form, &TRZavoGridForm::Conferma, &form, [&] {
        if (run())
            form.accept();
    });
    // Cancel closes the dialog and reopens the base query, undoing any search the dialog ran.
    connect(&form, &TRZavoGridForm::Annulla, &form, Guarded([&] {
        fTimer->stop();
        form.reject();
        ReopenBase();
    }));
    connect(&form, &TRZavoGridForm::Modificata, &form, [&] {
        // With fTimerRic set, changes are delayed through the timer; otherwise each change runs
        // the search at once.
        if (fTimerRic)
            fTimer->start();
        else
            run();
    });
    connect(&form, &TRZavoGridForm::GenericaCambiata, &form, [&](bool on) {
        // The all-columns mode disables the column-search controls and enables only the Esegui
        // button.
        for (QWidget* w : std::initializer_list<QWidget*>{form.BoxTipoRicerca, form.CheckUpper,
                                                          form.ButtonPiu, form.BoxTipoOrdinamento})
            w->setEnabled(!on);
        form.ButtonEsegui->setEnabled(on);
        if (on) {
            form.EditData1->hide();
            form.EditStringa->show();
            // The column search's title is kept so that unticking the box can bring it back.
            form.FTitoloFinestraRicerca = form.windowTitle();
            form.setWindowTitle(tr("Ricerca su TUTTI i campi"));
        } else {
            form.setWindowTitle(form.FTitoloFinestraRicerca);
        }
    });
    connect(&form, &TRZavoGridForm::Esegui, &form,
            Guarded([&] { RicercaGenerica(form.EditStringa->text()); }));
    form.exec();
    fTimer->stop();
    RicercaInCorso = false;
    try {
        // A failure to save the dialog's place is shown as a warning and does not stop the closing
        // steps that follow.
        ScriviPosizioneRicerca(form);
    } catch (const EZavoError& e) {
        Dialogs().Warning(e.Message());
    }
    fSearchDialog = nullptr;
    // The guard is dismissed so the same steps run here in this order, followed by restoring the
    // appearance saved before the dialog opened.
    end.Dismiss();
    EndSearch();
    fCampoRicerca = -1;
    RecuperaAspettodaStorico();
}
