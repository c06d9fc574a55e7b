/*
 * Scores a given name out of 100 and explains each part in Chinese. scoreName builds the parts in
 * a fixed order: 字义, 搭配, 音律, 谐音, 五格三才, 常用, and 生辰 when a birth preference is set. It adds their
 * points, weighs in 生辰, then applies the caps. The free point functions (gradePoints, pairKind,
 * wugePoints, birthPoints …) are the same rules exposed separately so other code can reuse them.
 * BadSounds (alias ScoreLists) holds the three lookup tables loaded once from the database. The
 * lookUp* functions turn tWord rows into CharInfo, the input every scoring rule reads.
 */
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
    // Any level other than 1 or 2, including 0 for an unknown level, is described as rare,
    // matching commonnessPoints' default branch.
    const int level = c.level == 1 || c.level == 2 ? c.level : 3;
    if (level == 1)
        return QStringLiteral("常用");
    if (level == 2)
        return QStringLiteral("次常用（二级字）");
    return QStringLiteral("生僻（三级字），不少人不认识");
}

ScorePart commonPart(const QList<CharInfo>& given)
{
    // Starts at 0 points; each character adds commonnessPoints, so two level-one characters of
    // grade 2 or above reach 5 + 5 = 10, the part's maximum.
    ScorePart p{QStringLiteral("常用"), 0, commonMax, {}};
    QStringList words;
    for (const CharInfo& c : given) {
        p.points += commonnessPoints(c.level, c.grade);
        // A character of grade 0 or 1 gets the "seldom in names" text whatever its level, because
        // commonnessPoints gives it only 1 point regardless.
        words << quoted(c.word) + (c.grade <= 1 ? QStringLiteral("很少入名，常用不加分") : commonWords(c));
    }
    // A one-character name counts its character twice.
    if (given.size() == 1)
        p.points *= 2;
    p.why = words.join(QStringLiteral("，"));
    return p;
}

ScorePart soundPart(const QList<Spoken>& full, int givenStart)
{
    // The tone fault and the pair faults come from the sound module; the points each lists are
    // deductions from soundMax.
    const SoundFault tones = toneFault(full);
    const QList<SoundFault> pairs = pairFaults(full, givenStart);
    int lost = tones.points;
    QStringList why;
    for (const SoundFault& f : pairs) {
        lost += f.points;
        why << f.why;
    }
    // The pair faults' reasons are listed first and the tone reason last, joined by "；".
    why << tones.why;
    // Clamped at 0: for example 30 points lost still gives 0/25, not a negative part.
    return {QStringLiteral("音律"), std::max(0, soundMax - lost), soundMax, why.join(QStringLiteral("；"))};
}

ScorePart wugePart(const WugeClasses& w, Sex sex)
{
    // An unknown 五格 earns 0 of wugeMax rather than a neutral score, and its reason names the two
    // causes.
    if (!w.known)
        return {QStringLiteral("五格三才"), 0, wugeMax,
                QStringLiteral("算不出五格（有字查不到康熙笔画，或数据文件缺五格的数据），这部分不计分")};
    QString why = QStringLiteral("人格%1，地格%2，外格%3，总格%4；三才%5")
                      .arg(luckText(w.ren), luckText(w.di), luckText(w.wai), luckText(w.zong), luckText(w.sancai));
    // The harsh counts are only mentioned for the sex actually chosen; with Sex::None neither note
    // appears and wugePartPoints applies no loss.
    if (sex == Sex::Girl && w.harshForGirl > 0)
        why += QStringLiteral("；有%1格的数理“女子嫌过刚”，女孩按半吉算").arg(w.harshForGirl);
    if (sex == Sex::Boy && w.harshForBoy > 0)
        why += QStringLiteral("；有%1格的数理不宜男子，男孩按半吉算").arg(w.harshForBoy);
    return {QStringLiteral("五格三才"), wugePartPoints(w, sex), wugeMax, why};
}

QString gradeWords(int grade)
{
    // Grades outside 1 to 4, including 0 and negative values, fall to the "unfit" wording.
    switch (grade) {
    case 4: return QStringLiteral("起名常用、寓意美好");
    case 3: return QStringLiteral("寓意好");
    case 2: return QStringLiteral("可用");
    case 1: return QStringLiteral("很少入名");
    default: return QStringLiteral("不宜入名");
    }
}

