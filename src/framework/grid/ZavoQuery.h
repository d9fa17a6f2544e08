// The query data set every list shows: a SQL text over its own read transaction, rows fetched
// lazily in chunks as the view scrolls, and a Qt item model over them.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TIBDatabase;
class TIBTransaction;
class TIBSQL;

class TZavoQuery : public QAbstractTableModel {
    Q_OBJECT
public:
    /// Rows read at a time: a first screen and a good margin, about what the stock Qt model
    /// reads; scrolling reads on.
    static constexpr int kChunk = 250;

    explicit TZavoQuery(QObject* parent = nullptr);
    ~TZavoQuery() override;

    TIBDatabase* Database() const { return fDatabase; }
    /// Statements kept from another database are freed.
    void SetDatabase(TIBDatabase* database);
    /// The statement, one line per entry; changes apply at the next Open.
    QStringList SQL;

    /// Run before the statement is prepared (the text may still change) and after the first rows
    /// are fetched; owners and grids chain them (each keeps and calls the previous one).
    std::function<void()> BeforeOpen;
    std::function<void()> AfterOpen;

    void Open();
    void Close();
    bool Active() const { return fSql != nullptr; }
    /// Statements kept prepared after Close, for the texts last opened.
    static constexpr int kPronte = 4;
    int StatementPronte() const { return static_cast<int>(fPronte.size()); }

    int FieldCount() const { return static_cast<int>(fFields.size()); }
    QString FieldName(int field) const;
    /// "RELATION.COLUMN" the field comes from, empty for expressions.
    QString FieldOrigin(int field) const;
    /// Firebird SQL type of a field (SqlType values).
    int FieldType(int field) const;
    int FieldIndex(const QString& name) const;

    /// Rows fetched so far.
    int RecordCount() const { return static_cast<int>(fRows.size()); }
    bool AllFetched() const { return fEof; }
    QVariant Value(int row, int field) const;
    int RecNo() const { return fCurrent; }
    void SetRecNo(int row);
    /// Fetches as needed until a row whose fields equal the values is found; makes it current.
    bool Locate(const QStringList& fields, const QVariantList& values);

    void SetTitle(int field, const QString& title);
    QString Title(int field) const;
    /// Background of a column's cells (invalid: the grid's own).
    void SetColumnColor(int field, const QColor& color);
    QColor ColumnColor(int field) const;
    void SetTitleColor(int field, const QColor& color);
    QColor TitleColor(int field) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex& parent = QModelIndex()) override;

signals:
    void Opened();
    void Closed();

private:
    struct TField {
        int sqlType = 0;
        QString name, origin, title;
        QColor color, titleColor;
    };
    void FetchChunk();
    /// The kept statement for `testo`, else a new one; the most recent last.
    TIBSQL& Statement(const QString& testo);
    /// Frees the kept statements and the transaction they stand on.
    void Dimentica();

    TIBDatabase* fDatabase = nullptr;
    /// The list's read transaction: started by Open, committed by Close, kept between them.
    std::unique_ptr<TIBTransaction> fTransaction;
    /// A list is refreshed, searched and refreshed again with the same few texts: each stays
    /// prepared for the next Open (a prepare and a free are two round trips to a server).
    struct TPronta {
        QString testo;
        std::unique_ptr<TIBSQL> sql;
    };
    std::vector<TPronta> fPronte;
    TIBSQL* fSql = nullptr; ///< the open statement, one of fPronte
    std::vector<TField> fFields;
    std::vector<std::vector<QVariant>> fRows;
    bool fEof = true;
    int fCurrent = -1;
};
