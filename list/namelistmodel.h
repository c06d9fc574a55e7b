#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <array>

namespace db {
class Query;
}

namespace list {

struct GridColumn {
    const char* field;   // matched with the list's fields without regard to case
    const char* title;
    int width;           // pixels
};

// The fixed columns of the name grid, in order: the ten of the list, then
// the score and the source of a name from poetry ("出处", book and title).
constexpr size_t gridColumnCount = 12;
const std::array<GridColumn, gridColumnCount>& gridColumns();
// The column of the mark "选中": shown as True or False.
constexpr int flagColumn = 9;

// Shows the list cursor in the fixed columns. Disabled, it shows no
// rows (the grid is detached from the list during a generation run).
//
// Reading a row can fail (the data file locked by another program, a
// damaged page). The failure is said once, through readFailed(), and from
// then on every cell is empty without another read, until the list is
// opened again: painting goes on, and a grid of a hundred cells neither
// waits a hundred times on a locked file nor reports it a hundred times.
class NameListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        FlagRole = Qt::UserRole + 1,   // the row's Flag: null, or a number
        ValueRole,                     // the cell's value as stored
        FieldNameRole,                 // the field's name as the list spells it
    };

    explicit NameListModel(db::Query& cursor, QObject* parent = nullptr);

    db::Query& cursor() const { return cursor_; }
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The list's field index of a grid column, or -1 when the list lacks it.
    int fieldOf(int column) const;

    bool hasFailed() const { return failed_; }

signals:
    void currentRowChanged(int row);   // the cursor moved (after scroll)
    // Emitted from inside painting: connect it queued, so that a message box
    // does not open in the middle of a paint.
    void readFailed(const QString& message);

private:
    void rebuild();
    QVariant read(int row, int field) const;

    db::Query& cursor_;
    bool enabled_ = true;
    std::array<int, gridColumnCount> fieldOf_{};
    int flagField_ = -1;
    mutable bool failed_ = false;
};

// Display text of a list value: text as stored, numbers in decimal, a
// boolean field as "True" or "False", null as empty.
QString cellText(const QVariant& value, bool booleanField);

} // namespace list
