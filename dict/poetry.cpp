/*
 * Turns an unpacked chinese-poetry package into the data file's poetry tables. poetryBooks fixes
 * the books and their order, and FileReader walks each JSON file into flat poems. splitLines cuts
 * the paragraphs into sentence lines, and for traditional books TraditionalConverter and
 * convertLine give simplified text, keeping the original where they are unsure. Importer empties
 * the four tables, writes book, poem, line and character rows with running ids, and counts
 * adjacent name-character pairs that importPoetry returns.
 */
#include "poetry.h"

#include "characters.h"
#include "error.h"

#include "db/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <opencc/Exception.hpp>
#include <opencc/MarisaDict.hpp>
#include <opencc/SimpleConverter.hpp>
#include <cstdio>

namespace dict {

// A book's place in this list gives its Ord, the index plus one. Each entry holds a code, a
// display name, files relative to the package, two flags, and an author used when a poem names
// none; only 曹操诗集 sets that author.
const QList<PoetryBook>& poetryBooks()
{
    // The four classics every parent knows are chosen from the start; the
    // others are small, and a run over all of them stays quick. The whole
    // Tang and Song collections of the package (tens of thousands of poems)
    // would make tens of millions of names and are left out.
    static const QList<PoetryBook> books{
        {QStringLiteral("shijing"), QStringLiteral("诗经"), {QStringLiteral("dist/shijing/shijing.json")}, false, true, {}},
        {QStringLiteral("chuci"), QStringLiteral("楚辞"), {QStringLiteral("dist/chuci/chuci.json")}, false, true, {}},
        {QStringLiteral("tangshi300"), QStringLiteral("唐诗三百首"),
         {QStringLiteral("dist/mengxue/tangshisanbaishou.json")}, true, true, {}},
        {QStringLiteral("songci300"), QStringLiteral("宋词三百首"),
         {QStringLiteral("dist/songci/宋词三百首.json")}, false, true, {}},
        {QStringLiteral("qianjiashi"), QStringLiteral("千家诗"), {QStringLiteral("dist/mengxue/qianjiashi.json")}, true,
         false, {}},
        {QStringLiteral("lunyu"), QStringLiteral("论语"), {QStringLiteral("dist/lunyu/lunyu.json")}, false, false, {}},
        {QStringLiteral("huajianji"), QStringLiteral("花间集"),
         {QStringLiteral("dist/wudaishici/huajianji/huajianji-1-juan.json"),
          QStringLiteral("dist/wudaishici/huajianji/huajianji-2-juan.json"),
          QStringLiteral("dist/wudaishici/huajianji/huajianji-3-juan.json"),
          QStringLiteral("dist/wudaishici/huajianji/huajianji-4-juan.json"),
          QStringLiteral("dist/wudaishici/huajianji/huajianji-5-juan.json"),
          QStringLiteral("dist/wudaishici/huajianji/huajianji-6-juan.json"),
          QStringLiteral("dist/wudaishici/huajianji/huajianji-7-juan.json"),
          QStringLiteral("dist/wudaishici/huajianji/huajianji-8-juan.json"),
          QStringLiteral("dist/wudaishici/huajianji/huajianji-9-juan.json"),
          QStringLiteral("dist/wudaishici/huajianji/huajianji-x-juan.json")},
         false, false, {}},
        {QStringLiteral("nantang"), QStringLiteral("南唐二主词"), {QStringLiteral("dist/wudaishici/nantang/poetrys.json")},
         false, false, {}},
        {QStringLiteral("nalan"), QStringLiteral("纳兰性德词"), {QStringLiteral("dist/nalanxingde/纳兰性德诗集.json")}, false,
         false, {}},
        {QStringLiteral("caocao"), QStringLiteral("曹操诗集"), {QStringLiteral("dist/caocaoshiji/caocao.json")}, false,
         false, QStringLiteral("曹操")},
    };
    return books;
}

// ------------------------------------------------------------- converter

struct TraditionalConverter::Impl {
    std::unique_ptr<opencc::SimpleConverter> converter;
    opencc::MarisaDictPtr characters;
};

// Both data files are checked for existence first, so a missing one gets the package message. The
// converter is built from the t2s.json configuration, and TSCharacters.ocd2 is opened separately
// for lookups of single characters.
TraditionalConverter::TraditionalConverter(const QString& openccFolder) : impl_(std::make_unique<Impl>())
{
    const QDir folder(openccFolder);
    const QString config = folder.filePath(QStringLiteral("t2s.json"));
    const QString table = folder.filePath(QStringLiteral("TSCharacters.ocd2"));
    for (const QString& f : {config, table}) {
        if (!QFileInfo::exists(f))
            throw Error(QStringLiteral("%1 is missing: OpenCC's data come with the Debian package libopencc-data, "
                                       "which scripts/install-deps installs (with libopencc-dev)")
                            .arg(f));
    }
    try {
        impl_->converter = std::make_unique<opencc::SimpleConverter>(QFile::encodeName(config).toStdString());
    } catch (const std::exception& e) {
        throw Error(QStringLiteral("%1: OpenCC cannot use it: %2").arg(config, QString::fromUtf8(e.what())));
    }
    // encodeName gives the path in the local file-name encoding. The file is closed on the failing
    // path and after a successful load alike.
    std::FILE* f = std::fopen(QFile::encodeName(table).constData(), "rb");
    if (!f)
        throw Error(QStringLiteral("cannot read %1").arg(table));
    try {
        impl_->characters = opencc::MarisaDict::NewFromFile(f);
    } catch (const std::exception& e) {
        std::fclose(f);
        throw Error(QStringLiteral("%1: OpenCC cannot read it: %2").arg(table, QString::fromUtf8(e.what())));
    }
    std::fclose(f);
}

TraditionalConverter::~TraditionalConverter() = default;

QString TraditionalConverter::convert(const QString& text) const
{
    // Text goes to OpenCC and comes back as a UTF-8 std::string.
    return QString::fromStdString(impl_->converter->Convert(text.toStdString()));
}

// Looks the character up in the traditional-to-simplified character table and keeps only values of
// one character. A character with no entry gives an empty list.
QList<char32_t> TraditionalConverter::simplifiedForms(char32_t c) const
{
    const std::string key = QString::fromUcs4(&c, 1).toStdString();
    const auto entry = impl_->characters->Match(key.c_str(), key.size());
    QList<char32_t> forms;
    if (entry.IsNull())
        return forms;
    for (const std::string& value : entry.Get()->Values()) {
        const QList<uint> form = QString::fromStdString(value).toUcs4();
        if (form.size() == 1)
            forms << form.first();
    }
    return forms;
}

// ------------------------------------------------------------------ lines

namespace {

bool hasHan(const QString& text)
{
    for (const uint c : text.toUcs4()) {
        if (isHan(c))
            return true;
    }
    return false;
}

// Removes each bracketed group that holds no bracket, with ASCII or full-width brackets on either
// side, then trims. In a nested "(a(b)c)" only "(b)" goes, leaving "(ac)".
QString notesRemoved(const QString& text)
{
    // Editors' notes and variant readings: "(明年 一作：年年)", "（唐）".
    static const QRegularExpression note(QStringLiteral("[(（][^()（）]*[)）]"));
    return QString(text).remove(note).trimmed();
}

} // namespace

// Cuts after each sentence end, pulling any following closers and further ends into the same line;
// commas never cut. "春眠不觉晓，处处闻啼鸟。”" therefore stays one line, with its quote.
QStringList splitLines(const QString& paragraph)
{
    static const QString ends = QStringLiteral("。！？；!?;");
    static const QString closers = QStringLiteral("”’」』）)》〉\"'");
    const QString text = notesRemoved(paragraph);
    QStringList lines;
    QString line;
    // A piece with no Han character, such as a stray mark, is appended to the previous line, or
    // dropped when there is no line yet.
    const auto cut = [&] {
        line = line.trimmed();
        if (line.isEmpty())
            return;
        if (!hasHan(line) && !lines.isEmpty())
            lines.last() += line;
        else if (hasHan(line))
            lines << line;
        line.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        line += text.at(i);
        if (!ends.contains(text.at(i)))
            continue;
        while (i + 1 < text.size() && (closers.contains(text.at(i + 1)) || ends.contains(text.at(i + 1))))
            line += text.at(++i);
        cut();
    }
    // The final cut keeps the text after the last sentence end, such as a line with no closing
    // punctuation.
    cut();
    return lines;
}

// The original is kept when the conversion is unsure. That is the case when the converted text
// differs in UTF-16 length, when a source character has more than one simplified form the
// dictionary holds, or when a converted Han character is missing from the dictionary.
PoemLine convertLine(const QString& line, const TraditionalConverter& converter, const QSet<char32_t>& dictionary)
{
    PoemLine out;
    out.text = converter.convert(line);
    bool unsure = out.text.size() != line.size();
    for (const uint c : line.toUcs4()) {
        int forms = 0;
        for (const char32_t f : converter.simplifiedForms(c))
            forms += dictionary.contains(f) ? 1 : 0;
        unsure = unsure || forms > 1;
    }
    for (const uint c : out.text.toUcs4())
        unsure = unsure || (isHan(c) && !dictionary.contains(c));
    if (unsure)
        out.original = line;
    return out;
}

// ----------------------------------------------------------------- import

namespace {

struct Poem {
    QString title, author, section;
    QStringList paragraphs;
};

// The poems of one file. The package's books differ in shape: a list of
// poems, or groups ("content") of poems under a "type"; a poem's lines are
// "paragraphs", "para" or (诗经, 楚辞) "content", its title "title",
// "chapter" or "rhythmic"; a poem of several parts (千家诗) holds them as
// poems under its "paragraphs", each named by a "subchapter".
class FileReader {
public:
    // poems_ gathers results across the recursive walks, so a reader serves one read of one file.
    explicit FileReader(const QString& path) : path_(path) {}