// One character's line in 字义: its grade in words, its meaning, and its
// reading when names do not read it so.
QString charWords(const CharInfo& c, Sex sex)
{
    QString s = quoted(c.word);
    if (!c.meaning.isEmpty())
        s += QStringLiteral("（%1）").arg(c.meaning);
    // The checks run in order and the first match decides the text: the other sex's mark, then a
    // reading names do not use, then the grade words.
    const QString other = otherSexMark(sex);
    if (!other.isEmpty() && c.sex == other)
        return s + QStringLiteral("多用于%1的名字").arg(sex == Sex::Boy ? QStringLiteral("女孩") : QStringLiteral("男孩"));
    if (!c.nameReading)
        return s + QStringLiteral("名字里不读 %1，这样读很少入名").arg(c.plain);
    return s + gradeWords(c.grade);
}

// Gives the reason text for a kind chosen by pairKind; the known word w is passed again so the
// Everyday and Word kinds can say which branch of pairKind produced them.
QString pairWhy(PairKind kind, const CharInfo& a, const CharInfo& b, const KnownWord& w)
{
    const QString both = quoted(a.word + b.word);
    switch (kind) {
    case PairKind::MixedSex:
        return QStringLiteral("%1多用于%2、%3多用于%4，放在一起别扭")
            .arg(quoted(a.word), a.sex == QStringLiteral("男") ? QStringLiteral("男孩") : QStringLiteral("女孩"),
                 quoted(b.word), b.sex == QStringLiteral("男") ? QStringLiteral("男孩") : QStringLiteral("女孩"));
    case PairKind::Everyday:
        // Everyday is reached either by isPlainText, with no everyday word, or by isEverydayWord;
        // this test tells the two apart for the text.
        if (!isEverydayWord(w))
            return QStringLiteral("%1、%2都是很少入名的常用字，连起来像一句普通的话").arg(quoted(a.word), quoted(b.word));
        return QStringLiteral("%1是日常用词，作名字像随口一说").arg(both);
    case PairKind::LastFirst:
        return QStringLiteral("%1一般放在名字末尾（如「欣然」），放在前面读来别扭").arg(quoted(a.word));
    case PairKind::FirstLast:
        return QStringLiteral("%1一般放在名字前面（如「家豪」），放在末尾读来别扭").arg(quoted(b.word));
    case PairKind::Word:
        if (w.poems >= poemWordLines)
            return QStringLiteral("%1在诗词里连用（%2 句），两字意思连贯").arg(both).arg(w.poems);
        return QStringLiteral("%1是个词，两字意思连贯").arg(both);
    case PairKind::Placed:
        // Placed means a.firstOnly or b.lastOnly held; when a is not firstOnly, b must be the
        // lastOnly one.
        return a.firstOnly ? QStringLiteral("%1一般放在名字前面，这里正在前面，搭配自然").arg(quoted(a.word))
                           : QStringLiteral("%1一般放在名字末尾，这里正在末尾，搭配自然").arg(quoted(b.word));
    case PairKind::Plain:
        break;
    }
    return QStringLiteral("两字各有其义，没有特别的搭配");
}

QString elementsOf(const QList<CharInfo>& given, ElementSet set)
{
    QStringList out;
    for (const CharInfo& c : given) {
        // Only the first character of the element string is mapped. A character with no element,
        // or one whose element is in neither set, is left out, and the pieces are joined with no
        // separator.
        const std::optional<Element> e = c.element.isEmpty() ? std::nullopt : elementOf(c.element.at(0));
        if (e && set.contains(*e))
            out << quoted(c.word) + c.element;
    }
    return out.join(QString());
}

} // namespace

int commonnessPoints(int level, int grade)
{
    // A character of grade 0 or 1 earns 1 point whatever its level, so a common but unnamelike
    // character scores like a rare one.
    if (grade <= 1)
        return 1;
    switch (level) {
    case 1: return 5;
    case 2: return 4;
    default: return 1;
    }
}

