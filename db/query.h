#pragma once

#include "database.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace db {

// Row identities of a result, in the order the statement gives them. Kept in
// four bytes a row while the identities fit, so a list of tens of millions of
// names stays small.
class RowIds {
public:
    void clear();
    void reserve(size_t n);
    void shrinkToFit();   // after a result much smaller than the room made
    void push(qint64 id);
    qint64 operator[](size_t i) const { return wide_ ? wideIds_[i] : qint64(narrowIds_[i]); }
    size_t size() const { return wide_ ? wideIds_.size() : narrowIds_.size(); }
    size_t bytes() const;

private:
    bool wide_ = false;
    std::vector<uint32_t> narrowIds_;
    std::vector<qint64> wideIds_;
};

// A static cursor over the result of one statement, with the end and start
// flags of the name list:
//  - past its end: no rows; after a step forward from the last row; after a
//    jump to the last row (the last row stays current);
//  - before its start: just opened or put on the first row; after a step back
//    from the first row (the first row stays current);
//  - a step that moves the current row clears both; a step in a direction
//    where the cursor already stands past its end or before its start does
//    nothing, and raises no after-scroll.
// A statement "select * from <table> ..." keeps only the row identities and
// reads the values of the rows asked for, so it holds millions of rows; any
// other statement keeps its values.
// A query may outlive its connection: the connection closes it when it
// goes, and the query then raises on opening.
class Query : public QObject {
    Q_OBJECT
public:
    explicit Query(Database& db, QObject* parent = nullptr);
    ~Query() override;

    void setSql(const QString& sql, const QVariantList& params = {});
    QString sql() const { return sql_; }
    QVariantList params() const { return params_; }

    void open();
    // Opens this statement in place of the rows shown. They stay, with the
    // statement that gave them, while the new rows are read, and stay when
    // the reading is stopped (ProgressScope::stop; the ErrorCode::Interrupted
    // then leaves): the list is as it was. Any other failure leaves the
    // cursor closed, as open() does.
    void openInstead(const QString& sql, const QVariantList& params = {});
    void close();
    bool isOpen() const { return open_; }

    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    int recordCount() const;
    int recNo() const { return recordCount() ? cur_ : -1; }   // current row, from 0

    void next() { moveBy(1); }
    void prior() { moveBy(-1); }
    void moveBy(int distance);
    void moveTo(int row);   // a click on a row: moves by the difference
    void first();
    void last();

    QStringList fieldNames() const { return fields_; }
    bool hasField(const QString& name) const;
    int fieldIndex(const QString& name) const;   // without regard to case; unknown names raise

    // The current row's values; with no current row every field is null.
    QVariant value(const QString& field) const;
    QString text(const QString& field) const { return displayText(value(field)); }
    qint64 integer(const QString& field) const { return value(field).toLongLong(); }
    bool boolean(const QString& field) const;
    bool isNull(const QString& field) const { return value(field).isNull(); }

    QVariant valueAt(int row, int column) const;   // any row, without moving

    // Edit the current row, set one field, post: written to the table at once.
    void post(const QString& field, const QVariant& value);

    void setFilterText(const QString& text) { filterText_ = text; }
    QString filterText() const { return filterText_; }
    // A real switch puts the cursor on its first row. Switching it on reads
    // the table; stopped, the filter stays off and the rows as they were.
    void setFiltered(bool on);
    bool isFiltered() const { return filtered_; }
    // The filter worked out again, as switching it off and on does: on the
    // first row. Stopped, the rows filtered before stay.
    void refilter();

    size_t memoryBytes() const;

signals:
    void afterScroll();
    void reopened();           // opened, closed or filtered: every row may differ
    void rowChanged(int row);  // a post changed this row

private:
    friend class Database;
    void openRows();
    qint64 idAt(int row) const;
    const std::vector<QVariant>& rowValues(qint64 id) const;
    // The places of the rows the filter keeps: reads the table.
    std::vector<uint32_t> filteredPositions() const;
    // Reads them beside the window (under a ProgressScope) and shows them.
    void applyFilter(bool on);
    void positionFirst();
    // What open() fills, swapped out while openInstead() reads a new result.
    struct Rows;
    void swapRows(Rows& rows);

    Database& db() const;
    Database* db_;   // cleared when the connection goes first
    QString sql_;
    QVariantList params_;
    QString filterText_;
    bool filtered_ = false;

    bool open_ = false;
    bool eof_ = true;
    bool bof_ = true;
    int cur_ = 0;

    QString table_;              // empty when the values are kept
    QStringList fields_;
    QHash<QString, int> fieldIndex_;
    RowIds ids_;
    bool filterActive_ = false;
    std::vector<uint32_t> filteredPos_;
    std::vector<std::vector<QVariant>> keptRows_;   // values of a statement that is not "select * from <table>"
    std::unique_ptr<Statement> rowStmt_;
    mutable std::unordered_map<qint64, std::vector<QVariant>> cache_;
};

} // namespace db