    QList<Poem> read()
    {
        QFile file(path_);
        if (!file.exists())
            throw Error(QStringLiteral("%1 is missing: it is not in the package chinese-poetry, or not among "
                                       "the files dict/CMakeLists.txt unpacks from it")
                            .arg(path_));
        if (!file.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("cannot read %1: %2").arg(path_, file.errorString()));
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
        if (error.error != QJsonParseError::NoError)
            throw Error(QStringLiteral("%1 is damaged: not valid JSON at byte %2 (%3)")
                            .arg(path_)
                            .arg(error.offset)
                            .arg(error.errorString()));
        // The top level is either a list of poems or groups, or a single object.
        if (doc.isArray())
            walk(doc.array(), Poem());
        else
            walk(doc.object(), Poem(), QStringLiteral("the whole file"));
        if (poems_.isEmpty())
            throw Error(QStringLiteral("%1 is damaged: it holds no poems").arg(path_));
        return poems_;
    }

private:
    // The lines of a poem: an array of texts.
    static QJsonArray linesOf(const QJsonObject& o)
    {
        // The first of the three keys that holds a non-empty array whose first item is not an
        // object wins. An array of objects is left to walk as parts.
        for (const char* key : {"paragraphs", "para", "content"}) {
            const QJsonValue v = o.value(QLatin1String(key));
            if (v.isArray() && !v.toArray().isEmpty() && !v.toArray().first().isObject())
                return v.toArray();
        }
        return {};
    }

