/*
 * Builds a model sheet's one-page form cell by cell in an in-memory TSheetCanvas, then stores it
 * as .xlsx directly or has the office convert it to Excel 97 or PDF. TWriter fills the header
 * across all twenty columns A to T. It then fills two side-by-side columns starting on the same
 * row: A:H on the left and I:T on the right. It pads the shorter of the two with one merged yellow
 * block, so the annotations, notes and free space below start on a common row. Prepare checks the
 * target beforehand, and Exec runs the writer and picks the output path from the file's extension.
 */
#include "ExportExcelScheda.h"

#include "control/office/OfficeSuite.h"
#include "control/office/SheetCanvas.h"
#include "framework/core/FileAccess.h"
#include "framework/core/ScopeExit.h"
#include "model/Calendario.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <map>

namespace {
// Colours as red × 65536 + green × 256 + blue.
constexpr int kWhite = 0xFFFFFF, kDarkGreen = 0x336600, kYellow = 0xFFFF00, kOrange = 0xFF950E,
              kDarkRed = 0xC5000B, kBrownRed = 0x8D281E, kDarkBlue = 0x004586, kBlue = 0x0084D1,
              kSlate = 0x355269, kSteel = 0xB4C7DC, kLavender = 0xB7B3CA;
// Frame widths: points × 0.352777 × 100, rounded (1/100 mm).
constexpr int kThin = 26, kThick = 62;
// Zero-based column indices, so the form spans twenty columns, and the code after T (index 20) is
// the first column outside the form.
constexpr int A = 0, B = 1, C = 2, D = 3, E = 4, F = 5, G = 6, H = 7, I = 8, J = 9, K = 10, L = 11,
              M = 12, N = 13, O = 14, P = 15, Q = 16, R = 17, S = 18, T = 19;
} // namespace

// The left piece is taken by value, so chaining pieces with | builds up one copy through Overlay
// and leaves every operand untouched.
TCellStyle operator|(TCellStyle a, const TCellStyle& b) {
    return a.Overlay(b);
}

/// Writes the form cell block by cell block; rows are counted from 1 as the sheet shows them.
class TExportExcelScheda::TWriter {
public:
    // m dereferences the context's model at once, so Context->Model() must be non-null before a
    // writer is built; Exec checks this first.
    TWriter(TSheetCanvas& form, const TZelmModelContext& context, zelm::lingua::TLingua lingua)
        : s(form), ctx(context), m(*context.Model()), lingua(lingua) {}

    // Each part returns the last row it used. The two columns both start on the row after the
    // header, and the bottom starts below the taller of them.
    void Run() {
        const int headerEnd = Header(1);
        const int left = LeftColumn(headerEnd + 1);
        const int right = RightColumn(headerEnd + 1);
        // Example: if the left column ends on row 15 and the right on row 22, rows 16–22 of A:H
        // become one merged yellow block and Bottom starts at row 23; when both end on the same
        // row, nothing is padded.
        if (left < right) {
            Style(Range(A, left + 1, H, right), Fill(kYellow));
            s.Merge(Range(A, left + 1, H, right));
        } else if (right < left) {
            Style(Range(I, right + 1, T, left), Fill(kYellow));
            s.Merge(Range(I, right + 1, T, left));
        }
        Bottom(std::max(left, right) + 1);
    }

private:
    /// A label of the form in the sheet's own language, whatever the session's.
    QString Etichetta(const char* testo) const {
        // The context string matches the QT_TRANSLATE_NOOP markers below, so every marked label is
        // looked up in the sheet's chosen language.
        return zelm::lingua::Traduci(lingua, "TExportExcelScheda", testo);
    }

    // Rows are counted from 1 here, as the sheet shows them.
    static TCellArea Range(int c1, int r1, int c2, int r2) { return {c1, r1 - 1, c2, r2 - 1}; }
    // The single-row form takes both columns before the row, unlike the four-argument form
    // (column, row, column, row). For example, Range(C, E, 5) is C5:E5, which becomes {2, 4, 4, 4}
    // after the row shift.
    static TCellArea Range(int c1, int c2, int row) { return Range(c1, row, c2, row); }
    static TCellArea Cell(int c, int row) { return Range(c, row, c, row); }

