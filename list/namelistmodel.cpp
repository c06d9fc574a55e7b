/*
 * Adapts the list cursor, a db::Query, to a flat Qt table of twelve fixed columns. rebuild() maps
 * each grid column to the cursor's field index, once at construction and again inside a model
 * reset whenever the cursor reopens or the model is switched on or off. While enabled, a changed
 * row becomes dataChanged across all its columns and a cursor scroll becomes currentRowChanged.
 * Every cell value passes through read(), which stops touching the cursor after the first
 * exception until the next rebuild() clears the failed flag.
 */
#include "namelistmodel.h"

#include "db/query.h"
#include "db/schema.h"
#include "text/flag.h"

namespace list {

const std::array<GridColumn, gridColumnCount>& gridColumns()
{
    // The columns without a width of their own take one that fits their
    // title and their values (two characters, a number, "False"), narrower
    // than a default width, so that 评分 and 出处 after the ten columns show
    // at the window's first size.
    static const std::array<GridColumn, gridColumnCount> columns{{
        {"Name", "姓名", 50},
        {"PY", "拼音", 100},
        {"YD", "音调", 70},
        {"Py1", "拼音(无调)", 94},
        {"wuxing", "五行", 36},
        {"strokes", "笔画", 34},
        {"sex", "性别", 34},
        {"xiong", "凶(不雅)", 52},
        {"fnORln", "姓", 50},
        {"Flag", "选中", 38},
        {"score", "评分", 36},
        {"chuchu", "出处", 108},
    }};
    return columns;
}

QString cellText(const QVariant& value, bool booleanField)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (booleanField)
        return text::isTrue(value) ? QStringLiteral("True") : QStringLiteral("False");
    return db::displayText(value);
}

NameListModel::NameListModel(db::Query& cursor, QObject* parent) : QAbstractTableModel(parent), cursor_(cursor)
{
    // Every column counts as absent until the rebuild() at the end of the constructor maps it.
    fieldOf_.fill(-1);
    // A reopened list may carry other fields, so the mapping is rebuilt between the reset's begin
    // and end, and a past read failure is cleared with it.
    connect(&cursor_, &db::Query::reopened, this, [this] {
        beginResetModel();
        rebuild();
        endResetModel();
    });
    // The whole row is repainted, from column 0 to the last column.
    connect(&cursor_, &db::Query::rowChanged, this, [this](int row) {
        if (enabled_)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    connect(&cursor_, &db::Query::afterScroll, this, [this] {
        if (enabled_)
            emit currentRowChanged(cursor_.recNo());
    });
    rebuild();
}

void NameListModel::rebuild()
{
    // Clearing the flag here is what lets reads start again after a failure.
    failed_ = false;
    const auto& cols = gridColumns();
    for (size_t i = 0; i < cols.size(); ++i)
        fieldOf_[i] = cursor_.hasField(QString::fromLatin1(cols[i].field)) ? cursor_.fieldIndex(QString::fromLatin1(cols[i].field)) : -1;
    flagField_ = cursor_.hasField(db::names::col::Flag) ? cursor_.fieldIndex(db::names::col::Flag) : -1;
}

void NameListModel::setEnabled(bool on)
{
    // Setting the same state again resets nothing and emits nothing.
    if (on == enabled_)
        return;
    beginResetModel();
    enabled_ = on;
    rebuild();
    endResetModel();
    // Once the rows are back, the cursor's current row is announced so that a view can show it as
    // current.
    if (on)
        emit currentRowChanged(cursor_.recNo());
}

int NameListModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: an index with a parent has no rows, and a disabled model shows none.
    if (parent.isValid() || !enabled_)
        return 0;
    return cursor_.recordCount();
}

int NameListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(gridColumns().size());
}

QVariant NameListModel::read(int row, int field) const
{
    // After a failure, or for a field the list lacks, the cursor is not asked at all.
    if (failed_ || field < 0)
        return QVariant();
    try {
        return cursor_.valueAt(row, field);
    } catch (const std::exception& e) {
        failed_ = true;
        // read() is const because data() is, so a const_cast is needed to emit the signal.
        emit const_cast<NameListModel*>(this)->readFailed(QString::fromUtf8(e.what()));
        return QVariant();
    }
}

int NameListModel::fieldOf(int column) const
{
    return column >= 0 && column < int(fieldOf_.size()) ? fieldOf_[size_t(column)] : -1;
}

QVariant NameListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !enabled_)
        return QVariant();
    const int field = fieldOf(index.column());
    switch (role) {
    case Qt::DisplayRole: {
        if (field < 0)
            return QString();
        return cellText(read(index.row(), field), index.column() == flagColumn);
    }
    case Qt::TextAlignmentRole: {
        if (field < 0)
            return QVariant();
        const QVariant v = read(index.row(), field);
        // Integers (LongLong) and doubles are right-aligned; the Flag column is left-aligned even
        // when its value is a number, because it shows as True or False.
        const bool number = v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double;
        const bool boolean = index.column() == flagColumn;
        return QVariant::fromValue(Qt::Alignment((number && !boolean ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop));
    }
    case FlagRole:
        // FlagRole reads the row's Flag field whatever column the index names.
        return read(index.row(), flagField_);
    case ValueRole:
        return read(index.row(), field);
    case FieldNameRole:
        // For a column the list lacks, the name comes from the column table, so the role still
        // gives a name.
        return field < 0 ? QString::fromLatin1(gridColumns()[size_t(index.column())].field) : cursor_.fieldNames()[field];
    default:
        return QVariant();
    }
}

QVariant NameListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < int(gridColumns().size()))
        return QString::fromUtf8(gridColumns()[size_t(section)].title);
    return QVariant();
}

Qt::ItemFlags NameListModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace list