int gradePoints(int grade)
{
    // Indexed by grade after clamping: grade 3 gives 16, grade 7 is clamped to 4 and gives 20, and
    // grade -1 is clamped to 0 and gives 0.
    static const int points[] = {0, 4, 10, 16, 20};
    return points[std::clamp(grade, 0, 4)];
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

int wugePoints(const WugeClasses& w, Sex sex)
{
    // The maximum is 5 × 6 = 30, when all four grids and the 三才 are 大吉.
    if (!w.known)
        return 0;
    int points = luckPoints(w.ren) + luckPoints(w.di) + luckPoints(w.wai) + luckPoints(w.zong) + luckPoints(w.sancai);
    // A grid of 大吉 or 吉 that does not suit the sex counts as 半吉. The
    // grids themselves are not known here, only how many: a harsh number is
    // never 凶 or 半吉 in the table (21, 23, 33 are 大吉), so each loses
    // the difference of 大吉 to 半吉.
    const int harsh = sex == Sex::Girl ? w.harshForGirl : sex == Sex::Boy ? w.harshForBoy : 0;
    // Example: all five 大吉 is 30; a girl with two harsh grids loses 2 × (6 − 3) = 6 and scores 24.
    points -= harsh * (luckPoints(Luck::DaJi) - luckPoints(Luck::BanJi));
    return std::max(0, points);
}

// Scales 0–30 to 0–wugeMax with rounding half down: 24 gives (240 + 15) / 30 = 8, and 30 gives 315
// / 30 = 10.
int wugePartPoints(const WugeClasses& w, Sex sex) { return (wugePoints(w, sex) * wugeMax + 15) / 30; }

bool meaningWarnsGirls(const QString& meaning) { return meaning.contains(QStringLiteral("女子")); }
bool meaningWarnsBoys(const QString& meaning) { return meaning.contains(QStringLiteral("男子")); }

WugeClasses wugeClasses(const WuGeAnalysis& a)
{
    // The strokes were counted by the caller, so known is always true here. The harsh counts start
    // at 0 and are filled by the loop.
    WugeClasses w{a[Grid::Ren].reading.luck, a[Grid::Di].reading.luck, a[Grid::Wai].reading.luck,
                  a[Grid::Zong].reading.luck, a.sanCaiReading.luck, true, 0, 0};
    // Only the four grids are checked for sex warnings; the 三才 reading is not.
    for (const Grid g : {Grid::Ren, Grid::Di, Grid::Wai, Grid::Zong}) {
        w.harshForGirl += meaningWarnsGirls(a[g].reading.meaning) ? 1 : 0;
        w.harshForBoy += meaningWarnsBoys(a[g].reading.meaning) ? 1 : 0;
    }
    return w;
}

// The rules of analyseName, on the numbers alone: each grid's class is that
// of its number folded to 81, the 三才 that of the elements of 天格, 人格
// and 地格 by their last digits.
WugeClasses wugeClasses(const QList<int>& surnameStrokes, const QList<int>& givenStrokes, const WuGeTables& tables)
{
    WugeClasses out;
    // fiveGrids returns nothing when the stroke lists cannot form grids; that case is treated like
    // a character without strokes.
    const auto numbers = fiveGrids(surnameStrokes, givenStrokes);
    const auto counted = [](const QList<int>& strokes) {
        return std::all_of(strokes.begin(), strokes.end(), [](int s) { return s >= 1; });
    };
    // A character without naming strokes (not in the dictionary) has no 五格.
    if (!numbers || !counted(surnameStrokes) || !counted(givenStrokes)) {
        out.known = false;
        return out;
    }
    // Besides returning the luck, each call adds to the harsh counters, so each grid must be
    // looked up exactly once.
    const auto luckOf = [&](Grid g) {
        const Reading& r = tables.number(foldTo81((*numbers)[size_t(g)]));
        out.harshForGirl += meaningWarnsGirls(r.meaning) ? 1 : 0;
        out.harshForBoy += meaningWarnsBoys(r.meaning) ? 1 : 0;
        return r.luck;
    };
    out.ren = luckOf(Grid::Ren);
    out.di = luckOf(Grid::Di);
    out.wai = luckOf(Grid::Wai);
    out.zong = luckOf(Grid::Zong);
    // The 三才 key is the three elements of 天格, 人格 and 地格 concatenated in that order.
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
    // Several bad words may share one reading; they are kept in the order added.
    byReading_[word.reading].append(word);
    // The last blank splits off the final syllable: "liu chan" records "chan" under "liu", and "a
    // b c" records "c" under "a b". A one-syllable reading, or a leading blank at position 0,
    // records no ending.
    const qsizetype blank = word.reading.lastIndexOf(QLatin1Char(' '));
    if (blank > 0) {
        QStringList& e = endings_[word.reading.left(blank)];
        const QString last = word.reading.mid(blank + 1);
        if (!e.contains(last))
            e << last;
    }
    // size_ counts every word added, duplicates of a reading included.
    ++size_;
}

void BadSounds::addHeldPair(const HeldPair& pair)
{
    // The key is surname|given; an empty surname gives "|given", the key heldPair falls back to
    // for any surname.
    const QString key = pair.surname + QLatin1Char('|') + pair.given;
    // The first pair listed for a key wins; later duplicates are ignored and do not reach
    // heldAfter_.
    if (held_.contains(key))
        return;
    held_.insert(key, pair);
    const QList<uint> chars = pair.given.toUcs4();
    // Counted in code points, so a character outside the BMP still counts as one. Only
    // two-character given names feed heldSeconds.
    if (chars.size() == 2) {
        const char32_t first = chars.at(0), second = chars.at(1);
        heldAfter_[pair.surname + QLatin1Char('|') + QString::fromUcs4(&first, 1)] << QString::fromUcs4(&second, 1);
    }
}

void BadSounds::addWord(const QString& word, const KnownWord& known)
{
    const QList<uint> chars = word.toUcs4();
    // Words of any length other than two code points are ignored entirely.
    if (chars.size() != 2)
        return;
    // The second character is indexed only the first time a word is seen, so wordsAfter_ holds no
    // duplicates. A repeated word still replaces its KnownWord.
    if (!words_.contains(word)) {
        const char32_t first = chars.at(0), second = chars.at(1);
        wordsAfter_[QString::fromUcs4(&first, 1)] << QString::fromUcs4(&second, 1);
    }
    words_.insert(word, known);
}

namespace {
bool tableExists(db::Database& db, const QString& name)
{
    // Tests for the table's presence by name in sqlite_master, compared without regard to case.
    return db.scalar(QStringLiteral("select count(*) from sqlite_master where type='table' and name=? collate nocase"),
                     {name})
               .toInt()
        > 0;
}
} // namespace

BadSounds BadSounds::load(db::Database& db)
{
    BadSounds out;
    {
        // tBadSound is read without a presence check, unlike the two tables below; each row's
        // columns map in order to BadWord's fields.
        db::Statement st = db.prepare(QStringLiteral("select reading, word, category, gloss from tBadSound order by rowid"));
        while (st.step())
            out.add({st.value(0).toString(), st.value(1).toString(), st.value(2).toString(), st.value(3).toString()});
    }
    // Read in rowid order so that, among duplicate keys, the earliest row is the one addHeldPair
    // keeps.
    if (tableExists(db, QStringLiteral("tNamePair"))) {
        db::Statement st = db.prepare(QStringLiteral("select Surname, Given, Kind, Note from tNamePair order by rowid"));
        while (st.step())
            out.addHeldPair({st.value(0).toString(), st.value(1).toString(), st.value(2).toString(), st.value(3).toString()});
    }
    if (tableExists(db, QStringLiteral("tNameWord"))) {
        // No order is requested here: addWord keeps the last KnownWord of a repeated word, but
        // tNameWord is not read in a fixed order.
        db::Statement st = db.prepare(QStringLiteral("select Word, Count, Tag, Poems from tNameWord"));
        while (st.step())
            out.addWord(st.value(0).toString(), {int(st.int64(1)), st.value(2).toString(), int(st.int64(3))});
    }
    return out;
}

std::optional<HeldPair> BadSounds::heldPair(const QString& surname, const QString& given) const
{
    // A pair listed for this exact surname takes precedence over one listed for any surname.
    auto it = held_.constFind(surname + QLatin1Char('|') + given);
    if (it == held_.cend())
        it = held_.constFind(QLatin1Char('|') + given);
    if (it == held_.cend())
        return std::nullopt;
    return *it;
}

QStringList BadSounds::heldSeconds(const QString& surname, const QString& first) const
{
    // Seconds held with any surname come first. Those specific to the surname are appended without
    // repeats; an empty surname would only repeat the first lookup, so it is skipped.
    QStringList out = heldAfter_.value(QLatin1Char('|') + first);
    if (!surname.isEmpty()) {
        for (const QString& s : heldAfter_.value(surname + QLatin1Char('|') + first)) {
            if (!out.contains(s))
                out << s;
        }
    }
    return out;
}

bool isEverydayWord(const KnownWord& w)
{
    // A word absent from the list (count 0) is never everyday, whatever its tag.
    if (w.count <= 0)
        return false;
    // Example: count 800 makes it everyday at once; count 50 depends on the tag alone.
    if (w.count >= everydayWordCount)
        return true;
    // Parts of speech a given name does not take: pronouns, numbers and
    // measure words, prepositions, conjunctions, particles, interjections,
    // onomatopoeia, places. (The list's verbs and adverbs include fine
    // names, 清扬 and 欣然: only their count tells.)
    static const QStringList tags = QStringLiteral("r rr rz m mq q p c u ul uj uz ud ug uv y e o f")
                                        .split(QLatin1Char(' '));
    return tags.contains(w.tag);
}

namespace {
bool isPlainText(const CharInfo& a, const CharInfo& b)
{
    // Both characters must be level-one, common in text, and of grade 0 or 1, seldom in names.
    return a.grade <= 1 && b.grade <= 1 && a.level == 1 && b.level == 1;
}
} // namespace

bool isWordOfMeaning(const KnownWord& w)
{
    // The list's proper nouns (places, brands, transliterated names:
    // 翔安, 恒温) and its rarest entries are no words a name takes its
    // meaning from.
    static const QStringList proper = QStringLiteral("ns nz nt nrt nrfg x eng").split(QLatin1Char(' '));
    // A poets' word counts even if it is everyday or rare in the list. Otherwise it needs a count
    // of at least minWordCount, must not be everyday, and must carry none of the proper-noun tags.
    return w.poems >= poemWordLines
        || (w.count >= minWordCount && !isEverydayWord(w) && !proper.contains(w.tag));
}

PairKind pairKind(const CharInfo& a, const CharInfo& b, const KnownWord& w)
{
    // The order of the checks decides the kind. A pair mixing a boy's and a girl's character is
    // odd before anything else is considered, even a good word.
    if (!a.sex.isEmpty() && !b.sex.isEmpty() && a.sex != b.sex)
        return PairKind::MixedSex;
    // A character names put last reads oddly first (然欣); it makes no word
    // there but a function word (然而), which is everyday anyway.
    if (a.lastOnly)
        return PairKind::LastFirst;
    // The mirror: a character names put first ends no name well (文家,
    // 浩一); the words it ends are nouns (国家, 君子, 统一), no names.
    if (b.firstOnly)
        return PairKind::FirstLast;
    // Two characters common in text that names seldom use read as a scrap
    // of ordinary text (推则, 把说), not as a name, word or no word.
    if (isPlainText(a, b))
        return PairKind::Everyday;
    // Both characters need a grade of at least pairWordGrade (3) for any bonus kind: Word or
    // Placed.
    const bool good = a.grade >= pairWordGrade && b.grade >= pairWordGrade;
    // A word of the poets, however ordinary the modern word list finds it.
    if (w.poems >= poemWordLines && good)
        return PairKind::Word;
    if (isEverydayWord(w))
        return PairKind::Everyday;
    if (isWordOfMeaning(w) && good)
        return PairKind::Word;
    if ((a.firstOnly || b.lastOnly) && good)
        return PairKind::Placed;
    return PairKind::Plain;
}

int pairPoints(PairKind kind)
{
    switch (kind) {
    case PairKind::Word: return pairWordPoints;
    case PairKind::Plain: return pairPlainPoints;
    case PairKind::Placed: return pairPlacedPoints;
    case PairKind::Everyday:
    case PairKind::MixedSex:
    case PairKind::LastFirst:
    case PairKind::FirstLast: return pairOddPoints;
    }
    // Reached only if kind holds a value outside the enum; it then scores like Plain.
    return pairPlainPoints;
}

int birthPoints(const QList<CharInfo>& given, const ElementPreference& birth)
{
    int preferred = 0, avoided = 0;
    for (const CharInfo& c : given) {
        const std::optional<Element> e = c.element.isEmpty() ? std::nullopt : elementOf(c.element.at(0));
        if (!e)
            continue;
        preferred += birth.preferred.contains(*e) ? 1 : 0;
        avoided += birth.avoided.contains(*e) ? 1 : 0;
    }
    // A one-character name brings its one element as fully as two would.
    int points = preferred == 0 ? 0 : preferred >= 2 || given.size() == 1 ? birthBothPoints : birthOnePoints;
    // A one-character name doubles the avoided loss. Example: one character both preferred and
    // avoided gives 10 − 2 × 5 = 0; two characters, one preferred and one avoided, give 6 − 5 = 1.
    return points - birthAvoidLoss * (given.size() == 1 ? 2 * avoided : avoided);
}

// Example: sum 80 with birth 10 gives 72 + 10 = 82; sum 5 with birth −10 gives 4 − 10, clamped to
// 0.
int withBirth(int sum, int birth) { return std::max(0, sum * 9 / 10 + birth); }

QString ScorePart::line() const
{
    // A part with max 0, such as 谐音, shows its reason without points.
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
    // The full name is always checked. With a two-character given name, the surname plus the first
    // character and the given name alone are added; a one-character name adds nothing, since the
    // variants would repeat the full name.
    QList<QList<Spoken>> out{surname + given};
    if (given.size() == 2) {
        out << surname + given.mid(0, 1);
        out << given;
    }
    return out;
}

// tonePenalty and pairPenalty use the same faults as soundPart, so a caller's figures match the 音律
// part.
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
    // A character marked for the other sex earns 0 whatever its grade; with Sex::None every
    // character earns its grade's points.
    if (!other.isEmpty() && c.sex == other)
        return 0;
    return gradePoints(c.grade);
}

