/*
 * Serialises lookup definitions to and from XML with QDom. Each TZavoXMLComponent writes itself
 * into its own element through Scrivi and reads itself back through Leggi. GetNode and GetStr wrap
 * a component in a new child element or a new document; SetStr, SetDocument and SetNode unwrap
 * down to that element. TZavoFinestra writes its fixed fields, the start-row list, the ScriviCampi
 * hook, the filter and the ScriviRitorno hook, in that order; TZavoRicerca fills the hooks with
 * search fields and returned columns. A field can hold a nested TZavoRicercaSecLiv, so the format
 * is recursive. Reading rebuilds owned children from scratch, and the filter's kind is chosen by
 * which child element is present.
 */
#include "ZavoRicerca.h"

#include "framework/core/ZavoError.h"

#include <QDomDocument>
#include <QDomElement>

namespace {
// The child is created through the parent's owner document and appended, so the order of calls
// fixes the order of elements in the XML.
void AddText(QDomElement& parent, const QString& name, const QString& text) {
    QDomDocument doc = parent.ownerDocument();
    QDomElement child = doc.createElement(name);
    child.appendChild(doc.createTextNode(text));
    parent.appendChild(child);
}
// Optional elements are left out when empty; a missing element reads back as empty, so an empty
// value round-trips unchanged.
void AddTextIfAny(QDomElement& parent, const QString& name, const QString& text) {
    if (!text.isEmpty())
        AddText(parent, name, text);
}
QString Text(const QDomElement& parent, const QString& name) {
    // A missing child gives a null element, and its text is empty, so absent tags read as "".
    return parent.firstChildElement(name).text();
}
int Number(const QDomElement& parent, const QString& name) {
    // Missing or non-numeric text gives 0; surrounding blanks are dropped, e.g. " 12 " reads as
    // 12.
    return Text(parent, name).trimmed().toInt();
}
} // namespace

// --- the XML side ------------------------------------------------------------------------------

void TZavoXMLComponent::GetNode(QDomElement& parent) const {
    // The element name comes from NomeNodo of the dynamic type, so each subclass writes under its
    // own tag.
    QDomElement element = parent.ownerDocument().createElement(NomeNodo());
    parent.appendChild(element);
    Scrivi(element);
}

QString TZavoXMLComponent::GetStr() const {
    QDomDocument doc;
    QDomElement root = doc.createElement(NomeNodo());
    doc.appendChild(root);
    Scrivi(root);
    // An indent of -1 yields compact text with no added whitespace.
    return doc.toString(-1);
}

void TZavoXMLComponent::SetStr(const QString& xml) {
    QDomDocument doc;
    // Only a parse failure raises; a well-formed document whose root has another name is still
    // read, with its missing children taken as empty.
    if (!doc.setContent(xml))
        throw EZavoError(tr("Definizione di ricerca non valida"));
    SetDocument(doc);
}

void TZavoXMLComponent::SetDocument(const QDomDocument& document) {
    SetNode(document.documentElement());
}

void TZavoXMLComponent::SetNode(const QDomElement& element) {
    Leggi(element);
}

// --- the row to start on -----------------------------------------------------------------------

void TZavoCampoPosList::Scrivi(QDomElement& element) const {
    // Each entry writes one Campo with both sub-elements, even when a value is empty.
    for (const TZavoCampoPos& p : fItems) {
        QDomElement campo = element.ownerDocument().createElement(QStringLiteral("Campo"));
        element.appendChild(campo);
        AddText(campo, QStringLiteral("NomeCampo"), p.Nome());
        AddText(campo, QStringLiteral("ValoreCampo"), p.Valore());
    }
}

void TZavoCampoPosList::Leggi(const QDomElement& element) {
    // The list is cleared first, so reading replaces entries rather than appending; the
    // constructor truncates names to 31 characters and values to 255.
    fItems.clear();
    for (QDomElement c = element.firstChildElement(QStringLiteral("Campo")); !c.isNull();
         c = c.nextSiblingElement(QStringLiteral("Campo")))
        fItems.emplace_back(Text(c, QStringLiteral("NomeCampo")),
                            Text(c, QStringLiteral("ValoreCampo")));
}

