/*
 * Builds the sheet's one column table and derives everything else from it. Campi is built on first
 * use and Tabella is made from it, so NomiColonne and TestiComeLetti follow Campi's order. Read
 * and Write hand each entry to LeggiCampi and ScriviCampi, and DataColonna and SetDataColonna
 * search the same entries by column name. The rest covers three things: converting the status
 * between enumerator and stored text and checking which status changes are allowed, splitting and
 * joining the file's folder and name, and writing and reading the QR text.
 */
#include "ZelmModelData.h"

#include <QCoreApplication>
#include <QRegularExpression>

// The one table of the sheet's columns; the setters of ZelmModelData.h cut their texts to the
// same lengths (a test compares them).
#define ZELM_INTERO(col, member, zeroNull, title)                                                  \
    TCampo<TZelmModelData> {                                                                       \
        {col, TColonna::Intero, 0, zeroNull, title}, &TZelmModelData::F##member, nullptr, nullptr  \
    }
// A text column; `letto`: the workbook import fills it from a cell (or with a value it always
// has) and stores it as read.
#define ZELM_TESTO_(col, member, len, title, letto)                                                \
    TCampo<TZelmModelData> {                                                                       \
        {col, TColonna::Testo, len, false, title, letto}, nullptr, &TZelmModelData::F##member,     \
            nullptr                                                                                \
    }
// An identifier the program gives, never a user.
#define ZELM_CHIAVE(col, member, title)                                                            \
    TCampo<TZelmModelData> {                                                                       \
        {col, TColonna::Intero, 0, false, title, false, false}, &TZelmModelData::F##member,        \
            nullptr, nullptr                                                                       \
    }
// ZELM_TESTO and ZELM_LETTO differ only in the `letto` flag, which decides whether TestiComeLetti
// lists the column.
#define ZELM_TESTO(col, member, len, title) ZELM_TESTO_(col, member, len, title, false)
#define ZELM_LETTO(col, member, len, title) ZELM_TESTO_(col, member, len, title, true)
// A date column takes length 10 and binds its member through the third pointer, the one
// DataColonna's search looks for.
#define ZELM_DATA(col, member, title)                                                              \
    TCampo<TZelmModelData> {                                                                       \
        {col, TColonna::Data, 10, false, title}, nullptr, nullptr, &TZelmModelData::F##member      \
    }

