/*
 * Drives the editing of model sheets. It builds the contexts for a new sheet, a new variant or a
 * duplicate, and validates modify, delete, status and export, taking the row lock. It saves or
 * deletes the sheet row and its sub-records in a fixed order, each step's failure prefixed by its
 * own Italian message, and names the history operation on the transaction before each write.
 * fLetta, what this transaction read, lets Save skip reloading stored rows. fBloccata, what the
 * lock protected, lets RiprendiBlocco retake a lost lock only if nobody changed the sheet
 * meanwhile.
 */
#include "ZelmModelService.h"

#include "StoricoDataAccess.h"
#include "framework/session/Session.h"
#include "framework/session/ZavoUser.h"
#include "model/QuenvarHelpers.h"
#include "model/Storico.h"

#include "framework/db/DBConnection.h"
#include "framework/db/DatabaseError.h"
#include "framework/db/DbHelpers.h"
#include "framework/db/IBDatabase.h"
#include "framework/db/IBSQL.h"
#include "framework/db/IBTransaction.h"
#include "framework/session/Session.h"

#include <QDate>

#include <QCoreApplication>
#include <optional>

namespace {
/// Runs `step`; a failure becomes `prefix` CR LF the underlying message.
template <typename F> void Step(const char* prefix, F&& step) {
    // Example: a failed sheet save reads "Errore interno durante il salvataggio della scheda", CR
    // LF, then the database's message; the prefix is translated here, since QT_TRANSLATE_NOOP at
    // the call only marks it.
    try {
        step();
    } catch (const EDatabaseError& e) {
        // A broken connection is told as such (in Italian), never as an internal error.
        if (e.IsConnectionLost())
            throw;
        throw EZavoError(TZelmModelService::tr(prefix) + QStringLiteral("\r\n") + e.Message());
    } catch (const EZavoError& e) {
        throw EZavoError(TZelmModelService::tr(prefix) + QStringLiteral("\r\n") + e.Message());
    }
}

/// Runs a save of the model's own rows (details, annotations), which all its variants share: a
/// row that another user changed meanwhile, editing another variant, is told as such.
template <typename F> void ModelRows(F&& save) {
    // Only a lock conflict is reworded; any other database error passes unchanged to the enclosing
    // Step.
    try {
        save();
    } catch (const EDatabaseError& e) {
        if (e.IsLockConflict())
            throw EZavoError(QStringLiteral(
                "Un altro utente ha modificato nel frattempo i dettagli o le annotazioni di "
                "questo modello (su un'altra variante): le modifiche non sono state salvate"));
        throw;
    }
}

/// The stored rows of one kind as this transaction read them (none being none), when known.
template <typename L> using TLetti = std::optional<const L*>;

/// Makes the stored rows of one key match the context's list: the rows this transaction read
/// when known (`letti`), else those `loadStored` reads.
template <typename L, typename LoadFn, typename DeleteOneFn, typename DeleteAllFn, typename SaveFn>
void Synchronise(L* list, TLetti<L> letti, LoadFn&& loadStored, DeleteOneFn&& deleteOne,
                 DeleteAllFn&& deleteAll, SaveFn&& save) {
    // An engaged `letti` is used even when it holds null, which means nothing was stored; only an
    // empty optional reads the rows again.
    std::unique_ptr<L> read;
    if (!letti)
        read = loadStored();
    const L* stored = letti ? *letti : read.get();
    if (stored && list) {
        // Each stored row's id is looked for in the list from just after the previous match, and a
        // stored row not found is deleted. Example: stored ids 1, 2, 3 and list ids 1, 3. Id 1 is
        // found at 0, id 2 is not and is deleted, and id 3 is found at 1. The whole list is then
        // saved with the stored rows beside it.
        int at = -1;
        for (const auto& row : *stored) {
            const int found = list->IndexOf(row->Id(), at + 1);
            if (found < 0)
                deleteOne(row->Id());
            else
                at = found;
        }
        save(*list, stored);
    } else if (stored) {
        deleteAll();
    } else if (list) {
        // Nothing stored: the list is saved with no stored rows to compare against.
        save(*list, static_cast<const L*>(nullptr));
    }
}

/// A variant's rows of one set, made what the context holds; `letta`, when given, is what this
/// transaction read of the sheet (its stored rows).
template <TTipoSet K>
void SalvaRigheSet(TDataAccessManager& dam, const TZelmModelContext& context, int idModel,
                   int idVariante, const TZelmModelContext* letta) {
    // The access and the list type follow the set kind K, so options and component preferences
    // share this one path, keyed by model and variant.
    auto& acc = dam.RigheSetDataAccess<K>();
    using L = typename TSetScheda<K>::Righe;
    Synchronise(
        TSetScheda<K>::RigheDi(context),
        letta ? TLetti<L>(TSetScheda<K>::RigheDi(*letta)) : std::nullopt,
        [&] { return acc.LoadByVarianteModel(idModel, idVariante); },
        [&](int id) { acc.Delete(id); }, [&] { acc.DeleteByVarianteModel(idModel, idVariante); },
        [&](auto& list, const auto* stored) { acc.Save(list, stored); });
}

// Null and empty both count as no rows.
template <typename L> bool HasRows(const L* list) {
    return list && !list->IsEmpty();
}
} // namespace

