#include "fixtures.h"

#include "analysis/score.h"
#include "analysis/sound.h"
#include "db/database.h"
#include "db/schema.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

namespace fixtures {

const QList<Char>& smallDictionary()
{
    static const QList<Char> chars{
        {"张", "zhāng", 1, "zhang", 7, "1", "", "0", "火", "张 zhāng 弓部 7画 五行火 stretch, extend"},
        {"李", "lǐ", 3, "li", 7, "1", "", "0", "木", "李 lǐ 木部 7画 五行木 plum"},
        {"明", "míng", 2, "ming", 8, "0", "男", "0", "火", "明 míng 日部 8画 五行火 bright"},
        {"华", "huá", 2, "hua", 6, "1", "", "0", "水", "华 huá 十部 6画 五行水 flowery"},
        {"婷", "tíng", 2, "ting", 12, "0", "女", "0", "火", "婷 tíng 女部 12画 五行火 pretty"},
        {"强", "qiáng", 2, "qiang", 12, "0", "男", "0", "木", "强 qiáng 弓部 12画 五行木 strong"},
        {"强", "qiǎng", 3, "qiang", 12, "0", "男", "0", "木", "强 qiǎng 弓部 12画 五行木 force"},
        {"芳", "fāng", 1, "fang", 7, "0", "女", "0", "木", "芳 fāng 艹部 7画 五行木 fragrant"},
        {"鑫", "xīn", 1, "xin", 24, "0", "男", "0", "金", "鑫 xīn 金部 24画 五行金 prosperity"},
        {"山", "shān", 1, "shan", 3, "0", "", "0", "土", "山 shān 山部 3画 五行土 mountain"},
        {"死", "sǐ", 3, "si", 6, "0", "", "1", "水", "死 sǐ 歹部 6画 五行水 die"},
        {"鬼", "guǐ", 3, "gui", 9, "0", "", "1", "木", "鬼 guǐ 鬼部 9画 五行木 ghost"},
        {"安", "ān", 1, "an", 6, "1", "", "0", "土", "安 ān 宀部 6画 五行土 peace"},
    };
    return chars;
}

// The columns the dictionary builder works out for the score, as it does:
// no level or frequency, a name character of grade 4 when it has a sex
// mark (else grade 1), every reading one names use. A file of the first
// layout has none of them and gets the old columns only.
void insertChars(db::Database& d, const QList<Char>& chars)
{
    const bool scoreColumns =
        d.scalar(QStringLiteral("select count(*) from pragma_table_info('tWord') where name = 'commonness'")).toInt() > 0;
    db::Statement st = d.prepare(
        scoreColumns ? QStringLiteral("insert into tWord(Word,PY,YD,PY1,strokes,fnORln,sex,xiong,wuxing,remark,Xing,"
                                      "commonness,sound,namechar,grade,namereading) values(?,?,?,?,?,?,?,?,?,?,'',?,?,?,?,1)")
                     : QStringLiteral("insert into tWord(Word,PY,YD,PY1,strokes,fnORln,sex,xiong,wuxing,remark,Xing) "
                                      "values(?,?,?,?,?,?,?,?,?,?,'')"));
    d.exec(QStringLiteral("begin"));
    for (const Char& c : chars) {
        QVariantList values{c.word, c.py, c.yd, c.py1, c.strokes, c.fnORln, c.sex, c.xiong, c.wuxing, c.remark};
        if (scoreColumns)
            values << analysis::commonnessPoints(0, c.sex.isEmpty() ? 1 : 4) << analysis::soundCode(c.py1) << (c.sex.isEmpty() ? 0 : 1)
                   << (c.sex.isEmpty() ? 1 : 4);
        st.bindAll(values);
        st.run();
    }
    d.exec(QStringLiteral("commit"));
}

namespace {

void writeDataFile(const QString& path, const QList<Char>& chars)
{
    db::Database d;
    d.create(path);
    db::createSchema(d);
    insertChars(d, chars);
    d.close();
}

// The dictionary as text, to know a file made before from it.
QString keyOf(const QList<Char>& chars)
{
    QStringList fields;
    for (const Char& c : chars)
        fields << c.word << c.py << QString::number(c.yd) << c.py1
               << (c.strokes.isNull() ? QStringLiteral("null") : c.strokes.toString()) << c.fnORln << c.sex << c.xiong
               << c.wuxing << c.remark;
    return fields.join(QLatin1Char('\t'));
}

} // namespace

void makeDataFile(const QString& path, const QList<Char>& chars)
{
    // Tests make hundreds of these files, most of them of one dictionary:
    // each is made once per program, then copied, which the sanitizer
    // build does in a fraction of the time. A file already there is
    // written into as before.
    static QTemporaryDir made;
    static QHash<QString, QString> files;   // the dictionary's text -> its file in `made`
    if (QFileInfo::exists(path) || !made.isValid()) {
        writeDataFile(path, chars);
        return;
    }
    const QString key = keyOf(chars);
    QString file = files.value(key);
    if (file.isEmpty()) {
        file = made.filePath(QStringLiteral("%1.mdb").arg(files.size()));
        writeDataFile(file, chars);
        files.insert(key, file);
    }
    if (!QFile::copy(file, path))
        writeDataFile(path, chars);
}

ProgramFolder::ProgramFolder(bool withDataFile, const QList<Char>& chars)
{
    if (withDataFile)
        makeDataFile(dataFile(), chars);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

bool copyWritable(const QString& source, const QString& target)
{
    return QFile::copy(source, target) && QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
}

QStringList rows(db::Database& d, const QString& sql, const QVariantList& params)
{
    db::Statement st = d.prepare(sql);
    st.bindAll(params);
    QStringList out;
    while (st.step()) {
        QStringList cells;
        for (int i = 0; i < st.columnCount(); ++i)
            cells << db::displayText(st.value(i));
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace fixtures
