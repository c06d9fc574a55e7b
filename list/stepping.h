#pragma once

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
// not in the dictionary or has no pinyin.
//
// The list moves one row at a time, as the other jumps do. A jump over a
// few thousand rows ends inside the call; a longer one goes on in slices
// of about `sliceMs` from the window's own event loop, so that the window
// paints and takes clicks between them and no handler ever runs inside a
// step. Whatever else moves the list, or opens, sorts, filters or closes
// it (a click, a search, a run), ends the jump where it is; so does the
// next 下一音, which starts from the row then current.
void nextSound(db::Query& list, db::Query& lookup, int sliceMs = 20);

// Whether a jump of nextSound is still under way on the list.
bool isJumping(const db::Query& list);
// Ends a jump under way where it is (before a search or a sort reads the
// list beside the window: the jump would read it meanwhile).
void endJump(db::Query& list);

} // namespace list