int TZavoCampoPosList::IndexOf(const QString& nome) const {
    // The match is exact and case-sensitive, and the first matching entry is returned.
    for (size_t i = 0; i < fItems.size(); ++i)
        if (fItems[i].Nome() == nome)
            return static_cast<int>(i);
    return -1;
}

TZavoCampoPos& TZavoCampoPosList::New() {
    // The returned reference can be invalidated by a later Add or New, since the vector may
    // reallocate.
    fItems.emplace_back();
    return fItems.back();
}

// --- fixed filters -----------------------------------------------------------------------------

std::unique_ptr<TZavoFiltro> TZavoFiltro::FromNode(const QDomElement& element) {
    std::unique_ptr<TZavoFiltro> filter;
    // QueryRaw is tested before ValoreContenuto, so an element with both becomes a raw filter; one
    // with neither becomes an IN filter, even without a Query.
    if (!element.firstChildElement(QStringLiteral("QueryRaw")).isNull())
        filter = std::make_unique<TZavoFiltroRaw>();
    else if (!element.firstChildElement(QStringLiteral("ValoreContenuto")).isNull())
        filter = std::make_unique<TZavoFiltroContaining>();
    else
        filter = std::make_unique<TZavoFiltroIn>();
    filter->Leggi(element);
    return filter;
}

// Example: {" SELECT X ", " FROM T WHERE A='1'"} becomes "SELECT X FROM T WHERE A=´1´";
// CondizioneFissa turns the ´ marks back into quotes.
void TZavoFiltroIn::AssegnaQuery(const QStringList& lines) {
    QStringList trimmed;
    for (const QString& line : lines)
        trimmed << line.trimmed();
    Query = trimmed.join(' ').replace('\'', QChar(0x00B4));
}

void TZavoFiltroIn::Scrivi(QDomElement& element) const {
    AddText(element, QStringLiteral("CampoFiltro"), CampoFiltro);
    AddText(element, QStringLiteral("Query"), Query);
}
void TZavoFiltroIn::Leggi(const QDomElement& element) {
    CampoFiltro = Text(element, QStringLiteral("CampoFiltro"));
    Query = Text(element, QStringLiteral("Query"));
}

void TZavoFiltroRaw::Scrivi(QDomElement& element) const {
    AddText(element, QStringLiteral("QueryRaw"), QueryRaw);
}
void TZavoFiltroRaw::Leggi(const QDomElement& element) {
    QueryRaw = Text(element, QStringLiteral("QueryRaw"));
}

void TZavoFiltroContaining::Scrivi(QDomElement& element) const {
    AddText(element, QStringLiteral("CampoFiltro"), CampoFiltro);
    AddText(element, QStringLiteral("ValoreContenuto"), ValoreContenuto);
}
void TZavoFiltroContaining::Leggi(const QDomElement& element) {
    CampoFiltro = Text(element, QStringLiteral("CampoFiltro"));
    ValoreContenuto = Text(element, QStringLiteral("ValoreContenuto"));
}

// --- fields ------------------------------------------------------------------------------------

void TZavoDecodifica::Scrivi(QDomElement& element) const {
    // Only the label is optional; the three column names are always written.
    AddTextIfAny(element, QStringLiteral("Etichetta"), Etichetta);
    AddText(element, QStringLiteral("TabellaCol"), TabellaCol);
    AddText(element, QStringLiteral("CampoCol"), CampoCol);
    AddText(element, QStringLiteral("CampoDec"), CampoDec);
}
void TZavoDecodifica::Leggi(const QDomElement& element) {
    Etichetta = Text(element, QStringLiteral("Etichetta"));
    TabellaCol = Text(element, QStringLiteral("TabellaCol"));
    CampoCol = Text(element, QStringLiteral("CampoCol"));
    CampoDec = Text(element, QStringLiteral("CampoDec"));
}

TZavoCampo::TZavoCampo() = default;
TZavoCampo::~TZavoCampo() = default;

void TZavoCampo::Scrivi(QDomElement& element) const {
    AddText(element, QStringLiteral("Nome"), Nome);
    AddTextIfAny(element, QStringLiteral("Etichetta"), Etichetta);
    // The children are written under their own tags, Decodifica and RicercaSecLiv, which are
    // exactly the names Leggi looks for.
    if (Decodifica)
        Decodifica->GetNode(element);
    if (RicercaSecLiv)
        RicercaSecLiv->GetNode(element);
}