    // Style pieces, combined with |.
    static TCellStyle Fill(int colour) {
        TCellStyle st;
        st.cellBackColor = colour;
        return st;
    }
    // Weight is set whenever either flag is on, so italic text here is always bold as well; with
    // neither flag, weight and posture stay as TCellStyle leaves them.
    static TCellStyle Text(double size, bool bold = false, bool italic = false) {
        TCellStyle st;
        st.charHeight = size;
        st.charFontName = QStringLiteral("Calibri");
        if (bold || italic) {
            st.charWeight = 150;
            st.charPosture = italic ? 2 : 0;
        }
        return st;
    }
    static TCellStyle Bold() {
        TCellStyle st;
        st.charFontName = QStringLiteral("Calibri");
        st.charWeight = 150;
        st.charPosture = 0;
        return st;
    }
    static TCellStyle BoldItalic() {
        TCellStyle st = Bold();
        st.charPosture = 2;
        return st;
    }
    static TCellStyle Ink(int colour) {
        TCellStyle st;
        st.charColor = colour;
        st.charFontName = QStringLiteral("Calibri");
        return st;
    }
    static TCellStyle Centre() {
        TCellStyle st;
        st.horiJustify = 2;
        return st;
    }
    static TCellStyle Left() {
        TCellStyle st;
        st.horiJustify = 1;
        return st;
    }
    static TCellStyle Middle() {
        TCellStyle st;
        st.vertJustify = 2;
        return st;
    }
    static TCellStyle Wrap() {
        TCellStyle st;
        st.textWrapped = true;
        return st;
    }
    /// A label that would not fit its cells at its size is shrunk to fit, never cut: the form's
    /// widths leave the longest labels a few letters short in Calibri's metrics.
    static TCellStyle Intera() {
        TCellStyle st;
        st.shrinkToFit = true;
        return st;
    }
    // With all false, only the top and bottom borders are set, and the cells' left and right edges
    // keep whatever other pieces give them.
    static TCellStyle Frame(int width, bool all = true) {
        TCellStyle st;
        st.topBorder = st.bottomBorder = width;
        if (all)
            st.leftBorder = st.rightBorder = width;
        return st;
    }

    void Style(const TCellArea& area, const TCellStyle& st) { s.Style(area, st); }
    // Empty text writes nothing, so a blank value leaves its cells styled but empty. MergePut
    // still merges the area first.
    void Put(const TCellArea& area, const QString& text) {
        if (!text.isEmpty())
            s.Put(area, text);
    }
    void MergePut(const TCellArea& area, const QString& text) {
        s.Merge(area);
        Put(area, text);
    }
    /// A date is written only when set: its day number, shown as DD-MM-YYYY.
    void PutDate(const TCellArea& area, const QDate& date) {
        if (!date.isValid())
            return;
        // The date is stored as a day count from the epoch written in the code, which the
        // spreadsheet displays through the date format. Only the area's top-left cell gets that
        // format, since a merged area shows that cell.
        s.Put(area, static_cast<double>(QDate(1899, 12, 30).daysTo(date)));
        TCellStyle st;
        st.numberFormat = TSheetCanvas::kDateFormat;
        Style(TCellArea{area.startColumn, area.startRow, area.startColumn, area.startRow}, st);
    }

    static QString Notes(QString text) {
        // Line breaks normalised (CR LF), then written as the office's own line break.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
        return text;
    }

