#include "score.h"

#include "wugeanalysis.h"
#include "wugetables.h"

#include "db/database.h"
#include "db/query.h"

#include <QSet>
#include <algorithm>

namespace analysis {

namespace {

QList<Spoken> spokenOf(const QList<CharInfo>& chars)
{
    QList<Spoken> out;
    for (const CharInfo& c : chars)
        out << c.spoken();
    return out;
}

// How common one character is, in a parent's words.
QString commonWords(const CharInfo& c)
{
    const int level = c.level == 1 || c.level == 2 ? c.level : 3;
    if (level == 1)
        return c.frequency >= 1 && c.frequency <= 3 ? QStringLiteral("很常用") : QStringLiteral("常用");
    if (level == 2)
        return QStringLiteral("次常用（二级字）");
    return QStringLiteral("生僻（三级字），不少人不认识");
}

ScorePart commonPart(const QList<CharInfo>& given)
{
    ScorePart p{QStringLiteral("常用"), 0, commonMax, {}};
    QStringList words;
    for (const CharInfo& c : given) {
        p.points += commonnessPoints(c.level, c.frequency);
        words << quoted(c.word) + commonWords(c);
    }
    // A one-character name counts its character twice.
    if (given.size() == 1)
        p.points *= 2;
    p.why = words.join(QStringLiteral("，"));
    return p;
}

ScorePart soundPart(const QList<Spoken>& full, int givenStart)
{
    const SoundFault tones = toneFault(full);
    const QList<SoundFault> pairs = pairFaults(full, givenStart);
    int lost = tones.points;
    QStringList why;
    for (const SoundFault& f : pairs) {
        lost += f.points;
        why << f.why;
    }
    why << tones.why;
    return {QStringLiteral("音律"), std::max(0, soundMax - lost), soundMax, why.join(QStringLiteral("；"))};
}

ScorePart wugePart(const WugeClasses& w)
{
    if (!w.known)
        return {QStringLiteral("五格三才"), 0, wugeMax,
                QStringLiteral("算不出五格（有字查不到康熙笔画，或数据文件缺五格的数据），这部分不计分")};
    return {QStringLiteral("五格三才"), wugePoints(w), wugeMax,
            QStringLiteral("人格%1，地格%2，外格%3，总格%4；三才%5")
                .arg(luckText(w.ren), luckText(w.di), luckText(w.wai), luckText(w.zong), luckText(w.sancai))};
}

} // namespace

int commonnessPoints(int level, int frequency)
{
    const bool listed = frequency >= 1 && frequency <= 5;
    switch (level) {
    case 1:
        if (!listed)
            return 12;
        return frequency <= 3 ? 15 : 18 - frequency;   // 4: 14, 5: 13
    case 2:
        if (!listed)
            return 7;
        return frequency <= 4 ? 9 : 8;
    default:
        return listed ? 3 : 1;
    }
}

int luckPoints(Luck luck)
{
    switch (luck) {
    case Luck::DaJi: return 6;
    case Luck::Ji: return 5;
    case Luck::BanJi: return 3;
    case Luck::Xiong: return 0;
    }
    return 0;
}

int wugePoints(const WugeClasses& w)
{
    if (!w.known)
        return 0;
    return luckPoints(w.ren) + luckPoints(w.di) + luckPoints(w.wai) + luckPoints(w.zong) + luckPoints(w.sancai);
}

WugeClasses wugeClasses(const WuGeAnalysis& a)
{
    return {a[Grid::Ren].reading.luck, a[Grid::Di].reading.luck, a[Grid::Wai].reading.luck,
            a[Grid::Zong].reading.luck, a.sanCaiReading.luck, true};
}

// The rules of analyseName, on the numbers alone: each grid's class is that
// of its number folded to 81, the 三才 that of the elements of 天格, 人格
// and 地格 by their last digits.
WugeClasses wugeClasses(const QList<int>& surnameStrokes, const QList<int>& givenStrokes, const WuGeTables& tables)
{
    WugeClasses out;
    const auto numbers = fiveGrids(surnameStrokes, givenStrokes);
    const auto counted = [](const QList<int>& strokes) {
        return std::all_of(strokes.begin(), strokes.end(), [](int s) { return s >= 1; });
    };
    // A character without naming strokes (not in the dictionary) has no 五格.
    if (!numbers || !counted(surnameStrokes) || !counted(givenStrokes)) {
        out.known = false;
        return out;
    }
    const auto luckOf = [&](Grid g) { return tables.number(foldTo81((*numbers)[size_t(g)])).luck; };
    out.ren = luckOf(Grid::Ren);
    out.di = luckOf(Grid::Di);
    out.wai = luckOf(Grid::Wai);
    out.zong = luckOf(Grid::Zong);
    out.sancai = tables
                     .sanCai(elementOfNumber((*numbers)[size_t(Grid::Tian)]) + elementOfNumber((*numbers)[size_t(Grid::Ren)])
                             + elementOfNumber((*numbers)[size_t(Grid::Di)]))
                     .luck;
    return out;
}

QString otherSexMark(Sex sex)
{
    switch (sex) {
    case Sex::Boy: return QStringLiteral("女");
    case Sex::Girl: return QStringLiteral("男");
    case Sex::None: break;
    }
    return {};
}

void BadSounds::add(const BadWord& word)
{
    byReading_[word.reading].append(word);
    const qsizetype blank = word.reading.lastIndexOf(QLatin1Char(' '));
    if (blank > 0) {
        QStringList& e = endings_[word.reading.left(blank)];
        const QString last = word.reading.mid(blank + 1);
        if (!e.contains(last))
            e << last;
    }
    ++size_;
}

BadSounds BadSounds::load(db::Database& db)
{
    BadSounds out;
    db::Statement st = db.prepare(QStringLiteral("select reading, word, category, gloss from tBadSound order by rowid"));
    while (st.step())
        out.add({st.value(0).toString(), st.value(1).toString(), st.value(2).toString(), st.value(3).toString()});
    return out;
}

QString ScorePart::line() const
{
    if (max == 0)
        return QStringLiteral("%1：%2").arg(title, why);
    return QStringLiteral("%1 %2/%3：%4").arg(title).arg(points).arg(max).arg(why);
}

QStringList Score::lines() const
{
    QStringList out{QStringLiteral("评分 %1").arg(total)};
    for (const ScorePart& p : parts)
        out << p.line();
    return out;
}

QList<QList<Spoken>> checkedReadings(const QList<Spoken>& surname, const QList<Spoken>& given)
{
    QList<QList<Spoken>> out{surname + given};
    if (given.size() == 2) {
        out << surname + given.mid(0, 1);
        out << given;
    }
    return out;
}

int tonePenalty(const QList<Spoken>& full) { return toneFault(full).points; }

int pairPenalty(const QList<Spoken>& full, int givenStart)
{
    int lost = 0;
    for (const SoundFault& f : pairFaults(full, givenStart))
        lost += f.points;
    return lost;
}

int charMeaningPoints(const CharInfo& c, Sex sex)
{
    const QString other = otherSexMark(sex);
    if (!other.isEmpty() && c.sex == other)
        return 0;
    return c.nameChar ? nameCharPoints : plainCharPoints;
}

int meaningPoints(const QList<CharInfo>& given, Sex sex)
{
    int points = 0;
    for (const CharInfo& c : given)
        points += charMeaningPoints(c, sex);
    return given.size() == 1 ? 2 * points : points;
}

Score scoreName(const NameInput& name, const BadSounds& badSounds)
{
    Score s;
    const QList<Spoken> surname = spokenOf(name.surname);
    const QList<Spoken> given = spokenOf(name.given);
    const QList<Spoken> full = surname + given;

    s.parts << commonPart(name.given);
    s.parts << soundPart(full, int(surname.size()));

    QSet<QString> seen;
    for (const QList<Spoken>& r : checkedReadings(surname, given)) {
        for (const BadWord& w : badSounds.find(readingKey(r))) {
            if (!seen.contains(w.word)) {
                seen.insert(w.word);
                s.soundsLike << w;
            }
        }
    }
    ScorePart homophone{QStringLiteral("谐音"), 0, 0, QStringLiteral("没有听起来不雅的读音")};
    if (!s.soundsLike.isEmpty()) {
        QStringList glosses;
        for (const BadWord& w : s.soundsLike)
            glosses << w.gloss;
        homophone.why = glosses.join(QStringLiteral("；")) + QStringLiteral("，评分不超过 %1").arg(homophoneCap);
    }
    s.parts << homophone;

    s.parts << wugePart(name.wuge);

    ScorePart meaning{QStringLiteral("字义"), meaningPoints(name.given, name.sex), meaningMax, {}};
    QStringList why;
    QStringList unlucky;
    for (const CharInfo& c : name.given) {
        if (c.unlucky)
            unlucky << quoted(c.word);
    }
    if (!unlucky.isEmpty())
        why << QStringLiteral("%1是凶字或不雅的字，评分不超过 %2").arg(unlucky.join(QString()), QString::number(unluckyCap));
    const QString other = otherSexMark(name.sex);
    QStringList common, seldom, misfits;
    for (const CharInfo& c : name.given) {
        if (!other.isEmpty() && c.sex == other)
            misfits << quoted(c.word);
        else if (c.nameChar)
            common << quoted(c.word);
        else
            seldom << quoted(c.word);
    }
    if (!common.isEmpty())
        why << QStringLiteral("%1是名字常用的字").arg(common.join(QString()));
    if (!seldom.isEmpty())
        why << QStringLiteral("%1在名字里少见").arg(seldom.join(QString()));
    if (!misfits.isEmpty())
        why << QStringLiteral("%1多用于%2的名字").arg(misfits.join(QString()),
                                                   name.sex == Sex::Boy ? QStringLiteral("女孩") : QStringLiteral("男孩"));
    if (other.isEmpty())
        why << QStringLiteral("未选男孩女孩，不看字的男女");
    meaning.why = why.join(QStringLiteral("；"));
    s.parts << meaning;

    for (const ScorePart& p : s.parts)
        s.sum += p.points;
    s.total = s.sum;
    if (!unlucky.isEmpty())
        s.total = std::min(s.total, unluckyCap);
    if (!s.soundsLike.isEmpty())
        s.total = std::min(s.total, homophoneCap);
    return s;
}

CharInfo charInfoOf(const db::Query& row)
{
    CharInfo c;
    c.word = row.text(QStringLiteral("Word"));
    c.plain = row.text(QStringLiteral("PY1"));
    c.tone = int(row.integer(QStringLiteral("YD")));
    c.level = int(row.integer(QStringLiteral("level")));
    c.frequency = int(row.integer(QStringLiteral("freq")));
    c.unlucky = row.text(QStringLiteral("xiong")) == QLatin1String("1");
    c.sex = row.text(QStringLiteral("sex"));
    c.nameChar = row.integer(QStringLiteral("namechar")) != 0;
    return c;
}

CharInfo lookUpChar(db::Database& db, const QString& word, const QString& py)
{
    db::Statement st = db.prepare(QStringLiteral(
        "select Word, PY1, YD, level, freq, xiong, sex, namechar from tWord where Word = ? and PY = ? order by ID limit 1"));
    st.bindAll({word, py});
    CharInfo c;
    if (st.step()) {
        c.word = st.value(0).toString();
        c.plain = st.value(1).toString();
        c.tone = int(st.int64(2));
        c.level = int(st.int64(3));
        c.frequency = int(st.int64(4));
        c.unlucky = st.value(5).toString() == QLatin1String("1");
        c.sex = st.value(6).toString();
        c.nameChar = st.int64(7) != 0;
    }
    return c;
}

QList<CharInfo> lookUpName(db::Database& db, const QString& name, const QString& py)
{
    QList<CharInfo> out;
    db::Statement readings = db.prepare(QStringLiteral("select PY from tWord where Word = ? order by ID"));
    QString rest = py;
    const QList<uint> chars = name.toUcs4();
    for (const uint code : chars) {
        const QString word = QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        readings.reset();
        readings.bindAll({word});
        QString best;
        while (readings.step()) {
            const QString r = readings.value(0).toString();
            if (!r.isEmpty() && rest.startsWith(r) && r.size() > best.size())
                best = r;
        }
        if (best.isEmpty())
            continue;
        rest = rest.mid(best.size());
        out << lookUpChar(db, word, best);
    }
    return out;
}

QList<CharInfo> lookUpMainReadings(db::Database& db, const QString& text)
{
    QList<CharInfo> out;
    db::Statement main = db.prepare(QStringLiteral("select PY from tWord where Word = ? order by ID limit 1"));
    for (const char32_t code : text.toUcs4()) {
        const QString word = QString::fromUcs4(&code, 1);
        main.reset();
        main.bindAll({word});
        if (main.step())
            out << lookUpChar(db, word, main.value(0).toString());
    }
    return out;
}

} // namespace analysis