// The entries' order is the table's column order, so it is also the upsert order that NomiColonne
// gives. Each entry fills exactly one of its three member pointers (integer, text or date), chosen
// by its macro.
const std::vector<TCampo<TZelmModelData>>& TZelmModelData::Campi() {
    static const std::vector<TCampo<TZelmModelData>> campi = {
        ZELM_CHIAVE("ID", Id, QT_TRANSLATE_NOOP("Colonne", "ID")),
        ZELM_CHIAVE("IDMODEL", IdModel, QT_TRANSLATE_NOOP("Colonne", "N. modello")),
        ZELM_CHIAVE("IDVARIANTE", IdVariante, QT_TRANSLATE_NOOP("Colonne", "Variante")),
        ZELM_DATA("DATAVARIANTE", DataVariante, QT_TRANSLATE_NOOP("Colonne", "Data variante")),
        ZELM_LETTO("CODICECLIENTE", CodiceCliente, 10,
                   QT_TRANSLATE_NOOP("Colonne", "Cod. cliente")),
        ZELM_LETTO("SIGLACLIENTE", SiglaCliente, 20, QT_TRANSLATE_NOOP("Colonne", "Cliente")),
        ZELM_LETTO("LAVORAZIONE", Lavorazione, 30, QT_TRANSLATE_NOOP("Colonne", "Lavorazione")),
        ZELM_LETTO("CODICE", Codice, 30, QT_TRANSLATE_NOOP("Colonne", "Codice")),
        ZELM_LETTO("FORMA", Forma, 30, QT_TRANSLATE_NOOP("Colonne", "Forma")),
        ZELM_LETTO("TACCO", Tacco, 30, QT_TRANSLATE_NOOP("Colonne", "Tacco")),
        ZELM_LETTO("PLATO", Plato, 30, QT_TRANSLATE_NOOP("Colonne", "Plato")),
        ZELM_DATA("DATA", Data, QT_TRANSLATE_NOOP("Colonne", "Data")),
        ZELM_LETTO("STAGIONE", Stagione, 30, QT_TRANSLATE_NOOP("Colonne", "Stagione")),
        ZELM_TESTO("TAGLIAOPERATIVA", TagliaOperativa, 10,
                   QT_TRANSLATE_NOOP("Colonne", "Taglia operativa")),
        ZELM_LETTO("TIPO", Tipo, 50, QT_TRANSLATE_NOOP("Colonne", "Tipo")),
        ZELM_LETTO("MODOLAVORAZIONE", ModoLavorazione, 50,
                   QT_TRANSLATE_NOOP("Colonne", "Modo lavorazione")),
        ZELM_LETTO("MODELLO", Modello, 30, QT_TRANSLATE_NOOP("Colonne", "Modello")),
        ZELM_LETTO("LINEA", Linea, 30, QT_TRANSLATE_NOOP("Colonne", "Linea")),
        ZELM_INTERO("SETOPZIONILAVORAZ", SetOpzioniLavoraz, true,
                    QT_TRANSLATE_NOOP("Colonne", "Set opzioni")),
        ZELM_INTERO("SETPREFERENZECOMPONENTI", SetPreferenzeComponenti, true,
                    QT_TRANSLATE_NOOP("Colonne", "Set preferenze")),
        ZELM_LETTO("INDUSTRIALIZZATORE", Industrializzatore, 30,
                   QT_TRANSLATE_NOOP("Colonne", "Industrializzatore")),
        ZELM_DATA("DATAPROTOTIPO", DataPrototipo, QT_TRANSLATE_NOOP("Colonne", "Prototipo")),
        ZELM_DATA("DATACONFERMAPROTOTIPO", DataConfermaPrototipo,
                  QT_TRANSLATE_NOOP("Colonne", "Conferma prototipo")),
        ZELM_DATA("DATACAMPIONE", DataCampione, QT_TRANSLATE_NOOP("Colonne", "Campione")),
        ZELM_DATA("DATACONFERMACAMPIONE", DataConfermaCampione,
                  QT_TRANSLATE_NOOP("Colonne", "Conferma campione")),
        ZELM_DATA("DATASFILATA", DataSfilata, QT_TRANSLATE_NOOP("Colonne", "Sfilata")),
        ZELM_DATA("DATACONFERMASFILATA", DataConfermaSfilata,
                  QT_TRANSLATE_NOOP("Colonne", "Conferma sfilata")),
        ZELM_DATA("DATATESTADISERIE", DataTestaDiSerie,
                  QT_TRANSLATE_NOOP("Colonne", "Testa di serie")),
        ZELM_DATA("DATACONFERMATESTADISERIE", DataConfermaTestaDiSerie,
                  QT_TRANSLATE_NOOP("Colonne", "Conferma testa di serie")),
        ZELM_DATA("DATACONFERMAPRODUZIONE", DataConfermaProduzione,
                  QT_TRANSLATE_NOOP("Colonne", "Conferma produzione")),
        ZELM_LETTO("NOTEVARIE", NoteVarie, 0, QT_TRANSLATE_NOOP("Colonne", "Note varie")),
        ZELM_LETTO("NOTECUOIO", NoteCuoio, 0, QT_TRANSLATE_NOOP("Colonne", "Note cuoio")),
        ZELM_LETTO("NOTECAMP", NoteCamp, 0, QT_TRANSLATE_NOOP("Colonne", "Note campionario")),
        ZELM_TESTO("STATUSSCHEDA", StatusScheda, 20, QT_TRANSLATE_NOOP("Colonne", "Stato")),
        ZELM_LETTO("NOMEFILE", NomeFile, 128, QT_TRANSLATE_NOOP("Colonne", "File")),
        ZELM_LETTO("PERCORSOFILE", PercorsoFile, 128,
                   QT_TRANSLATE_NOOP("Colonne", "Cartella file")),
        ZELM_LETTO("QRCODE", QrCode, 20, QT_TRANSLATE_NOOP("Colonne", "QR code")),
    };
    return campi;
}