    // Starting from row r, it fills the labels row, the three merged value rows, the season, the
    // optional sizes and details, type, processing mode and model. It returns the model's row.
    // With r = 1, labels sit on row 1, values on rows 2–4 and the season on row 5.
    int Header(int r) {
        // 5. Labels and the main references.
        for (int c : {A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T})
            s.ColumnWidth(c, c == A ? 2040 : (c == S ? 1140 : 890));
        Style(Range(A, r, T, r + 3), Centre() | Fill(kYellow) | Frame(kThick));
        Style(Range(A, T, r), Text(11, true, true) | Intera());
        const std::pair<std::pair<int, int>, const char*> labels[] = {
            {{A, B}, QT_TRANSLATE_NOOP("TExportExcelScheda", "CLIENTE")},
            {{C, E}, QT_TRANSLATE_NOOP("TExportExcelScheda", "LAVORAZIONE")},
            {{F, H}, QT_TRANSLATE_NOOP("TExportExcelScheda", "CODICE")},
            {{I, K}, QT_TRANSLATE_NOOP("TExportExcelScheda", "FORMA")},
            {{L, N}, QT_TRANSLATE_NOOP("TExportExcelScheda", "TACCO")},
            {{O, Q}, QT_TRANSLATE_NOOP("TExportExcelScheda", "PLATO")},
            {{R, T}, QT_TRANSLATE_NOOP("TExportExcelScheda", "DATA")}};
        for (const auto& [cols, label] : labels)
            MergePut(Range(cols.first, cols.second, r), Etichetta(label));
        Style(Range(A, r + 1, T, r + 3), Middle() | Text(14, true) | Wrap());
        // Only six values are listed: R:T under DATA holds a date, so it is merged and written
        // through PutDate below rather than as text.
        const std::pair<std::pair<int, int>, QString> values[] = {
            {{A, B}, m.SiglaCliente()}, {{C, E}, m.Lavorazione()}, {{F, H}, m.Codice()},
            {{I, K}, m.Forma()},        {{L, N}, m.Tacco()},       {{O, Q}, m.Plato()}};
        for (const auto& [cols, value] : values)
            MergePut(Range(cols.first, r + 1, cols.second, r + 3), value);
        Style(Range(A, r + 1, B, r + 3), Text(18, true));
        Style(Range(C, r + 1, E, r + 3), Ink(kDarkRed));
        s.Merge(Range(R, r + 1, T, r + 3));
        // At 14 points a date is wider than R:T: shrunk rather than shown as "###".
        TCellStyle shrink;
        shrink.shrinkToFit = true;
        Style(Range(R, r + 1, T, r + 3), shrink);
        PutDate(Range(R, r + 1, T, r + 3), m.Data());
        r += 4;

        // 6. Season.
        s.RowHeight(r - 1, 630);
        Style(Range(A, T, r),
              Centre() | Text(15, true) | Ink(kWhite) | Fill(kDarkGreen) | Frame(kThin));
        MergePut(Range(A, D, r), Etichetta(QT_TRANSLATE_NOOP("TExportExcelScheda", "STAGIONE")));
        MergePut(Range(E, T, r), m.Stagione());
        ++r;

        // 7. Sizes and details.
        const TZelmModelDettDataList* dett = ctx.Dett();
        // A missing or empty detail list drops the whole sizes block, headings included, and uses
        // no rows.
        if (dett && !dett->IsEmpty()) {
            Style(Range(A, T, r), Centre() | Text(11, true) | Fill(kYellow) | Frame(kThin));
            Put(Cell(A, r), Etichetta(QT_TRANSLATE_NOOP("TExportExcelScheda", "TAGLIE")));
            Style(Range(B, R, r), Fill(kOrange));
            // Size headings run from B rightward. The loop stops at whichever is smaller: kSizes
            // or the number of sizes the context has.
            if (const TTaglieOperativeDataList* sizes = ctx.TaglieOperative())
                for (int i = 0; i < TZelmModelDettData::kSizes && i < sizes->Count(); ++i)
                    Put(Cell(B + i, r), sizes->Items(i)->Descrizione1());
            s.Merge(Range(S, T, r));
            ++r;
            for (const auto& row : *dett) {
                // RowHeight takes zero-based rows, so r − 1 and r are this detail's two sheet rows
                // r and r + 1.
                s.RowHeight(r - 1, 350);
                s.RowHeight(r, 350);
                Style(Range(A, r, T, r + 1),
                      Centre() | Middle() | Text(11, true) | Fill(kYellow) | Frame(kThin));
                Style(Range(A, r, A, r + 1), Intera());
                MergePut(Range(A, r, A, r + 1), row->TipoDett());
                // Column index i equals B + i − 1, so D(1) lands in B, under the first size
                // heading, and each value spans both rows of its detail.
                for (int i = 1; i <= TZelmModelDettData::kSizes; ++i)
                    MergePut(Range(i, r, i, r + 1), row->D(i));
                s.Merge(Range(S, r, T, r + 1));
                r += 2;
            }
        }

        // 8, 9. Type and processing mode.
        const std::tuple<int, const char*, QString> lines[] = {
            {kDarkRed, QT_TRANSLATE_NOOP("TExportExcelScheda", "TIPO"), m.Tipo()},
            {kDarkBlue, QT_TRANSLATE_NOOP("TExportExcelScheda", "LAVORAZ."), m.ModoLavorazione()}};
        // Each of the two lines takes one row: the type in dark red ink, the processing mode in
        // dark blue.
        for (const auto& [ink, label, value] : lines) {
            s.RowHeight(r - 1, 600);
            Style(Range(A, T, r),
                  Centre() | Middle() | Ink(ink) | Fill(kYellow) | Bold() | Frame(kThin));
            Style(Cell(A, r), Text(11) | Intera());
            Put(Cell(A, r), Etichetta(label));
            Style(Range(B, R, r), Text(16));
            MergePut(Range(B, R, r), value);
            s.Merge(Range(S, T, r));
            ++r;
        }

        // 10. Model.
        s.RowHeight(r - 1, 710);
        Style(Range(A, H, r),
              Centre() | Middle() | Ink(kDarkBlue) | Bold() | Fill(kOrange) | Frame(kThin));
        Style(Cell(A, r), Text(11) | Intera());
        Put(Cell(A, r), Etichetta(QT_TRANSLATE_NOOP("TExportExcelScheda", "MODELLO.")));
        s.Merge(Range(B, H, r));
        Style(Range(I, T, r),
              Centre() | Middle() | Ink(kWhite) | Fill(kDarkRed) | Text(16, true) | Frame(kThick));
        MergePut(Range(I, T, r), m.Modello());
        // r is not advanced past the model row, so the caller's columns start right below it.
        return r;
    }

