// One accessor per table, created on first use, all sharing the manager's connection and
// transaction.
#pragma once

#include "AnaMagDataAccess.h"
#include "ReferenceDataAccess.h"
#include "ZelmModelDataAccess.h"
#include "ZelmModelSubDataAccess.h"

#include "model/ZelmModelContext.h"

class TDataAccessManager : public TDataAccessObject {
    Q_OBJECT
public:
    using TDataAccessObject::TDataAccessObject;

    // Each getter makes its accessor on the first call and returns the same object on every later
    // one.
    TZelmModelDataAccess& ZelmModelDataAccess() { return Get(fZelmModel); }
    TZelmModelDettDataAccess& ZelmModelDettDataAccess() { return Get(fDett); }
    TZelmModelOpzDataAccess& ZelmModelOpzDataAccess() { return Get(fOpz); }
    TZelmModelPrefCompDataAccess& ZelmModelPrefCompDataAccess() { return Get(fPrefComp); }
    TZelmModelStoDataAccess& ZelmModelStoDataAccess() { return Get(fSto); }
    TZelmSetOpzioniLavorazDataAccess& ZelmSetOpzioniLavorazDataAccess() { return Get(fSetOpz); }
    TZelmSetPreferenzeComponentiDataAccess& ZelmSetPreferenzeComponentiDataAccess() {
        return Get(fSetPref);
    }
    TTaglieOperativeDataAccess& TaglieOperativeDataAccess() { return Get(fTaglie); }
    TClientiDataAccess& ClientiDataAccess() { return Get(fClienti); }
    TClassificazione1DataAccess& Classificazione1DataAccess() { return Get(fClass1); }
    TClassificazione5DataAccess& Classificazione5DataAccess() { return Get(fClass5); }
    TAnaMagDataAccess& AnaMagDataAccess() { return Get(fAnaMag); }
    /// A sheet's rows of a set kind, and the sets of that kind.
    template <TTipoSet K> auto& RigheSetDataAccess() {
        // Chosen at compile time: Opzioni gives the options rows, any other kind the component
        // preference rows, and the returned type differs with the kind.
        if constexpr (K == TTipoSet::Opzioni)
            return ZelmModelOpzDataAccess();
        else
            return ZelmModelPrefCompDataAccess();
    }
    // The same choice for the set tables, so code templated on the kind reaches the matching pair
    // of accessors without a runtime branch.
    template <TTipoSet K> auto& SetDataAccess() {
        if constexpr (K == TTipoSet::Opzioni)
            return ZelmSetOpzioniLavorazDataAccess();
        else
            return ZelmSetPreferenzeComponentiDataAccess();
    }

private:
    // The new accessor gets the manager as its QObject parent, so the manager deletes it. The
    // connection and transaction are copied at creation: setting them on the manager after a
    // getter has run does not reach accessors already made, so set them before the first getter
    // call.
    template <typename T> T& Get(T*& slot) {
        if (!slot) {
            slot = new T(this);
            slot->SetIBDatabase(IBDatabase());
            slot->SetIBTransaction(IBTransaction());
        }
        return *slot;
    }

    // Null until the matching getter is first called.
    TZelmModelDataAccess* fZelmModel = nullptr;
    TZelmModelDettDataAccess* fDett = nullptr;
    TZelmModelOpzDataAccess* fOpz = nullptr;
    TZelmModelPrefCompDataAccess* fPrefComp = nullptr;
    TZelmModelStoDataAccess* fSto = nullptr;
    TZelmSetOpzioniLavorazDataAccess* fSetOpz = nullptr;
    TZelmSetPreferenzeComponentiDataAccess* fSetPref = nullptr;
    TTaglieOperativeDataAccess* fTaglie = nullptr;
    TClientiDataAccess* fClienti = nullptr;
    TClassificazione1DataAccess* fClass1 = nullptr;
    TClassificazione5DataAccess* fClass5 = nullptr;
    TAnaMagDataAccess* fAnaMag = nullptr;
};
