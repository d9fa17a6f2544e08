/*
 * Turns the exception now being handled into a user message and a technical detail. It logs them
 * and can show them in a dialog. The first two functions rethrow the active exception to sort it
 * by type. They, and the functions built on them, must run inside a catch block, because a bare
 * throw with nothing in flight ends the program. RunGuarded wraps a piece of work so that nothing
 * escapes it.
 */
#include "SlotGuard.h"

#include "Dialogs.h"
#include "Log.h"
#include "ZavoError.h"

#include <QCoreApplication>
#include <exception>
#include <typeinfo>

QString CurrentErrorMessage() {
    try {
        throw;
    } catch (const EZavoError& e) {
        return e.TestoUtente();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QCoreApplication::translate("SlotGuard", "Errore imprevisto");
    }
}

QString CurrentErrorDetail() {
    try {
        throw;
    } catch (const EZavoError& e) {
        return e.Dettaglio();
    } catch (const std::exception& e) {
        // typeid names are implementation-defined; they are mangled under GCC and Clang.
        return QStringLiteral("%1: %2").arg(QString::fromLatin1(typeid(e).name()),
                                            QString::fromUtf8(e.what()));
    } catch (...) {
        return QCoreApplication::translate("SlotGuard", "eccezione sconosciuta");
    }
}

QString LogCurrentError() {
    const QString message = CurrentErrorMessage();
    const QString detail = CurrentErrorDetail();
    qCWarning(zelmUi).noquote() << "errore:" << message
                                << (detail.isEmpty() ? QString() : "| dettaglio: " + detail);
    return message;
}

// The prefix goes only into the message, never into the detail.
void ShowCurrentError(bool asError, const QString& prefix) {
    const QString message = prefix + CurrentErrorMessage();
    const QString detail = CurrentErrorDetail();
    qCWarning(zelmUi).noquote() << (asError ? "errore mostrato:" : "avviso mostrato:") << message
                                << (detail.isEmpty() ? QString() : "| dettaglio: " + detail);
    if (asError)
        Dialogs().ErrorDetail(message, detail);
    else
        Dialogs().Warning(message);
}

bool RunGuarded(const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (...) {
        // The handler is nested because a throw from the dialog or the log would otherwise escape
        // the catch block and leave the slot.
        try {
            ShowCurrentError(true);
        } catch (...) {
            // Showing the message failed too: nothing more can be done from a slot.
        }
        return false;
    }
}