    // Fills the line, one row per option and the person in charge in A:H from row r, and returns
    // that last row.
    int LeftColumn(int r) {
        // 12. Line.
        s.RowHeight(r - 1, 710);
        Style(Range(A, H, r), Middle() | Fill(kYellow) | Frame(kThin));
        Style(Cell(A, r), Text(11, true));
        Put(Cell(A, r), Etichetta(QT_TRANSLATE_NOOP("TExportExcelScheda", "LINEA")));
        Style(Range(B, H, r), Text(14, true, true) | Ink(kDarkRed));
        MergePut(Range(B, H, r), m.Linea());
        ++r;
        // 13. Options.
        const TZelmModelOpzDataList* opz = ctx.Opz();
        if (opz && !opz->IsEmpty()) {
            // The whole options block is styled at once before the loop. For example, three
            // options starting on row 12 cover rows 12–14.
            Style(Range(A, r, H, r + opz->Count() - 1), Text(11) | Fill(kYellow) | Frame(kThin));
            Style(Range(A, r, A, r + opz->Count() - 1), BoldItalic() | Intera());
            Style(Range(B, r, H, r + opz->Count() - 1), Bold());
            for (const auto& row : *opz) {
                s.RowHeight(r - 1, 530);
                Put(Cell(A, r), row->Etichetta());
                MergePut(Range(B, H, r), row->Descrizione());
                ++r;
            }
        }
        // 14. Person in charge.
        s.RowHeight(r - 1, 710);
        Style(Range(A, H, r), Middle() | Text(13, true) | Fill(kSteel) | Frame(kThin, false));
        Style(Range(A, D, r), Intera());
        MergePut(Range(A, D, r),
                 Etichetta(QT_TRANSLATE_NOOP("TExportExcelScheda", "INDUSTRIALIZZATORE")));
        MergePut(Range(E, H, r), m.Industrializzatore());
        // Returns the person-in-charge row itself; Run compares it with RightColumn's result to
        // decide which side to pad.
        return r;
    }