#undef ZELM_INTERO
#undef ZELM_CHIAVE
#undef ZELM_TESTO_
#undef ZELM_TESTO
#undef ZELM_LETTO
#undef ZELM_DATA

const TTabella& TZelmModelData::Tabella() {
    // Built once from Campi on first call; every later call returns the same table.
    static const TTabella t = TabellaDi("ZELMMODEL", Campi());
    return t;
}

const QStringList& TZelmModelData::NomiColonne() {
    // A cached copy of the table's names, in Campi's order.
    static const QStringList columns = Tabella().Nomi();
    return columns;
}

const QStringList& TZelmModelData::TestiComeLetti() {
    // Keeps only the columns declared with ZELM_LETTO. For example, CODICECLIENTE is listed, while
    // TAGLIAOPERATIVA and STATUSSCHEDA (ZELM_TESTO) are not.
    static const QStringList testi = [] {
        QStringList t;
        for (const TColonna& colonna : Colonne())
            if (colonna.comeLetto)
                t << QLatin1String(colonna.nome);
        return t;
    }();
    return testi;
}

namespace {
// A linear scan over entries with a date member, returning the first whose column name matches
// exactly. A text column's name such as "CODICE" finds nothing and returns nullptr.
template <class C> const C* CampoData(const std::vector<C>& campi, const char* nome) {
    for (const C& c : campi)
        if (c.data && qstrcmp(c.colonna.nome, nome) == 0)
            return &c;
    return nullptr;
}
} // namespace

// Any name that is not a date column, including a text column's, yields a null QDate instead of an
// error.
QDate TZelmModelData::DataColonna(const char* nome) const {
    const auto* c = CampoData(Campi(), nome);
    return c ? this->*c->data : QDate();
}

void TZelmModelData::SetDataColonna(const char* nome, const QDate& valore) {
    const auto* c = CampoData(Campi(), nome);
    // Unlike DataColonna, a wrong name here throws, so a mistyped column never leaves a date
    // silently unset.
    if (!c)
        throw EZavoError(tr("%1 non è una data della scheda").arg(QLatin1String(nome)));
    this->*c->data = valore;
}

void TZelmModelData::Read(const TRow& r) {
    LeggiCampi(*this, r, Campi());
}

void TZelmModelData::Write(TRow& r) const {
    ScriviCampi(*this, r, Campi());
}

namespace {
// Indexed by TStatusScheda, so the texts must stay in the enumerators' order: index 0 is
// sInPreparazione and index 3 is sSospesa.
const char* const kStatusTexts[] = {"InPreparazione", "RilasciataC", "RilasciataP", "Sospesa"};
}

// Indexes the array directly, so `value` must be one of the four enumerators.
QString TZelmModelData::CastStatusScheda(TStatusScheda value) {
    return QString::fromLatin1(kStatusTexts[value]);
}

TStatusScheda TZelmModelData::CastStatusScheda(const QString& text) {
    // The comparison is exact and case-sensitive. "Sospesa" gives sSospesa, but "sospesa", an
    // empty text or any unknown text falls through to sInPreparazione. GetStatusScheda therefore
    // treats such stored text as in preparation.
    for (int s = sSospesa; s >= sInPreparazione; --s)
        if (text == QLatin1String(kStatusTexts[s]))
            return static_cast<TStatusScheda>(s);
    return sInPreparazione;
}