int meaningPoints(const QList<CharInfo>& given, Sex sex)
{
    int points = 0;
    for (const CharInfo& c : given)
        points += charMeaningPoints(c, sex);
    // A one-character name is doubled, so a single grade-4 character reaches meaningMax, 2 × 20 =
    // 40.
    return given.size() == 1 ? 2 * points : points;
}

Score scoreName(const NameInput& name, const ScoreLists& lists)
{
    Score s;
    const QList<Spoken> surname = spokenOf(name.surname);
    const QList<Spoken> given = spokenOf(name.given);
    const QList<Spoken> full = surname + given;
    QString surnameText, givenText;
    for (const CharInfo& c : name.surname)
        surnameText += c.word;
    for (const CharInfo& c : name.given)
        givenText += c.word;

    // 字义: each character's grade, with the reading it has here.
    ScorePart meaning{QStringLiteral("字义"), meaningPoints(name.given, name.sex), meaningMax, {}};
    QStringList why;
    QStringList unlucky;
    // Characters marked unlucky are collected here; after the parts are summed, the same list caps
    // the total at unluckyCap.
    for (const CharInfo& c : name.given) {
        why << charWords(c, name.sex);
        if (c.unlucky)
            unlucky << quoted(c.word);
    }
    if (!unlucky.isEmpty())
        why << QStringLiteral("%1不宜入名，评分不超过 %2").arg(unlucky.join(QString()), QString::number(unluckyCap));
    if (otherSexMark(name.sex).isEmpty())
        why << QStringLiteral("未选男孩女孩，不看字的男女");
    meaning.why = why.join(QStringLiteral("；"));
    s.parts << meaning;

    // 搭配: the two characters read together; a listed pair holds the
    // name down.
    ScorePart pair{QStringLiteral("搭配"), pairPlainPoints, pairMax, QStringLiteral("单字名，不看两字搭配")};
    // Only a two-character name is classed. A one-character name keeps the plain points (6) and
    // the reason set above.
    if (name.given.size() == 2) {
        const KnownWord w = lists.word(givenText);
        const PairKind kind = pairKind(name.given.at(0), name.given.at(1), w);
        pair.points = pairPoints(kind);
        pair.why = pairWhy(kind, name.given.at(0), name.given.at(1), w);
    }
    // A listed pair is looked up first, so its kind and note win over the very-common-word rule
    // below.
    s.held = lists.heldPair(surnameText, givenText);
    // A given name whose count in the word list reaches wordCapCount is treated as a pair held
    // with any surname, of kind 日常.
    if (!s.held && name.given.size() == 2 && lists.word(givenText).count >= wordCapCount)
        s.held = HeldPair{QString(), givenText, QStringLiteral("日常"), QString()};
    // A held name loses the pair's points entirely (pairOddPoints is 0), replacing whatever
    // pairKind gave; the total is capped below.
    if (s.held) {
        pair.points = pairOddPoints;
        const QString what = s.held->surname.isEmpty() ? quoted(givenText) : quoted(surnameText + givenText);
        pair.why = QStringLiteral("%1%2%3，评分不超过 %4")
                       .arg(what, s.held->kind == QStringLiteral("字面") ? QStringLiteral("字面意思不好")
                                  : s.held->kind == QStringLiteral("品牌") ? QStringLiteral("是品牌名")
                                  : s.held->kind == QStringLiteral("笑话") ? QStringLiteral("是有名的笑话")
                                  : s.held->kind == QStringLiteral("名人") ? QStringLiteral("是名人的名字")
                                  : s.held->kind == QStringLiteral("日常") ? QStringLiteral("是很常用的词，读来不像名字")
                                                                           : QStringLiteral("不宜作名字"),
                            s.held->note.isEmpty() ? QString() : QStringLiteral("（%1）").arg(s.held->note))
                       .arg(pairCap);
    }
    s.parts << pair;

    // The given name's first syllable sits at index surname.size() in full, which is how the pair
    // faults find the boundary.
    s.parts << soundPart(full, int(surname.size()));

    // Each bad word is reported once, even when several checked readings match it.
    QSet<QString> seen;
    for (const QList<Spoken>& r : checkedReadings(surname, given)) {
        for (const BadWord& w : lists.find(readingKey(r))) {
            if (!seen.contains(w.word)) {
                seen.insert(w.word);
                s.soundsLike << w;
            }
        }
    }
    // 谐音 adds no points (max 0); it only contributes its reason and, when a match is found, the
    // cap applied at the end.
    ScorePart homophone{QStringLiteral("谐音"), 0, 0, QStringLiteral("没有听起来不雅的读音")};
    if (!s.soundsLike.isEmpty()) {
        QStringList glosses;
        for (const BadWord& w : s.soundsLike)
            glosses << w.gloss;
        homophone.why = glosses.join(QStringLiteral("；")) + QStringLiteral("，评分不超过 %1").arg(homophoneCap);
    }
    s.parts << homophone;

    s.parts << wugePart(name.wuge, name.sex);
    s.parts << commonPart(name.given);

    // The sum covers every part built so far. 生辰 is added after this loop, so it enters only
    // through withBirth.
    for (const ScorePart& p : s.parts)
        s.sum += p.points;
    // Only a non-empty preference adds the part; otherwise the sum stays unweighted.
    if (!name.birth.isEmpty()) {
        const int points = birthPoints(name.given, name.birth);
        QStringList b;
        const QString good = elementsOf(name.given, name.birth.preferred);
        const QString bad = elementsOf(name.given, name.birth.avoided);
        b << QStringLiteral("喜%1、忌%2").arg(name.birth.preferred.isEmpty() ? QStringLiteral("（无）") : name.birth.preferred.text(),
                                            name.birth.avoided.isEmpty() ? QStringLiteral("（无）") : name.birth.avoided.text());
        b << (good.isEmpty() ? QStringLiteral("名字不带喜用的五行") : good + QStringLiteral("合喜用"));
        if (!bad.isEmpty())
            b << bad + QStringLiteral("犯忌，每字扣 %1").arg(birthAvoidLoss);
        b << QStringLiteral("其余各项按九成计");
        s.parts << ScorePart{QStringLiteral("生辰"), points, birthMax, b.join(QStringLiteral("；"))};
        // The other parts are scaled to nine tenths before the birth points are added, and the
        // result never goes below 0.
        s.sum = withBirth(s.sum, points);
    }
    // The caps apply after the birth weighting, each one only lowering the total: a homophone
    // match leaves at most 10 even when a listed pair would allow 20.
    s.total = std::min(s.sum, 100);
    if (!unlucky.isEmpty())
        s.total = std::min(s.total, unluckyCap);
    if (s.held)
        s.total = std::min(s.total, pairCap);
    if (!s.soundsLike.isEmpty())
        s.total = std::min(s.total, homophoneCap);
    return s;
}

