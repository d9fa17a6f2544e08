// Every rule and operation on model sheets, in the one snapshot transaction of its window.
#pragma once

#include "ServiceBase.h"

#include "model/ZelmModelContext.h"

#include <QObject>

class TSession;
class TIBDatabase;
class TIBSQL;
class TIBTransaction;

/// A validation of a modification; NewVariante proposes a new variant instead of an edit in place.
class TValidationModifyResult : public TValidationResult {
public:
    bool NewVariante = false;
};

class TMemDataSet;

class TZelmModelService : public TServiceBase {
    Q_OBJECT
public:
    explicit TZelmModelService(QObject* owner = nullptr);
    ~TZelmModelService() override;

    std::unique_ptr<TZelmModelContext> CreateNew();
    void Lock(int id);
    std::unique_ptr<TZelmModelContext> SafeLoad(int id);
    /// As SafeLoad; a missing sheet is the error "Record ID %d non trovato".
    std::unique_ptr<TZelmModelContext> Load(int id);
    std::unique_ptr<TValidationModifyResult> ValidateModify(const TZelmModelContext& context);
    std::unique_ptr<TZelmModelContext> CreateVariante(const TZelmModelContext& from);
    std::unique_ptr<TZelmModelContext> CreateDuplicate(const TZelmModelContext& from);
    std::unique_ptr<TValidationResult> ValidateDelete(const TZelmModelContext& context);
    void Delete(const TZelmModelContext& context);
    std::unique_ptr<TValidationResult> ValidateRilasciaC(const TZelmModelContext& context);
    void RilasciaC(TZelmModelContext& context);
    std::unique_ptr<TValidationResult> ValidateRilasciaP(const TZelmModelContext& context);
    void RilasciaP(TZelmModelContext& context);
    std::unique_ptr<TValidationResult> ValidateSospendi(const TZelmModelContext& context);
    void Sospendi(TZelmModelContext& context);
    std::unique_ptr<TValidationResult> ValidateSave(const TZelmModelContext& context);
    void Save(TZelmModelContext& context);
    std::unique_ptr<TValidationResult> ValidateExportXls(const TZelmModelContext& context);
    std::unique_ptr<TZelmModelDettContext> BuildDettContext(const TZelmModelContext& from);
    /// The sheet with its rows of set kind K and that set's labels: what the context holds,
    /// else what the archive does; none without a sheet.
    template <TTipoSet K>
    std::unique_ptr<TZelmModelSetContext<K>> BuildSetContext(const TZelmModelContext& from);
    /// The sheet of a scanned code's model and variant, 0 when there is none (a read of its own).
    int IdDaQrText(int idModel, int idVariante);
    /// The sheet a comparison starts from for model `idModel` variant `idVariante`: the model's
    /// variant 0, or for variant 0 its latest variant; 0 when the model has no other.
    int IdDaConfrontare(int idModel, int idVariante);
    void LoadTaglieOperative(const QString& codice, TTaglieOperativeDataList& to);
    bool LoadCliente(const QString& codice, TClientiData& to);
    /// A customer for the search page's filter, in a read of its own (nothing of a command is
    /// held or ended).
    bool LoadClienteOwnTransaction(const QString& codice, TClientiData& to);

    // The card's choices, read in the command's transaction (started when none is).
    /// The operative sizes' codes.
    QStringList CodiciTaglieOperative();
    /// The numbers of the sets of a kind, as texts in numeric order.
    QStringList NumeriSet(TTipoSet tipo);
    /// The kinds of annotation the archive's sheets use, in order, in a read of their own.
    QStringList TipiAnnotazione();
    /// The lines of set `nSet` of kind K (none for 0).
    template <TTipoSet K> void LoadSet(int nSet, typename TSetScheda<K>::Set& to);
    /// Whether the archive keeps the sheets' history.
    bool HaStorico();
    /// Raises the Italian refusal of a command that needs the history when the archive has none.
    void RichiediStorico();
    /// Why the history is off, in Italian; empty when it is on.
    QString MotivoSenzaStorico();
    /// Stores again sheet `id`, deleted, with its identifiers and the sub-records deleted with it,
    /// as the history kept them. Refused in Italian when the sheet is there, its model and
    /// variant were taken meanwhile, or the history has no deletion of it.
    /// Returns the columns the sheet or its rows had that the archive no longer has
    /// ("TABELLA.COLONNA"): what could not come back.
    QStringList Ripristina(int id);

    /// Sheet `id` as it stood at `momento`: as the archive holds it now, every change the
    /// history recorded after that moment undone (a sheet deleted since comes back as it was
    /// deleted). Before the history's first row of the sheet, the sheet as the history first
    /// knew it; `inizio` is that first row's moment. Refused in Italian without the history or
    /// when it knows nothing of the sheet. Read in the command's transaction.
    std::unique_ptr<TZelmModelContext> ComEra(int id, const QDateTime& momento,
                                              QDateTime* inizio = nullptr);

    /// The user gives the edit up (cancels, closes the card, opens another sheet): the
    /// transaction is rolled back and the sheet taken for editing is forgotten. A rollback
    /// alone (after a failed command) keeps it, to be checked again before the next write.
    void AbbandonaModifica();

protected:
    void TransazionePersa() override;
    void TransazioneFinita(bool commit) override;

private:
    /// Names the operation, the window's user and the program for the history of what the
    /// command writes next.
    void SegnaOperazione(const QString& operazione);
    /// Before a write on the sheet taken for editing whose lock went with a lost transaction:
    /// takes the lock again and compares what is stored with what was loaded under the old one;
    /// raises an Italian refusal (nothing written) when another user changed or deleted it.
    void RiprendiBlocco(const TZelmModelData& sheet);
    /// The sheet as loaded when it was locked for editing, while the lock lasts.
    std::unique_ptr<TZelmModelContext> fBloccata;
    bool fBloccoPerso = false;
    /// The sheet as the last load read it, and the start of the transaction that read it: while
    /// that transaction goes on and this service writes nothing, it is what the archive holds
    /// for this window (its snapshot), and a save compares with it instead of reading it again.
    std::unique_ptr<TZelmModelContext> fLetta;
    quint64 fLettaAvvio = 0;
    /// Takes fLetta when it is this transaction's read of `sheet` (same sheet, model and
    /// variant); none otherwise. fLetta is forgotten either way: a write follows.
    std::unique_ptr<TZelmModelContext> PrendiLetta(const TZelmModelData& sheet);
    /// The statement that names each command for the history, prepared once.
    std::unique_ptr<TIBSQL> fSegna;

    std::unique_ptr<TValidationResult> ValidateStatus(const TZelmModelContext& context,
                                                      TStatusScheda status);
    void ChangeStatus(TZelmModelContext& context, TStatusScheda status);
    /// Throws the first missing reference of the sheet.
    void CheckReferences(const TZelmModelContext& context);
    /// Stores the sheet's row; a new variant takes the model's next free number when its own
    /// was taken meanwhile.
    void SaveSheetRow(TZelmModelContext& context);
    /// Adds the lock's refusal to `result` as an error.
    void LockInto(const TZelmModelData& sheet, TValidationResult& result);
};
