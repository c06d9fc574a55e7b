#pragma once

#include <QHash>
#include <QString>
#include <optional>

namespace db {
class Database;
}

namespace analysis {

// A character's naming strokes (康熙笔画) as the dictionary keeps them:
// counted on its traditional form with the radical in its full form.
struct CharStrokes {
    QString character;   // as written in the name: 张
    QString form;        // the form counted: 張
    int strokes = 0;     // 11
};

// Looks characters up in tWord of the data file and remembers them: the
// dictionary does not change while the program runs.
class StrokeTable {
public:
    explicit StrokeTable(db::Database& db) : db_(db) {}

    // nullopt when the dictionary does not hold the character. A data file
    // without naming strokes raises analysis::Error; a failing statement
    // raises db::Error.
    std::optional<CharStrokes> find(const QString& character);

private:
    db::Database& db_;
    QHash<QString, std::optional<CharStrokes>> known_;
};

// Whether the data file carries what the analysis reads (tWord.kxStrokes,
// tShuLi, tSanCai); raises analysis::Error naming the file when not. A file
// written before the analysis existed lacks them.
void requireNamingData(db::Database& db);

} // namespace analysis
