#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

namespace db {
class Database;
}

namespace dict {

// A book of the poetry corpus (the npm package chinese-poetry) that the
// program offers for names.
struct PoetryBook {
    QString code;        // kept in the settings; never changes
    QString name;        // as the window offers it: 诗经
    QStringList files;   // relative to the package folder, read in this order
    bool traditional = false;   // its text is in traditional characters
    bool preset = false;        // chosen until the user chooses
    QString author;             // for poems that name none, where the book has one author
};

// The books, in the order the window offers them.
const QList<PoetryBook>& poetryBooks();

// Where the importer finds its input.
struct PoetrySources {
    QString packageFolder;   // the unpacked package (holds dist/)
    QString openccFolder;    // OpenCC's data: t2s.json and its dictionaries
    // Characters that make their neighbours' context negative (a negation,
    // a character unfit for names): a place beside one is "dark", and
    // gives no name and no pair.
    QSet<char32_t> dark = {};
};

// Traditional to simplified characters, by OpenCC's t2s conversion (phrases
// first, then characters).
class TraditionalConverter {
public:
    // Raises dict::Error naming the file OpenCC could not read.
    explicit TraditionalConverter(const QString& openccFolder);
    ~TraditionalConverter();
    Q_DISABLE_COPY(TraditionalConverter)

    QString convert(const QString& text) const;
    // The simplified forms OpenCC's character table gives the character,
    // the usual one first (乾: 干, 乾; 開: 开, 𫔭); empty when it has none.
    QList<char32_t> simplifiedForms(char32_t c) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A line as names are made from it and as it is shown.
struct PoemLine {
    QString text;       // simplified characters, punctuation kept
    QString original;   // the line before conversion when the conversion is unsure; else empty
};

// A paragraph of the corpus cut into lines: a line ends after 。！？；
// (with the closing quotes that follow) or at the paragraph's end. Editors'
// notes in brackets, "(明年 一作：年年)", are dropped; pieces without a
// Chinese character are joined to the line before them.
QStringList splitLines(const QString& paragraph);

// Converts one line of a traditional book. Its conversion is unsure, and the
// original is kept, when a character of the original has several
// simplified forms among `dictionary` (乾: 干 and 乾; not 開: 开 and a form
// outside the table), or when a Chinese character of the converted line is
// not among `dictionary` (a rare form OpenCC leaves as it is).
PoemLine convertLine(const QString& line, const TraditionalConverter& converter,
                     const QSet<char32_t>& dictionary);

struct PoetryCounts {
    int books = 0;
    int poems = 0;
    int lines = 0;
    int characters = 0;   // rows of tPoemChar
    int originals = 0;    // lines whose original is kept
    int darkPlaces = 0;   // rows of tPoemChar beside a dark character
    // Two characters side by side in a line, neither beside a dark
    // character: the pair -> how many lines hold it.
    QHash<QString, int> pairs;
};

// Reads every book of poetryBooks() from the package folder and fills
// tPoemBook, tPoem, tPoemLine and tPoemChar of `d`, whose tWord is filled
// already: tPoemChar holds the characters of tWord only, and only for the
// first of identical lines of a book. A missing or damaged file, or one
// that holds no poems, raises dict::Error naming it.
PoetryCounts importPoetry(db::Database& d, const PoetrySources& sources);

} // namespace dict