void TZavoCampo::Leggi(const QDomElement& element) {
    Nome = Text(element, QStringLiteral("Nome"));
    Etichetta = Text(element, QStringLiteral("Etichetta"));
    const QDomElement dec = element.firstChildElement(QStringLiteral("Decodifica"));
    // Both children are reset before reading, so reading again drops a description or nested
    // lookup that the new XML lacks.
    Decodifica.reset();
    if (!dec.isNull()) {
        Decodifica = std::make_unique<TZavoDecodifica>();
        Decodifica->SetNode(dec);
    }
    const QDomElement nested = element.firstChildElement(QStringLiteral("RicercaSecLiv"));
    RicercaSecLiv.reset();
    if (!nested.isNull()) {
        RicercaSecLiv = std::make_unique<TZavoRicercaSecLiv>();
        // SetNode on the nested lookup runs TZavoFinestra::Leggi again, so nesting can go to any
        // depth.
        RicercaSecLiv->SetNode(nested);
    }
}

TZavoCampoRic* TZavoCampiList::Add(std::unique_ptr<TZavoCampoRic> field) {
    // The list takes ownership; the returned pointer stays valid while the field is held, because
    // reallocation moves only the unique_ptr.
    fItems.push_back(std::move(field));
    return fItems.back().get();
}

int TZavoCampiList::IndexOf(const QString& nome) const {
    for (size_t i = 0; i < fItems.size(); ++i)
        if (fItems[i]->Nome == nome)
            return static_cast<int>(i);
    return -1;
}

void TZavoCampiList::Scrivi(QDomElement& element) const {
    for (const auto& field : fItems)
        field->GetNode(element);
}

void TZavoCampiList::Leggi(const QDomElement& element) {
    // Only CampoRic children are read, and each one is built as a TZavoCampoRic.
    fItems.clear();
    for (QDomElement c = element.firstChildElement(QStringLiteral("CampoRic")); !c.isNull();
         c = c.nextSiblingElement(QStringLiteral("CampoRic"))) {
        auto field = std::make_unique<TZavoCampoRic>();
        field->SetNode(c);
        fItems.push_back(std::move(field));
    }
}

TZavoCampoRic* TZavoCampiRic::New() {
    return Add(std::make_unique<TZavoCampoRic>());
}

TZavoCampoRic* TZavoCampiRic::New(const QString& nome, const QString& etichetta) {
    TZavoCampoRic* field = New();
    field->Nome = nome;
    // Example: New("CODICE") with no label gets "CODICE" as its label.
    field->Etichetta = etichetta.isEmpty() ? nome : etichetta;
    return field;
}

// --- the definition ----------------------------------------------------------------------------

TZavoFinestra::TZavoFinestra() = default;
TZavoFinestra::~TZavoFinestra() = default;

void TZavoFinestra::AddPosizionaCampo(const std::vector<TZavoCampoPos>& entries) {
    // The list is created on the first call; later calls clear it and reuse the same object.
    if (!PosizionaCampo)
        PosizionaCampo = std::make_unique<TZavoCampoPosList>();
    PosizionaCampo->Clear();
    for (const TZavoCampoPos& e : entries)
        PosizionaCampo->Add(e);
}

void TZavoFinestra::Scrivi(QDomElement& element) const {
    AddTextIfAny(element, QStringLiteral("ParametroArchivio"), ParametroArchivio);
    AddText(element, QStringLiteral("NomeTabella"), NomeTabella);
    // The numbers are always written, so a 0 appears as "0" rather than being left out.
    AddText(element, QStringLiteral("CodiceProgetto"), QString::number(CodiceProgetto));
    AddText(element, QStringLiteral("SituazioneZavoGrid"), QString::number(SituazioneZavoGrid));
    AddText(element, QStringLiteral("CodiceProgettoForm"), QString::number(CodiceProgettoForm));
    AddText(element, QStringLiteral("SituazioneForm"), QString::number(SituazioneForm));
    AddTextIfAny(element, QStringLiteral("CampoFile"), CampoFile);
    AddTextIfAny(element, QStringLiteral("CampoFoto"), CampoFoto);
    if (PosizionaCampo)
        PosizionaCampo->GetNode(element);
    ScriviCampi(element);
    if (pFiltro)
        pFiltro->GetNode(element);
    ScriviRitorno(element);
}

