/*
 * Finds the plug-in library, the config file and the host program's folder from environment
 * variables, a settings file and the program's own directory, then loads the library and calls one
 * of its entry points. Each lookup tries an environment variable first, so a test or a service can
 * override it. Load must succeed before Call, which resolves both the entry and the error function
 * from that same library and keeps the error text for LastError.
 */
#include "HostLoader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

#include <cstdint>

QString THostLoader::DefaultLibraryPath() {
    // ZELM_PLUGIN wins outright, even when that file does not exist.
    const QString env = qEnvironmentVariable("ZELM_PLUGIN");
    if (!env.isEmpty())
        return env;
    const QString dir = QCoreApplication::applicationDirPath();
    // The place beside the program is tried before the build tree's plug-in folder; the first that
    // exists is returned with links resolved.
    for (const QString& candidate :
         {dir + QStringLiteral("/libzelm.so"), dir + QStringLiteral("/../src/plugin/libzelm.so")})
        if (QFileInfo::exists(candidate))
            return QFileInfo(candidate).canonicalFilePath();
    // When neither exists, the path beside the program is still returned, so the failure shows up
    // later in Load.
    return dir + QStringLiteral("/libzelm.so");
}

QString THostLoader::ConfigFile() {
    const QString env = qEnvironmentVariable("ZELM_CONF");
    return env.isEmpty() ? QStringLiteral("/etc/zelm/zelm.conf") : env;
}

QString THostLoader::HostFolder(QString* perche) {
    if (const QString env = qEnvironmentVariable("ZELM_HOST_DIR"); !env.isEmpty())
        return env;
    const QString conf = ConfigFile();
    // A config file that exists but has no folder= line is a refusal with its own reason, and the
    // program's own directory is then not tried.
    if (QFileInfo::exists(conf)) {
        const QSettings settings(conf, QSettings::IniFormat);
        const QString folder = settings.value(QStringLiteral("folder")).toString().trimmed();
        if (!folder.isEmpty())
            return folder;
        // The reason is optional: a null pointer just gets the empty result.
        if (perche)
            *perche = QCoreApplication::translate("THostLoader",
                                                  "Il file %1 non indica la cartella dell'ospite "
                                                  "(manca la riga folder=CARTELLA).")
                          .arg(conf);
        return QString();
    }
    const QString own = QCoreApplication::applicationDirPath();
    // The program's directory counts as the host folder only when it holds user/user.fdb.
    if (QFileInfo::exists(own + QStringLiteral("/user/user.fdb")))
        return own;
    if (perche)
        *perche = QCoreApplication::translate(
                      "THostLoader",
                      "Nessuna cartella dell'ospite indicata. Indicarla con --folder CARTELLA, "
                      "con la variabile ZELM_HOST_DIR o nel file %1 (riga folder=CARTELLA); "
                      "una cartella nuova si prepara con: zelm-provision CARTELLA")
                      .arg(conf);
    return QString();
}

bool THostLoader::Load(const QString& path) {
    fLibrary.setFileName(path);
    return fLibrary.load();
}

bool THostLoader::Call(const QString& entry, int utente, int idFinestra) {
    using ShowFn = int32_t (*)(int32_t, int32_t);
    using ErrorFn = const char* (*)();
    // The entry name goes through Latin-1 because symbol names are looked up as plain bytes.
    auto show = reinterpret_cast<ShowFn>(fLibrary.resolve(entry.toLatin1().constData()));
    auto error = reinterpret_cast<ErrorFn>(fLibrary.resolve("ZelmUltimoErrore"));
    // Both symbols must resolve, since without the error function the outcome of the call could
    // not be read.
    if (!show || !error) {
        fLastError =
            QCoreApplication::translate("THostLoader", "Funzione %1 non trovata nella libreria")
                .arg(entry);
        return false;
    }
    show(utente, idFinestra);
    // The error text is read right after the call, so it describes this call; an empty text is
    // success.
    fLastError = QString::fromUtf8(error());
    return fLastError.isEmpty();
}