TZelmModelService::TZelmModelService(QObject* owner) : TServiceBase(owner) {}

TZelmModelService::~TZelmModelService() = default;

std::unique_ptr<TZelmModelContext> TZelmModelService::CreateNew() {
    // Identifier and model number are drawn from the counters now, before anything is stored;
    // OperazioneStorico makes the first Save record a new sheet rather than a change.
    auto context = std::make_unique<TZelmModelContext>();
    auto sheet = std::make_unique<TZelmModelData>();
    TZelmModelDataAccess& acc = DataAccessManager().ZelmModelDataAccess();
    sheet->SetId(acc.GenId());
    sheet->SetIdModel(acc.GenIdModel());
    sheet->UpdateQrCode();
    sheet->SetData(QDate::currentDate());
    sheet->SetStatusScheda(sInPreparazione);
    context->SetModel(std::move(sheet));
    context->OperazioneStorico = zelm::storico::kNuova;
    return context;
}

void TZelmModelService::SegnaOperazione(const QString& operazione) {
    // Without a session or user, the operation is named with an empty user.
    const QString utente =
        Session() && Session()->ZavoUser() ? Session()->ZavoUser()->NomeUtente() : QString();
    // Prepared on first use, on the service's transaction, and kept for every later operation.
    if (!fSegna)
        fSegna = IstruzioneSegnaStorico(IBDatabase(), IBTransaction());
    SegnaStorico(*fSegna, operazione, utente, zelm::storico::kProgrammaScheda);
}

void TZelmModelService::Lock(int id) {
    DataAccessManager().ZelmModelDataAccess().Lock(id);
}

std::unique_ptr<TZelmModelContext> TZelmModelService::SafeLoad(int id) {
    TDataAccessManager& dam = DataAccessManager();
    auto sheet = dam.ZelmModelDataAccess().Load(id);
    if (!sheet)
        return nullptr;
    auto context = std::make_unique<TZelmModelContext>();
    context->SetModel(std::move(sheet));
    const TZelmModelData& m = *context->Model();
    if (!m.CodiceCliente().isEmpty())
        context->SetCliente(dam.ClientiDataAccess().Load(m.CodiceCliente()));
    // Details and annotations belong to the model and are shared by all its variants, so they load
    // by model number; options and component preferences load by model and variant.
    context->SetDett(dam.ZelmModelDettDataAccess().LoadByModel(m.IdModel()));
    context->SetOpz(dam.ZelmModelOpzDataAccess().LoadByVarianteModel(m.IdModel(), m.IdVariante()));
    context->SetPrefComp(
        dam.ZelmModelPrefCompDataAccess().LoadByVarianteModel(m.IdModel(), m.IdVariante()));
    context->SetSto(dam.ZelmModelStoDataAccess().LoadByModel(m.IdModel()));
    // An empty size code or a set number of 0 means none, and nothing is loaded for it.
    if (!m.TagliaOperativa().isEmpty())
        context->SetTaglieOperative(dam.TaglieOperativeDataAccess().Load(m.TagliaOperativa()));
    if (m.SetOpzioniLavoraz() != 0)
        context->SetSetOpzioniLavoraz(
            dam.ZelmSetOpzioniLavorazDataAccess().Load(m.SetOpzioniLavoraz()));
    if (m.SetPreferenzeComponenti() != 0)
        context->SetSetPreferenzeComponenti(
            dam.ZelmSetPreferenzeComponentiDataAccess().Load(m.SetPreferenzeComponenti()));
    // Only inside a transaction: the clone and the count of the transaction's starts let
    // PrendiLetta later confirm that the same run of the transaction read these rows.
    if (IBTransaction().InTransaction()) {
        fLetta = context->Clone();
        fLettaAvvio = IBTransaction().Avvii();
    }
    return context;
}

std::unique_ptr<TZelmModelContext> TZelmModelService::PrendiLetta(const TZelmModelData& sheet) {
    // Moved out, so one reading serves at most one save. It is refused when there is no
    // transaction, when the transaction has started again since the read, or when the sheet's id,
    // model or variant differ.
    std::unique_ptr<TZelmModelContext> letta = std::move(fLetta);
    if (!letta || !letta->Model() || !IBTransaction().InTransaction() ||
        IBTransaction().Avvii() != fLettaAvvio)
        return nullptr;
    const TZelmModelData& m = *letta->Model();
    if (m.Id() != sheet.Id() || m.IdModel() != sheet.IdModel() ||
        m.IdVariante() != sheet.IdVariante())
        return nullptr;
    return letta;
}