    // Fills the sole block (one heading row and the two-row manufacturer block), the component
    // preferences, a separator row and the milestones in I:T. It returns the last row used.
    int RightColumn(int r) {
        // 15. Sole block.
        Style(Range(I, r, T, r + 2), Centre() | Middle() | Text(16, true) | Ink(kWhite));
        Style(Range(I, T, r), Fill(kDarkBlue));
        Style(Range(I, M, r), Frame(kThick));
        MergePut(Range(I, M, r), Etichetta(QT_TRANSLATE_NOOP("TExportExcelScheda", "SCHEDA")));
        Style(Range(N, T, r), Frame(kThin));
        MergePut(Range(N, T, r), Etichetta(QT_TRANSLATE_NOOP("TExportExcelScheda", "SUOLA")));
        Style(Range(I, r + 1, T, r + 2), Fill(kBlue) | Frame(kThin));
        MergePut(Range(I, r + 1, M, r + 2),
                 Etichetta(QT_TRANSLATE_NOOP("TExportExcelScheda", "FABBRICANTE")));
        s.Merge(Range(N, r + 1, T, r + 2));
        r += 3;

        // 16. Component preferences: three lines per row.
        const TZelmSetPreferenzeComponentiDataList* set = ctx.SetPreferenzeComponenti();
        const TZelmModelPrefCompDataList* chosen = ctx.PrefComp();
        if (set && !set->IsEmpty()) {
            // Preferences go three per row, each as a mark cell plus a label over three columns. r
            // advances in the loop header, so it ends one row past the last preference row. For
            // example, seven preferences take three rows, and the last row has one filled triple
            // and two blank ones.
            for (int first = 0; first < set->Count(); first += 3, ++r) {
                Style(Cell(I, r), Fill(kYellow) | Frame(kThin));
                const std::pair<int, std::pair<int, int>> triples[] = {
                    {J, {K, M}}, {N, {O, Q}}, {R, {S, T}}};
                for (int t = 0; t < 3; ++t) {
                    const int index = first + t;
                    const QString label =
                        index < set->Count() ? set->Items(index)->Etichetta() : QString();
                    // A cell is marked only when its index exists in the set and its label is
                    // found in the chosen list. Padding triples past the end stay unmarked and
                    // yellow.
                    const bool mark = index < set->Count() && chosen && chosen->IndexOf(label) >= 0;
                    const int fill = mark ? kOrange : kYellow;
                    const auto& [markCol, labelCols] = triples[t];
                    Style(Cell(markCol, r), Text(11, true) | Frame(kThick) | Fill(fill));
                    Put(Cell(markCol, r), mark ? QStringLiteral("X") : QString());
                    const TCellArea labelRange = Range(labelCols.first, labelCols.second, r);
                    Style(labelRange, Text(11, true) | Fill(fill));
                    MergePut(labelRange, label);
                }
            }
        }

        // 17. Milestones.
        Style(Cell(I, r), Fill(kYellow) | Frame(kThin));
        Style(Range(J, T, r), Fill(kYellow) | Frame(kThick));
        s.Merge(Range(J, T, r));
        ++r;
        // Each milestone's planned date and its confirmation, as the sheet has them.
        std::vector<std::pair<const char*, QDate>> dates;
        // A milestone with no planned-date label contributes only its confirmation line.
        for (const TDescrizioneTappa& t : Tappe()) {
            if (t.modulo)
                dates.push_back({t.modulo, m.DataColonna(t.prevista)});
            dates.push_back({t.moduloConferma, m.DataColonna(t.conferma)});
        }
        // Every milestone line is followed by a merged blank row except the last. The last line
        // uses 14 points and brown-red dates. For example, two dates fill rows r, r + 1 (blank)
        // and r + 2.
        for (size_t i = 0; i < dates.size(); ++i) {
            const bool last = i + 1 == dates.size();
            const double size = last ? 14 : 11;
            Style(Cell(I, r), Fill(kYellow) | Frame(kThin));
            Style(Cell(J, r), Fill(kYellow) | Frame(kThick));
            Style(Range(K, O, r), Middle() | Text(size, true, true) | Fill(kYellow) |
                                      Frame(kThin, false) | Intera());
            MergePut(Range(K, O, r), zelm::lingua::Traduci(lingua, "Tappe", dates[i].first));
            TCellStyle dateStyle =
                Left() | Middle() | Text(size, true) | Fill(kLavender) | Frame(kThin, false);
            if (last)
                dateStyle = dateStyle | Ink(kBrownRed);
            Style(Range(P, S, r), dateStyle);
            s.Merge(Range(P, S, r));
            PutDate(Range(P, S, r), dates[i].second);
            Style(Cell(T, r), Fill(kYellow));
            ++r;
            if (!last) {
                Style(Cell(I, r), Fill(kYellow) | Frame(kThin));
                Style(Cell(J, r), Fill(kYellow) | Frame(kThick));
                Style(Range(K, S, r), Fill(kYellow) | Frame(kThin, false));
                s.Merge(Range(K, S, r));
                Style(Cell(T, r), Fill(kYellow));
                ++r;
            }
        }
        // r has already moved past the last line written, so r − 1 is that line; in the two-date
        // example it is r + 2.
        return r - 1;
    }