namespace {
// The column order here fixes the indices charFrom reads, so the two must change together.
const char* const kCharColumns =
    "Word, PY1, YD, level, freq, xiong, sex, namechar, grade, namereading, meaning, wuxing, lastonly";

CharInfo charFrom(const db::Statement& st)
{
    CharInfo c;
    c.word = st.value(0).toString();
    c.plain = st.value(1).toString();
    c.tone = int(st.int64(2));
    c.level = int(st.int64(3));
    c.frequency = int(st.int64(4));
    c.unlucky = st.value(5).toString() == QLatin1String("1");
    c.sex = st.value(6).toString();
    c.nameChar = st.int64(7) != 0;
    // A null grade reads as 1, the same default CharInfo has.
    c.grade = st.value(8).isNull() ? 1 : int(st.int64(8));
    // A null namereading counts as a reading names use.
    c.nameReading = st.value(9).isNull() || st.int64(9) != 0;
    c.meaning = st.value(10).toString();
    c.element = st.value(11).toString();
    // A single column holds the position: placeLast marks lastOnly, placeFirst marks firstOnly,
    // and any other value, null included, marks neither.
    c.lastOnly = st.int64(12) == placeLast;
    c.firstOnly = st.int64(12) == placeFirst;
    return c;
}
} // namespace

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
    // The grade, namereading, meaning and lastonly columns may be absent from the row; the code
    // then uses the same defaults charFrom uses for nulls.
    c.grade = row.hasField(QStringLiteral("grade")) && !row.value(QStringLiteral("grade")).isNull()
        ? int(row.integer(QStringLiteral("grade")))
        : 1;
    c.nameReading = !row.hasField(QStringLiteral("namereading")) || row.value(QStringLiteral("namereading")).isNull()
        || row.integer(QStringLiteral("namereading")) != 0;
    if (row.hasField(QStringLiteral("meaning")))
        c.meaning = row.text(QStringLiteral("meaning"));
    c.element = row.text(QStringLiteral("wuxing"));
    // With no lastonly column, position 0 marks neither first nor last.
    const qint64 place = row.hasField(QStringLiteral("lastonly")) ? row.integer(QStringLiteral("lastonly")) : 0;
    c.lastOnly = place == placeLast;
    c.firstOnly = place == placeFirst;
    return c;
}

