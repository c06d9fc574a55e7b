#pragma once

// The data file the build made, for the tests that run over its real
// characters and poems but need no more than part of them.
#include <QString>
#include <QTemporaryDir>

namespace fixtures {

// A copy of the data file the build made, where a test may cut books short
// or keep some of the characters, every other table as built. A run over
// the whole of 南唐二主词 makes about 7,900 names, and a window test runs it
// a dozen times; its first forty lines make under two thousand, as many as
// those tests need.
// Made once per test program (in initTestCase), then copied for each case,
// which keeps the cases apart.
class BuiltDataFile {
public:
    BuiltDataFile();
    QString path() const { return dir_.filePath(QStringLiteral("data.mdb")); }
    // Keeps the book's first poems, whole, until they hold at least
    // `lines` lines.
    void cutBook(const QString& book, int lines) const;
    // The same for every book of the file: the menu still offers each, and
    // reading every poem's characters (opening the file, checking a list of
    // names) reads a few thousand rows instead of 160,000.
    void cutEveryBook(int lines) const;
    // Keeps the rows of tWord that meet `condition` (SQL of the test's own
    // on tWord's columns) and drops the others.
    void keepWords(const QString& condition) const;
    // Copies the file to `target`, writable by its owner; false when it
    // cannot.
    bool copyTo(const QString& target) const;

private:
    QTemporaryDir dir_;
};

} // namespace fixtures