// SafeLoad's null for a missing row becomes an error naming the id.
std::unique_ptr<TZelmModelContext> TZelmModelService::Load(int id) {
    auto context = SafeLoad(id);
    if (!context)
        throw EZavoError(tr("Record ID %1 non trovato").arg(id));
    return context;
}

void TZelmModelService::LockInto(const TZelmModelData& sheet, TValidationResult& result) {
    // Only a lock conflict and a vanished row become validation errors; any other failure of Lock
    // propagates.
    try {
        Lock(sheet.Id());
    } catch (const ERecordLocked& e) {
        result.AppendError(e.Message());
    } catch (const ERecordNotFound& e) {
        result.AppendError(e.Message());
    }
}

std::unique_ptr<TValidationModifyResult>
TZelmModelService::ValidateModify(const TZelmModelContext& context) {
    const TZelmModelData* sheet = context.Model();
    if (!sheet)
        return nullptr;
    auto result = std::make_unique<TValidationModifyResult>();
    // A sheet in sRilasciataP or sSospesa only warns, and any warning sets NewVariante;
    // sRilasciataC raises no warning here.
    if (sheet->GetStatusScheda() == sRilasciataP)
        result->AppendWarning(tr("Scheda già rilasciata"));
    else if (sheet->GetStatusScheda() == sSospesa)
        result->AppendWarning(tr("Scheda sospesa"));
    result->NewVariante = !result->Warnings().isEmpty();
    LockInto(*sheet, *result);
    if (!result->IsError()) {
        // What the lock protects, as loaded: the yardstick should the lock be lost.
        fBloccata = context.Clone();
        fBloccoPerso = false;
    }
    return result;
}

void TZelmModelService::TransazionePersa() {
    // Marked lost only when ValidateModify has stored a baseline; RiprendiBlocco acts on this
    // flag.
    fBloccoPerso = fBloccata != nullptr;
}

void TZelmModelService::TransazioneFinita(bool commit) {
    if (commit) { // the edit is stored: nothing left to protect
        fBloccata.reset();
        fBloccoPerso = false;
    } else {
        // A rollback gives the lock back as surely as a broken connection: whoever goes on with
        // the same edit must find the sheet as it was loaded.
        fBloccoPerso = fBloccata != nullptr;
    }
}

void TZelmModelService::AbbandonaModifica() {
    // Rolls back first, then drops the baseline, so RiprendiBlocco has nothing left to check.
    EndTransaction(false);
    fBloccata.reset();
    fBloccoPerso = false;
}

void TZelmModelService::RiprendiBlocco(const TZelmModelData& sheet) {
    // Nothing to do unless a lock was lost after ValidateModify stored its baseline.
    if (!fBloccoPerso || !fBloccata || !fBloccata->Model())
        return;
    const int id = fBloccata->Model()->Id();
    // A sheet of the same model but another id, such as a new variant of it, still needs the lock
    // back.
    if (sheet.Id() != id && sheet.IdModel() != fBloccata->Model()->IdModel())
        return; // another sheet altogether: the lost lock protected nothing it writes
    const auto rifiuto = [](const char* what) {
        return EZavoError(tr("La scheda è stata %1 da un altro utente mentre la "
                             "connessione all'archivio era interrotta. Nulla è stato "
                             "salvato: quanto scritto resta sulla scheda; annullare "
                             "e riaprirla per vedere i dati attuali.")
                              .arg(tr(what)));
    };
    // The lock is taken before the reload, so the comparison sees rows nobody else can change
    // meanwhile; inside a transaction the reload also leaves a fresh fLetta for the save that
    // follows.
    try {
        Lock(id);
    } catch (const ERecordNotFound&) {
        throw rifiuto(QT_TR_NOOP("eliminata"));
    } catch (const ERecordLocked&) {
        throw rifiuto(QT_TR_NOOP("presa in modifica"));
    }
    const auto stored = SafeLoad(id);
    if (!stored)
        throw rifiuto(QT_TR_NOOP("eliminata"));
    // Any difference from the baseline refuses the save.
    if (!StessiDatiArchiviati(*stored, *fBloccata))
        throw rifiuto(QT_TR_NOOP("modificata"));
    fBloccoPerso = false; // held again, on the same data
}

std::unique_ptr<TZelmModelContext>
TZelmModelService::CreateVariante(const TZelmModelContext& from) {
    auto context = from.Clone();
    TZelmModelData* sheet = context->Model();
    if (!sheet)
        return context;
    context->OperazioneStorico = zelm::storico::kVariante;
    TZelmModelDataAccess& acc = DataAccessManager().ZelmModelDataAccess();
    // A new identifier and the model's next variant number as this transaction sees it;
    // SaveSheetRow renumbers if another session stores that number first.
    sheet->SetId(acc.GenId());
    sheet->SetIdVariante(acc.GenIdVariante(sheet->IdModel()));
    sheet->UpdateQrCode();
    sheet->SetDataVariante(QDate::currentDate());
    sheet->SetStatusScheda(sInPreparazione);
    // Option and preference rows are reset to id 0 and moved to the new variant; details and
    // annotations keep their ids, since they belong to the model.
    if (auto* opz = context->Opz())
        for (auto& row : *opz) {
            row->SetId(0);
            row->SetIdVarianteModel(sheet->IdVariante());
        }
    if (auto* pref = context->PrefComp())
        for (auto& row : *pref) {
            row->SetId(0);
            row->SetIdVarianteModel(sheet->IdVariante());
        }
    return context;
}

