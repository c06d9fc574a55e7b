#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

namespace db {
class Database;
}

namespace fixtures {

// One dictionary row of the small fixture dictionary.
struct Char {
    QString word, py;
    int yd;
    QString py1;
    QVariant strokes;   // a number, or null
    QString fnORln, sex, xiong, wuxing, remark;
};

// A dozen characters with known values: two readings of one character,
// unlucky and surname characters, both sexes and every element.
const QList<Char>& smallDictionary();

// Writes a data file with the whole schema at `path`, filled with `chars`.
void makeDataFile(const QString& path, const QList<Char>& chars = smallDictionary());
void insertChars(db::Database& d, const QList<Char>& chars);

// A temporary program folder holding data.mdb.
struct ProgramFolder {
    QTemporaryDir dir;
    explicit ProgramFolder(bool withDataFile = true, const QList<Char>& chars = smallDictionary());
    QString path() const { return dir.path(); }
    QString dataFile() const { return dir.path() + QStringLiteral("/data.mdb"); }
    QString programFile() const { return dir.path() + QStringLiteral("/jiaming"); }
};

// A file's bytes, or "<no file>" when it cannot be read.
QByteArray readAll(const QString& path);
// Writes the bytes as the whole file; false when it cannot.
bool writeAll(const QString& path, const QByteArray& bytes);
// Copies a data file to `target`, writable by its owner whatever the
// source's mode; false when it cannot.
bool copyWritable(const QString& source, const QString& target);

// Rows of a table, every value as text, in rowid order: "a|b|c".
QStringList rows(db::Database& d, const QString& sql, const QVariantList& params = {});

} // namespace fixtures
