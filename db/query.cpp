#include "query.h"

#include <QRegularExpression>
#include <limits>
#include <unordered_set>

namespace db {

// ------------------------------------------------------------------- RowIds

void RowIds::clear()
{
    wide_ = false;
    std::vector<uint32_t>().swap(narrowIds_);
    std::vector<qint64>().swap(wideIds_);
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

Query::Query(Database& db, QObject* parent) : QObject(parent), db_(db) { db_.attach(this); }

Query::~Query()
{
    db_.detach(this);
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

void Query::open()
{
    close();
    Statement full = db_.prepare(sql_);   // reports a bad statement as written
    full.bindAll(params_);
    for (int i = 0; i < full.columnCount(); ++i) {
        fields_ << full.columnName(i);
        fieldIndex_.insert(fields_.last().toLower(), i);
    }

    static const QRegularExpression wholeTable(
        QStringLiteral("^\\s*select\\s+\\*\\s+from\\s+([A-Za-z_][A-Za-z0-9_]*)(\\s.*)?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = wholeTable.match(sql_);
    bool kept = true;
    if (m.hasMatch()) {
        try {
            // Without an order of its own the engine may read the identities
            // from any covering index; the rows then come in the order they
            // were written, as the whole table would give them.
            static const QRegularExpression orderBy(QStringLiteral("\\border\\s+by\\b"),
                                                    QRegularExpression::CaseInsensitiveOption);
            QString idSql = QStringLiteral("select rowid from ") + m.captured(1) + m.captured(2);
            if (!orderBy.match(m.captured(2)).hasMatch())
                idSql += QStringLiteral(" order by rowid");
            Statement ids = db_.prepare(idSql);
            ids.bindAll(params_);
            rowStmt_ = std::make_unique<Statement>(
                db_.prepare(QStringLiteral("select * from ") + m.captured(1) + QStringLiteral(" where rowid=?")));
            table_ = m.captured(1);
            while (ids.step())
                ids_.push(ids.int64(0));
            kept = false;
        } catch (const Error&) {
            // A table without row identities (a view, say): keep the values.
            rowStmt_.reset();
            table_.clear();
            ids_.clear();
        }
    }
    if (kept) {
        while (full.step()) {
            std::vector<QVariant> row;
            row.reserve(size_t(fields_.size()));
            for (int i = 0; i < fields_.size(); ++i)
                row.push_back(full.value(i));
            ids_.push(qint64(keptRows_.size()));
            keptRows_.push_back(std::move(row));
        }
    }
    open_ = true;
    if (filtered_)
        applyFilter();
    positionFirst();
    emit reopened();
    if (recordCount() > 0)
        emit afterScroll();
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
    if (it == fieldIndex_.constEnd())
        throw Error(QStringLiteral("找不到字段 %1").arg(name));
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
    db_.exec(QStringLiteral("update %1 set \"%2\"=? where rowid=?").arg(table_, name), {value, id});
    cache_.erase(id);
    emit rowChanged(cur_);
}

void Query::applyFilter()
{
    filterActive_ = false;
    std::vector<uint32_t>().swap(filteredPos_);
    if (!filtered_ || !open_)
        return;
    if (table_.isEmpty())
        throw Error(QStringLiteral("这个查询的结果不能筛选。"));
    std::unordered_set<qint64> keep;
    Statement st = db_.prepare(QStringLiteral("select rowid from %1 where (%2)").arg(table_, filterText_));
    while (st.step())
        keep.insert(st.int64(0));
    for (size_t i = 0; i < ids_.size(); ++i) {
        if (keep.count(ids_[i]))
            filteredPos_.push_back(uint32_t(i));
    }
    filterActive_ = true;
}

void Query::setFiltered(bool on)
{
    if (on == filtered_)
        return;
    filtered_ = on;
    if (!open_)
        return;
    applyFilter();
    positionFirst();
    emit reopened();
    emit afterScroll();
}

size_t Query::memoryBytes() const
{
    return ids_.bytes() + filteredPos_.capacity() * sizeof(uint32_t);
}

} // namespace db
