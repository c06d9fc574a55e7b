#include "query.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <limits>
#include <sqlite3.h>
#include <utility>
#include <unordered_set>

namespace db {

// ------------------------------------------------------------------- RowIds

void RowIds::clear()
{
    wide_ = false;
    std::vector<uint32_t>().swap(narrowIds_);
    std::vector<qint64>().swap(wideIds_);
}

// Growing a vector of tens of millions copies it whole, in one go that the
// window cannot interrupt; room made beforehand is only taken as it is used.
void RowIds::reserve(size_t n)
{
    if (wide_)
        wideIds_.reserve(n);
    else
        narrowIds_.reserve(n);
}

void RowIds::shrinkToFit()
{
    const size_t used = size();
    const size_t room = wide_ ? wideIds_.capacity() : narrowIds_.capacity();
    if (room > used + used / 4) {
        narrowIds_.shrink_to_fit();
        wideIds_.shrink_to_fit();
    }
}

void RowIds::push(qint64 id)
{
    if (!wide_) {
        if (id >= 0 && id <= qint64(std::numeric_limits<uint32_t>::max())) {
            narrowIds_.push_back(uint32_t(id));
            return;
        }
        wideIds_.assign(narrowIds_.begin(), narrowIds_.end());
        std::vector<uint32_t>().swap(narrowIds_);
        wide_ = true;
    }
    wideIds_.push_back(id);
}

size_t RowIds::bytes() const
{
    return narrowIds_.capacity() * sizeof(uint32_t) + wideIds_.capacity() * sizeof(qint64);
}

// -------------------------------------------------------------------- Query

namespace {

// The tail of "select * from <table> <tail>" split into what comes before a
// final "order by <column>" of one plain column, ascending, and that column.
bool splitSingleColumnOrder(const QString& tail, QString* before, QString* column)
{
    static const QRegularExpression re(
        QStringLiteral("^(.*)\\border\\s+by\\s+([A-Za-z_][A-Za-z0-9_]*)(\\s+asc)?\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(tail);
    if (!m.hasMatch())
        return false;
    *before = m.captured(1);
    *column = m.captured(2);
    return true;
}

// The tail of "select * from <table> <tail>" ordered by a column from the
// largest value down, then by further plain columns ("order by score desc,
// Name, py"): what comes before the order, the column and the rest.
bool splitDescendingThenColumns(const QString& tail, QString* before, QString* column, QString* rest)
{
    static const QRegularExpression re(
        QStringLiteral("^(.*)\\border\\s+by\\s+([A-Za-z_][A-Za-z0-9_]*)\\s+desc\\s*,\\s*"
                       "([A-Za-z_][A-Za-z0-9_]*(?:\\s*,\\s*[A-Za-z_][A-Za-z0-9_]*)*)\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(tail);
    if (!m.hasMatch())
        return false;
    *before = m.captured(1);
    *column = m.captured(2);
    *rest = m.captured(3);
    return true;
}

// The engine sorts millions of rows slowly (about three seconds for the
// pinyin of a default run), so a list ordered by one column sorts its row
// identities itself: it reads "rowid, <column>" in one pass and sorts
// fixed-size keys in memory. The order is the engine's: nulls first, then
// integers by value or texts byte by byte (the binary collation of UTF-8);
// equal values keep the order in which they were written. Reals, blobs, a
// column mixing numbers and texts, or a file in another text encoding are
// left to the engine: the function then returns false.
constexpr qint64 maxRowsSortedInMemory = 20'000'000;

struct SortKey {
    uint64_t head;   // the integer, or the text's first 8 bytes, big-endian
    uint32_t pos;    // the row's place in the order read
    uint32_t len;    // a text's length in bytes
};

// Stable, one byte of the head at a time from the lowest; a byte that is the
// same in every key costs no pass, so small numbers take one or two.
void sortByHead(std::vector<SortKey>& keys)
{
    std::vector<size_t> counts(8 * 256);
    for (const SortKey& k : keys)
        for (int b = 0; b < 8; ++b)
            ++counts[size_t(b) * 256 + ((k.head >> (8 * b)) & 0xFF)];
    std::vector<SortKey> other;
    for (int b = 0; b < 8; ++b) {
        size_t* count = &counts[size_t(b) * 256];
        if (std::find(count, count + 256, keys.size()) != count + 256)
            continue;
        if (other.empty())
            other.resize(keys.size());
        size_t at = 0;
        for (int v = 0; v < 256; ++v)
            at += std::exchange(count[v], at);
        for (const SortKey& k : keys)
            other[count[(k.head >> (8 * b)) & 0xFF]++] = k;
        keys.swap(other);
    }
}

// Whether the engine reads the rows in the statement's order from an index,
// without sorting. With a condition it would then look up every row of the
// index, which is slower than reading the table once: only a statement
// without one is left to it.
bool readsInOrder(Database& db, const QString& sql)
{
    Statement plan = db.prepare(QStringLiteral("explain query plan ") + sql);
    while (plan.step())
        if (plan.value(plan.columnCount() - 1).toString().contains(QLatin1String("TEMP B-TREE")))
            return false;
    return true;
}

bool readIdsInColumnOrder(Database& db, const QString& sql, const QVariantList& params, size_t rowsAtMost,
                          RowIds& out)
{
    if (db.scalar(QStringLiteral("pragma encoding")).toString() != QLatin1String("UTF-8"))
        return false;
    Statement st = db.prepare(sql);
    st.bindAll(params);
    sqlite3_stmt* h = st.handle();

    std::vector<SortKey> keys;
    std::vector<qint64> ids;        // of the rows with a value, in the order read
    std::vector<qint64> nullIds;
    std::vector<uint64_t> tailAt;   // a text's bytes after the 8th, in tails
    std::string tails;
    keys.reserve(rowsAtMost);       // address space only, until written
    ids.reserve(rowsAtMost);
    int kind = SQLITE_NULL;

    while (st.step()) {
        const qint64 id = sqlite3_column_int64(h, 0);
        const int type = sqlite3_column_type(h, 1);
        if (type == SQLITE_NULL) {
            nullIds.push_back(id);
            continue;
        }
        if ((type != SQLITE_INTEGER && type != SQLITE_TEXT) || (kind != SQLITE_NULL && kind != type))
            return false;
        kind = type;
        if (ids.size() >= std::numeric_limits<uint32_t>::max())
            return false;
        const auto pos = uint32_t(ids.size());
        ids.push_back(id);
        if (type == SQLITE_INTEGER) {
            keys.push_back({uint64_t(sqlite3_column_int64(h, 1)) ^ (uint64_t(1) << 63), pos, 0});
            continue;
        }
        const auto* text = sqlite3_column_text(h, 1);
        const auto len = uint32_t(sqlite3_column_bytes(h, 1));
        uint64_t head = 0;
        for (uint32_t i = 0; i < 8; ++i)
            head = (head << 8) | (i < len ? text[i] : 0);
        keys.push_back({head, pos, len});
        if (tailAt.empty())
            tailAt.reserve(rowsAtMost);
        tailAt.push_back(tails.size());
        if (len > 8)
            tails.append(reinterpret_cast<const char*>(text) + 8, len - 8);
    }

    sortByHead(keys);
    // Texts with equal heads are equal up to the shorter one's length, unless
    // both go on past the 8th byte: such runs are ordered by the rest.
    if (kind == SQLITE_TEXT) {
        const auto byRest = [&](const SortKey& a, const SortKey& b) {
            if (a.len > 8 && b.len > 8) {
                const int c = std::memcmp(tails.data() + tailAt[a.pos], tails.data() + tailAt[b.pos],
                                          std::min(a.len, b.len) - 8);
                if (c != 0)
                    return c < 0;
            }
            return a.len < b.len;
        };
        for (auto run = keys.begin(); run != keys.end();) {
            auto end = run + 1;
            bool differ = false;
            for (; end != keys.end() && end->head == run->head; ++end)
                differ = differ || end->len != run->len || end->len > 8;
            if (differ)
                std::stable_sort(run, end, byRest);
            run = end;
        }
    }

    out.clear();
    for (qint64 id : nullIds)
        out.push(id);
    for (const SortKey& k : keys)
        out.push(ids[k.pos]);
    return true;
}

// The list sorted by score: the engine sorts millions of rows by three
// columns in about three seconds. When an index gives the order of the
// other columns, one walk of it reads "rowid, <column>" in that order, and
// a stable counting sort on the column, largest first, gives the engine's
// order: nulls last, equal values in the index's order. Only integers of a
// small range (a score of 0 to 100) are sorted so; anything else is left
// to the engine: the function then returns false.
bool readIdsByDescendingCounts(Database& db, const QString& sql, const QVariantList& params, size_t rowsAtMost,
                               RowIds& out)
{
    constexpr int32_t noValue = std::numeric_limits<int32_t>::min();
    constexpr int64_t widestRange = 1 << 16;
    Statement st = db.prepare(sql);
    st.bindAll(params);
    sqlite3_stmt* h = st.handle();
    std::vector<qint64> ids;
    std::vector<int32_t> values;
    ids.reserve(rowsAtMost);   // address space only, until written
    values.reserve(rowsAtMost);
    int32_t lowest = std::numeric_limits<int32_t>::max();
    int32_t highest = noValue;
    while (st.step()) {
        const int type = sqlite3_column_type(h, 1);
        int32_t v = noValue;
        if (type == SQLITE_INTEGER) {
            const qint64 wide = sqlite3_column_int64(h, 1);
            if (wide <= noValue || wide > std::numeric_limits<int32_t>::max())
                return false;
            v = int32_t(wide);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        } else if (type != SQLITE_NULL) {
            return false;
        }
        ids.push_back(sqlite3_column_int64(h, 0));
        values.push_back(v);
    }
    const int64_t range = highest == noValue ? 0 : int64_t(highest) - lowest + 1;
    if (range > widestRange)
        return false;
    // Buckets from the highest value down; the nulls in the last one.
    std::vector<size_t> start(size_t(range) + 2);
    const auto bucket = [&](int32_t v) { return v == noValue ? size_t(range) : size_t(int64_t(highest) - v); };
    for (const int32_t v : values)
        ++start[bucket(v) + 1];
    for (size_t b = 1; b < start.size(); ++b)
        start[b] += start[b - 1];
    std::vector<qint64> sorted(ids.size());
    for (size_t i = 0; i < ids.size(); ++i)
        sorted[start[bucket(values[i])]++] = ids[i];
    std::vector<qint64>().swap(ids);
    std::vector<int32_t>().swap(values);
    out.clear();
    out.reserve(sorted.size());
    for (const qint64 id : sorted)
        out.push(id);
    return true;
}

} // namespace

Query::Query(Database& db, QObject* parent) : QObject(parent), db_(&db) { db_->attach(this); }

Query::~Query()
{
    if (db_)
        db_->detach(this);
}

Database& Query::db() const
{
    if (!db_)
        throw Error(QStringLiteral("名单所用的数据库连接已经不在了。"));
    return *db_;
}

void Query::setSql(const QString& sql, const QVariantList& params)
{
    sql_ = sql;
    params_ = params;
}

int Query::recordCount() const
{
    if (!open_)
        return 0;
    return int(filterActive_ ? filteredPos_.size() : ids_.size());
}

qint64 Query::idAt(int row) const
{
    return filterActive_ ? ids_[filteredPos_[size_t(row)]] : ids_[size_t(row)];
}

// Whether "select * from <table>" reads a table with row identities: a
// table, but neither a view nor a table "without rowid". Asked of the
// schema, so that a locked or unreadable file is reported as such.
static bool hasRowIds(Database& db, const QString& table)
{
    static const QRegularExpression withoutRowId(QStringLiteral("\\bwithout\\s+rowid\\b"),
                                                 QRegularExpression::CaseInsensitiveOption);
    const QString sql = QStringLiteral("select type, sql from %1 where name=? collate nocase");
    for (const char* catalog : {"sqlite_temp_master", "sqlite_master"}) {
        Statement st = db.prepare(sql.arg(QLatin1String(catalog)));
        st.bind(1, table);
        if (st.step())
            return st.value(0).toString() == QLatin1String("table") && !withoutRowId.match(st.value(1).toString()).hasMatch();
    }
    return false;
}

void Query::open()
{
    close();
    std::vector<uint32_t> kept;
    try {
        // Reading and sorting millions of row identities, and the filter,
        // go beside the window under a ProgressScope; the signals below
        // stay here.
        db().runInScope(
            [&] {
                openRows();
                if (filtered_)
                    kept = filteredPositions();
            },
            true);
    } catch (...) {
        close();
        throw;
    }
    open_ = true;
    filterActive_ = filtered_;
    filteredPos_.swap(kept);
    positionFirst();
    emit reopened();
    if (recordCount() > 0)
        emit afterScroll();
}

struct Query::Rows {
    QString sql;
    QVariantList params;
    bool open = false;
    bool eof = true;
    bool bof = true;
    int cur = 0;
    QString table;
    QStringList fields;
    QHash<QString, int> fieldIndex;
    RowIds ids;
    bool filterActive = false;
    std::vector<uint32_t> filteredPos;
    std::vector<std::vector<QVariant>> keptRows;
    std::unique_ptr<Statement> rowStmt;
    std::unordered_map<qint64, std::vector<QVariant>> cache;
};

void Query::swapRows(Rows& r)
{
    using std::swap;
    swap(sql_, r.sql);
    swap(params_, r.params);
    swap(open_, r.open);
    swap(eof_, r.eof);
    swap(bof_, r.bof);
    swap(cur_, r.cur);
    swap(table_, r.table);
    swap(fields_, r.fields);
    swap(fieldIndex_, r.fieldIndex);
    swap(ids_, r.ids);
    swap(filterActive_, r.filterActive);
    swap(filteredPos_, r.filteredPos);
    swap(keptRows_, r.keptRows);
    swap(rowStmt_, r.rowStmt);
    swap(cache_, r.cache);
}

void Query::openInstead(const QString& sql, const QVariantList& params)
{
    // The rows shown wait aside, so that a stop brings them back at once
    // rather than reading them again: that would take as long as what was
    // stopped. They hold their memory until the new rows are read.
    Rows before;
    swapRows(before);
    sql_ = sql;
    params_ = params;
    try {
        open();
    } catch (const Error& e) {
        if (e.code() == ErrorCode::Interrupted) {
            swapRows(before);
            throw;
        }
        if (before.open)
            emit reopened();   // closed: the rows shown before are gone
        throw;
    } catch (...) {
        if (before.open)
            emit reopened();
        throw;
    }
}

void Query::openRows()
{
    Statement full = db().prepare(sql_);   // reports a bad statement as written
    full.bindAll(params_);
    for (int i = 0; i < full.columnCount(); ++i) {
        fields_ << full.columnName(i);
        fieldIndex_.insert(fields_.last().toLower(), i);
    }

    static const QRegularExpression wholeTable(
        QStringLiteral("^\\s*select\\s+\\*\\s+from\\s+([A-Za-z_][A-Za-z0-9_]*)(\\s.*)?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = wholeTable.match(sql_);
    if (!m.hasMatch() || !hasRowIds(db(), m.captured(1))) {
        // A view, say: keep the values.
        while (full.step()) {
            std::vector<QVariant> row;
            row.reserve(size_t(fields_.size()));
            for (int i = 0; i < fields_.size(); ++i)
                row.push_back(full.value(i));
            ids_.push(qint64(keptRows_.size()));
            keptRows_.push_back(std::move(row));
        }
        return;
    }

    // Without an order of its own the engine may read the identities
    // from any covering index; the rows then come in the order they
    // were written, as the whole table would give them.
    static const QRegularExpression orderBy(QStringLiteral("\\border\\s+by\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString idSql = QStringLiteral("select rowid from ") + m.captured(1) + m.captured(2);
    QString before, column, rest;
    bool ordered = false;
    if (splitDescendingThenColumns(m.captured(2), &before, &column, &rest)) {
        const QString walk = QStringLiteral("select rowid, ") + column + QStringLiteral(" from ") + m.captured(1)
            + before + QStringLiteral(" order by ") + rest;
        try {
            const qint64 lastId = db().scalar(QStringLiteral("select max(rowid) from ") + m.captured(1)).toLongLong();
            if (lastId <= maxRowsSortedInMemory && readsInOrder(db(), walk))
                ordered = readIdsByDescendingCounts(db(), walk, params_, size_t(qMax(qint64(0), lastId)), ids_);
        } catch (const Error& e) {
            // As below: the engine says what is wrong with the statement.
            if (e.code() != ErrorCode::Statement)
                throw;
        }
    } else if (splitSingleColumnOrder(m.captured(2), &before, &column)
        && !(before.trimmed().isEmpty() && readsInOrder(db(), idSql))) {
        try {
            // Sorting in memory takes about 40 bytes a row for a
            // moment; a list of every combination (tens of millions)
            // is left to the engine, which sorts on disk.
            const qint64 lastId = db().scalar(QStringLiteral("select max(rowid) from ") + m.captured(1)).toLongLong();
            if (lastId <= maxRowsSortedInMemory)
                ordered = readIdsInColumnOrder(db(),
                                               QStringLiteral("select rowid, ") + column + QStringLiteral(" from ")
                                                   + m.captured(1) + before + QStringLiteral(" order by rowid"),
                                               params_, size_t(qMax(qint64(0), lastId)), ids_);
        } catch (const Error& e) {
            // Not a column of the table, say: the engine says what is
            // wrong below. A locked or damaged file is reported now.
            if (e.code() != ErrorCode::Statement)
                throw;
        }
    }
    if (!ordered) {
        ids_.clear();
        if (!orderBy.match(m.captured(2)).hasMatch())
            idSql += QStringLiteral(" order by rowid");
        Statement ids = db().prepare(idSql);
        ids.bindAll(params_);
        ids_.reserve(size_t(qMax(qint64(0), db().scalar(QStringLiteral("select max(rowid) from ") + m.captured(1)).toLongLong())));
        while (ids.step())
            ids_.push(ids.int64(0));
        ids_.shrinkToFit();
    }
    rowStmt_ = std::make_unique<Statement>(
        db().prepare(QStringLiteral("select * from ") + m.captured(1) + QStringLiteral(" where rowid=?")));
    table_ = m.captured(1);
}

void Query::close()
{
    if (!open_ && fields_.isEmpty())
        return;
    const bool wasOpen = open_;
    open_ = false;
    eof_ = bof_ = true;
    cur_ = 0;
    table_.clear();
    fields_.clear();
    fieldIndex_.clear();
    ids_.clear();
    filterActive_ = false;
    std::vector<uint32_t>().swap(filteredPos_);
    keptRows_.clear();
    rowStmt_.reset();
    cache_.clear();
    if (wasOpen)
        emit reopened();
}

void Query::positionFirst()
{
    cur_ = 0;
    bof_ = true;
    eof_ = recordCount() == 0;
}

void Query::moveBy(int distance)
{
    if (!open_ || distance == 0)
        return;
    if ((distance > 0 && eof_) || (distance < 0 && bof_))
        return;
    eof_ = bof_ = false;
    const int count = recordCount();
    if (distance > 0) {
        const int room = count - 1 - cur_;
        if (distance > room) {
            cur_ = count - 1;
            eof_ = true;
        } else {
            cur_ += distance;
        }
    } else {
        if (-distance > cur_) {
            cur_ = 0;
            bof_ = true;
        } else {
            cur_ += distance;
        }
    }
    emit afterScroll();
}

void Query::moveTo(int row)
{
    if (!open_ || row < 0 || row >= recordCount() || row == cur_)
        return;
    moveBy(row - cur_);
}

void Query::first()
{
    if (!open_)
        return;
    positionFirst();
    emit afterScroll();
}

void Query::last()
{
    if (!open_)
        return;
    const int count = recordCount();
    cur_ = count ? count - 1 : 0;
    eof_ = true;
    bof_ = count == 0;
    emit afterScroll();
}

bool Query::hasField(const QString& name) const { return fieldIndex_.contains(name.toLower()); }

int Query::fieldIndex(const QString& name) const
{
    const auto it = fieldIndex_.constFind(name.toLower());
    if (it == fieldIndex_.constEnd()) {
        // The program asks only for columns of its own layout: a file whose
        // table lacks one is not ours, or was damaged.
        const QString file = db_ ? QDir::toNativeSeparators(db_->path()) : QString();
        const Replacement replacement = db_ ? db_->replacement() : Replacement::BesideProgram;
        throw Error(ErrorCode::MissingTable,
                    QStringLiteral("数据库文件“%1”里的表缺少列 %2：它不是本程序的数据库，或者已损坏。").arg(file, name)
                        + adviceFor(FileProblem::Unusable, replacement));
    }
    return *it;
}

const std::vector<QVariant>& Query::rowValues(qint64 id) const
{
    if (table_.isEmpty())
        return keptRows_[size_t(id)];
    auto it = cache_.find(id);
    if (it != cache_.end())
        return it->second;
    if (cache_.size() >= 1024)
        cache_.clear();
    std::vector<QVariant> row(size_t(fields_.size()));
    rowStmt_->bind(1, id);
    if (rowStmt_->step()) {   // a row deleted since the opening reads as nulls
        for (int i = 0; i < fields_.size() && i < rowStmt_->columnCount(); ++i)
            row[size_t(i)] = rowStmt_->value(i);
    }
    rowStmt_->reset();
    return cache_.emplace(id, std::move(row)).first->second;
}

QVariant Query::value(const QString& field) const
{
    const int column = fieldIndex(field);
    if (recordCount() == 0)
        return QVariant();
    return rowValues(idAt(cur_))[size_t(column)];
}

QVariant Query::valueAt(int row, int column) const
{
    if (row < 0 || row >= recordCount() || column < 0 || column >= fields_.size())
        return QVariant();
    return rowValues(idAt(row))[size_t(column)];
}

bool Query::boolean(const QString& field) const
{
    const QVariant v = value(field);
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        return s == QLatin1String("true") || (s.toLongLong() != 0);
    }
    return v.toLongLong() != 0;
}

void Query::post(const QString& field, const QVariant& value)
{
    const int column = fieldIndex(field);
    if (recordCount() == 0)
        throw Error(QStringLiteral("没有当前记录，无法修改。"));
    if (table_.isEmpty())
        throw Error(QStringLiteral("这个查询的结果不能修改。"));
    const qint64 id = idAt(cur_);
    QString name = fields_[column];
    name.replace(QLatin1Char('"'), QLatin1String("\"\""));
    db().exec(QStringLiteral("update %1 set \"%2\"=? where rowid=?").arg(table_, name), {value, id});
    cache_.erase(id);
    emit rowChanged(cur_);
}

std::vector<uint32_t> Query::filteredPositions() const
{
    if (table_.isEmpty())
        throw Error(QStringLiteral("这个查询的结果不能筛选。"));
    std::unordered_set<qint64> keep;
    Statement st = db().prepare(QStringLiteral("select rowid from %1 where (%2)").arg(table_, filterText_));
    while (st.step())
        keep.insert(st.int64(0));
    std::vector<uint32_t> kept;
    for (size_t i = 0; i < ids_.size(); ++i) {
        if (keep.count(ids_[i]))
            kept.push_back(uint32_t(i));
    }
    return kept;
}

void Query::applyFilter(bool on)
{
    // Worked out before anything changes, so that a stop leaves the rows
    // as they were.
    std::vector<uint32_t> kept;
    if (on)
        db().runInScope([&] { kept = filteredPositions(); }, true);
    filtered_ = on;
    filterActive_ = on;
    filteredPos_.swap(kept);
    positionFirst();
    emit reopened();
    emit afterScroll();
}

void Query::setFiltered(bool on)
{
    if (on == filtered_)
        return;
    if (!open_) {
        filtered_ = on;
        return;
    }
    applyFilter(on);
}

void Query::refilter()
{
    if (filtered_ && open_)
        applyFilter(true);
}

size_t Query::memoryBytes() const
{
    return ids_.bytes() + filteredPos_.capacity() * sizeof(uint32_t);
}

} // namespace db
