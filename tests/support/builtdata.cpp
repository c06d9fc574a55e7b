#include "builtdata.h"

#include "db/database.h"
#include "support/fixtures.h"
#include "support/testpaths.h"

#include <QStringList>

namespace fixtures {

BuiltDataFile::BuiltDataFile()
{
    if (!copyWritable(QStringLiteral(DICT_DATA_FILE), path()))
        qFatal("cannot copy the data file the build made");
}

namespace {
// Keeps the book's first poems, whole, until they hold at least `lines`
// lines.
void cut(db::Database& d, const QString& book, int lines)
{
    // The last poem kept: the first whose lines, with those of the poems
    // before it, reach `lines`.
    const QVariant last = d.scalar(
        QStringLiteral("select ID from (select p.ID, sum((select count(*) from tPoemLine l where l.Poem = p.ID)) "
                       "over (order by p.ID) as upTo from tPoem p where p.Book = ?) where upTo >= ? order by ID limit 1"),
        {book, lines});
    if (last.isNull())
        qFatal("the book %s has fewer than %d lines", qPrintable(book), lines);
    const QVariantList kept{book, last};
    d.exec(QStringLiteral("begin"));
    d.exec(QStringLiteral("delete from tPoemChar where Line in (select l.ID from tPoemLine l join tPoem p on p.ID = l.Poem "
                          "where p.Book = ? and p.ID > ?)"),
           kept);
    d.exec(QStringLiteral("delete from tPoemLine where Poem in (select ID from tPoem where Book = ? and ID > ?)"), kept);
    d.exec(QStringLiteral("delete from tPoem where Book = ? and ID > ?"), kept);
    d.exec(QStringLiteral("commit"));
}
} // namespace

void BuiltDataFile::cutBook(const QString& book, int lines) const
{
    db::Database d;
    d.setPath(path());
    d.open();
    cut(d, book, lines);
    d.close();
}

void BuiltDataFile::cutEveryBook(int lines) const
{
    db::Database d;
    d.setPath(path());
    d.open();
    QStringList books;
    {
        db::Statement st = d.prepare(QStringLiteral("select Code from tPoemBook order by Ord"));
        while (st.step())
            books << st.value(0).toString();
    }
    for (const QString& book : books)
        cut(d, book, lines);
    // Without the freed pages, as a file the build made: a test that fills
    // the file up to its size fills it.
    d.exec(QStringLiteral("vacuum"));
    d.close();
}

void BuiltDataFile::keepWords(const QString& condition) const
{
    db::Database d;
    d.setPath(path());
    d.open();
    d.exec(QStringLiteral("delete from tWord where not (%1)").arg(condition));
    d.close();
}

bool BuiltDataFile::copyTo(const QString& target) const
{
    return copyWritable(path(), target);
}

} // namespace fixtures
