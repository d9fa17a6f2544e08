#include "ZelmModelData.h"

#include <QRegularExpression>

#include "MemDataSet.h"
#include "QuenvarHelpers.h"

namespace {
QDate ReadDate(const TRow& row, const char* name) {
    return GetDayOrZero(row, name);
}
} // namespace

struct TZelmModelData::TCampo {
    TColonnaScheda colonna;
    int TZelmModelData::*intero = nullptr;
    QString TZelmModelData::*testo = nullptr;
    QDate TZelmModelData::*data = nullptr;
};

// The one table of the sheet's columns; the setters of ZelmModelData.h cut their texts to the
// same lengths (a test compares them).
#define ZELM_INTERO(col, member, zeroNull, title)                                                  \
    TCampo {                                                                                       \
        {col, TColonnaScheda::Intero, 0, zeroNull, title}, &TZelmModelData::F##member, nullptr,    \
            nullptr                                                                                \
    }
// A text column; `letto`: the workbook import fills it from a cell (or with a value it always
// has) and stores it as read.
#define ZELM_TESTO_(col, member, len, title, letto)                                                \
    TCampo {                                                                                       \
        {col, TColonnaScheda::Testo, len, false, title, letto}, nullptr,                           \
            &TZelmModelData::F##member, nullptr                                                    \
    }
#define ZELM_TESTO(col, member, len, title) ZELM_TESTO_(col, member, len, title, false)
#define ZELM_LETTO(col, member, len, title) ZELM_TESTO_(col, member, len, title, true)
#define ZELM_DATA(col, member, title)                                                              \
    TCampo {                                                                                       \
        {col, TColonnaScheda::Data, 10, false, title}, nullptr, nullptr,                           \
            &TZelmModelData::F##member                                                             \
    }

const std::vector<TZelmModelData::TCampo>& TZelmModelData::Campi() {
    static const std::vector<TCampo> campi = {
        ZELM_INTERO("ID", Id, false, "ID"),
        ZELM_INTERO("IDMODEL", IdModel, false, "N. modello"),
        ZELM_INTERO("IDVARIANTE", IdVariante, false, "Variante"),
        ZELM_DATA("DATAVARIANTE", DataVariante, "Data variante"),
        ZELM_LETTO("CODICECLIENTE", CodiceCliente, 10, "Cod. cliente"),
        ZELM_LETTO("SIGLACLIENTE", SiglaCliente, 20, "Cliente"),
        ZELM_LETTO("LAVORAZIONE", Lavorazione, 30, "Lavorazione"),
        ZELM_LETTO("CODICE", Codice, 30, "Codice"),
        ZELM_LETTO("FORMA", Forma, 30, "Forma"),
        ZELM_LETTO("TACCO", Tacco, 30, "Tacco"),
        ZELM_LETTO("PLATO", Plato, 30, "Plato"),
        ZELM_DATA("DATA", Data, "Data"),
        ZELM_LETTO("STAGIONE", Stagione, 30, "Stagione"),
        ZELM_TESTO("TAGLIAOPERATIVA", TagliaOperativa, 10, "Taglia operativa"),
        ZELM_LETTO("TIPO", Tipo, 50, "Tipo"),
        ZELM_LETTO("MODOLAVORAZIONE", ModoLavorazione, 50, "Modo lavorazione"),
        ZELM_LETTO("MODELLO", Modello, 30, "Modello"),
        ZELM_LETTO("LINEA", Linea, 30, "Linea"),
        ZELM_INTERO("SETOPZIONILAVORAZ", SetOpzioniLavoraz, true, "Set opzioni"),
        ZELM_INTERO("SETPREFERENZECOMPONENTI", SetPreferenzeComponenti, true, "Set preferenze"),
        ZELM_LETTO("INDUSTRIALIZZATORE", Industrializzatore, 30, "Industrializzatore"),
        ZELM_DATA("DATAPROTOTIPO", DataPrototipo, "Prototipo"),
        ZELM_DATA("DATACONFERMAPROTOTIPO", DataConfermaPrototipo, "Conferma prototipo"),
        ZELM_DATA("DATACAMPIONE", DataCampione, "Campione"),
        ZELM_DATA("DATACONFERMACAMPIONE", DataConfermaCampione, "Conferma campione"),
        ZELM_DATA("DATASFILATA", DataSfilata, "Sfilata"),
        ZELM_DATA("DATACONFERMASFILATA", DataConfermaSfilata, "Conferma sfilata"),
        ZELM_DATA("DATATESTADISERIE", DataTestaDiSerie, "Testa di serie"),
        ZELM_DATA("DATACONFERMATESTADISERIE", DataConfermaTestaDiSerie, "Conferma testa di serie"),
        ZELM_DATA("DATACONFERMAPRODUZIONE", DataConfermaProduzione, "Conferma produzione"),
        ZELM_LETTO("NOTEVARIE", NoteVarie, 0, "Note varie"),
        ZELM_LETTO("NOTECUOIO", NoteCuoio, 0, "Note cuoio"),
        ZELM_LETTO("NOTECAMP", NoteCamp, 0, "Note campionario"),
        ZELM_TESTO("STATUSSCHEDA", StatusScheda, 20, "Stato"),
        ZELM_LETTO("NOMEFILE", NomeFile, 128, "File"),
        ZELM_LETTO("PERCORSOFILE", PercorsoFile, 128, "Cartella file"),
        ZELM_LETTO("QRCODE", QrCode, 20, "QR code"),
    };
    return campi;
}

