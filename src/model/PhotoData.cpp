/*
 * Maps the photo application's rows to and from record objects column by column through the TRow
 * accessors; the control rows are only read, while the stored-picture and viewer-call rows are
 * both read and written. It also builds a picture's file path from its folder, name and extension,
 * and lists the columns each written table uses.
 */
#include "PhotoData.h"

#include "QuenvarHelpers.h"

#include <QFileInfo>

// Copies every column into its field by name; nothing goes back, as Write is empty for this
// record.
void TLumetraControlData::Read(const TRow& r) {
    FCodiceSituazione = r.AsInteger("CODICESITUAZIONE");
    FControlloCodice = r.AsString("CONTROLLOCODICE");
    FControlloAttivi = r.AsInteger("CONTROLLOATTIVI");
    FControlloEtichetta = r.AsString("CONTROLLOETICHETTA");
    FControlloTipoFunzione = r.AsString("CONTROLLOTIPOFUNZIONE");
    FImagePath = r.AsString("IMAGEPATH");
    FFillOrvoItemPhoto = r.AsInteger("FILLORVOITEMPHOTO");
    FRegolaInstradamentoFoto = r.AsInteger("REGOLAINSTRADAMENTOFOTO");
    FRegolaOrvoData = r.AsInteger("REGOLAORVODATA");
    FTabellaRicerca = r.AsString("TABELLARICERCA");
    FCampoRicerca = r.AsString("CAMPORICERCA");
    FCampoRitorno = r.AsString("CAMPORITORNO");
    FPrefissoRitorno = r.AsString("PREFISSORITORNO");
    FViewer = r.AsInteger("VIEWER");
    FTransfPrism = r.AsInteger("TRANSFPRISM");
    FAlbumPrismDef = r.AsInteger("ALBUMPRISMDEF");
    FAbilitaScannerEsterno = r.AsInteger("ABILITASCANNERESTERNO");
    FOrvoDataTabella2 = r.AsString("ORVODATATABELLA2");
    FOrvoDataCampo2 = r.AsString("ORVODATACAMPO2");
    FOrvoDataTabella3 = r.AsString("ORVODATATABELLA3");
    FOrvoDataCampo3 = r.AsString("ORVODATACAMPO3");
    FAlbumModello = r.AsInteger("ALBUM_MODELLO");
    FButtonColor = r.AsString("BUTTONCOLOR");
    FCriterioNomeAlbum = r.AsInteger("CRITERIONOMEALBUM");
}

// Only one leading dot is removed: ".JPG" is stored as "JPG", while "..jpg" keeps ".jpg".
void TOrvoItemPhotoData::SetEstensioneFile(const QString& value) {
    FEstensioneFile = value.startsWith(QLatin1Char('.')) ? value.mid(1) : value;
}

// A delimiter is added only when the folder is non-empty and ends with neither slash, so an empty
// folder gives a bare name. Example: folder "C:\foto", name "img01.png" and extension "JPG" give
// "C:\foto/img01.jpg".
QString TOrvoItemPhotoData::FileName() const {
    QString folder = FPercorsoFoto;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) &&
        !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    // A row written by others may keep its extension's dot: then it is used as it stands.
    const QString suffix = FEstensioneFile.isEmpty() ? QStringLiteral(".jpg")
                           : FEstensioneFile.startsWith(QLatin1Char('.'))
                               ? FEstensioneFile
                               : QLatin1Char('.') + FEstensioneFile.toLower();
    // completeBaseName drops only the last suffix, so a name "a.b.png" keeps "a.b".
    return folder + QFileInfo(FNomeFile).completeBaseName() + suffix;
}

// The columns Write fills, in the same order.
QStringList TOrvoItemPhotoData::NomiColonne() {
    return {"ID",           "DATAORA",         "CODICEOPERATORE",
            "CERTIFICATO",  "CODICEITEM",      "ESTENSIONECODICE",
            "NOMEFILE",     "STATUS",          "TITOLO",
            "NOTE",         "CLASSIFICAZIONE", "REGOLAINSTRADAMENTOFOTO",
            "PERCORSOFOTO", "ESTENSIONE_FILE"};
}

