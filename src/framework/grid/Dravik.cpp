/*
 * Describes one run of an external query tool and launches it: the command object gives its
 * arguments as a list to pass to the program and as one quoted line for display, while the facade
 * locates the program and runs it.
 */
#include "Dravik.h"

#include "framework/core/Processo.h"
#include "framework/core/WinPath.h"
#include "framework/core/ZavoError.h"

#include <QDir>
#include <QFileInfo>

QStringList TDravikComando_VisualizzaConQuery::Argomenti() const {
    return {QStringLiteral("VisualizzaConQuery"),
            QStringLiteral("Tabella=") + FTabella,
            QStringLiteral("DatabaseName=") + FDatabaseName,
            QStringLiteral("BinDir=") + FBinDir,
            QStringLiteral("NomeProgetto=") + FNomeProgetto,
            QStringLiteral("Utente=") + QString::number(FUtente)};
}

// Only the four text values are quoted, since they may hold blanks; the table name and the user
// number are not.
QString TDravikComando_VisualizzaConQuery::Testo() const {
    return QStringLiteral("VisualizzaConQuery Tabella=%1 \"DatabaseName=%2\" \"BinDir=%3\" "
                          "\"NomeProgetto=%4\" Utente=%5")
        .arg(FTabella, FDatabaseName, FBinDir, FNomeProgetto)
        .arg(FUtente);
}

TDravikFacade::TDravikFacade(const TDravikComando_VisualizzaConQuery& comando) : FComando(comando) {
    const QString combit = HostProgramDir() + QStringLiteral("Combit");
    FExeUtility = (QFileInfo(combit).isDir() ? combit + QLatin1Char('/') : HostProgramDir()) +
                  QStringLiteral("Dravik");
}

void TDravikFacade::Check() const {
    if (!QFileInfo(FExeUtility).isFile())
        throw EZavoError(tr("Utility \"%1\" non trovata").arg(FExeUtility));
}

bool TDravikFacade::Esegui() const {
    try {
        EseguiProgramma(FExeUtility, FComando.Argomenti());
        return true;
    } catch (const EZavoError&) {
        // A failure to start is reported as false instead of as an exception.
        return false;
    }
}
