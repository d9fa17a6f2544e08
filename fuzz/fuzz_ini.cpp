// ini: the INI reader and writer (parameters, window placement, dati.ini). Any file is read; a
// value written reads back equal, and the other keys keep theirs.
#include "FuzzSupport.h"

#include "framework/core/IniFile.h"
#include "framework/db/DBConnection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
/// A name the product could give a section or a key: printable, no brackets, "=", ";" or blanks
/// at its ends (the file's own syntax).
bool NomePlausibile(const QString& nome) {
    if (nome.isEmpty() || nome.trimmed() != nome)
        return false;
    for (const QChar c : nome)
        if (!c.isPrint() || QStringLiteral("[]=;").contains(c) || c == QChar(0xFFFD))
            return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.ini"));
    FuzzedDataProvider in(data, size);
    const QString sezione = Testo(in, 40);
    const QString chiave = Testo(in, 40);
    const QString valore = Testo(in, 200);
    const QString altra = Testo(in, 40);
    const std::string file = in.ConsumeRemainingBytesAsString();
    {
        QFile f(path);
        // A run that cannot write its file would fuzz nothing and say nothing: it stops.
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate),
                   "file di prova non scrivibile");
        FUZZ_CHECK(f.write(file.data(), static_cast<qint64>(file.size())) ==
                       static_cast<qint64>(file.size()),
                   "file di prova scritto a metà");
    }
    // The connection rules read their section of any file without failing.
    TDBConnectionInfo info;
    try {
        info.LoadFromIniFile(path, sezione.isEmpty() ? QStringLiteral("Database") : sezione);
    } catch (const EZavoError& e) {
        RifiutoAccettabile(e);
    }
    TIniFile ini(path);
    const QString primaAltra = ini.ReadString(sezione, altra, QStringLiteral("\x01"));
    try {
        ini.WriteString(sezione, chiave, valore);
    } catch (const EZavoError& e) {
        RifiutoAccettabile(e);
        // Refused: the file is as it was.
        QFile f(path);
        FUZZ_CHECK(f.open(QIODevice::ReadOnly), "file scomparso");
        FUZZ_CHECK(f.readAll() == QByteArray(file.data(), static_cast<qsizetype>(file.size())),
                   "scrittura rifiutata ma file cambiato");
        return 0;
    }
    const TIniFile riletto(path);
    if (!NomePlausibile(sezione) || !NomePlausibile(chiave) || !NomePlausibile(altra))
        return 0;
    FUZZ_CHECK(riletto.ReadString(sezione, chiave) == valore, "il valore scritto non torna");
    if (altra.compare(chiave, Qt::CaseInsensitive) != 0)
        FUZZ_CHECK(riletto.ReadString(sezione, altra, QStringLiteral("\x01")) == primaAltra,
                   "un'altra chiave ha cambiato valore");
    return 0;
}