std::unique_ptr<TZelmModelContext>
TZelmModelService::CreateDuplicate(const TZelmModelContext& from) {
    auto context = from.Clone();
    TZelmModelData* sheet = context->Model();
    if (!sheet)
        return context;
    context->OperazioneStorico = zelm::storico::kDuplica;
    TZelmModelDataAccess& acc = DataAccessManager().ZelmModelDataAccess();
    sheet->SetId(acc.GenId());
    // A new model number and variant 0 make the copy the first sheet of a model of its own; the
    // variant date is cleared and the sheet is dated today.
    sheet->SetIdModel(acc.GenIdModel());
    sheet->SetIdVariante(0);
    sheet->UpdateQrCode();
    sheet->SetDataVariante(QDate());
    sheet->SetData(QDate::currentDate());
    sheet->SetStatusScheda(sInPreparazione);
    const int idModel = sheet->IdModel();
    // Every copied row gets id 0 and the new model; rows that carry a variant (options and
    // preferences) go to variant 0. The requires test lets one lambda serve list types that lack
    // SetIdVarianteModel.
    auto reset = [idModel](auto* list, bool variant) {
        if (!list)
            return;
        for (auto& row : *list) {
            row->SetId(0);
            row->SetIdModel(idModel);
            if constexpr (requires { row->SetIdVarianteModel(0); })
                if (variant)
                    row->SetIdVarianteModel(0);
        }
    };
    reset(context->Dett(), false);
    reset(context->Sto(), false);
    reset(context->Opz(), true);
    reset(context->PrefComp(), true);
    return context;
}

std::unique_ptr<TValidationResult>
TZelmModelService::ValidateDelete(const TZelmModelContext& context) {
    const TZelmModelData* sheet = context.Model();
    if (!sheet)
        return nullptr;
    auto result = std::make_unique<TValidationResult>();
    const TStatusScheda status = sheet->GetStatusScheda();
    // Released in either form, or suspended, only warns; the lock decides whether the deletion can
    // go on.
    if (status == sRilasciataC || status == sRilasciataP)
        result->AppendWarning(tr("Scheda rilasciata"));
    else if (status == sSospesa)
        result->AppendWarning(tr("Scheda sospesa"));
    LockInto(*sheet, *result);
    return result;
}

void TZelmModelService::Delete(const TZelmModelContext& context) {
    const TZelmModelData* sheet = context.Model();
    if (!sheet)
        return;
    fLetta.reset(); // what follows writes
    RequireWriteAccess();
    // The operation is named on the transaction before the first delete, so the history triggers
    // record every row below as part of this deletion.
    SegnaOperazione(zelm::storico::kEliminazione);
    TDataAccessManager& dam = DataAccessManager();
    const int idModel = sheet->IdModel();
    const int idVariante = sheet->IdVariante();
    Step(QT_TRANSLATE_NOOP("TZelmModelService",
                           "Errore interno durante l'eliminazione della scheda"),
         [&] { dam.ZelmModelDataAccess().Delete(sheet->Id()); });
    // Counted after the sheet row is gone, so details and annotations, shared by the model's
    // variants, go only with its last sheet. Example: model 7 has variants 0 and 1; deleting
    // variant 1 leaves a count of 1, so both stay.
    const int remaining = dam.ZelmModelDataAccess().CountModel(idModel);
    if (remaining == 0)
        Step(QT_TRANSLATE_NOOP("TZelmModelService",
                               "Errore interno durante l'eliminazione del dettaglio scheda"),
             [&] { dam.ZelmModelDettDataAccess().DeleteByModel(idModel); });
    // Options and component preferences belong to this variant alone and are always deleted.
    Step(QT_TRANSLATE_NOOP("TZelmModelService",
                           "Errore interno durante l'eliminazione delle opzioni scheda"),
         [&] { dam.ZelmModelOpzDataAccess().DeleteByVarianteModel(idModel, idVariante); });
    Step(QT_TRANSLATE_NOOP(
             "TZelmModelService",
             "Errore interno durante l'eliminazione delle preferenze componenti scheda"),
         [&] { dam.ZelmModelPrefCompDataAccess().DeleteByVarianteModel(idModel, idVariante); });
    if (remaining == 0)
        Step(QT_TRANSLATE_NOOP("TZelmModelService",
                               "Errore interno durante l'eliminazione delle annotazioni scheda"),
             [&] { dam.ZelmModelStoDataAccess().DeleteByModel(idModel); });
}

