/*
 * Turns a model sheet into warehouse articles. The Load helpers fill the choice lists, and
 * ValidateCreazione checks the context. Articoli builds one article per operative size, and
 * Creazione stores them through the article access. Articoli and Creazione read only the context.
 * AvvolgiTesto splits the free description into lines of at most a given width, and the articles
 * keep the first two.
 */
#include "ZelmCreaArtService.h"

#include <QDate>

// A missing list comes back empty, so callers can iterate without a null check;
// LoadNumerataOperativa does the same.
std::unique_ptr<TClassificazione1DataList> TZelmCreaArtService::LoadLissaColoreList() {
    auto list = DataAccessManager().Classificazione1DataAccess().LoadAll();
    return list ? std::move(list) : std::make_unique<TClassificazione1DataList>();
}

std::unique_ptr<TClassificazione5DataList> TZelmCreaArtService::LoadNumerataOperativa() {
    auto list = DataAccessManager().Classificazione5DataAccess().LoadAll();
    return list ? std::move(list) : std::make_unique<TClassificazione5DataList>();
}

std::unique_ptr<TTaglieOperativeDataList>
TZelmCreaArtService::LoadTaglieOperative(const QString& codice) {
    return DataAccessManager().TaglieOperativeDataAccess().Load(codice);
}

std::unique_ptr<TZelmModelData> TZelmCreaArtService::LoadZelmModel(int id) {
    return DataAccessManager().ZelmModelDataAccess().Load(id);
}

std::unique_ptr<TClientiData> TZelmCreaArtService::LoadCliente(const QString& codice) {
    return DataAccessManager().ClientiDataAccess().Load(codice);
}

// Checks in this order and stops at the first failure: a model, not suspended, a code, an
// operative numbering with at least one size, and no article already stored under the code.
void TZelmCreaArtService::ValidateCreazione(const TZelmCreaArtContext& context) {
    if (!context.Model())
        throw EZavoError(tr("Nessun modello selezionato"));
    if (context.Model()->GetStatusScheda() == sSospesa)
        throw EZavoError(tr("Modello sospeso"));
    // A code of blanks would write articles that no search can tell apart: empty as well.
    if (context.CodiceArticolo().trimmed().isEmpty())
        throw EZavoError(tr("Codice articolo non specificato"));
    if (!context.NumerataOperativa())
        throw EZavoError(tr("Numerata operativa non specificata"));
    if (!context.TaglieOperative() || context.TaglieOperative()->IsEmpty())
        throw EZavoError(tr("Nessuna taglia operativa collegata alla numerata \"%1\"")
                             .arg(context.NumerataOperativa()->Descrizione()));
    if (DataAccessManager().AnaMagDataAccess().Load(context.CodiceArticolo()))
        throw EZavoError(tr("Codice articolo \"%1\" già presente").arg(context.CodiceArticolo()));
}

std::vector<std::unique_ptr<TAnaMagData>>
TZelmCreaArtService::Articoli(const TZelmCreaArtContext& context) const {
    // Text beyond two lines of 50 is dropped; value() gives an empty text for a line that is
    // missing, so a short description leaves Descrizione2 empty.
    const QStringList righe = AvvolgiTesto(context.FondoDescrizione(), 50);
    const QDate oggi = QDate::currentDate();
    std::vector<std::unique_ptr<TAnaMagData>> articoli;
    // No sizes gives no articles; each size yields one article with the same code and the size's
    // Descrizione2 as its extension.
    for (int i = 0; context.TaglieOperative() && i < context.TaglieOperative()->Count(); ++i) {
        auto a = std::make_unique<TAnaMagData>();
        a->SetCodice(context.CodiceArticolo());
        a->SetEstensione(context.TaglieOperative()->Items(i)->Descrizione2());
        a->SetTipoArticolo(taaProdFinito);
        a->SetDescrizione1(righe.value(0));
        a->SetDescrizione2(righe.value(1));
        if (context.LissaColore())
            a->SetClassificazione1(context.LissaColore()->Descrizione());
        if (context.NumerataOperativa())
            a->SetClassificazione5(context.NumerataOperativa()->Descrizione());
        a->SetInfo1(context.Forma());
        if (context.Cliente())
            a->SetCliente(context.Cliente()->Codice());
        a->SetStatus(0);
        a->SetDataCreazione(oggi);
        articoli.push_back(std::move(a));
    }
    return articoli;
}

void TZelmCreaArtService::Creazione(const TZelmCreaArtContext& context) {
    RequireWriteAccess();
    // Every article is built before the first one is written.
    std::vector<std::unique_ptr<TAnaMagData>> articoli = Articoli(context);
    TAnaMagDataAccess& access = DataAccessManager().AnaMagDataAccess();
    for (const auto& a : articoli)
        access.Save(*a);
}

QStringList AvvolgiTesto(const QString& text, int width) {
    QStringList lines;
    int pos = 0;
    while (pos < text.size()) {
        int cut = text.size() - pos;
        // With width 5, "ABCDE FGH" cuts at 6 here and gives "ABCDE" then "FGH". "AB-CDEFG" cuts
        // after the hyphen at 3 and gives "AB-" and "CDEFG". "ABCDEFGH" has no break within 5, so
        // it is cut at exactly 5.
        if (cut > width && text.at(pos + width) == u' ') {
            cut = width + 1; // a full line whose next character is a blank keeps its last word
        } else if (cut > width) {
            cut = width;
            for (int i = width - 1; i >= 0; --i) {
                const QChar c = text.at(pos + i);
                if (c == u' ' || c == u'-' || c == u'.' || c == u'_') {
                    cut = i + 1;
                    break;
                }
            }
        }
        QString line = text.mid(pos, cut);
        while (line.endsWith(u' '))
            line.chop(1);
        lines << line;
        pos += cut;
        // The next line never starts with the blanks that ended this one.
        while (pos < text.size() && text.at(pos) == u' ')
            ++pos;
    }
    return lines;
}
