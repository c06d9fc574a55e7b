#pragma once

// The data file the build made, for the tests of the window that run over
// its real characters and poems.
#include <QString>
#include <QTemporaryDir>

namespace fixtures {

// A copy of the data file the build made, with one book cut to its first
// poems (whole poems, until they hold at least `lines` lines) and every
// other table as built. A run over the whole of 南唐二主词 makes about
// 7,900 names, and a window test runs it a dozen times; a few dozen lines
// make over a thousand names, as many as those tests need. Made once per
// test program (in initTestCase), then copied for each case, which keeps
// the cases apart.
class BuiltDataFile {
public:
    BuiltDataFile(const QString& book, int lines);
    QString path() const { return dir_.filePath(QStringLiteral("data.mdb")); }
    // Copies the file to `target`, writable by its owner; false when it
    // cannot.
    bool copyTo(const QString& target) const;

private:
    QTemporaryDir dir_;
};

} // namespace fixtures
