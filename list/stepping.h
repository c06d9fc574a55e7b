#pragma once

#include <functional>

namespace db {
class Query;
}

namespace list {

// Stepping through the list in jumps; each moves only the list's current
// row, one step at a time, and does nothing while the list stands past its
// end.

// Forward to the first row whose name begins with another character than
// the current one; without one, past the end on the last row.
void nextCharacter(db::Query& list);

// Back to the nearest row whose name begins with another character; without
// one, before the start on the first row.
void previousCharacter(db::Query& list);

// Forward, from the current row on, to the first row whose toneless pinyin
// does not contain the toneless pinyin of the current name's first
// character (as the dictionary gives it, read through `lookup`); without
// one, past the end on the last row. Nothing moves when the character is
// not in the dictionary or has no pinyin. `processEvents` runs before every
// step, so the window stays alive during a long jump; whatever it does to
// the list, the loop goes on from the row then current.
void nextSound(db::Query& list, db::Query& lookup, const std::function<void()>& processEvents);

// `processEvents` at most once in `intervalMs`: often enough for the window
// to repaint and take clicks during a long jump, seldom enough that painting
// the grid does not cost more than the steps (a millisecond a row).
std::function<void()> throttled(std::function<void()> processEvents, int intervalMs = 20);

} // namespace list