std::unique_ptr<TValidationResult>
TZelmModelService::ValidateStatus(const TZelmModelContext& context, TStatusScheda status) {
    const TZelmModelData* sheet = context.Model();
    if (!sheet)
        return nullptr;
    auto result = std::make_unique<TValidationResult>();
    try {
        // The sheet decides which changes are allowed; its refusal becomes an error in the result
        // rather than an exception.
        sheet->ValidateStatusChange(status);
    } catch (const EZavoError& e) {
        result->AppendError(e.Message());
    }
    return result;
}

void TZelmModelService::ChangeStatus(TZelmModelContext& context, TStatusScheda status) {
    TZelmModelData* sheet = context.Model();
    if (!sheet)
        return;
    RequireWriteAccess();
    // The lock is recovered first, so a sheet changed by others while the connection was down is
    // refused before the history is marked.
    RiprendiBlocco(*sheet);
    fLetta.reset(); // what follows writes
    // Any status other than the two releases is recorded as a suspension.
    SegnaOperazione(status == sRilasciataC   ? zelm::storico::kRilascioC
                    : status == sRilasciataP ? zelm::storico::kRilascioP
                                             : zelm::storico::kSospensione);
    sheet->SetStatusScheda(status);
    DataAccessManager().ZelmModelDataAccess().Save(*sheet);
}

std::unique_ptr<TValidationResult>
TZelmModelService::ValidateRilasciaC(const TZelmModelContext& context) {
    return ValidateStatus(context, sRilasciataC);
}
void TZelmModelService::RilasciaC(TZelmModelContext& context) {
    ChangeStatus(context, sRilasciataC);
}
std::unique_ptr<TValidationResult>
TZelmModelService::ValidateRilasciaP(const TZelmModelContext& context) {
    return ValidateStatus(context, sRilasciataP);
}
void TZelmModelService::RilasciaP(TZelmModelContext& context) {
    ChangeStatus(context, sRilasciataP);
}
std::unique_ptr<TValidationResult>
TZelmModelService::ValidateSospendi(const TZelmModelContext& context) {
    return ValidateStatus(context, sSospesa);
}
void TZelmModelService::Sospendi(TZelmModelContext& context) {
    ChangeStatus(context, sSospesa);
}

void TZelmModelService::CheckReferences(const TZelmModelContext& context) {
    const TZelmModelData& sheet = *context.Model();
    // Each reference set on the sheet must resolve to at least one stored row; the Build contexts
    // check lists already in the context as they stand and read the rest.
    if (!sheet.TagliaOperativa().isEmpty()) {
        auto dett = BuildDettContext(context);
        if (!HasRows(dett->TaglieOperative()))
            throw EZavoError(
                tr("Taglia operativa \"%1\" non codificata").arg(sheet.TagliaOperativa()));
    }
    if (sheet.SetOpzioniLavoraz() != 0) {
        auto opz = BuildSetContext<TTipoSet::Opzioni>(context);
        if (!HasRows(opz->SetList()))
            throw EZavoError(
                tr("Set opzioni lavoraz. %1 non codificato").arg(sheet.SetOpzioniLavoraz()));
    }
    if (sheet.SetPreferenzeComponenti() != 0) {
        auto pref = BuildSetContext<TTipoSet::Preferenze>(context);
        if (!HasRows(pref->SetList()))
            throw EZavoError(tr("Set preferenze componenti %1 non codificato")
                                 .arg(sheet.SetPreferenzeComponenti()));
    }
}

std::unique_ptr<TValidationResult>
TZelmModelService::ValidateSave(const TZelmModelContext& context) {
    if (!context.Model())
        return nullptr;
    auto result = std::make_unique<TValidationResult>();
    try {
        CheckReferences(context);
    } catch (const EZavoError& e) {
        result->AppendError(e.Message());
    }
    return result;
}

std::unique_ptr<TValidationResult>
TZelmModelService::ValidateExportXls(const TZelmModelContext& context) {
    if (!context.Model())
        return nullptr;
    auto result = std::make_unique<TValidationResult>();
    LockInto(*context.Model(), *result);
    // References are checked only once the lock is held; a lock failure is then the only error
    // reported.
    if (!result->IsError()) {
        try {
            CheckReferences(context);
        } catch (const EZavoError& e) {
            result->AppendError(e.Message());
        }
    }
    return result;
}