    // `outer` carries what the enclosing group or poem gives its parts:
    // the group's type as section, a whole poem's title and author.
    void walk(const QJsonArray& items, const Poem& outer)
    {
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (!items.at(i).isObject())
                throw Error(QStringLiteral("%1 is damaged: entry %2 of a list is not a poem").arg(path_).arg(i + 1));
            walk(items.at(i).toObject(), outer, QStringLiteral("entry %1").arg(i + 1));
        }
    }

    // The title comes from title, chapter or rhythmic, in that order. Failing all three, it comes
    // from the outer title, joined to a subchapter when there is one: outer "春日" with subchapter
    // "其二" gives "春日·其二". The section takes the chapter when a title also exists, then the
    // object's own section unless it equals the title, and otherwise falls back to the outer
    // section.
    void walk(const QJsonObject& o, const Poem& outer, const QString& where)
    {
        const QString title = o.value(QLatin1String("title")).toString();
        const QString chapter = o.value(QLatin1String("chapter")).toString();
        const QString part = o.value(QLatin1String("subchapter")).toString();
        Poem p;
        p.title = !title.isEmpty() ? title : !chapter.isEmpty() ? chapter : o.value(QLatin1String("rhythmic")).toString();
        if (p.title.isEmpty())
            p.title = outer.title.isEmpty() || part.isEmpty() ? outer.title : outer.title + QStringLiteral("·") + part;
        p.author = o.value(QLatin1String("author")).toString();
        if (p.author.isEmpty())
            p.author = outer.author;
        QStringList section;
        if (!title.isEmpty() && !chapter.isEmpty())
            section << chapter;
        const QString own = o.value(QLatin1String("section")).toString();
        if (!own.isEmpty() && own != p.title)
            section << own;
        p.section = section.isEmpty() ? outer.section : section.join(QStringLiteral("·"));

        const QJsonArray lines = linesOf(o);
        if (lines.isEmpty()) {
            const QJsonValue parts = o.value(QLatin1String("paragraphs"));
            if (parts.isArray() && !parts.toArray().isEmpty()) {
                walk(parts.toArray(), p);   // a poem of several parts
                return;
            }
            const QJsonValue content = o.value(QLatin1String("content"));
            if (!content.isArray())
                throw Error(QStringLiteral("%1 is damaged: %2 is neither a poem (no \"paragraphs\") nor a group "
                                           "of poems (no \"content\")")
                                .arg(path_, where));
            // A group passes on only its type, or the outer section when it has none; the outer
            // title and author do not reach its poems.
            Poem group;
            group.section = o.value(QLatin1String("type")).toString();
            if (group.section.isEmpty())
                group.section = outer.section;
            walk(content.toArray(), group);
            return;
        }
        for (const QJsonValue& line : lines) {
            if (!line.isString())
                throw Error(QStringLiteral("%1 is damaged: the poem “%2” has a line that is not text")
                                .arg(path_, p.title));
            p.paragraphs << line.toString();
        }
        poems_ << p;
    }