#undef ZELM_INTERO
#undef ZELM_TESTO_
#undef ZELM_TESTO
#undef ZELM_LETTO
#undef ZELM_DATA

const std::vector<TColonnaScheda>& TZelmModelData::Colonne() {
    static const std::vector<TColonnaScheda> colonne = [] {
        std::vector<TColonnaScheda> c;
        for (const TCampo& campo : Campi())
            c.push_back(campo.colonna);
        return c;
    }();
    return colonne;
}

const TColonnaScheda* TZelmModelData::Colonna(const QString& nome) {
    for (const TColonnaScheda& c : Colonne())
        if (nome == QLatin1String(c.nome))
            return &c;
    return nullptr;
}

QString TZelmModelData::Titolo(const QString& nome) {
    const TColonnaScheda* c = Colonna(nome);
    return c ? QString::fromUtf8(c->titolo) : nome;
}

const QStringList& TZelmModelData::NomiColonne() {
    static const QStringList columns = [] {
        QStringList c;
        for (const TColonnaScheda& colonna : Colonne())
            c << QLatin1String(colonna.nome);
        return c;
    }();
    return columns;
}

const QStringList& TZelmModelData::TestiComeLetti() {
    static const QStringList testi = [] {
        QStringList t;
        for (const TColonnaScheda& colonna : Colonne())
            if (colonna.comeLetto)
                t << QLatin1String(colonna.nome);
        return t;
    }();
    return testi;
}

void TZelmModelData::DefinisciTabella(TMemDataSet& table) {
    table.ClearFieldDefs();
    for (const TColonnaScheda& c : Colonne()) {
        const QMetaType::Type tipo = c.tipo == TColonnaScheda::Intero ? QMetaType::Int
                                     : c.tipo == TColonnaScheda::Data ? QMetaType::QDate
                                                                      : QMetaType::QString;
        table.AddFieldDef(QLatin1String(c.nome), tipo,
                          c.tipo == TColonnaScheda::Testo ? c.lunghezza : 0);
    }
    table.CreateDataSet();
}

void TZelmModelData::Read(const TRow& r) {
    for (const TCampo& c : Campi()) {
        const char* nome = c.colonna.nome;
        if (c.intero)
            this->*c.intero = r.AsInteger(nome);
        else if (c.testo)
            this->*c.testo = r.AsString(nome);
        else
            this->*c.data = ReadDate(r, nome);
    }
}

void TZelmModelData::Write(TRow& r) const {
    for (const TCampo& c : Campi()) {
        const char* nome = c.colonna.nome;
        if (c.intero)
            SetIntegerOrNull(r, nome, this->*c.intero, c.colonna.nullSeZero);
        else if (c.testo)
            SetStringOrNull(r, nome, this->*c.testo);
        else
            SetDateOrNull(r, nome, this->*c.data);
    }
}

namespace {
const char* const kStatusTexts[] = {"InPreparazione", "RilasciataC", "RilasciataP", "Sospesa"};
}

QString TZelmModelData::CastStatusScheda(TStatusScheda value) {
    return QString::fromLatin1(kStatusTexts[value]);
}

TStatusScheda TZelmModelData::CastStatusScheda(const QString& text) {
    for (int s = sSospesa; s >= sInPreparazione; --s)
        if (text == QLatin1String(kStatusTexts[s]))
            return static_cast<TStatusScheda>(s);
    return sInPreparazione;
}

void TZelmModelData::ValidateStatusChange(TStatusScheda newStatus) const {
    // Rows: current status; columns: requested status; empty: allowed.
    static const char* const kRules[4][4] = {
        {"Scheda già in preparazione", nullptr,
         "Scheda in preparazione - deve prima essere rilasciata campione", nullptr},
        {"Scheda già rilasciata (campione)", "Scheda già rilasciata (campione)", nullptr, nullptr},
        {"Scheda già rilasciata (produzione)", "Scheda già rilasciata (produzione)",
         "Scheda già rilasciata (produzione)", nullptr},
        {"Scheda sospesa", "Scheda sospesa", "Scheda sospesa", "Scheda già sospesa"}};
    if (const char* message = kRules[GetStatusScheda()][newStatus])
        throw EZavoError(QString::fromUtf8(message));
}

QString TZelmModelData::GetFileName() const {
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
    const int cut =
        std::max({value.lastIndexOf('\\'), value.lastIndexOf('/'), value.lastIndexOf(':')});
    if (value.contains('\\') || value.contains('/')) {
        FPercorsoFile = value.left(cut + 1);
        FNomeFile = value.mid(cut + 1);
    } else {
        FNomeFile = value;
    }
}

bool TZelmModelData::LeggiQrText(const QString& text, int& idModel, int& idVariante) {
    static const QRegularExpression shape(QStringLiteral("^M(\\d{7,9})V(\\d{3,4})$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = shape.match(text.trimmed());
    if (!m.hasMatch())
        return false;
    bool okModel = false, okVariante = false;
    const int model = m.captured(1).toInt(&okModel);
    const int variante = m.captured(2).toInt(&okVariante);
    if (!okModel || !okVariante || model <= 0)
        return false;
    idModel = model;
    idVariante = variante;
    return true;
}

QString TZelmModelData::QrText(int idModel, int idVariante) {
    return QStringLiteral("M%1V%2").arg(QString::number(idModel).rightJustified(7, '0'),
                                        QString::number(idVariante).rightJustified(3, '0'));
}
