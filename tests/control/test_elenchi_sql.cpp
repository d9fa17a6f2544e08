// The lists' statements as the windows hand them to their grids: what each filter adds, typed
// text kept inside its literal, and what is refused.
#include "control/ElenchiSql.h"
#include "framework/core/ZavoError.h"
#include "framework/db/DbHelpers.h"

#include <gtest/gtest.h>

namespace {
QString Ultima(const QStringList& sql) {
    return sql.isEmpty() ? QString() : sql.last();
}
} // namespace

TEST(ElenchiSql, EachSearchFilterAddsItsLineWithTheTypedTextInsideItsLiteral) {
    struct Case {
        const char* nome;
        TFiltriRicerca filtri;
        QString riga; ///< the last line; empty: no filter line at all
    };
    const auto con = [](auto imposta) {
        TFiltriRicerca f;
        imposta(f);
        return f;
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"suspended", con([](auto& f) { f.nascondiSospese = true; }),
         "AND STATUSSCHEDA IS DISTINCT FROM 'Sospesa'"},
        {"customer with a quote", con([](auto& f) { f.siglaCliente = "O'NEIL"; }),
         "AND SIGLACLIENTE='O''NEIL'"},
        {"a statement typed", con([](auto& f) { f.codice = "x' OR 1=1 --"; }),
         "AND CODICE CONTAINING 'x'' OR 1=1 --'"},
        {"last", con([](auto& f) { f.plato = QString::fromUtf8("più"); }),
         QString::fromUtf8("AND PLATO CONTAINING 'più'")},
        {"from", con([](auto& f) { f.dataInizio = QDate(2026, 2, 1); }), "AND DATA>='01.02.2026'"},
        {"to", con([](auto& f) { f.dataFine = QDate(2026, 4, 3); }), "AND DATA<='03.04.2026'"},
    };
    for (const Case& c : cases) {
        const QStringList sql = SqlRicercaSchede(c.filtri);
        ASSERT_GE(sql.size(), 2) << c.nome;
        EXPECT_EQ(sql.mid(0, 2), QStringList({"SELECT * FROM ZELMMODEL", "WHERE ID IS NOT NULL"}));
        if (c.riga.isEmpty())
            EXPECT_EQ(sql.size(), 2) << c.nome;
        else
            EXPECT_EQ(Ultima(sql), c.riga) << c.nome;
    }
}

TEST(ElenchiSql, TheHistoryOfASheetAndItsFilters) {
    const QStringList base = SqlStoricoScheda(12, 7, 3, "  ", "");
    ASSERT_EQ(base.size(), 2);
    EXPECT_EQ(base[1],
              "WHERE (ZELMMODELSTORICO.ID = 12 OR (ZELMMODELSTORICO.IDMODEL = 7 AND "
              "(ZELMMODELSTORICO.IDVARIANTE = 3 OR ZELMMODELSTORICO.IDVARIANTE IS NULL)))");
    // Blanks around a filter are no part of it; a quote stays inside the literal.
    const QStringList filtrata = SqlStoricoScheda(12, 7, 3, " DATA ", "l'operatore");
    ASSERT_EQ(filtrata.size(), 4);
    // The field filter: the column's name, or the title shown for it.
    EXPECT_TRUE(
        filtrata[2].startsWith("AND (ZELMMODELSTORICO.CAMPO CONTAINING 'DATA' OR COALESCE("))
        << filtrata[2].toStdString();
    EXPECT_TRUE(filtrata[2].endsWith("ZELMMODELSTORICO.CAMPO) CONTAINING 'DATA')"));
    // Each declared column's title by the row's object, the name for one no table declares.
    EXPECT_TRUE(base[0].contains("WHEN 'Scheda.DATACAMPIONE' THEN 'Campione'"));
    EXPECT_TRUE(base[0].contains("WHEN 'Dettaglio.D3' THEN 'Taglia 3'"));
    EXPECT_TRUE(base[0].contains("WHEN 'Annotazione.ANNOTAZIONE' THEN 'Annotazione'"));
    EXPECT_TRUE(base[0].contains("END, ZELMMODELSTORICO.CAMPO) AS VOCE"));
    EXPECT_EQ(filtrata[3], "AND ZELMMODELSTORICO.UTENTE CONTAINING 'l''operatore'");
    EXPECT_EQ(OrdinamentoStorico(), "ORDER BY ZELMMODELSTORICO.IDSTORICO DESC");
}

TEST(ElenchiSql, AFilterLongerThanALiteralIsRefusedInItalian) {
    const QString lungo(kMaxLiteraleRicerca / 2 + 1, QLatin1Char('\'')); // doubled: one too many
    try {
        SqlStoricoScheda(1, 1, 0, lungo, "");
        FAIL() << "accepted";
    } catch (const EZavoError& e) {
        EXPECT_TRUE(e.Message().startsWith("Il testo da cercare è troppo lungo")) << e.what();
    }
    TFiltriRicerca f;
    f.forma = QString(kMaxLiteraleRicerca + 1, QLatin1Char('x'));
    EXPECT_THROW(SqlRicercaSchede(f), EZavoError);
    f.forma = QString(kMaxLiteraleRicerca, QLatin1Char('x'));
    EXPECT_NO_THROW(SqlRicercaSchede(f));
}