    QString path_;
    QList<Poem> poems_;
};

} // namespace

namespace {

// Writes the books into the poetry tables, one prepared statement a table.
class Importer {
public:
    // The dictionary set holds the single-character words of tWord, so tWord must already be
    // filled. The four poetry tables are emptied before any insert, characters first and books
    // last.
    Importer(db::Database& d, const PoetrySources& sources)
        : sources_(sources),
          book_(d.prepare(QStringLiteral("insert into tPoemBook(Code, Name, Preset, Ord) values(?, ?, ?, ?)"))),
          poem_(d.prepare(QStringLiteral("insert into tPoem(ID, Book, Title, Author, Section) values(?, ?, ?, ?, ?)"))),
          line_(d.prepare(
              QStringLiteral("insert into tPoemLine(ID, Poem, Number, Text, Original) values(?, ?, ?, ?, ?)"))),
          char_(d.prepare(
              QStringLiteral("insert into tPoemChar(Line, Pos, Word, IsFirst, IsLast, Dark) values(?, ?, ?, ?, ?, ?)")))
    {
        db::Statement words = d.prepare(QStringLiteral("select distinct Word from tWord"));
        while (words.step()) {
            const QList<uint> code = words.value(0).toString().toUcs4();
            if (code.size() == 1)
                dictionary_.insert(code.first());
        }
        for (const char* table : {"tPoemChar", "tPoemLine", "tPoem", "tPoemBook"})
            d.exec(QStringLiteral("delete from %1").arg(QLatin1String(table)));
    }

    void importBook(const PoetryBook& book, int order)
    {
        // The converter is made for the first traditional book and then reused, so a run with no
        // such book never touches the OpenCC data.
        if (book.traditional && !converter_)
            converter_ = std::make_unique<TraditionalConverter>(sources_.openccFolder);
        const auto simplified = [&](const QString& text) {
            return book.traditional ? converter_->convert(text) : text;
        };
        book_.bindAll({book.code, book.name, book.preset, order});
        book_.run();
        ++counts.books;

        QSet<QString> seen;   // a line the book repeats gives its names once
        const QDir package(sources_.packageFolder);
        for (const QString& file : book.files) {
            for (const Poem& p : FileReader(package.filePath(file)).read()) {
                // Poem and line ids are running counts, so they start at 1 and stay unique across
                // all books of the run.
                const qint64 poemId = ++counts.poems;
                QString title = simplified(notesRemoved(p.title));
                if (title.isEmpty())
                    title = QStringLiteral("无题");
                // An author taken from the book is stored without note removal or conversion.
                const QString author = p.author.isEmpty() ? book.author : simplified(notesRemoved(p.author));
                poem_.bindAll({poemId, book.code, title, author, simplified(p.section)});
                poem_.run();
                int number = 0;
                for (const QString& paragraph : p.paragraphs) {
                    for (const QString& text : splitLines(paragraph)) {
                        const PoemLine l =
                            book.traditional ? convertLine(text, *converter_, dictionary_) : PoemLine{text, {}};
                        const qint64 lineId = ++counts.lines;
                        // Lines are numbered from 1 within a poem, across all its paragraphs, and
                        // a missing original is stored as NULL.
                        line_.bindAll({lineId, poemId, ++number, l.text,
                                       l.original.isEmpty() ? QVariant() : QVariant(l.original)});
                        line_.run();
                        if (!l.original.isEmpty())
                            ++counts.originals;
                        // A repeated line is still stored, but only its first copy in the book
                        // writes characters and pairs.
                        if (!seen.contains(l.text))
                            writeCharacters(lineId, l.text);
                        seen.insert(l.text);
                    }
                }
            }
        }
    }