// The extension is assigned directly rather than through SetEstensioneFile, so a leading dot kept
// by another program survives and FileName uses it as it stands.
void TOrvoItemPhotoData::Read(const TRow& r) {
    FId = r.AsInteger("ID");
    // Read through GetDateOrZero, the counterpart of SetDateTimeOrNull in Write.
    FDataOra = GetDateOrZero(r, "DATAORA");
    FCodiceOperatore = r.AsInteger("CODICEOPERATORE");
    FCertificato = r.AsString("CERTIFICATO");
    FCodiceItem = r.AsString("CODICEITEM");
    FEstensioneCodice = r.AsString("ESTENSIONECODICE");
    FNomeFile = r.AsString("NOMEFILE");
    FStatus = r.AsString("STATUS");
    FTitolo = r.AsString("TITOLO");
    FNote = r.AsString("NOTE");
    FClassificazione = r.AsString("CLASSIFICAZIONE");
    FRegolaInstradamentoFoto = r.AsInteger("REGOLAINSTRADAMENTOFOTO");
    FPercorsoFoto = r.AsString("PERCORSOFOTO");
    FEstensioneFile = r.AsString("ESTENSIONE_FILE");
}

// Empty texts, a zero date and zero numbers are written as NULL.
void TOrvoItemPhotoData::Write(TRow& r) const {
    SetIntegerOrNull(r, "ID", FId, true);
    SetDateTimeOrNull(r, "DATAORA", FDataOra);
    SetIntegerOrNull(r, "CODICEOPERATORE", FCodiceOperatore, true);
    SetStringOrNull(r, "CERTIFICATO", FCertificato);
    SetStringOrNull(r, "CODICEITEM", FCodiceItem);
    SetStringOrNull(r, "ESTENSIONECODICE", FEstensioneCodice);
    SetStringOrNull(r, "NOMEFILE", FNomeFile);
    SetStringOrNull(r, "STATUS", FStatus);
    SetStringOrNull(r, "TITOLO", FTitolo);
    SetStringOrNull(r, "NOTE", FNote);
    SetStringOrNull(r, "CLASSIFICAZIONE", FClassificazione);
    SetIntegerOrNull(r, "REGOLAINSTRADAMENTOFOTO", FRegolaInstradamentoFoto, true);
    SetStringOrNull(r, "PERCORSOFOTO", FPercorsoFoto);
    // The extension goes out as held, without a dot added back.
    SetStringOrNull(r, "ESTENSIONE_FILE", FEstensioneFile);
}

// The columns Write fills for a viewer call, in the same order.
QStringList TOrvoViewerCallData::NomiColonne() {
    return {"ID",          "DATAORA",          "OPERATORE",
            "CODICEITEM",  "ESTENSIONECODICE", "CLASSIFICAZIONE",
            "IDFOTOSCELTA"};
}

// Reading the row back after the viewer has run brings in IDFOTOSCELTA with the rest.
void TOrvoViewerCallData::Read(const TRow& r) {
    FId = r.AsInteger("ID");
    FDataOra = GetDateOrZero(r, "DATAORA");
    FOperatore = r.AsInteger("OPERATORE");
    FCodiceItem = r.AsString("CODICEITEM");
    FEstensioneCodice = r.AsString("ESTENSIONECODICE");
    FClassificazione = r.AsString("CLASSIFICAZIONE");
    FIdFotoScelta = r.AsInteger("IDFOTOSCELTA");
}

// Empty texts and zero numbers are written as NULL (a pick leaves IDFOTOSCELTA to the viewer).
void TOrvoViewerCallData::Write(TRow& r) const {
    SetIntegerOrNull(r, "ID", FId, true);
    // DataOra goes through SetDateTimeOrNull, matching the GetDateOrZero used by Read.
    SetDateTimeOrNull(r, "DATAORA", FDataOra);
    SetIntegerOrNull(r, "OPERATORE", FOperatore, true);
    SetStringOrNull(r, "CODICEITEM", FCodiceItem);
    SetStringOrNull(r, "ESTENSIONECODICE", FEstensioneCodice);
    SetStringOrNull(r, "CLASSIFICAZIONE", FClassificazione);
    SetIntegerOrNull(r, "IDFOTOSCELTA", FIdFotoScelta, true);
}
