#pragma once

#include "fixtures.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

namespace fixtures {

// The chinese-poetry package in small: every file the importer reads, at
// its place in the package, each in the shape of the real file. A test
// changes a file's bytes (or removes it from `files`) before write().
//
// The lines were chosen for what they show: 诗经 a repeated character
// (悠悠), a character outside the dictionary (我) and a line the book
// repeats; 楚辞 an unlucky (死), a surname (张) and a girls' (婷) character;
// 唐诗三百首 traditional lines, one converted surely, one with a character
// of several simplified forms (乾), one with a character the dictionary
// lacks (鹳), and an editor's note; 宋词三百首 a line that shares names with
// 诗经.
struct PoetryCorpus {
    QTemporaryDir dir;
    QMap<QString, QByteArray> files;   // path inside the package -> bytes

    PoetryCorpus();
    QString folder() const { return dir.path() + QStringLiteral("/package"); }
    void write() const;
};

// The characters of the corpus's lines that names may take, with known
// values; 乐 has two readings, its main one first; 干 makes 乾 a character
// of two simplified forms.
const QList<Char>& poetryDictionary();

} // namespace fixtures
