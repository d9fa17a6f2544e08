#include "Session.h"

#include "Ricerche.h"

#include "ZavoTabX.h"
#include "ZavoUser.h"

#include "framework/core/Lingua.h"
#include "framework/db/DBConnection.h"
#include "framework/db/IBDatabase.h"

#include <mutex>

TDirittoAccesso CalcolaDirittoAccesso(qint16 profilo) {
    QString text = QString::number(profilo);
    if (text.size() == 5)
        text = text.mid(3, 2);
    return text.size() == 2 && text[0] == '2' ? daSolaLettura : daFull;
}

TParametriTrebon::TParametriTrebon(TZavoUser* user, QObject* owner)
    : QObject(owner), fZavoUser(user) {}

QString TParametriTrebon::Archivio() const {
    return fZavoUser->GetParamTrebon(QStringLiteral("Archivio"));
}
QString TParametriTrebon::BinDir() const {
    return fZavoUser->GetParamTrebon(QStringLiteral("Directory bin"));
}
QString TParametriTrebon::TempDir() const {
    return fZavoUser->GetParamTrebon(QStringLiteral("Directory tabelle temporanee"));
}
QString TParametriTrebon::Lingua() const {
    return fZavoUser->GetParamTrebon(QLatin1String(zelm::lingua::kParametro));
}

namespace {
std::mutex gVerificaLock;
/// Made on first use: a plug-in installs its check from its load-time constructor, which may run
/// before this file's statics are initialised (and would be undone by them).
TVerificaArchivio& Verifica() {
    static TVerificaArchivio verifica;
    return verifica;
}
} // namespace

void InstallaVerificaArchivio(TVerificaArchivio verifica) {
    const std::lock_guard lock(gVerificaLock);
    Verifica() = std::move(verifica);
}

TSession::TSession(QObject* owner, int utente) : QObject(owner) {
    // Children are created with `this` as parent: a failure below destroys what was built.
    fZavoUser = new TZavoUser(this);
    fZavoUser->ConnettiDB();
    fZavoUser->SetCodiceUtente(utente);
    fDirittoAccesso = CalcolaDirittoAccesso(fZavoUser->ProfiloSicurezza());
    fParametriTrebon = new TParametriTrebon(fZavoUser, this);
    fIBDatabase = std::make_unique<TIBDatabase>();
    ConnettiIBDatabase(*fIBDatabase, fParametriTrebon->Archivio());
    TVerificaArchivio verifica;
    {
        const std::lock_guard lock(gVerificaLock);
        verifica = Verifica();
    }
    if (verifica)
        fAvvisoApertura = verifica(*fIBDatabase);
    fZavoTabX = new TZavoTabX(this);
    fZavoTabX->SetDatabase(fIBDatabase.get());
    fParametriTabX = new TParametriTabX(fZavoTabX, this);
}

TSession::~TSession() {
    // The stores use the archive connection: they go before it.
    delete fParametriTabX;
    delete fZavoTabX;
}

TRicerche* TSession::Ricerche() {
    if (!fRicerche) {
        fRicerche = CreaRicerche(this);
        fRicerche->SetZavoUser(fZavoUser);
    }
    return fRicerche;
}
