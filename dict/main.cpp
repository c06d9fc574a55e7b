// dictbuild: makes the program's data file from the Unihan database and our
// curated lists. Run by the build; see README.md beside this file.

#include "builder.h"
#include "error.h"
#include "poetry.h"
#include "unihan.h"

#include "db/database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

namespace {

// Prints the accepted command lines to standard error, and each caller then exits with status 2.
// The defaults shown are build-time macros spliced into the literal.
void usage()
{
    std::fprintf(stderr,
                 "usage: dictbuild [--unihan FOLDER] [--lists FOLDER] [--words FILE] [--report FILE]\n"
                 "                 [--poetry FOLDER [--opencc FOLDER]] OUTPUT\n"
                 "       dictbuild [--unihan FOLDER] --write-naming-strokes FILE\n"
                 "  --unihan  folder of the Unihan files (default " JIAMING_UNIHAN_DIR ")\n"
                 "  --lists   folder of the curated lists (default " JIAMING_DICT_LISTS ")\n"
                 "  --words   the word list, jieba's dict.txt (default " JIAMING_WORDS_FILE ")\n"
                 "  --report  also write a table of every character and the rule behind each mark\n"
                 "  --poetry  also import the poems of this unpacked chinese-poetry package\n"
                 "  --opencc  folder of OpenCC's data (default " JIAMING_OPENCC_DIR ")\n"
                 "  --write-naming-strokes  derive the naming strokes from Unihan and write the list\n"
                 "            (dict/naming-strokes.txt); needs Unihan with kRSKangXi (15.0 or older)\n");
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // The three inputs default to build-time macros, and the options below replace them one at a
    // time.
    dict::Sources sources{QStringLiteral(JIAMING_UNIHAN_DIR), QStringLiteral(JIAMING_DICT_LISTS),
                          QStringLiteral(JIAMING_WORDS_FILE)};
    QString report;
    QString output;
    // The package folder stays empty unless --poetry is given, and that alone decides whether
    // poems are imported.
    dict::PoetrySources poetry{QString(), QStringLiteral(JIAMING_OPENCC_DIR)};
    QString strokeList;
    const QStringList args = app.arguments().mid(1);
    // Each option takes the next argument as its value. An option given last with nothing after
    // it, an unknown option, or a second bare argument falls through to usage.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--unihan") && hasValue)
            sources.unihanFolder = args.at(++i);
        else if (a == QLatin1String("--lists") && hasValue)
            sources.listFolder = args.at(++i);
        else if (a == QLatin1String("--words") && hasValue)
            sources.wordsFile = args.at(++i);
        else if (a == QLatin1String("--report") && hasValue)
            report = args.at(++i);
        else if (a == QLatin1String("--poetry") && hasValue)
            poetry.packageFolder = args.at(++i);
        else if (a == QLatin1String("--opencc") && hasValue)
            poetry.openccFolder = args.at(++i);
        else if (a == QLatin1String("--write-naming-strokes") && hasValue)
            strokeList = args.at(++i);
        else if (!a.startsWith(QLatin1String("--")) && output.isEmpty())
            output = a;
        else {
            usage();
            return 2;
        }
    }
    // Exactly one mode must be chosen: a bare OUTPUT or --write-naming-strokes. Giving neither, or
    // both ("dictbuild out.db --write-naming-strokes s.txt"), is a usage error.
    if (output.isEmpty() == strokeList.isEmpty()) {
        usage();
        return 2;
    }

    // All Unihan files are checked before any work, in both modes, so the message names every
    // missing one at once.
    QStringList missing;
    for (const QString& f : dict::unihanFiles) {
        const QString path = QDir(sources.unihanFolder).filePath(f);
        if (!QFileInfo::exists(path))
            missing << path;
    }
    if (!missing.isEmpty()) {
        // The verb follows the count: one path reads "X is missing", two read "X, Y are missing".
        std::fprintf(stderr,
                     "dictbuild: cannot build the dictionary: %s missing.\n"
                     "dictbuild: the Unihan files come with the Debian package unicode-data; "
                     "scripts/install-deps installs it.\n",
                     qPrintable(missing.join(QLatin1String(", ")) + (missing.size() == 1 ? " is" : " are")));
        return 1;
    }

    // The stroke-list mode returns here, so --lists, --words, --report and --poetry have no effect
    // in it.
    if (!strokeList.isEmpty()) {
        try {
            dict::writeNamingStrokeList(sources.unihanFolder, strokeList);
            std::printf("dictbuild: naming strokes -> %s\n", qPrintable(strokeList));
        } catch (const dict::Error& e) {
            std::fprintf(stderr, "dictbuild: %s\n", e.what());
            return 1;
        }
        return 0;
    }

    try {
        const dict::Dictionary d = dict::buildDictionary(sources);
        dict::PoetryCounts poems;
        // With --poetry, the import runs as a callback that receives the open database of the data
        // file being written.
        if (poetry.packageFolder.isEmpty())
            dict::writeDataFile(d, output);
        else
            dict::writeDataFile(d, output, [&](db::Database& db) {
                // Inside the callback, the dark set must be filled before importPoetry reads it,
                // and the pairs it counts are written afterwards. poems is captured by reference
                // so its counts can be printed below.
                poetry.dark = dict::darkCharacters(d);
                poems = dict::importPoetry(db, poetry);
                dict::writePoemPairs(db, d, poems.pairs);
            });
        if (!report.isEmpty())
            dict::writeReport(d, report);
        std::printf("dictbuild: %lld characters, %lld readings, %lld held pairs, %lld words -> %s\n",
                    qlonglong(d.notes.size()), qlonglong(d.rows.size()), qlonglong(d.heldPairs.size()),
                    qlonglong(d.words.size()), qPrintable(output));
        if (!poetry.packageFolder.isEmpty())
            std::printf("dictbuild: %d books, %d poems, %d lines (%d kept in traditional characters too), "
                        "%d characters for names (%d in a negative context), %lld pairs side by side\n",
                        poems.books, poems.poems, poems.lines, poems.originals, poems.characters, poems.darkPlaces,
                        qlonglong(poems.pairs.size()));
        // A positive count means some stroke counts could not be confirmed against this Unihan,
        // yet the build still succeeds.
        if (d.naming.check.unchecked > 0)
            std::printf("dictbuild: %d naming stroke counts taken from the list unchecked: this Unihan has no "
                        "kRSKangXi (withdrawn in Unicode 15.1)\n",
                        d.naming.check.unchecked);
    } catch (const dict::Error& e) {
        // Any dict::Error from building, writing, importing or the report ends the run with status
        // 1 and its message.
        std::fprintf(stderr, "dictbuild: %s\n", e.what());
        return 1;
    }
    return 0;
}
