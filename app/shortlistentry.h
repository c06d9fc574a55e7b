#pragma once

#include "analysis/strokes.h"
#include "analysis/wugetables.h"
#include "shortlist.h"

#include <memory>
#include <optional>

namespace analysis {
class BadSounds;
}
namespace db {
class Database;
}

namespace app {

// Works out the values of a full name of the shortlist from the data file:
// its surname (the one in the box when the name starts with it, else two
// characters of a four-character name, else the first), each character's
// reading as names read it, meaning and element, the score with its parts,
// the 五格 and 三才, whether it brings the chosen elements, and the poem
// line when the list of the last run holds the name from poetry.
class ShortlistEntries {
public:
    explicit ShortlistEntries(db::Database& db);
    ~ShortlistEntries();

    NameCheckResult check(const QString& fullName, const ShortlistContext& context);

private:
    db::Database& db_;
    analysis::StrokeTable strokes_;
    std::optional<analysis::WuGeTables> tables_;
    std::unique_ptr<analysis::BadSounds> lists_;
};

} // namespace app
