// The sheet window read from a workbook open in the office: apart from the neutral cells, so that
// what reads the cells needs no office to build or to test.
#include "FoglioXls.h"

#include "control/office/OfficeSuite.h"
#include "framework/core/ZavoError.h"

#include <QFile>
#include <QTemporaryDir>

TFoglioXls TFoglioXls::DaDocumento(TSpreadsheet& documento) {
    if (documento.SheetCount() == 0)
        return TFoglioXls();
    QTemporaryDir dir;
    if (!dir.isValid())
        throw EZavoError(
            QStringLiteral("Cartella temporanea non creata: %1").arg(dir.errorString()));
    const QString path = dir.filePath(QStringLiteral("foglio.csv"));
    documento.StoreToCsv(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EZavoError(
            QStringLiteral("Lettura del documento non riuscita: %1").arg(file.errorString()));
    TFoglioXls foglio = DaCsv(file.readAll());
    foglio.SetFonteLarghezze([&documento](int col, int row) {
        const TSpreadsheet::TArea a = documento.MergedArea(col, row);
        return a.startColumn == col && a.startRow == row ? a.endColumn - a.startColumn + 1 : 1;
    });
    return foglio;
}
