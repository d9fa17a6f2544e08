/*
 * Keeps one process-wide factory for TRicerche objects: InstallaRicerche replaces it, and
 * CreaRicerche calls it with the owner, throwing EZavoError when none is installed.
 */
#include "Ricerche.h"

#include "framework/core/ZavoError.h"
#include <QCoreApplication>

namespace {
std::function<TRicerche*(QObject*)>& Factory() {
    static std::function<TRicerche*(QObject*)> factory;
    return factory;
}
} // namespace

void InstallaRicerche(std::function<TRicerche*(QObject* owner)> factory) {
    Factory() = std::move(factory);
}

TRicerche* CreaRicerche(QObject* owner) {
    if (!Factory())
        throw EZavoError(QCoreApplication::translate("Ricerche", "Ricerche non disponibili"));
    return Factory()(owner);
}
