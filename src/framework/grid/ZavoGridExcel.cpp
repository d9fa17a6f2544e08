/*
 * Exports a list to an .xlsx workbook and provides the grid's "Esporta in Excel…" entry.
 * TZavoGrid::LavoroExcel builds a job from the grid's query, database and visible columns.
 * EsportaExcel asks for a file, ties a progress dialog to the job's Progresso callback and runs
 * Esegui. Esegui writes either the held rows or the rows of one statement into a temporary file
 * beside the target, opening a new worksheet every RighePerFoglio rows. It renames that file over
 * the target only once the workbook has closed cleanly. Fogli and CelleTagliate are reset on each
 * run and read afterwards by Resoconto.
 */
#include "ZavoGridExcel.h"

#include "ZavoGrid.h"
#include "ZavoQuery.h"

#include "framework/core/Dialogs.h"
#include "framework/core/ScopeExit.h"
#include "framework/core/ZavoError.h"
#include "framework/db/DBConnection.h"
#include "framework/db/DatabaseError.h"
#include "framework/db/IBSQL.h"
#include "framework/db/IBTransaction.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QProgressDialog>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cstdio>

namespace {
/// Excel's longest cell text, in characters.
constexpr int kMaxTesto = 32767;

/// The mode a new file gets from the process's umask (0666 less it), read without changing it:
/// umask() would change it for every thread of the host for a moment.
QFile::Permissions PermessiNuovoFile() {
    // The mask stays 022 when /proc/self/status cannot be read or has no Umask line.
    unsigned mask = 022;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("Umask:"))
                mask = line.mid(6).trimmed().toUInt(nullptr, 8);
    // Example: a mask of 027 gives 0666 & ~027 = 0640, which maps to ReadOwner, WriteOwner and
    // ReadGroup.
    const unsigned mode = 0666 & ~mask;
    QFile::Permissions p;
    const std::pair<unsigned, QFile::Permission> bits[] = {
        {0400, QFile::ReadOwner},  {0200, QFile::WriteOwner}, {0040, QFile::ReadGroup},
        {0020, QFile::WriteGroup}, {0004, QFile::ReadOther},  {0002, QFile::WriteOther}};
    for (const auto& [bit, permission] : bits)
        if (mode & bit)
            p |= permission;
    return p;
}
} // namespace

// Reports the rows and the target path, adds the sheet count only when there is more than one
// sheet, and lists at most ten cut cells. Example: 25 cut cells gives ten listed, then " e altre
// 15 celle".
QString TZavoGridExcel::Resoconto(int righe) const {
    QString text =
        tr("Esportate %1 righe in \"%2\"").arg(righe).arg(QDir::toNativeSeparators(FileName));
    if (Fogli > 1)
        text += tr(" su %1 fogli (un foglio Excel contiene al massimo %2 righe)")
                    .arg(Fogli)
                    .arg(RighePerFoglio);
    if (!CelleTagliate.isEmpty()) {
        const QStringList shown = CelleTagliate.mid(0, 10);
        text +=
            tr("\nTesti tagliati a %1 caratteri, il massimo di una cella Excel: ").arg(kMaxTesto) +
            shown.join(QStringLiteral("; "));
        if (CelleTagliate.size() > shown.size())
            text += tr(" e altre %1 celle").arg(CelleTagliate.size() - shown.size());
    }
    return text;
}

