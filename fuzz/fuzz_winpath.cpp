// winpath: Windows paths and file names as the host's tables hold them (database paths, a sheet's
// file reference, the photo store), split and joined again: nothing is lost or invented.
#include "FuzzSupport.h"

#include "framework/core/WinPath.h"
#include "framework/db/DBConnection.h"
#include "model/PhotoData.h"
#include "model/ZelmModelData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const QString percorso = Testo(in, 300);
    const QString altro = Testo(in, 300);
    FUZZ_CHECK(WinPath::Folder(percorso) + WinPath::FileName(percorso) == percorso,
               "cartella e nome non ridanno il percorso");
    FUZZ_CHECK(WinPath::FolderAnySep(percorso) + WinPath::FileNameAnySep(percorso) == percorso,
               "cartella e nome (/ o \\) non ridanno il percorso");
    FUZZ_CHECK(!WinPath::FileName(percorso).contains(QLatin1Char('\\')),
               "un nome di file con una barra");
    const QString drive = WinPath::Drive(percorso);
    FUZZ_CHECK(percorso.startsWith(drive, Qt::CaseInsensitive), "unità che non apre il percorso");
    FUZZ_CHECK(percorso.endsWith(WinPath::RelativeToDrive(percorso, drive)),
               "percorso relativo che non ne è la coda");
    const QString conBarra = WinPath::WithTrailingBackslash(percorso);
    FUZZ_CHECK(conBarra.endsWith(QLatin1Char('\\')) && !conBarra.endsWith(QStringLiteral("\\\\")) ||
                   percorso.endsWith(QStringLiteral("\\\\")),
               "barra finale non unica");
    if (WinPath::IsUnc(percorso))
        FUZZ_CHECK(drive.startsWith(QStringLiteral("\\\\")), "UNC senza la sua condivisione");
    ConvertiPercorsoRete(percorso, altro);

    // A sheet's file reference: the name set is split into folder and name and joined back.
    // A ":" after the last separator ("C:scarpa.xls") is split there too and joined as
    // "C:\scarpa.xls": a drive-relative name is read as the drive's root, on purpose.
    TZelmModelData scheda;
    scheda.SetFileName(percorso);
    const QString nome = WinPath::FileNameAnySep(percorso);
    if (!nome.isEmpty() && !nome.contains(QLatin1Char(':')) &&
        (percorso.contains(QLatin1Char('\\')) || percorso.contains(QLatin1Char('/'))))
        FUZZ_CHECK(scheda.GetFileName() == percorso, "riferimento a file che non torna");
    // A photo's file in its folder: the folder stays whole.
    TOrvoItemPhotoData foto;
    foto.SetPercorsoFoto(altro);
    foto.SetNomeFile(percorso);
    FUZZ_CHECK(foto.FileName().startsWith(foto.PercorsoFoto()), "cartella della foto persa");
    return 0;
}