void TZavoFinestra::Leggi(const QDomElement& element) {
    // Every field is reassigned, so values missing from the XML become empty or 0 instead of
    // keeping earlier ones.
    ParametroArchivio = Text(element, QStringLiteral("ParametroArchivio"));
    NomeTabella = Text(element, QStringLiteral("NomeTabella"));
    CodiceProgetto = Number(element, QStringLiteral("CodiceProgetto"));
    SituazioneZavoGrid = Number(element, QStringLiteral("SituazioneZavoGrid"));
    CodiceProgettoForm = Number(element, QStringLiteral("CodiceProgettoForm"));
    SituazioneForm = Number(element, QStringLiteral("SituazioneForm"));
    CampoFile = Text(element, QStringLiteral("CampoFile"));
    CampoFoto = Text(element, QStringLiteral("CampoFoto"));
    const QDomElement pos = element.firstChildElement(QStringLiteral("PosizionaCampo"));
    // With no PosizionaCampo element the pointer ends up null, exactly as before it was ever set.
    PosizionaCampo.reset();
    if (!pos.isNull()) {
        PosizionaCampo = std::make_unique<TZavoCampoPosList>();
        PosizionaCampo->SetNode(pos);
    }
    const QDomElement filter = element.firstChildElement(QStringLiteral("Filtro"));
    // Assigning replaces and destroys any previous filter.
    pFiltro = filter.isNull() ? nullptr : TZavoFiltro::FromNode(filter);
    // The hook runs last; TZavoFinestra's own version does nothing.
    LeggiRicerca(element);
}

template <typename F> F& TZavoRicerca::FiltroDi() {
    // F is created only when no filter exists at all; a filter of another kind makes the cast fail
    // and raise, and that filter is left in place. For example, after reading a QueryRaw
    // definition, FiltroIn() raises.
    if (!pFiltro)
        pFiltro = std::make_unique<F>();
    auto* filter = dynamic_cast<F*>(pFiltro.get());
    if (!filter)
        throw EZavoError(tr("Tipo filtro non valido"));
    return *filter;
}

TZavoFiltroIn& TZavoRicerca::FiltroIn() {
    return FiltroDi<TZavoFiltroIn>();
}
TZavoFiltroRaw& TZavoRicerca::FiltroRaw() {
    return FiltroDi<TZavoFiltroRaw>();
}
TZavoFiltroContaining& TZavoRicerca::FiltroContaining() {
    return FiltroDi<TZavoFiltroContaining>();
}

void TZavoRicerca::ScriviCampi(QDomElement& element) const {
    AddTextIfAny(element, QStringLiteral("FocusIniziale"), FocusIniziale);
    // CampiRic is written only when it holds a field; LeggiRicerca treats an absent element as an
    // empty list.
    if (CampiRic.Count() > 0)
        CampiRic.GetNode(element);
}

void TZavoRicerca::ScriviRitorno(QDomElement& element) const {
    if (CampiRitorno.isEmpty())
        return;
    QDomElement list = element.ownerDocument().createElement(QStringLiteral("CampiRitorno"));
    element.appendChild(list);
    // Each returned column becomes its own CampoRitorno element, in list order.
    for (const QString& column : CampiRitorno)
        AddText(list, QStringLiteral("CampoRitorno"), column);
}

void TZavoRicerca::LeggiRicerca(const QDomElement& element) {
    FocusIniziale = Text(element, QStringLiteral("FocusIniziale"));
    const QDomElement fields = element.firstChildElement(QStringLiteral("CampiRic"));
    if (fields.isNull())
        CampiRic = TZavoCampiRic();
    else
        CampiRic.SetNode(fields);
    CampiRitorno.clear();
    const QDomElement ret = element.firstChildElement(QStringLiteral("CampiRitorno"));
    // When CampiRitorno is absent, ret is null, its first child is null too, and the loop does not
    // run.
    for (QDomElement c = ret.firstChildElement(QStringLiteral("CampoRitorno")); !c.isNull();
         c = c.nextSiblingElement(QStringLiteral("CampoRitorno")))
        CampiRitorno << c.text();
}