    PoetryCounts counts;

private:
    // The dictionary's characters of a line at their first and last places:
    // a name takes its first character at its first place and its second at
    // its last, so each name comes once from a line however often the line
    // repeats its characters.
    void writeCharacters(qint64 lineId, const QString& text)
    {
        // In "山山水", 山 sits first at 0 and last at 1, so rows go to place 0 (first only) and place
        // 1 (last only), while 水 at 2 is both. Characters outside the dictionary get no rows.
        const QList<uint> chars = text.toUcs4();
        QHash<uint, int> first, last;
        for (int pos = 0; pos < chars.size(); ++pos) {
            if (!dictionary_.contains(chars.at(pos)))
                continue;
            if (!first.contains(chars.at(pos)))
                first.insert(chars.at(pos), pos);
            last.insert(chars.at(pos), pos);
        }
        // A place beside a negation or a character unfit for names is read
        // in a negative context: 人而无仪 gives no name of 仪.
        const auto isDark = [&](int pos) {
            return (pos > 0 && sources_.dark.contains(chars.at(pos - 1)))
                || (pos + 1 < chars.size() && sources_.dark.contains(chars.at(pos + 1)));
        };
        for (int pos = 0; pos < chars.size(); ++pos) {
            const char32_t c = chars.at(pos);
            const bool isFirst = first.value(c, -1) == pos, isLast = last.value(c, -1) == pos;
            if (!isFirst && !isLast)
                continue;
            // A place is dark when either neighbour is in the dark set; whether the character
            // itself is in that set does not matter here.
            const bool dark = isDark(pos);
            char_.bindAll({lineId, pos, QString::fromUcs4(&c, 1), isFirst, isLast, dark});
            char_.run();
            ++counts.characters;
            counts.darkPlaces += dark ? 1 : 0;
        }
        // Pairs side by side, once a line.
        QSet<QString> pairs;
        // A pair needs both characters in the dictionary, neither in the dark set, and neither
        // beside one that is. The set makes counts.pairs count the lines holding a pair, not its
        // occurrences.
        for (int pos = 0; pos + 1 < chars.size(); ++pos) {
            const char32_t a = chars.at(pos), b = chars.at(pos + 1);
            if (!dictionary_.contains(a) || !dictionary_.contains(b) || sources_.dark.contains(a)
                || sources_.dark.contains(b) || isDark(pos) || isDark(pos + 1))
                continue;
            pairs.insert(QString::fromUcs4(&a, 1) + QString::fromUcs4(&b, 1));
        }
        for (const QString& p : pairs)
            ++counts.pairs[p];
    }

    const PoetrySources& sources_;
    db::Statement book_, poem_, line_, char_;
    QSet<char32_t> dictionary_;
    std::unique_ptr<TraditionalConverter> converter_;   // made for the first traditional book
};

} // namespace

// Books are imported in poetryBooks order with Ord numbered from 1, and the counts of the whole
// run are returned.
PoetryCounts importPoetry(db::Database& d, const PoetrySources& sources)
{
    Importer importer(d, sources);
    const QList<PoetryBook>& books = poetryBooks();
    for (qsizetype b = 0; b < books.size(); ++b)
        importer.importBook(books.at(b), int(b + 1));
    return importer.counts;
}

} // namespace dict