void TZelmModelService::SaveSheetRow(TZelmModelContext& context) {
    TZelmModelData* sheet = context.Model();
    TZelmModelDataAccess& acc = DataAccessManager().ZelmModelDataAccess();
    // Retries while a new variant's number is taken: the first try plus up to 50 renumberings.
    // Variant 0 and rows that already exist are never renumbered.
    for (int attempt = 0;; ++attempt) {
        try {
            acc.Save(*sheet);
            return;
        } catch (const EDatabaseError& e) {
            // A new variant whose number another user has stored (or is storing) meanwhile: the
            // number is the model's next free one at save time. An existing row, or any other
            // failure, is not a question of numbers.
            const bool taken = e.HasCode(FbCode::NoDuplicates) ||
                               e.HasCode(FbCode::UniqueKeyViolation) || e.IsLockConflict();
            if (!taken || attempt >= 50 || sheet->IdVariante() == 0 || acc.Exists(sheet->Id()))
                throw;
        }
        // The next number is past both the sheet's own and the highest committed one. Example:
        // variant 3 is refused and the committed maximum is 4, so the sheet becomes variant 5. Its
        // QR text is rebuilt and its options and preferences follow it.
        const int next =
            std::max(sheet->IdVariante(), acc.CommittedMaxVariante(sheet->IdModel())) + 1;
        sheet->SetIdVariante(next);
        sheet->UpdateQrCode();
        if (auto* opz = context.Opz())
            for (auto& row : *opz)
                row->SetIdVarianteModel(next);
        if (auto* pref = context.PrefComp())
            for (auto& row : *pref)
                row->SetIdVarianteModel(next);
    }
}

void TZelmModelService::Save(TZelmModelContext& context) {
    TZelmModelData* sheet = context.Model();
    if (!sheet)
        return;
    RequireWriteAccess();
    // The lock is recovered first, then the history's operation is named; a context with no
    // operation of its own is recorded as a change.
    RiprendiBlocco(*sheet);
    SegnaOperazione(context.OperazioneStorico.isEmpty() ? zelm::storico::kModifica
                                                        : context.OperazioneStorico);
    TDataAccessManager& dam = DataAccessManager();
    // What this transaction read of the sheet: its rows as stored, unless the save below has to
    // move the sheet to another variant number.
    std::unique_ptr<TZelmModelContext> letta = PrendiLetta(*sheet);
    Step(QT_TRANSLATE_NOOP("TZelmModelService",
                           "Errore interno durante il salvataggio della scheda"),
         [&] { SaveSheetRow(context); });
    // Read after the row is saved, since SaveSheetRow may have changed the variant.
    const int idModel = sheet->IdModel();
    const int idVariante = sheet->IdVariante();
    if (letta && letta->Model()->IdVariante() != idVariante)
        letta.reset();

    // Details first, then options, preferences and annotations. Details and annotations are keyed
    // by model alone and go through ModelRows, since the editor of another variant may hold the
    // same rows.
    Step(QT_TRANSLATE_NOOP("TZelmModelService",
                           "Errore interno durante il salvataggio del dettaglio scheda"),
         [&] {
             ModelRows([&] {
                 auto& acc = dam.ZelmModelDettDataAccess();
                 Synchronise(
                     context.Dett(),
                     letta ? TLetti<TZelmModelDettDataList>(letta->Dett()) : std::nullopt,
                     [&] { return acc.LoadByModel(idModel); }, [&](int id) { acc.Delete(id); },
                     [&] { acc.DeleteByModel(idModel); },
                     [&](auto& list, const auto* stored) { acc.Save(list, stored); });
             });
         });
    Step(QT_TRANSLATE_NOOP("TZelmModelService",
                           "Errore interno durante il salvataggio delle opzioni scheda"),
         [&] { SalvaRigheSet<TTipoSet::Opzioni>(dam, context, idModel, idVariante, letta.get()); });
    Step(QT_TRANSLATE_NOOP(
             "TZelmModelService",
             "Errore interno durante il salvataggio delle preferenze componenti scheda"),
         [&] {
             SalvaRigheSet<TTipoSet::Preferenze>(dam, context, idModel, idVariante, letta.get());
         });
    Step(QT_TRANSLATE_NOOP("TZelmModelService",
                           "Errore interno durante il salvataggio delle annotazioni scheda"),
         [&] {
             ModelRows([&] {
                 auto& acc = dam.ZelmModelStoDataAccess();
                 Synchronise(
                     context.Sto(),
                     letta ? TLetti<TZelmModelStoDataList>(letta->Sto()) : std::nullopt,
                     [&] { return acc.LoadByModel(idModel); }, [&](int id) { acc.Delete(id); },
                     [&] { acc.DeleteByModel(idModel); },
                     [&](auto& list, const auto* stored) { acc.Save(list, stored); });
             });
         });
}

namespace {
/// A clone of what the context already holds, else what `load` reads (none stays none).
template <typename T, typename F> auto CloneOr(const T* held, F&& load) {
    // Both branches yield the same owning pointer type; `load` may return null.
    return held ? held->Clone() : load();
}
} // namespace

