// The spreadsheet adapter: one document in the running office, its first sheet's cells, styles,
// merges, sizes, number formats, pictures, and the filters it is stored through. The office's
// process (start, profile, connection, restart) is OfficeSuite.cpp's.
#include "OfficeSuite.h"
#include "UnoSupporto.h"

#include <QCoreApplication>
#include <com/sun/star/awt/Point.hpp>
#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/beans/XMultiPropertySet.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/drawing/XDrawPage.hpp>
#include <com/sun/star/drawing/XDrawPageSupplier.hpp>
#include <com/sun/star/drawing/XShape.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/graphic/GraphicProvider.hpp>
#include <com/sun/star/graphic/XGraphic.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XCellRangeMovement.hpp>
#include <com/sun/star/sheet/XSheetCellCursor.hpp>
#include <com/sun/star/sheet/XSheetCellRangeContainer.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/table/BorderLine2.hpp>
#include <com/sun/star/table/CellAddress.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <com/sun/star/table/XTableRows.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XMergeable.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>

#include <QFileInfo>

#include <algorithm>

using namespace PonteUno;
using com::sun::star::uno::UNO_QUERY;
using com::sun::star::uno::UNO_QUERY_THROW;

// Turns a zero-based column index into its letter name by repeated division in base 26 with no
// zero digit, each remainder being prepended. Example: col 25 gives c = 26, (26 - 1) % 26 = 25, so
// "Z". Col 26 gives c = 27, which yields 'A' and then c = 1, which yields another 'A', so "AA". A
// negative index returns an empty string.
QString ColumnName(int col) {
    QString name;
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        name.prepend(QChar('A' + (c - 1) % 26));
    return name;
}

// State shared by every TSpreadsheet method: the loaded document, the office context, and the one
// sheet all calls work on. It also caches interfaces that are fetched lazily on first use. Close
// clears each of these references.
struct TSpreadsheet::Impl {
    Reference<lang::XComponent> document;
    Reference<uno::XComponentContext> context; // the office's, for its services
    Reference<sheet::XSpreadsheet> sheet;
    Reference<util::XNumberFormats> formats;
    // Kept once obtained: every query of an interface is a round trip to the office.
    Reference<sheet::XSheetCellRangeContainer> ranges;
    Reference<beans::XMultiPropertySet> rangesProps;
    Reference<sheet::XCellRangeMovement> movement;
    // The addresses currently held by `ranges`, so the next SetStyle can remove exactly them
    // before it adds its own.
    Sequence<table::CellRangeAddress> lastAddresses;

    // Column comes before row, and both are zero-based. Lookup errors pass through Guard like
    // every other call here.
    Reference<table::XCell> Cell(int col, int row) const {
        return Guard([&] { return sheet->getCellByPosition(col, row); });
    }
    // Looks up by an address name such as "A1:C5", the form TCellArea::Name produces.
    Reference<table::XCellRange> Range(const QString& name) const {
        return Guard([&] { return sheet->getCellRangeByName(ToOU(name)); });
    }
    // Throws when the object has no property set, instead of returning an empty reference.
    Reference<beans::XPropertySet> Props(const Reference<uno::XInterface>& x) const {
        return Reference<beans::XPropertySet>(x, UNO_QUERY_THROW);
    }
};