    // A:S merge into one framed-top-and-bottom strip, and T stays a separate yellow cell, as on
    // the annotation and notes rows.
    void SpacerRow(int r) {
        Style(Range(A, T, r), Fill(kYellow));
        Style(Range(A, S, r), Frame(kThin, false));
        s.Merge(Range(A, S, r));
    }

    // From row r downward it writes one spacer, one row per annotation, three spacers, the three
    // notes rows, three more spacers, and a merged framed box of ten rows (r to r + 9) for
    // handwriting.
    void Bottom(int r) {
        // 18. Annotations.
        SpacerRow(r++);
        if (const TZelmModelStoDataList* sto = ctx.Sto()) {
            for (const auto& row : *sto) {
                TCellStyle st = Text(11, true) | Fill(kYellow) | Frame(kThin, false);
                // Upper-casing first makes the "MODIF" match case-insensitive, so any annotation
                // type containing it in any case is inked dark red.
                if (row->TipoAnnotazione().toUpper().contains(QStringLiteral("MODIF")))
                    st = st | Ink(kDarkRed);
                Style(Range(A, S, r), st);
                Style(Cell(A, r), Intera());
                Put(Cell(A, r), row->TipoAnnotazione());
                // A valid annotation date is written as dd-MM-yyyy before the text in the same
                // cell; without one, only the text is written.
                const QString text =
                    row->DataAnnotazione().isValid()
                        ? QStringLiteral("%1 %2").arg(
                              row->DataAnnotazione().toString(QStringLiteral("dd-MM-yyyy")),
                              row->Annotazione())
                        : row->Annotazione();
                MergePut(Range(B, S, r), text);
                Style(Cell(T, r), Fill(kYellow));
                ++r;
            }
        }
        for (int i = 0; i < 3; ++i)
            SpacerRow(r++);
        // 19–21. Notes.
        const std::tuple<const char*, QString, bool> notes[] = {
            {QT_TRANSLATE_NOOP("TExportExcelScheda", "VARIE"), m.NoteVarie(), false},
            {QT_TRANSLATE_NOOP("TExportExcelScheda", "CUOIO"), m.NoteCuoio(), true},
            {QT_TRANSLATE_NOOP("TExportExcelScheda", "CAMP."), m.NoteCamp(), false}};
        for (const auto& [label, text, slate] : notes) {
            // Only the CUOIO row is slate with white ink; the other two notes rows keep the yellow
            // fill and default ink.
            TCellStyle st = Text(11, true) | Fill(slate ? kSlate : kYellow) | Frame(kThin, false);
            if (slate)
                st = st | Ink(kWhite);
            Style(Range(A, S, r), st | Wrap());
            Put(Cell(A, r), Etichetta(label));
            MergePut(Range(B, S, r), Notes(text));
            Style(Cell(T, r), Fill(kYellow));
            ++r;
        }
        // 22. Free space for handwriting.
        for (int i = 0; i < 3; ++i)
            SpacerRow(r++);
        Style(Range(A, r, T, r + 9), Frame(kThin));
        s.Merge(Range(A, r, T, r + 9));
    }