std::unique_ptr<TZelmModelDettContext>
TZelmModelService::BuildDettContext(const TZelmModelContext& from) {
    const TZelmModelData* sheet = from.Model();
    if (!sheet)
        return nullptr;
    TDataAccessManager& dam = DataAccessManager();
    auto context = std::make_unique<TZelmModelDettContext>();
    // The sheet is cloned so the new context owns its copy; details and the size range come from
    // the context when it holds them, else are read.
    context->SetModel(sheet->Clone());
    context->SetDett(CloneOr(
        from.Dett(), [&] { return dam.ZelmModelDettDataAccess().LoadByModel(sheet->IdModel()); }));
    context->SetTaglieOperative(CloneOr(from.TaglieOperative(), [&] {
        return sheet->TagliaOperativa().isEmpty()
                   ? nullptr
                   : dam.TaglieOperativeDataAccess().Load(sheet->TagliaOperativa());
    }));
    return context;
}

template <TTipoSet K>
std::unique_ptr<TZelmModelSetContext<K>>
TZelmModelService::BuildSetContext(const TZelmModelContext& from) {
    using S = TSetScheda<K>;
    const TZelmModelData* sheet = from.Model();
    if (!sheet)
        return nullptr;
    TDataAccessManager& dam = DataAccessManager();
    auto context = std::make_unique<TZelmModelSetContext<K>>();
    context->SetModel(sheet->Clone());
    context->SetRighe(CloneOr(S::RigheDi(from), [&] {
        return dam.RigheSetDataAccess<K>().LoadByVarianteModel(sheet->IdModel(),
                                                               sheet->IdVariante());
    }));
    context->SetSetList(CloneOr(S::SetDi(from), [&] {
        // A set number of 0 or less reads nothing and leaves the list null.
        const int set = S::Numero(*sheet);
        return set > 0 ? dam.SetDataAccess<K>().Load(set) : nullptr;
    }));
    return context;
}
// Explicit instantiations for the two set kinds, so callers outside this file can use them with
// only the declaration.
template std::unique_ptr<TZelmModelOpzContext>
TZelmModelService::BuildSetContext<TTipoSet::Opzioni>(const TZelmModelContext&);
template std::unique_ptr<TZelmModelPrefCompContext>
TZelmModelService::BuildSetContext<TTipoSet::Preferenze>(const TZelmModelContext&);

int TZelmModelService::IdDaQrText(int idModel, int idVariante) {
    IBDatabase()
        .ReconnectIfLost(); // a connection that broke since the last command is opened again
    // Read outside the service's transaction, so a sheet just stored by someone else is found.
    return DataAccessManager().ZelmModelDataAccess().CommittedId(idModel, idVariante);
}

int TZelmModelService::IdDaConfrontare(int idModel, int idVariante) {
    IBDatabase().ReconnectIfLost();
    TZelmModelDataAccess& acc = DataAccessManager().ZelmModelDataAccess();
    // A variant is compared with variant 0 of its model, and variant 0 with the model's highest
    // variant. Example: variant 0 of a model whose highest is 3 gives variant 3's id; a highest of
    // 0 or -1 gives 0.
    if (idVariante != 0)
        return acc.CommittedId(idModel, 0);
    const int ultima = acc.CommittedMaxVariante(idModel);
    return ultima > 0 ? acc.CommittedId(idModel, ultima) : 0;
}

void TZelmModelService::LoadTaglieOperative(const QString& codice, TTaglieOperativeDataList& to) {
    DataAccessManager().TaglieOperativeDataAccess().Load(codice, to);
}

bool TZelmModelService::LoadCliente(const QString& codice, TClientiData& to) {
    return DataAccessManager().ClientiDataAccess().Load(codice, to);
}

bool TZelmModelService::LoadClienteOwnTransaction(const QString& codice, TClientiData& to) {
    IBDatabase()
        .ReconnectIfLost(); // a connection that broke since the last command is opened again
    // A separate read-committed transaction and a fresh customer access, so the lookup does not go
    // through the service's transaction.
    auto tr = CreaTransazione(IBDatabase(), TTipoTransazione::ReadCommitted);
    TClientiDataAccess clienti;
    clienti.SetIBDatabase(&IBDatabase());
    clienti.SetIBTransaction(tr.get());
    return clienti.Load(codice, to);
}

QStringList TZelmModelService::CodiciTaglieOperative() {
    // Starts the service's transaction before reading; NumeriSet does the same.
    StartTransaction();
    QStringList codici;
    DataAccessManager().TaglieOperativeDataAccess().LoadDistinctCodice(codici);
    return codici;
}

QStringList TZelmModelService::NumeriSet(TTipoSet tipo) {
    StartTransaction();
    QStringList numeri;
    if (tipo == TTipoSet::Opzioni)
        DataAccessManager().SetDataAccess<TTipoSet::Opzioni>().LoadDistinctNSet(numeri);
    else
        DataAccessManager().SetDataAccess<TTipoSet::Preferenze>().LoadDistinctNSet(numeri);
    return numeri;
}

