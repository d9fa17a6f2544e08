#include "Lingua.h"

#include <QCoreApplication>
#include <QTranslator>

#include <memory>
#include <mutex>

namespace zelm::lingua {

namespace {

/// The compiled catalogue of a language: Italian holds only the plural forms (its singular and
/// plural are the source texts), English every text.
QString Catalogo(TLingua lingua) {
    return lingua == TLingua::Inglese ? QStringLiteral(":/i18n/zelm_en.qm")
                                      : QStringLiteral(":/i18n/zelm_it.qm");
}

struct TCataloghi {
    std::mutex lock;
    std::unique_ptr<QTranslator> perLingua[2];
    /// The one installed in the application, if any.
    std::unique_ptr<QTranslator> installato;
    std::optional<TLingua> attiva;
};

TCataloghi& Cataloghi() {
    static TCataloghi c;
    return c;
}

/// Loaded once and kept: a printed sheet asks for many texts.
QTranslator* Caricato(TCataloghi& c, TLingua lingua) {
    auto& t = c.perLingua[static_cast<int>(lingua)];
    if (!t) {
        t = std::make_unique<QTranslator>();
        if (!t->load(Catalogo(lingua)))
            qWarning("Catalogo dei testi non trovato: %s", qPrintable(Catalogo(lingua)));
    }
    return t.get();
}

bool Inglese(const QByteArray& locale) {
    return locale == "en" || locale.startsWith("en_") || locale.startsWith("en.") ||
           locale.startsWith("en@");
}

} // namespace

std::optional<TLingua> DaTesto(const QString& testo) {
    const QString t = testo.trimmed().toLower();
    if (t == QLatin1String("italiano") || t == QLatin1String("italian") || t == QLatin1String("it"))
        return TLingua::Italiano;
    if (t == QLatin1String("inglese") || t == QLatin1String("english") || t == QLatin1String("en"))
        return TLingua::Inglese;
    return std::nullopt;
}

TLingua DaAmbiente() {
    // The first one set wins, as for the C library's messages.
    for (const char* nome : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray valore = qgetenv(nome);
        if (!valore.isEmpty())
            return Inglese(valore) ? TLingua::Inglese : TLingua::Italiano;
    }
    return TLingua::Italiano;
}

TLingua Scelta(const QString& parametro) {
    return DaTesto(parametro).value_or(DaAmbiente());
}

void Attiva(TLingua lingua) {
    TCataloghi& c = Cataloghi();
    const std::lock_guard guard(c.lock);
    if (c.attiva == lingua)
        return;
    if (c.installato && QCoreApplication::instance())
        QCoreApplication::removeTranslator(c.installato.get());
    c.installato.reset();
    // A catalogue of its own for the application: Traduci's stays free for other languages.
    auto t = std::make_unique<QTranslator>();
    if (t->load(Catalogo(lingua)) && QCoreApplication::instance()) {
        QCoreApplication::installTranslator(t.get());
        c.installato = std::move(t);
    }
    // Numbers in the lists follow the language: English writes a decimal point; Italian keeps
    // the session's own locale, as it always did (an English one gives way to Italian's comma).
    static const QLocale sistema = QLocale();
    QLocale::setDefault(lingua == TLingua::Inglese || sistema.language() == QLocale::English
                            ? Locale(lingua)
                            : sistema);
    c.attiva = lingua;
}

TLingua Attiva() {
    TCataloghi& c = Cataloghi();
    const std::lock_guard guard(c.lock);
    return c.attiva.value_or(DaAmbiente());
}

QString Traduci(TLingua lingua, const char* contesto, const char* testo, int n) {
    // Italian is the source: only a plural asks its catalogue.
    if (lingua == TLingua::Italiano && n < 0)
        return QString::fromUtf8(testo);
    TCataloghi& c = Cataloghi();
    QString tradotto;
    {
        const std::lock_guard guard(c.lock);
        tradotto = Caricato(c, lingua)->translate(contesto, testo, nullptr, n);
    }
    if (tradotto.isEmpty())
        tradotto = QString::fromUtf8(testo);
    if (n >= 0)
        tradotto.replace(QLatin1String("%n"), QString::number(n));
    return tradotto;
}

QLocale Locale(TLingua lingua) {
    return lingua == TLingua::Inglese ? QLocale(QLocale::English, QLocale::UnitedKingdom)
                                      : QLocale(QLocale::Italian, QLocale::Italy);
}

QString Nome(TLingua lingua) {
    return lingua == TLingua::Inglese ? QStringLiteral("Inglese") : QStringLiteral("Italiano");
}

} // namespace zelm::lingua
