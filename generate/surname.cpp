/*
 * Works out the surname's dictionary profile and validates what the user typed. splitSurname cuts
 * the typed text into at most two parts by GBK byte length. lookUpSurname searches the dictionary
 * for each part through the caller's cursor and joins the second part's fields onto the first's.
 * storeSurnameProfile keeps the result as the single row of TXing, and loadLastSurname reads it
 * back, mapping the xing and Dao columns onto PY and YD. checkSurname and isCompoundSurname judge
 * the typed text independently of the look-up.
 */
#include "surname.h"

#include "db/database.h"
#include "db/query.h"
#include "db/schema.h"
#include "text/characters.h"

#include <QStringList>

namespace generate {

SurnameParts splitSurname(const QString& typed)
{
    SurnameParts parts;
    // A Chinese character in GBK takes two bytes, so one such character gives n == 2 and a single
    // look-up. A length of 1 or 3 matches neither branch, which returns empty parts with lookUp
    // false.
    const int n = text::gbkByteLength(typed);
    if (n == 2) {
        parts.first = typed;
        parts.lookUp = true;
    } else if (n >= 4) {
        // A character belongs to the part in which its bytes end; one
        // outside the basic plane is a single character of two bytes.
        int bytes = 0;
        // For example, "欧阳" puts 欧 (running total 2) into first and 阳 (total 4) into second. "欧阳修"
        // breaks at 修 (total 6). "a欧" puts a (total 1) into first and 欧 (total 3) into second.
        for (const QString& c : text::characters(typed)) {
            bytes += text::gbkByteLength(c);
            if (bytes <= 2)
                parts.first += c;
            else if (bytes <= 4)
                parts.second += c;
            else
                break;
        }
        parts.lookUp = true;
    }
    return parts;
}

namespace {
// Returns whether any dictionary Word contains text. The caller then reads the columns of that row
// through q.
bool lookUp(db::Query& q, const QString& text)
{
    // The cursor may be the name list's, lent with its marked-only filter,
    // which means nothing for the dictionary (it has no Flag): the look-up
    // reads unfiltered, and the run sets the filter again when it reopens
    // the list.
    q.close();
    q.setFiltered(false);
    // Because the pattern is "%text%", a longer dictionary word that contains the part can also
    // match. The values come from whichever row the cursor stands on after open.
    q.setSql(QStringLiteral("select * from %1 where Word like ?").arg(db::names::tWord),
             {QStringLiteral("%") + text + QStringLiteral("%")});
    q.open();
    return q.recordCount() > 0;
}
}

SurnameProfile lookUpSurname(db::Query& q, const QString& typed, LookUpVariant variant)
{
    SurnameProfile p;
    const SurnameParts parts = splitSurname(typed);
    if (!parts.lookUp)
        return p;
    // If the first part is not found, its fields stay empty, but the second part is still looked
    // up. Word then holds only the second part.
    if (lookUp(q, parts.first)) {
        p.Word = parts.first;
        p.PY = q.text(db::names::col::PY);
        p.YD = q.text(db::names::col::YD);
        p.wuxing = q.text(db::names::col::wuxing);
        p.strokes = q.text(db::names::col::strokes);
        p.xiong = q.text(db::names::col::xiong);
    }
    if (parts.second.isEmpty())
        return p;
    if (lookUp(q, parts.second)) {
        p.Word += parts.second;
        p.PY += q.text(db::names::col::PY);
        p.YD += q.text(db::names::col::YD);
        p.wuxing += q.text(db::names::col::wuxing);
        // The second character's Xing is appended after its own pinyin, only for the
        // any-combination run.
        if (variant == LookUpVariant::AnyCombination)
            p.PY += q.text(db::names::col::Xing);
        // Strokes are summed as numbers rather than concatenated: "12" and 3 give "15". An empty
        // first count converts to 0.
        p.strokes = QString::number(p.strokes.toLongLong() + q.integer(db::names::col::strokes));
        p.xiong += q.text(db::names::col::xiong);
    }
    return p;
}

SurnameCheck checkSurname(db::Database& db, const QString& typed)
{
    SurnameCheck out;
    const QString text = text::trimBlanks(typed).trimmed();
    if (text.isEmpty()) {
        out.problem = QStringLiteral("“输入你姓：”里还没有姓，请先填上姓。");
        return out;
    }
    const QStringList chars = text::characters(text);
    // "司马光" has three characters and is refused here. The message shows the text shortened and the
    // count.
    if (chars.size() > 2) {
        out.problem = QStringLiteral("姓是单姓或复姓（一两个字），“%1”有 %2 个字。请在“输入你姓：”里只填姓。")
                          .arg(text::shortened(text, 12))
                          .arg(chars.size());
        return out;
    }
    for (const QString& c : chars) {
        // A character that is more than one code point, or one that is not in the Han script, is
        // refused before the dictionary is asked.
        const QList<uint> points = c.toUcs4();
        if (points.size() != 1 || QChar::script(points.first()) != QChar::Script_Han) {
            out.problem = QStringLiteral("姓里的“%1”不是汉字（字母、数字和符号都不行），请在“输入你姓：”里填汉字的姓。")
                              .arg(c);
            return out;
        }
        // Bound, never part of the statement's text.
        if (db.scalar(QStringLiteral("select count(*) from %1 where Word=?").arg(db::names::tWord), {c}).toInt() == 0) {
            out.problem = QStringLiteral("字典里没有“%1”，算不出这个姓的读音、声调和笔画，名字也就无法评分。"
                                         "请检查“输入你姓：”里的姓。")
                              .arg(c);
            return out;
        }
    }
    // The trimmed text is returned, not the text as typed.
    out.surname = text;
    return out;
}

void storeSurnameProfile(db::Database& db, const SurnameProfile& p)
{
    // Deleting first leaves TXing with just the row inserted next. PY goes into the xing column
    // and YD into Dao.
    db.exec(QStringLiteral("delete from ") + db::names::TXing);
    db.exec(QStringLiteral("insert into %1(word,xing,Dao,strokes,wuxing,xiong) values(?,?,?,?,?,?)").arg(db::names::TXing),
            {p.Word, p.PY, p.YD, p.strokes, p.wuxing, p.xiong});
}

bool loadLastSurname(db::Query& q, SurnameProfile& p)
{
    q.close();
    // All rows are selected, but only the row the cursor stands on after open is read.
    q.setSql(QStringLiteral("select * from %1 ").arg(db::names::TXing));
    q.open();
    if (q.recordCount() == 0)
        return false;
    p.Word = q.text(db::names::col::Word);
    p.PY = q.text(db::names::col::Xing);
    p.YD = q.text(db::names::col::Dao);
    p.wuxing = q.text(db::names::col::wuxing);
    p.strokes = q.text(db::names::col::strokes);
    p.xiong = q.text(db::names::col::xiong);
    return true;
}

// The list is split on single spaces into two-character entries. contains matches whole entries
// only, so a single character such as 欧 never counts.
bool isCompoundSurname(const QString& twoCharacters)
{
    // Read from the Hundred Family Surnames in their order.
    static const QStringList compound = QStringLiteral(
        "万俟 司马 上官 欧阳 夏侯 诸葛 闻人 东方 赫连 皇甫 尉迟 公羊 澹台 公冶 宗政 濮阳 "
        "淳于 单于 太叔 申屠 公孙 仲孙 轩辕 令狐 钟离 宇文 长孙 慕容 鲜于 闾丘 司徒 司空 "
        "亓官 司寇 子车 颛孙 端木 巫马 公西 漆雕 乐正 壤驷 公良 拓跋 夹谷 宰父 谷梁 段干 "
        "百里 东郭 南门 呼延 归海 羊舌 微生 梁丘 左丘 东门 西门 南宫 第五")
                                              .split(QLatin1Char(' '));
    return compound.contains(twoCharacters);
}

} // namespace generate