// Loads the file into a new frame, keeps the office context for the services needed later, and
// accepts the document only if it is a spreadsheet with at least one sheet. Only that first sheet
// is ever used.
std::unique_ptr<TSpreadsheet> PonteUno::ApriFoglio(const Reference<frame::XDesktop2>& desktop,
                                                   const Reference<uno::XComponentContext>& context,
                                                   const OUString& url,
                                                   const Sequence<beans::PropertyValue>& props) {
    auto impl = std::make_unique<TSpreadsheet::Impl>();
    impl->context = context;
    Reference<frame::XComponentLoader> loader(desktop, UNO_QUERY_THROW);
    impl->document = loader->loadComponentFromURL(url, "_blank", 0, props);
    if (!impl->document.is())
        throw EOfficeError(QCoreApplication::translate("Spreadsheet", "Documento non aperto: ") +
                           ToQ(url));
    // A file the office opens as something else (a text, a drawing) is closed again, not left
    // open in the office.
    Reference<sheet::XSpreadsheetDocument> doc(impl->document, UNO_QUERY);
    // When the document is not a spreadsheet, `doc` is empty, and querying a null pointer leaves
    // `sheets` empty as well, so the next test catches both cases.
    Reference<container::XIndexAccess> sheets(doc.is() ? doc->getSheets() : nullptr, UNO_QUERY);
    if (!doc.is() || !sheets.is() || sheets->getCount() == 0) {
        // Closed through XCloseable where it is offered; otherwise disposed. The caller receives
        // only the exception, never the document.
        Reference<util::XCloseable> closeable(impl->document, UNO_QUERY);
        if (closeable.is())
            closeable->close(true);
        else
            impl->document->dispose();
        throw EOfficeError(QCoreApplication::translate(
                               "Spreadsheet", "Il documento non è un foglio di calcolo: ") +
                           ToQ(url));
    }
    // Sheet index 0 here matches the Sheet = 0 that SetStyle and CopyRange write into their
    // addresses.
    impl->sheet.set(sheets->getByIndex(0), UNO_QUERY_THROW);
    return std::make_unique<TSpreadsheet>(std::move(impl));
}