CharInfo lookUpChar(db::Database& db, const QString& word, const QString& py)
{
    // When several rows share a word and reading, the one with the lowest ID wins.
    db::Statement st = db.prepare(QStringLiteral("select %1 from tWord where Word = ? and PY = ? order by ID limit 1")
                                      .arg(QLatin1String(kCharColumns)));
    st.bindAll({word, py});
    if (st.step())
        return charFrom(st);
    return {};
}

QStringList nameReadings(db::Database& db, const QString& word)
{
    QStringList all, named;
    db::Statement st = db.prepare(QStringLiteral("select PY, namereading from tWord where Word = ? order by ID"));
    st.bindAll({word});
    while (st.step()) {
        all << st.value(0).toString();
        if (st.value(1).isNull() || st.int64(1) != 0)
            named << st.value(0).toString();
    }
    // A character with no reading marked for names falls back to all its readings, so the list is
    // empty only when the word has no rows.
    return named.isEmpty() ? all : named;
}

QList<CharInfo> lookUpName(db::Database& db, const QString& name, const QString& py)
{
    QList<CharInfo> out;
    db::Statement readings = db.prepare(QStringLiteral("select PY from tWord where Word = ? order by ID"));
    // rest is the unconsumed part of py; each matched reading is removed from its front before the
    // next character is read.
    QString rest = py;
    const QList<uint> chars = name.toUcs4();
    for (const uint code : chars) {
        const QString word = QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        readings.reset();
        readings.bindAll({word});
        QString best;
        while (readings.step()) {
            const QString r = readings.value(0).toString();
            // The longest reading that prefixes rest is taken. For example, with rest "lèyuè" and
            // 乐 read "lè" or "yuè", only "lè" matches, so rest becomes "yuè" for the next
            // character.
            if (!r.isEmpty() && rest.startsWith(r) && r.size() > best.size())
                best = r;
        }
        // A character with no matching reading is skipped and rest is not advanced, so the next
        // character is matched against the same text.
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
    // The first row by ID gives the reading; lookUpChar then fetches that reading's first row with
    // every column.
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

QList<CharInfo> lookUpNameReadings(db::Database& db, const QString& text)
{
    QList<CharInfo> out;
    for (const char32_t code : text.toUcs4()) {
        const QString word = QString::fromUcs4(&code, 1);
        // Each character takes the first reading names use, or its first reading when none is
        // marked; characters absent from tWord give an empty list and are left out.
        const QStringList readings = nameReadings(db, word);
        if (!readings.isEmpty())
            out << lookUpChar(db, word, readings.first());
    }
    return out;
}

} // namespace analysis