bool TZavoGridExcel::Esegui(int* righe) {
    if (!Database && !Righe)
        throw EZavoError(tr("Nessun archivio per l'esportazione"));
    // Reset here so that Resoconto describes only this run.
    Fogli = 0;
    CelleTagliate.clear();
    const QFileInfo target(FileName);
    // Written beside the target under another name, renamed over it only when complete: a stop
    // or a failure leaves nothing of it, and the old file stays until the new one replaces it.
    QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                        QStringLiteral(".XXXXXX"));
    const QString shown = QDir::toNativeSeparators(target.absoluteFilePath());
    // The folder is checked before the temporary file is opened, so a missing folder gets its own
    // message instead of "not writable".
    if (!QFileInfo(target.absolutePath()).isDir())
        throw EZavoError(tr("Impossibile scrivere il file \"%1\": la cartella non "
                            "esiste")
                             .arg(shown));
    if (!temp.open())
        throw EZavoError(tr("Impossibile scrivere il file \"%1\": la cartella non "
                            "è scrivibile")
                             .arg(shown));
    // Only the file's name is used, because libxlsxwriter writes to that path itself. The
    // QTemporaryFile object still deletes the file when it goes out of scope, unless autoRemove is
    // turned off at the end.
    temp.close();
    // Turns any libxlsxwriter error code into the user's message, including the code's number.
    const auto scrittura = [&shown](lxw_error e) {
        if (e != LXW_NO_ERROR)
            throw EZavoError(tr("Impossibile scrivere il file \"%1\": errore %2 "
                                "nella scrittura della cartella di lavoro")
                                 .arg(shown)
                                 .arg(static_cast<int>(e)));
    };
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE; // one row in memory at a time, whatever the rows
    const QByteArray tempName = QFile::encodeName(temp.fileName());
    lxw_workbook* wb = workbook_new_opt(tempName.constData(), &options);
    if (!wb)
        throw EZavoError(tr("Impossibile scrivere il file \"%1\"").arg(shown));
    // Set just before the explicit workbook_close. On a stop (return false) or an exception the
    // guard closes the workbook itself and deletes the temporary file, and it never closes twice.
    bool closed = false;
    TScopeExit close([&] {
        if (!closed) {
            workbook_close(wb);
            temp.remove(); // a stop or a failure: nothing stays beside the target
        }
    });
    // Bold is for the title row; the two number formats make dates and date-times real Excel
    // dates.
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "dd/mm/yyyy");
    lxw_format* dateTime = workbook_add_format(wb);
    format_set_num_format(dateTime, "dd/mm/yyyy hh:mm");
    lxw_worksheet* ws = nullptr;
    // Each worksheet gets every column's grid width (at least 20 pixels) and the bold title in row
    // 0, with that row frozen. It is called once before any data, so even an export with no rows
    // has a titled sheet.
    const auto nuovoFoglio = [&] {
        ++Fogli;
        ws = workbook_add_worksheet(wb, nullptr);
        if (!ws)
            scrittura(LXW_ERROR_MEMORY_MALLOC_FAILED);
        for (size_t c = 0; c < Colonne.size(); ++c) {
            const auto col = static_cast<lxw_col_t>(c);
            scrittura(worksheet_set_column_pixels(
                ws, col, col, static_cast<uint32_t>(std::max(Colonne[c].pixel, 20)), nullptr));
            scrittura(
                worksheet_write_string(ws, 0, col, Colonne[c].titolo.toUtf8().constData(), bold));
        }
        worksheet_freeze_panes(ws, 1, 0);
    };
    nuovoFoglio();

    int n = 0;
    // Clamped to 1..1048575: zero or a negative value would divide by zero in the modulo below,
    // and a larger one would pass a sheet's 1,048,576 rows once the title row is counted.
    const int perFoglio = std::max(1, std::min(RighePerFoglio, 1048575));
    const auto scriviCella = [&](lxw_row_t row, size_t c, const QVariant& v) {
        const auto col = static_cast<lxw_col_t>(c);
        const auto testo =
            [&](const QString& text) {
                QString cell = text;
                // A QString's size counts UTF-16 units, never fewer than characters, so a text of
                // at most 32767 units is within the limit. Longer texts are counted as code points
                // so a surrogate pair is never split. The recorded n + 1 is the row in the whole
                // list, not in the sheet.
                if (cell.size() > kMaxTesto) { // only then can it hold more characters
                    const QList<uint> chars = cell.toUcs4();
                    if (chars.size() > kMaxTesto) {
                        cell = QString::fromUcs4(
                            reinterpret_cast<const char32_t*>(chars.constData()), kMaxTesto);
                        CelleTagliate
                            << tr("riga %1, colonna \"%2\"").arg(n + 1).arg(Colonne[c].titolo);
                    }
                }
                scrittura(worksheet_write_string(ws, row, col, cell.toUtf8().constData(), nullptr));
            };
        switch (v.typeId()) {
        case QMetaType::QDate: {
            const QDate d = v.toDate();
            if (d.year() < 1900) { // before Excel's first day: kept as the text shown
                testo(d.toString(QStringLiteral("dd/MM/yyyy")));
                break;
            }
            lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
            scrittura(worksheet_write_datetime(ws, row, col, &dt, date));
            break;
        }
        case QMetaType::QDateTime: {
            const QDateTime t = v.toDateTime();
            if (t.date().year() < 1900) {
                testo(t.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
                break;
            }
            // Milliseconds go into fractional seconds, e.g. 12 s 500 ms becomes 12.5.
            lxw_datetime dt{t.date().year(),   t.date().month(),
                            t.date().day(),    t.time().hour(),
                            t.time().minute(), t.time().second() + t.time().msec() / 1000.0};
            scrittura(worksheet_write_datetime(ws, row, col, &dt, dateTime));
            break;
        }
        case QMetaType::Bool:
            // Booleans are written as translated text, not as Excel booleans.
            testo(v.toBool() ? tr("Sì") : tr("No"));
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::Double:
        case QMetaType::Float:
            // Every numeric type is written as a double; any other type falls to the default and
            // is written as text.
            scrittura(worksheet_write_number(ws, row, col, v.toDouble(), nullptr));
            break;
        default:
            testo(v.toString());
        }
    };
    // A row's cells (`valore(c)`: the value of column c, invalid where it is NULL); false when
    // the user stopped the export.
    const auto scriviRiga = [&](const std::function<QVariant(size_t)>& valore) {
        // Example with perFoglio 3: n = 0..2 fill rows 1..3 of sheet 1, then n = 3 opens sheet 2
        // and goes to row 3 % 3 + 1 = 1.
        if (n > 0 && n % perFoglio == 0)
            nuovoFoglio();
        const auto row = static_cast<lxw_row_t>(n % perFoglio + 1);
        for (size_t c = 0; c < Colonne.size(); ++c)
            if (const QVariant v = valore(c); v.isValid() && !v.isNull())
                scriviCella(row, c, v);
        ++n;
        // The callback is asked only every 1000 rows; when it returns false, scriviRiga returns
        // false and the export stops.
        return !(n % 1000 == 0 && Progresso && !Progresso(n));
    };
    // Held rows take precedence over the query. In a row shorter than the column list, the
    // remaining cells stay empty.
    if (Righe) {
        for (const QVariantList& riga : *Righe)
            if (!scriviRiga([&](size_t c) {
                    return c < static_cast<size_t>(riga.size()) ? riga[static_cast<qsizetype>(c)]
                                                                : QVariant();
                }))
                return false; // the temporary file goes at once, with the workbook
    } else {
        // The query path runs one statement on its own read-committed transaction.
        auto tr = CreaTransazione(*Database, TTipoTransazione::ReadCommitted);
        TIBSQL sql(Database, tr.get());
        sql.ParamCheck = false;
        sql.SetSQL(SQL);
        try {
            sql.ExecQuery();
            // Field indexes are looked up once. A column whose field is missing from the result
            // (index < 0) stays empty in every row.
            std::vector<int> index;
            for (const TColonnaExcel& c : Colonne)
                index.push_back(sql.FieldIndex(c.campo));
            for (; !sql.Eof(); sql.Next())
                if (!scriviRiga([&](size_t c) {
                        return index[c] < 0 || sql.Fields(index[c]).IsNull()
                                   ? QVariant()
                                   : sql.Fields(index[c]).AsVariant();
                    }))
                    return false;
        } catch (const EDatabaseError& e) {
            // The scope guard has already closed the workbook and removed the temporary file by
            // the time this rethrows.
            throw EZavoError(TZavoGridExcel::tr("Esportazione non riuscita: ") + e.Descrizione());
        }
    }
    // Set before the close so that a failing close is not repeated by the guard. The temporary
    // file is still removed when `temp` is destroyed, because autoRemove is still on.
    closed = true;
    if (workbook_close(wb) != LXW_NO_ERROR)
        throw EZavoError(tr("Impossibile scrivere il file \"%1\": errore di "
                            "scrittura (disco pieno o non raggiungibile?)")
                             .arg(shown));
    // The mode of the file it replaces, else what a new file of this user gets (the temporary
    // file was made readable by its owner only).
    temp.setPermissions(target.exists() ? QFile::permissions(target.absoluteFilePath())
                                        : PermessiNuovoFile());
    // On failure the exception leaves the target untouched and the temporary file is deleted on
    // the way out.
    if (std::rename(tempName.constData(),
                    QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        throw EZavoError(tr("Impossibile scrivere il file \"%1\": il file esistente "
                            "è in uso o protetto")
                             .arg(shown));
    // The file now lives under the target's name, so QTemporaryFile must not delete it when it is
    // destroyed.
    temp.setAutoRemove(false);
    if (righe)
        *righe = n;
    return true;
}

// --- the grid's menu entry ----------------------------------------------------------------------

TZavoGridExcel TZavoGrid::LavoroExcel(const QString& fileName) const {
    // Without a query, the job has no database, empty SQL and no columns, so Esegui would refuse
    // it with "Nessun archivio". Columns follow the visual order (visual v maps to logical field)
    // and skip hidden ones.
    TZavoGridExcel job;
    job.Database = fQuery ? fQuery->Database() : nullptr;
    job.SQL = fQuery ? fQuery->SQL.join('\n') : QString();
    job.FileName = fileName;
    const QHeaderView* header = horizontalHeader();
    for (int v = 0; fQuery && v < header->count(); ++v) {
        const int field = header->logicalIndex(v);
        if (header->isSectionHidden(field))
            continue;
        job.Colonne.push_back({fQuery->FieldName(field), fQuery->Title(field), columnWidth(field)});
    }
    return job;
}

void TZavoGrid::EsportaExcel() {
    // Refused where printing is: a view of another kind.
    if (TipoTabella != 0) {
        Dialogs().Warning(tr("Funzionalità non disponibile per questo tipo di vista"));
        return;
    }
    // A closed list has nothing to export, so this returns without any message.
    if (!fQuery || !fQuery->Active())
        return;
    QString file = Dialogs().ChooseSaveFile(
        tr("Esporta in Excel"),
        (NomeTabellaQuery.isEmpty() ? QStringLiteral("elenco") : NomeTabellaQuery.toLower()) +
            QStringLiteral(".xlsx"),
        tr("Excel (*.xlsx)|*.xlsx"));
    if (file.isEmpty())
        return;
    // A name typed without an extension gets .xlsx appended.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".xlsx");
    TZavoGridExcel job = LavoroExcel(file);
    // A range of 0..0 turns the dialog into a busy indicator, and it appears only after 300 ms.
    // processEvents inside the callback lets a click on Annulla register, and wasCanceled then
    // stops the export.
    QProgressDialog progress(tr("Esportazione in corso…"), tr("Annulla"), 0, 0, this);
    progress.setWindowTitle(tr("Esporta in Excel"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    job.Progresso = [&progress](int righe) {
        progress.setLabelText(tr("Esportazione in corso…\n%1 righe").arg(righe));
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    };
    int righe = 0;
    // Any EZavoError from Esegui propagates out of this method; the progress dialog closes as the
    // stack unwinds.
    const bool done = job.Esegui(&righe);
    progress.close();
    if (done)
        Dialogs().Information(job.Resoconto(righe));
    else
        Dialogs().Information(tr("Esportazione annullata: nessun file scritto"));
}