TSpreadsheet::TSpreadsheet(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

// Close can throw through Guard, and a destructor must not, so every failure is swallowed here.
TSpreadsheet::~TSpreadsheet() {
    try {
        Close();
    } catch (...) {
        // An office that died took the document with it.
    }
}

// Asks the office each time rather than caching, so sheets added later are counted.
int TSpreadsheet::SheetCount() const {
    return Guard([&] {
        Reference<sheet::XSpreadsheetDocument> doc(d->document, UNO_QUERY_THROW);
        Reference<container::XIndexAccess> sheets(doc->getSheets(), UNO_QUERY_THROW);
        return static_cast<int>(sheets->getCount());
    });
}

// Writes through the cell's text interface, so the cell holds text even when the string looks like
// a number; SetValue is the numeric route.
void TSpreadsheet::SetString(int col, int row, const QString& text) {
    Guard(
        [&] { Reference<text::XText>(d->Cell(col, row), UNO_QUERY_THROW)->setString(ToOU(text)); });
}

QString TSpreadsheet::GetString(int col, int row) const {
    return Guard([&] {
        return ToQ(Reference<text::XText>(d->Cell(col, row), UNO_QUERY_THROW)->getString());
    });
}

// Stores a number; GetString then returns the cell's text for that value.
void TSpreadsheet::SetValue(int col, int row, double value) {
    Guard([&] { d->Cell(col, row)->setValue(value); });
}

double TSpreadsheet::GetValue(int col, int row) const {
    return Guard([&] { return d->Cell(col, row)->getValue(); });
}

// Only the range's top-left cell receives the text, which is the cell a merged area shows.
void TSpreadsheet::SetRangeString(const QString& range, const QString& text) {
    Guard([&] {
        Reference<text::XText>(d->Range(range)->getCellByPosition(0, 0), UNO_QUERY_THROW)
            ->setString(ToOU(text));
    });
}

// Sets one property across the whole range at once. The QVariant is converted by ToAny, so its
// type has to be the one the office expects for that property name.
void TSpreadsheet::SetProperty(const QString& range, const QString& name, const QVariant& value) {
    Guard([&] { d->Props(d->Range(range))->setPropertyValue(ToOU(name), ToAny(value)); });
}

// Reads from a single cell, even for properties that SetProperty applied to a range.
QVariant TSpreadsheet::GetProperty(int col, int row, const QString& name) const {
    return Guard(
        [&] { return FromAny(d->Props(d->Cell(col, row))->getPropertyValue(ToOU(name))); });
}

namespace {
/// Names (ascending, as setPropertyValues wants them) and values of a style.
std::pair<Sequence<OUString>, Sequence<Any>> StyleProperties(const TCellStyle& style) {
    // Collects only the fields the style sets, so unset fields leave the cells' current properties
    // untouched.
    std::vector<std::pair<OUString, Any>> props;
    auto add = [&](const char* name, const Any& value) {
        props.emplace_back(OUString::createFromAscii(name), value);
    };
    // An absent width adds no border property at all. A present width, including 0, sets both the
    // total and outer line width to the same value in 1/100 mm.
    auto border = [&](const char* name, const std::optional<int>& width) {
        if (!width)
            return;
        table::BorderLine2 line;
        line.LineWidth = static_cast<sal_uInt32>(*width);
        line.OuterLineWidth = static_cast<sal_Int16>(*width);
        add(name, Any(line));
    };
    if (style.horiJustify)
        add("HoriJustify", Any(static_cast<sal_Int32>(*style.horiJustify)));
    if (style.vertJustify)
        add("VertJustify", Any(static_cast<sal_Int32>(*style.vertJustify)));
    if (style.charHeight)
        add("CharHeight", Any(static_cast<float>(*style.charHeight)));
    if (style.charColor)
        add("CharColor", Any(static_cast<sal_Int32>(*style.charColor)));
    if (style.cellBackColor)
        add("CellBackColor", Any(static_cast<sal_Int32>(*style.cellBackColor)));
    if (style.textWrapped)
        add("IsTextWrapped", Any(*style.textWrapped));
    if (style.charFontName)
        add("CharFontName", Any(ToOU(*style.charFontName)));
    if (style.charWeight)
        add("CharWeight", Any(static_cast<float>(*style.charWeight)));
    if (style.charPosture)
        add("CharPosture", Any(static_cast<sal_Int32>(*style.charPosture)));
    if (style.numberFormat)
        add("NumberFormat", Any(static_cast<sal_Int32>(*style.numberFormat)));
    if (style.shrinkToFit)
        add("ShrinkToFit", Any(*style.shrinkToFit));
    border("TopBorder2", style.topBorder);
    border("BottomBorder2", style.bottomBorder);
    border("LeftBorder2", style.leftBorder);
    border("RightBorder2", style.rightBorder);
    // setPropertyValues takes names in ascending order. Sorting by compareTo gives, for example,
    // "BottomBorder2" < "CellBackColor" < "CharColor".
    std::sort(props.begin(), props.end(),
              [](const auto& a, const auto& b) { return a.first.compareTo(b.first) < 0; });
    // Two parallel sequences where index i of `values` belongs to index i of `names`.
    Sequence<OUString> names(static_cast<sal_Int32>(props.size()));
    Sequence<Any> values(static_cast<sal_Int32>(props.size()));
    for (size_t i = 0; i < props.size(); ++i) {
        names.getArray()[i] = props[i].first;
        values.getArray()[i] = props[i].second;
    }
    return {names, values};
}
} // namespace

// Copies every field that `over` sets and keeps the existing value wherever `over` leaves one
// unset. Example: a base style with charHeight 10 and charWeight 150, overlaid with one that sets
// only charHeight 12, ends with 12 and 150. Returning *this allows chained calls.
TCellStyle& TCellStyle::Overlay(const TCellStyle& over) {
    auto take = [](auto& to, const auto& from) {
        if (from)
            to = from;
    };
    take(horiJustify, over.horiJustify);
    take(vertJustify, over.vertJustify);
    take(charHeight, over.charHeight);
    take(charColor, over.charColor);
    take(cellBackColor, over.cellBackColor);
    take(textWrapped, over.textWrapped);
    take(charFontName, over.charFontName);
    take(charWeight, over.charWeight);
    take(charPosture, over.charPosture);
    take(numberFormat, over.numberFormat);
    take(shrinkToFit, over.shrinkToFit);
    take(topBorder, over.topBorder);
    take(bottomBorder, over.bottomBorder);
    take(leftBorder, over.leftBorder);
    take(rightBorder, over.rightBorder);
    return *this;
}

// Fields are zero-based, but the name uses office notation: startColumn 0, startRow 0, endColumn
// 2, endRow 4 gives "A1:C5".
QString TCellArea::Name() const {
    return QStringLiteral("%1%2:%3%4")
        .arg(ColumnName(startColumn))
        .arg(startRow + 1)
        .arg(ColumnName(endColumn))
        .arg(endRow + 1);
}

// Applies one style to many areas in a single setPropertyValues call on one reused SheetCellRanges
// container, instead of one call per area. An empty style or an empty list returns before any
// office call.
void TSpreadsheet::SetStyle(const QList<TCellArea>& areas, const TCellStyle& style) {
    if (style.IsEmpty() || areas.isEmpty())
        return;
    // Built once, outside Guard, because it needs no office call.
    const auto [names, values] = StyleProperties(style);
    Guard([&] {
        // The first call creates the container. Later calls empty it by removing the previous
        // addresses, so it never holds areas from an earlier style.
        if (!d->ranges.is()) {
            d->ranges.set(Reference<lang::XMultiServiceFactory>(d->document, UNO_QUERY_THROW)
                              ->createInstance("com.sun.star.sheet.SheetCellRanges"),
                          UNO_QUERY_THROW);
            d->rangesProps.set(d->ranges, UNO_QUERY_THROW);
        } else {
            d->ranges->removeRangeAddresses(d->lastAddresses);
        }
        Sequence<table::CellRangeAddress> addresses(areas.size());
        for (int i = 0; i < areas.size(); ++i) {
            table::CellRangeAddress& a = addresses.getArray()[i];
            a.Sheet = 0;
            a.StartColumn = areas[i].startColumn;
            a.StartRow = areas[i].startRow;
            a.EndColumn = areas[i].endColumn;
            a.EndRow = areas[i].endRow;
        }
        // The new areas are added with merging of ranges turned off.
        d->ranges->addRangeAddresses(addresses, false);
        // Remembered only after the add succeeds, so the next removal names what the container
        // actually holds.
        d->lastAddresses = addresses;
        d->rangesProps->setPropertyValues(names, values);
    });
}

// Copies the source area so that its top-left cell lands at (column, row) on the same sheet. The
// movement interface is fetched once and then reused.
void TSpreadsheet::CopyRange(const TCellArea& source, int column, int row) {
    Guard([&] {
        if (!d->movement.is())
            d->movement.set(d->sheet, UNO_QUERY_THROW);
        table::CellAddress to;
        to.Sheet = 0;
        to.Column = column;
        to.Row = row;
        table::CellRangeAddress from;
        from.Sheet = 0;
        from.StartColumn = source.startColumn;
        from.StartRow = source.startRow;
        from.EndColumn = source.endColumn;
        from.EndRow = source.endRow;
        d->movement->copyRange(to, from);
    });
}

// A one-column range spanning the rows is enough to reach their row collection. One Height in
// 1/100 mm is then set for all of them together.
void TSpreadsheet::SetRowsHeight(int firstRow, int lastRow, int height) {
    Guard([&] {
        Reference<table::XCellRange> rows =
            d->sheet->getCellRangeByPosition(0, firstRow, 0, lastRow);
        d->Props(Reference<uno::XInterface>(
                     Reference<table::XColumnRowRange>(rows, UNO_QUERY_THROW)->getRows(),
                     UNO_QUERY_THROW))
            ->setPropertyValue("Height", Any(static_cast<sal_Int32>(height)));
    });
}

// Same approach for columns: a one-row range yields the column collection, which takes one Width
// in 1/100 mm.
void TSpreadsheet::SetColumnsWidth(int firstColumn, int lastColumn, int width) {
    Guard([&] {
        Reference<table::XCellRange> cols =
            d->sheet->getCellRangeByPosition(firstColumn, 0, lastColumn, 0);
        d->Props(Reference<uno::XInterface>(
                     Reference<table::XColumnRowRange>(cols, UNO_QUERY_THROW)->getColumns(),
                     UNO_QUERY_THROW))
            ->setPropertyValue("Width", Any(static_cast<sal_Int32>(width)));
    });
}

// Merges the area given by zero-based indices; the overload below takes an address name instead.
void TSpreadsheet::Merge(const TCellArea& area) {
    Guard([&] {
        Reference<util::XMergeable>(d->sheet->getCellRangeByPosition(area.startColumn,
                                                                     area.startRow, area.endColumn,
                                                                     area.endRow),
                                    UNO_QUERY_THROW)
            ->merge(true);
    });
}

// Uses one line of `lineWidth` (1/100 mm) for top and bottom. Left and right are set only when
// `allSides` is true; otherwise the vertical borders are left as they are.
void TSpreadsheet::SetBorders(const QString& range, int lineWidth, bool allSides) {
    Guard([&] {
        table::BorderLine2 line;
        line.LineWidth = static_cast<sal_uInt32>(lineWidth);
        line.OuterLineWidth = static_cast<sal_Int16>(lineWidth);
        Reference<beans::XPropertySet> props = d->Props(d->Range(range));
        props->setPropertyValue("TopBorder2", Any(line));
        props->setPropertyValue("BottomBorder2", Any(line));
        if (allSides) {
            props->setPropertyValue("LeftBorder2", Any(line));
            props->setPropertyValue("RightBorder2", Any(line));
        }
    });
}

// If the property does not hold a BorderLine2, the extraction leaves `line` default-constructed,
// so the result is that struct's initial LineWidth, not an error.
int TSpreadsheet::BorderWidth(int col, int row, const QString& border) const {
    return Guard([&] {
        table::BorderLine2 line;
        d->Props(d->Cell(col, row))->getPropertyValue(ToOU(border)) >>= line;
        return static_cast<int>(line.LineWidth);
    });
}

void TSpreadsheet::Merge(const QString& range) {
    Guard([&] { Reference<util::XMergeable>(d->Range(range), UNO_QUERY_THROW)->merge(true); });
}

// Widens a cursor on the cell to the merged area around it. A cell outside any merge stays a
// one-cell range, so start equals end and the result is false.
bool TSpreadsheet::IsMerged(int col, int row) const {
    return Guard([&] {
        Reference<table::XCellRange> cell(d->Cell(col, row), UNO_QUERY_THROW);
        Reference<sheet::XSheetCellCursor> cursor =
            d->sheet->createCursorByRange(Reference<sheet::XSheetCellRange>(cell, UNO_QUERY_THROW));
        cursor->collapseToMergedArea();
        const table::CellRangeAddress a =
            Reference<sheet::XCellRangeAddressable>(cursor, UNO_QUERY_THROW)->getRangeAddress();
        return a.StartColumn != a.EndColumn || a.StartRow != a.EndRow;
    });
}

// Same widening as IsMerged. For a cell outside any merge, the area is the cell itself.
TSpreadsheet::TArea TSpreadsheet::MergedArea(int col, int row) const {
    return Guard([&] {
        Reference<table::XCellRange> cell(d->Cell(col, row), UNO_QUERY_THROW);
        Reference<sheet::XSheetCellCursor> cursor =
            d->sheet->createCursorByRange(Reference<sheet::XSheetCellRange>(cell, UNO_QUERY_THROW));
        cursor->collapseToMergedArea();
        const table::CellRangeAddress a =
            Reference<sheet::XCellRangeAddressable>(cursor, UNO_QUERY_THROW)->getRangeAddress();
        // TArea's order is start column, end column, start row, end row, which is not the order of
        // CellRangeAddress's fields.
        return TArea{a.StartColumn, a.EndColumn, a.StartRow, a.EndRow};
    });
}

namespace {
/// The properties of one column (or row) of the sheet.
Reference<beans::XPropertySet> LineProps(const Reference<sheet::XSpreadsheet>& sheet, bool column,
                                         int index) {
    // The index is zero-based into the sheet's whole column or row collection, and getByIndex
    // throws when it is out of range.
    Reference<table::XColumnRowRange> crr(sheet, UNO_QUERY_THROW);
    const Any line = column ? Reference<container::XIndexAccess>(crr->getColumns(), UNO_QUERY_THROW)
                                  ->getByIndex(index)
                            : Reference<container::XIndexAccess>(crr->getRows(), UNO_QUERY_THROW)
                                  ->getByIndex(index);
    return Reference<beans::XPropertySet>(line, UNO_QUERY_THROW);
}
} // namespace

// A one-column span of SetColumnsWidth.
void TSpreadsheet::SetColumnWidth(int col, int width) {
    SetColumnsWidth(col, col, width);
}

// Width of one column in 1/100 mm, read back from the office after any rounding it applies.
int TSpreadsheet::ColumnWidth(int col) const {
    return Guard(
        [&] { return FromAny(LineProps(d->sheet, true, col)->getPropertyValue("Width")).toInt(); });
}

// A one-row span of SetRowsHeight.
void TSpreadsheet::SetRowHeight(int row, int height) {
    SetRowsHeight(row, row, height);
}

int TSpreadsheet::RowHeight(int row) const {
    return Guard([&] {
        return FromAny(LineProps(d->sheet, false, row)->getPropertyValue("Height")).toInt();
    });
}

// Returns the office's key for a format code in a given locale. It reuses an existing key when
// queryKey finds one and creates the format only when the lookup returns -1. The formats object is
// cached after the first call.
int TSpreadsheet::NumberFormatKey(const QString& code, const QString& language,
                                  const QString& country) {
    return Guard([&] {
        if (!d->formats.is())
            d->formats = Reference<util::XNumberFormatsSupplier>(d->document, UNO_QUERY_THROW)
                             ->getNumberFormats();
        lang::Locale locale;
        locale.Language = ToOU(language);
        locale.Country = ToOU(country);
        sal_Int32 key = d->formats->queryKey(ToOU(code), locale, true);
        if (key == -1)
            key = d->formats->addNew(ToOU(code), locale);
        return static_cast<int>(key);
    });
}

// Fetches the formats object on every call instead of reusing the cache that NumberFormatKey
// fills.
QString TSpreadsheet::NumberFormatCode(int key) const {
    return Guard([&] {
        Reference<util::XNumberFormats> formats =
            Reference<util::XNumberFormatsSupplier>(d->document, UNO_QUERY_THROW)
                ->getNumberFormats();
        return FromAny(formats->getByKey(key)->getPropertyValue("FormatString")).toString();
    });
}

// Converts the rows into a nested sequence with one inner sequence per row, then writes them in a
// single call. The range should have as many rows and columns as the list does.
void TSpreadsheet::SetDataArray(const QString& range, const QList<QVariantList>& rows) {
    Guard([&] {
        Sequence<Sequence<Any>> data(rows.size());
        auto* out = data.getArray();
        for (int r = 0; r < rows.size(); ++r) {
            Sequence<Any> line(rows[r].size());
            auto* cells = line.getArray();
            for (int c = 0; c < rows[r].size(); ++c)
                cells[c] = ToAny(rows[r][c]);
            out[r] = line;
        }
        Reference<sheet::XCellRangeData>(d->Range(range), UNO_QUERY_THROW)->setDataArray(data);
    });
}

// Reads the whole range in one call, converting each cell through FromAny, so numbers and texts
// come back as different QVariant types.
QList<QVariantList> TSpreadsheet::GetDataArray(const QString& range) const {
    return Guard([&] {
        const Sequence<Sequence<Any>> data =
            Reference<sheet::XCellRangeData>(d->Range(range), UNO_QUERY_THROW)->getDataArray();
        QList<QVariantList> rows;
        for (const auto& line : data) {
            QVariantList r;
            for (const Any& a : line)
                r << FromAny(a);
            rows << r;
        }
        return rows;
    });
}

// Page settings belong to the sheet's page style, not to the sheet itself. The style name is read
// first and then looked up in the PageStyles family.
QVariant TSpreadsheet::PageProperty(const QString& name) const {
    return Guard([&] {
        OUString styleName;
        d->Props(d->sheet)->getPropertyValue("PageStyle") >>= styleName;
        Reference<container::XNameAccess> families =
            Reference<style::XStyleFamiliesSupplier>(d->document, UNO_QUERY_THROW)
                ->getStyleFamilies();
        Reference<container::XNameAccess> pages(families->getByName("PageStyles"), UNO_QUERY_THROW);
        Reference<beans::XPropertySet> page(pages->getByName(styleName), UNO_QUERY_THROW);
        return FromAny(page->getPropertyValue(ToOU(name)));
    });
}

namespace {
/// The document stored through one of the office's filters: as its new location (`storeAs`) or
/// as a copy.
void Store(const Reference<lang::XComponent>& document, const char* filter, const OUString& url,
           bool storeAs) {
    // storeAsURL makes `url` the document's new location. storeToURL writes a copy and leaves the
    // document's location unchanged.
    Guard([&] {
        const Sequence<beans::PropertyValue> props =
            One(Prop("FilterName", Any(OUString::createFromAscii(filter))));
        Reference<frame::XStorable> storable(document, UNO_QUERY_THROW);
        if (storeAs)
            storable->storeAsURL(url, props);
        else
            storable->storeToURL(url, props);
    });
}
} // namespace

// The only export that uses storeAs, so afterwards the document is tied to the .xls file.
void TSpreadsheet::StoreAsExcel97(const QString& path) {
    Store(d->document, "MS Excel 97", ToOU(TOfficeSuite::FileUrl(path)), true);
}

// A copy, so the document keeps its current location.
void TSpreadsheet::StoreToPdf(const QString& path) {
    Store(d->document, "calc_pdf_Export", ToOU(TOfficeSuite::FileUrl(path)), false);
}

void TSpreadsheet::StoreToHtml(const QString& path) {
    Store(d->document, "HTML (StarCalc)", ToOU(TOfficeSuite::FileUrl(path, true)), false);
}

// Written as a copy through the text filter, with the options string passed exactly as shown.
void TSpreadsheet::StoreToCsv(const QString& path) {
    Guard([&] {
        // Comma, double quotes, UTF-8, from line 1; token 9: the texts as the cells show them.
        Sequence<beans::PropertyValue> props(2);
        props.getArray()[0] = Prop("FilterName", Any(OUString("Text - txt - csv (StarCalc)")));
        props.getArray()[1] =
            Prop("FilterOptions", Any(OUString("44,34,76,1,,0,false,true,true,false,false")));
        Reference<frame::XStorable>(d->document, UNO_QUERY_THROW)
            ->storeToURL(ToOU(TOfficeSuite::FileUrl(path, true)), props);
    });
}

// Creates a picture shape through the document's factory and loads the image with the
// GraphicProvider, which is why Impl keeps the office context. The shape is added to the sheet's
// draw page, then given the picture, the top-left position of cell (col, row), and the requested
// size.
void TSpreadsheet::InsertImage(const QString& path, int col, int row, int width, int height) {
    Guard([&] {
        Reference<lang::XMultiServiceFactory> factory(d->document, UNO_QUERY_THROW);
        Reference<drawing::XShape> shape(
            factory->createInstance("com.sun.star.drawing.GraphicObjectShape"), UNO_QUERY_THROW);
        Reference<graphic::XGraphicProvider> provider =
            graphic::GraphicProvider::create(d->context);
        Reference<graphic::XGraphic> picture =
            provider->queryGraphic(One(Prop("URL", Any(ToOU(TOfficeSuite::FileUrl(path, true))))));
        Reference<drawing::XDrawPageSupplier> pages(d->sheet, UNO_QUERY_THROW);
        pages->getDrawPage()->add(shape);
        Reference<beans::XPropertySet>(shape, UNO_QUERY_THROW)
            ->setPropertyValue("Graphic", Any(picture));
        // The cell's Position is read as a Point, so the shape starts where the cell starts.
        const awt::Point at =
            d->Props(d->Cell(col, row))->getPropertyValue("Position").get<awt::Point>();
        shape->setPosition(at);
        shape->setSize(awt::Size(width, height));
    });
}

// Can be called repeatedly: once the document reference is empty, later calls (including the
// destructor's) return at once.
void TSpreadsheet::Close() {
    if (!d || !d->document.is())
        return;
    // Every cached reference is dropped before close is attempted. Even if close throws, the
    // object is left closed and no later call reuses interfaces of the old document.
    Reference<lang::XComponent> doc = d->document;
    d->document.clear();
    d->sheet.clear();
    d->formats.clear();
    d->ranges.clear();
    d->rangesProps.clear();
    d->movement.clear();
    Guard([&] { Reference<util::XCloseable>(doc, UNO_QUERY_THROW)->close(true); });
}
