#pragma once

#include "wuge.h"

#include <QHash>
#include <QString>
#include <array>

namespace db {
class Database;
}

namespace analysis {

// The class and meaning of a number or of a 三才.
struct Reading {
    Luck luck = Luck::Xiong;
    QString meaning;
};

// The 81 numbers (tShuLi) and the 125 三才 (tSanCai) of the data file.
class WuGeTables {
public:
    // Reads both tables whole. A data file without them, or with a number, a
    // combination or a class missing or wrong, raises analysis::Error naming
    // the file.
    static WuGeTables load(db::Database& db);

    // n from 1 to 81 (fold larger numbers first).
    const Reading& number(int n) const { return numbers_.at(size_t(n)); }
    // Three element characters, 天 人 地: "木火土".
    Reading sanCai(const QString& elements) const { return sanCai_.value(elements); }

private:
    std::array<Reading, 82> numbers_;
    QHash<QString, Reading> sanCai_;
};

} // namespace analysis