// Allowed changes are as follows. From in preparation, the sheet can go to sample release or
// suspended; going straight to production release is refused. From sample release, it can go to
// production release or suspended. From production release, only suspended is allowed. From
// suspended, nothing is allowed. Requesting the current status is refused in every row.
void TZelmModelData::ValidateStatusChange(TStatusScheda newStatus) const {
    // Rows: current status; columns: requested status; empty: allowed.
    static const char* const kRules[4][4] = {
        {QT_TR_NOOP("Scheda già in preparazione"), nullptr,
         QT_TR_NOOP("Scheda in preparazione - deve prima essere rilasciata campione"), nullptr},
        {QT_TR_NOOP("Scheda già rilasciata (campione)"),
         QT_TR_NOOP("Scheda già rilasciata (campione)"), nullptr, nullptr},
        {QT_TR_NOOP("Scheda già rilasciata (produzione)"),
         QT_TR_NOOP("Scheda già rilasciata (produzione)"),
         QT_TR_NOOP("Scheda già rilasciata (produzione)"), nullptr},
        {QT_TR_NOOP("Scheda sospesa"), QT_TR_NOOP("Scheda sospesa"), QT_TR_NOOP("Scheda sospesa"),
         QT_TR_NOOP("Scheda già sospesa")}};
    // The QT_TR_NOOP texts are only marked for translation; tr translates them here, in this
    // class's context, when the error is thrown.
    if (const char* message = kRules[GetStatusScheda()][newStatus])
        throw EZavoError(tr(message));
}

QString TZelmModelData::GetFileName() const {
    // A sheet without a file name gives an empty text even if a folder is stored.
    if (FNomeFile.isEmpty())
        return QString();
    if (FPercorsoFile.isEmpty())
        return FNomeFile;
    const bool endsWithSep = FPercorsoFile.endsWith('\\') || FPercorsoFile.endsWith('/');
    // A folder written with "/" gets "/" as its separator, a Windows folder "\".
    const QChar sep = FPercorsoFile.contains('\\') || !FPercorsoFile.contains('/') ? '\\' : '/';
    return FPercorsoFile + (endsWithSep ? QString() : QString(sep)) + FNomeFile;
}

void TZelmModelData::SetFileName(const QString& value) {
    // The cut is at the last "\", "/" or ":". For "C:\Schede\a.pdf" that is the last "\", so the
    // folder becomes "C:\Schede\" and the name becomes "a.pdf".
    const int cut =
        std::max({value.lastIndexOf('\\'), value.lastIndexOf('/'), value.lastIndexOf(':')});
    if (value.contains('\\') || value.contains('/')) {
        FPercorsoFile = value.left(cut + 1);
        FNomeFile = value.mid(cut + 1);
    } else {
        FNomeFile = value;
    }
}

// Trims the text, then accepts "M" and "V" in either case, 7 to 9 digits for the model and 3 to 4
// for the variant. " m0000123v001 " gives model 123 and variant 1.
bool TZelmModelData::LeggiQrText(const QString& text, int& idModel, int& idVariante) {
    static const QRegularExpression shape(QStringLiteral("^M(\\d{7,9})V(\\d{3,4})$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = shape.match(text.trimmed());
    if (!m.hasMatch())
        return false;
    bool okModel = false, okVariante = false;
    const int model = m.captured(1).toInt(&okModel);
    const int variante = m.captured(2).toInt(&okVariante);
    // Nine digits always fit an int, so the ok flags stay true. This check therefore rejects only
    // a model of zero; a variant of zero is accepted. On false, idModel and idVariante are left
    // untouched.
    if (!okModel || !okVariante || model <= 0)
        return false;
    idModel = model;
    idVariante = variante;
    return true;
}

QString TZelmModelData::QrText(int idModel, int idVariante) {
    // Pads but never cuts: 123 and 4 give "M0000123V004". A model over 9 digits or a variant over
    // 4 gives a text that LeggiQrText rejects.
    return QStringLiteral("M%1V%2").arg(QString::number(idModel).rightJustified(7, '0'),
                                        QString::number(idVariante).rightJustified(3, '0'));
}