QStringList TZelmModelService::TipiAnnotazione() {
    return ::TipiAnnotazione(IBDatabase());
}

template <TTipoSet K> void TZelmModelService::LoadSet(int nSet, typename TSetScheda<K>::Set& to) {
    // A set number of 0 or less leaves `to` as it was.
    if (nSet > 0)
        DataAccessManager().SetDataAccess<K>().Load(nSet, to);
}
template void TZelmModelService::LoadSet<TTipoSet::Opzioni>(int, TZelmSetOpzioniLavorazDataList&);
template void
TZelmModelService::LoadSet<TTipoSet::Preferenze>(int, TZelmSetPreferenzeComponentiDataList&);

bool TZelmModelService::HaStorico() {
    return StoricoPresente(IBDatabase());
}

void TZelmModelService::RichiediStorico() {
    // Any non-empty reason becomes the error; it is StatoStorico's Italian text, empty when the
    // history is in place.
    if (const QString motivo = MotivoSenzaStorico(); !motivo.isEmpty())
        throw EZavoError(motivo);
}

QString TZelmModelService::MotivoSenzaStorico() {
    const TStatoStorico stato = StatoStorico(IBDatabase());
    return stato.presente ? QString() : stato.motivo;
}

std::unique_ptr<TZelmModelContext> TZelmModelService::ComEra(int id, const QDateTime& momento,
                                                             QDateTime* inizio) {
    RichiediStorico();
    QList<QDateTime> momenti;
    // Rows come oldest first, with momenti parallel to them, so momenti[i] is when righe[i]
    // happened.
    const QList<zelm::storico::TRigaStorico> righe =
        RigheStoricoScheda(IBDatabase(), IBTransaction(), id, &momenti);
    if (righe.isEmpty())
        throw EZavoError(tr("Lo storico non conosce la scheda %1").arg(id));
    if (inizio)
        *inizio = momenti.first();
    // Before the history knew the sheet: as its first recorded change left it.
    const bool primaDellaStoria = momento < momenti.first();
    QList<zelm::storico::TRigaStorico> dopo;
    // Collects the changes made after `momento`. Example: with changes at t1, t2 and t3, a momento
    // between t1 and t2 keeps those of t2 and t3. A momento before t1 keeps every row outside t1's
    // transaction, giving the sheet as its first recorded change left it.
    for (qsizetype i = 0; i < righe.size(); ++i)
        if (primaDellaStoria ? righe[i].transazione != righe.first().transazione
                             : momenti[i] > momento)
            dopo << righe[i];
    // The current sheet, or an empty context when it has been deleted since, is the starting point
    // that Ricostruisci works from with the later rows.
    const auto ora = DataAccessManager().ZelmModelDataAccess().Exists(id)
                         ? Load(id)
                         : std::make_unique<TZelmModelContext>();
    return zelm::storico::Ricostruisci(*ora, dopo);
}

QStringList TZelmModelService::Ripristina(int id) {
    RequireWriteAccess();
    TZelmModelDataAccess& acc = DataAccessManager().ZelmModelDataAccess();
    // Three refusals before any write: the sheet still exists, the history's last deletion of it
    // does not begin with the sheet's own row, or its model and variant now belong to another
    // committed sheet.
    if (acc.Exists(id))
        throw EZavoError(tr("La scheda %1 è presente nell'archivio: non c'è nulla da "
                            "ripristinare")
                             .arg(id));
    const std::vector<TOggettoEliminato> oggetti =
        OggettiEliminati(IBDatabase(), IBTransaction(), id);
    if (oggetti.empty() || oggetti.front().tabella != QLatin1String("ZELMMODEL"))
        throw EZavoError(tr("Lo storico non conserva l'eliminazione della scheda %1").arg(id));
    const TOggettoEliminato& scheda = oggetti.front();
    // Identifiers are read from the stored text; a missing field gives 0.
    const int idModel = scheda.campi.value(QStringLiteral("IDMODEL")).toInt();
    const int idVariante = scheda.campi.value(QStringLiteral("IDVARIANTE")).toInt();
    if (acc.CommittedId(idModel, idVariante) != 0)
        throw EZavoError(tr("Il modello %1 variante %2 appartiene ora a un'altra "
                            "scheda: la scheda eliminata non può essere ripristinata")
                             .arg(idModel)
                             .arg(idVariante));
    fLetta.reset(); // what follows writes
    SegnaOperazione(zelm::storico::kRipristino);
    QStringList perse;
    Step(
        QT_TRANSLATE_NOOP("TZelmModelService", "Errore interno durante il ripristino della scheda"),
        [&] {
            // Objects are reinserted in the history's order, sheet row first; columns the tables
            // no longer have are gathered once each and returned to the caller.
            for (const TOggettoEliminato& o : oggetti)
                for (const QString& c : Reinserisci(IBDatabase(), IBTransaction(), o))
                    if (!perse.contains(c))
                        perse << c;
        });
    return perse;
}