    TSheetCanvas& s;
    const TZelmModelContext& ctx;
    const TZelmModelData& m;
    const zelm::lingua::TLingua lingua;
};

TExportExcelScheda::TExportExcelScheda(QObject* owner) : QObject(owner) {}
TExportExcelScheda::~TExportExcelScheda() = default;

// Runs without the office. The result collects warnings and errors, and an existing, accessible
// file yields only the warning.
std::unique_ptr<TValidationResult> TExportExcelScheda::Prepare() const {
    auto result = std::make_unique<TValidationResult>();
    const QFileInfo info(FileName);
    const QString full = info.absoluteFilePath();
    // A lock left by an office that died while storing must not block the name for ever, even
    // once the file itself is gone.
    RimuoviBloccoOfficeOrfano(full);
    // An existing file always gets a warning. It also gets an error when MotivoAccessoNegato
    // reports a non-empty reason, which is appended after the message.
    if (info.exists()) {
        result->AppendWarning(tr("File \"%1\" già presente").arg(full));
        const QString reason = MotivoAccessoNegato(full);
        if (!reason.isEmpty())
            result->AppendError(tr("Impossibile accedere al file \"%1\".\r\nProbabilmente "
                                   "è già aperto da un altro utente o applicazione\r\n")
                                    .arg(full) +
                                reason);
    } else if (!QFileInfo(info.absolutePath()).isDir()) {
        // A new file only needs its folder to exist; an existing file's folder is not rechecked.
        result->AppendError(tr("Directory \"%1\" non trovata").arg(info.absolutePath()));
    }
    return result;
}

void TExportExcelScheda::Exec() {
    if (!Context || !Context->Model())
        throw EZavoError(tr("Nessuna scheda da esportare"));
    TSheetCanvas form;
    // The form is written completely in memory before any file is touched, so a failure here
    // leaves the target as it was.
    TWriter(form, *Context, Lingua).Run();
    const QString target = QFileInfo(FileName).absoluteFilePath();
    const TFormato formato = FormatoDi(FileName);
    // For .xlsx the canvas writes the target itself, and the office is never started.
    if (formato == TFormato::Xlsx) {
        form.WriteXlsx(target);
        return;
    }
    // Excel 97 and PDF: the same form written directly, then one load and one store by the
    // office (batching its hundred merges and styles costs more than this). The filter is
    // named: the office need not guess what it is given.
    QTemporaryDir temp;
    // The temporary folder and the intermediate workbook are removed when temp goes out of scope.
    if (!temp.isValid())
        throw EZavoError(tr("Cartella temporanea non creata: %1").arg(temp.errorString()));
    const QString xlsx = temp.filePath(QStringLiteral("scheda.xlsx"));
    form.WriteXlsx(xlsx);
    auto sheet =
        TOfficeSuite::Instance().LoadSpreadsheet(xlsx, QStringLiteral("Calc MS Excel 2007 XML"));
    // It is declared after temp, so on every exit, including a failed store, the office document
    // is closed before the temporary folder holding its source is removed. An error from Close is
    // swallowed so it cannot hide the store's own error.
    TScopeExit close([&sheet] {
        try {
            sheet->Close();
        } catch (const EZavoError&) {
            // already stored or already failed: nothing more to tell
        }
    });
    // The form comes with its page set up: A4, scaled to one page whatever its rows.
    if (formato == TFormato::Pdf) {
        // The code sits right of the form, beside its top rows: it covers nothing.
        if (!FileQrCode.isEmpty())
            sheet->InsertImage(FileQrCode, 20, 0, 3000, 3000);
        sheet->StoreToPdf(target);
    } else {
        sheet->StoreAsExcel97(target);
    }
}

// The extension is compared without case, so "SCHEDA.PDF" is Pdf. A missing or unknown extension
// falls through to Xls.
TExportExcelScheda::TFormato TExportExcelScheda::FormatoDi(const QString& fileName) {
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext == QLatin1String("xlsx"))
        return TFormato::Xlsx;
    if (ext == QLatin1String("pdf"))
        return TFormato::Pdf;
    return TFormato::Xls;
}
