// The card's four sub-record panels: details per operative size, processing options, component
// preferences and dated annotations. Each keeps its rows in memory until the sheet is saved.
#pragma once

#include "FramePanel.h"

#include "model/ReferenceData.h"
#include "model/ZelmModelContext.h"

#include <memory>

class QListWidget;
class QToolButton;
class TMemDataSet;

class TFrameZelmModelDett : public TFrameZelmModelControl {
    Q_OBJECT
public:
    explicit TFrameZelmModelDett(QWidget* parent = nullptr);
    void SetSession(TSession* session) override;
    void SetReadOnly(bool readOnly) override;
    void SetContext(const TZelmModelDettContext& from);
    std::unique_ptr<TZelmModelDettDataList> GetData();

    void ImpostaTagliaOperativa();
    void RimuoviTagliaOperativa();
    void NuovoDettaglio();
    void EliminaDettaglio();

    TMemDataSet* DataSet;
    TPanelGrid* Grid;
    QToolButton *ActionTagliaOperativa, *ActionClear, *ActionNuovo, *ActionElimina;
    /// The sizes of the operative size in use, in the order they were read.
    const TTaglieOperativeDataList& TaglieOperative() const { return fTaglie; }

private:
    void SetColumns();
    void Aggiorna();

    TTaglieOperativeDataList fTaglie;
};

/// The panel of one of the sheet's two sets: a header with the set's number and its two
/// buttons, and the set's lines below. Choosing or removing a set, and refusing to change one
/// whose lines are expressed, is the same for both; the lines are rows with a description
/// (options) or a check list (preferences).
class TFrameZelmModelSet : public TFrameZelmModelControl {
    Q_OBJECT
public:
    /// What tells the two sets apart.
    struct TDescrittore {
        TTipoSet tipo;
        const char* nomePannello; ///< the panel's object name
        const char* titolo;       ///< the header's caption, "Set …"
        const char* campo;        ///< the sheet's column with the set's number
        const char* nomeAzione;   ///< the object name of the button choosing the set
        const char* righe;        ///< the lines in the messages: "opzioni lavorazioni"
        const char* nonImpostato; ///< the panel's text without a set
    };
    TFrameZelmModelSet(const TDescrittore& descrittore, QWidget* parent);
    void SetReadOnly(bool readOnly) override;
    /// Some line is expressed: a description typed, a preference checked.
    virtual bool Espresse() = 0;

    /// Asks for a set's number among the archive's and shows its lines; refused while lines are
    /// expressed.
    void ImpostaSet();
    /// Removes the set and its lines, after a question (a warning when lines are expressed).
    void RimuoviSet();

    QToolButton *ActionSet, *ActionClear;

protected:
    int NumeroSet() const;
    void SetNumeroSet(int nSet);
    /// Shows the lines of set `nSet` as new, unexpressed lines (none for 0).
    virtual void MostraSet(int nSet) = 0;
    virtual bool SenzaRighe() const = 0;
    void Aggiorna();

private:
    const TDescrittore& fDescrittore;
};

class TFrameZelmModelOpz : public TFrameZelmModelSet {
    Q_OBJECT
public:
    explicit TFrameZelmModelOpz(QWidget* parent = nullptr);
    void SetSession(TSession* session) override;
    void SetReadOnly(bool readOnly) override;
    void SetContext(const TZelmModelOpzContext& from);
    std::unique_ptr<TZelmModelOpzDataList> GetData();
    bool Espresse() override;

    TMemDataSet* DataSet;
    TPanelGrid* Grid;
    QToolButton* const& ActionSetOpzioniLavoraz = ActionSet;

protected:
    void MostraSet(int nSet) override;
    bool SenzaRighe() const override;

private:
    void ShowRows(const TZelmModelOpzDataList* rows);
    void BuildRows(const TZelmSetOpzioniLavorazDataList& set);
};

class TFrameZelmModelPrefComp : public TFrameZelmModelSet {
    Q_OBJECT
public:
    explicit TFrameZelmModelPrefComp(QWidget* parent = nullptr);
    void SetReadOnly(bool readOnly) override;
    void SetContext(const TZelmModelPrefCompContext& from);
    std::unique_ptr<TZelmModelPrefCompDataList> GetData() const;
    bool Espresse() override;

    QListWidget* CheckListBox;
    QToolButton* const& ActionSetPreferenzeComponenti = ActionSet;

protected:
    void MostraSet(int nSet) override;
    bool SenzaRighe() const override;

private:
    void BuildItems(const TZelmSetPreferenzeComponentiDataList& set);

    TZelmSetPreferenzeComponentiDataList fSetList;
};

class TFrameZelmModelSto : public TFrameZelmModelControl {
    Q_OBJECT
public:
    explicit TFrameZelmModelSto(QWidget* parent = nullptr);
    void SetSession(TSession* session) override;
    void SetReadOnly(bool readOnly) override;
    void SetData(const TZelmModelStoDataList* from);
    std::unique_ptr<TZelmModelStoDataList> GetData();

    void NuovaAnnotazione();
    void ModificaAnnotazione();
    void EliminaAnnotazione();

    TMemDataSet* DataSet;
    TPanelGrid* Grid;
    QToolButton *ActionNuovo, *ActionElimina, *ActionModifica;

private:
    void Aggiorna();
};
