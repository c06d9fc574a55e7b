#include "scoresql.h"

#include "analysis/error.h"
#include "db/schema.h"
#include "text/characters.h"

#include <QStringList>
#include <algorithm>

namespace generate {

namespace {

// Points up to 31 packed five bits each into one integer, so that the
// expression finds the points of the row with a shift and a mask.
constexpr int bitsPerEntry = 5;
constexpr int entriesPerInteger = 12;
constexpr int wugeIntegers = (scoreMaxStrokes + 1 + entriesPerInteger - 1) / entriesPerInteger;

qint64 pack(const QList<int>& points)
{
    qint64 packed = 0;
    for (qsizetype i = 0; i < points.size(); ++i)
        packed |= qint64(points.at(i) & 31) << (i * bitsPerEntry);
    return packed;
}

// The parameters of the expression, numbered on from the statement's own.
struct Parameters {
    int next;
    QVariantList values;
    QString operator()(const QVariant& value)
    {
        values << value;
        return QStringLiteral("?%1").arg(next++);
    }
};

int firstParameter(RunKind kind) { return kind == RunKind::TwoCharacters ? 11 : 10; }

} // namespace

StatementScore statementScore(const ScoreRun& run, const analysis::CharInfo& first, const WugeBySecondStrokes& wuge,
                              RunKind kind, int secondTone)
{
    const QString& strokes = run.strokeColumn;
    using analysis::Spoken;
    QList<Spoken> surname;
    for (const analysis::CharInfo& c : run.surname)
        surname << c.spoken();
    const Spoken f = first.spoken();
    const QList<Spoken> surnameFirst = surname + QList<Spoken>{f};
    const int givenStart = int(surname.size());
    Parameters p{firstParameter(kind), {}};

    // What the surname with the first character already brings: a bad
    // sound and an unlucky character hold every name down; and the second
    // readings after which the whole name, or the given name, reads like a
    // word of the list.
    int cap = 100;
    if (first.unlucky)
        cap = analysis::unluckyCap;
    QStringList badSeconds;
    if (run.badSounds) {
        if (!run.badSounds->find(analysis::readingKey(surnameFirst)).isEmpty())
            cap = analysis::homophoneCap;
        for (const QString& prefix : {analysis::readingKey(surnameFirst), f.plain}) {
            for (const QString& x : run.badSounds->endingsAfter(prefix)) {
                if (!badSeconds.contains(x))
                    badSeconds << x;
            }
        }
    }

    // Commonness and meaning of the first character: the same for every
    // name of the statement; the second character's grade through a packed
    // table of the five grades' points, none for a character of the other
    // sex than the chosen one.
    const QString other = analysis::otherSexMark(run.sex);
    QList<int> grades;
    for (int g = 0; g <= 4; ++g)
        grades << analysis::gradePoints(g);
    const QString gradeOf = QStringLiteral("((") + p(pack(grades)) + QStringLiteral(">>(grade*5))&31)");
    QString total = p(analysis::commonnessPoints(first.level, first.grade) + analysis::charMeaningPoints(first, run.sex))
        + QStringLiteral("+commonness+")
        + (other.isEmpty() ? gradeOf
                           : QStringLiteral("case sex when ") + p(other) + QStringLiteral(" then 0 else ") + gradeOf
                   + QStringLiteral(" end"));

    // Sound: the pairs of the surname with the first character cost the
    // same in every name; the tones by the second tone (the same for all in
    // a tone-pattern run, else from a packed table); the pair of the two
    // given characters; the surname's syllables again in the second one.
    // Syllables are compared as numbers (tWord.sound, analysis::soundCode).
    int soundBase = analysis::soundMax - analysis::pairPenalty(surnameFirst, givenStart);
    QList<int> tonePoints;
    for (int t = 0; t <= 4; ++t)
        tonePoints << analysis::tonePenalty(surnameFirst + QList<Spoken>{Spoken{QString(), QString(), t}});
    int mostLost = 10;
    QString sound;
    if (kind == RunKind::TwoCharacters) {
        soundBase -= tonePoints.value(secondTone);
    } else {
        sound = QStringLiteral("-((") + p(pack(tonePoints)) + QStringLiteral(">>(YD*5))&31)");
        mostLost += *std::max_element(tonePoints.cbegin(), tonePoints.cend());
    }
    const int firstSound = analysis::soundCode(f.plain);
    sound += QStringLiteral("-case when sound=") + p(firstSound) + QStringLiteral(" then (case when Word=") + p(f.word)
        + QStringLiteral(" then 0 else 10 end)");
    if (!analysis::splitSyllable(f.plain).initial.isEmpty())
        sound += QStringLiteral(" when sound/%1=").arg(analysis::soundCodeInitialFactor)
            + p(firstSound / analysis::soundCodeInitialFactor) + QStringLiteral(" then 5");
    sound += QStringLiteral(" when sound%") + QString::number(analysis::soundCodeInitialFactor) + QLatin1Char('=')
        + p(firstSound % analysis::soundCodeInitialFactor) + QStringLiteral(" then 5 else 0 end");
    // The surname's syllables are never beside the second character.
    QList<int> codes;
    QList<int> points;
    for (const Spoken& sp : surname) {
        const int lost = analysis::pairFault(sp, Spoken{QString(), sp.plain, 0}, false, false).points;
        const qsizetype at = codes.indexOf(analysis::soundCode(sp.plain));
        if (at >= 0) {
            points[at] += lost;
        } else {
            codes << analysis::soundCode(sp.plain);
            points << lost;
        }
    }
    // (None when the dictionary does not know the surname.)
    if (!codes.isEmpty()) {
        sound += QStringLiteral("-case sound");
        for (qsizetype i = 0; i < codes.size(); ++i) {
            sound += QStringLiteral(" when ") + p(codes.at(i)) + QStringLiteral(" then ") + p(points.at(i));
            mostLost += points.at(i);
        }
        sound += QStringLiteral(" else 0 end");
    }
    // The part never falls below 0; only a statement where it could pays
    // for the check.
    const QString base = p(soundBase);
    total += soundBase >= mostLost ? QStringLiteral("+(") + base + sound + QLatin1Char(')')
                                   : QStringLiteral("+max(0, ") + base + sound + QLatin1Char(')');

    // 五格 and 三才 by the second character's stroke count, from packed
    // tables; nothing when no count earns points (the 五格 not known), and
    // 0 for a character without a count.
    QList<int> wugePoints;
    for (int s = 0; s < wugeIntegers * entriesPerInteger; ++s)
        wugePoints << (s >= 1 && s <= scoreMaxStrokes ? analysis::wugePartPoints(wuge(s), run.sex) : 0);
    if (std::any_of(wugePoints.cbegin(), wugePoints.cend(), [](int points) { return points > 0; })) {
        total += QStringLiteral("+ifnull(((case %1/%2").arg(strokes).arg(entriesPerInteger);
        for (int i = 0; i < wugeIntegers; ++i)
            total += QStringLiteral(" when %1 then ").arg(i)
                + p(pack(wugePoints.mid(i * entriesPerInteger, entriesPerInteger)));
        total += QStringLiteral(" else 0 end)>>(") + strokes + QStringLiteral("%") + QString::number(entriesPerInteger)
            + QStringLiteral("*%1))&31, 0)").arg(bitsPerEntry);
    }

    // The pairs held down with this surname and first character.
    const QString surnameText = [&] {
        QString t;
        for (const analysis::CharInfo& c : run.surname)
            t += c.word;
        return t;
    }();
    QStringList held = run.badSounds ? run.badSounds->heldSeconds(surnameText, f.word) : QStringList();
    if (run.badSounds) {
        for (const QString& x : run.badSounds->wordsAfter(f.word)) {
            if (run.badSounds->word(f.word + x).count >= analysis::wordCapCount && !held.contains(x))
                held << x;
        }
    }

    // 搭配: the pair of the two given characters (analysis::pairKind). A
    // boy's character with a girl's first; then the words the first
    // character starts: a word of good meaning earns the most when both
    // characters are of good grade, an everyday word nothing.
    QStringList good, everyday;
    if (run.badSounds) {
        for (const QString& x : run.badSounds->wordsAfter(f.word)) {
            const analysis::KnownWord w = run.badSounds->word(f.word + x);
            if (analysis::isWordOfMeaning(w))
                good << x;
            if (analysis::isEverydayWord(w))
                everyday << x;
        }
    }
    const auto inList = [&](const QStringList& words) {
        QStringList places;
        for (const QString& x : words)
            places << p(x);
        return QStringLiteral("Word in (") + places.join(QLatin1Char(',')) + QLatin1Char(')');
    };
    QString pair;
    // After a character names put last every pair is odd: the part is 0,
    // and the lists need no parameters.
    if (first.lastOnly) {
        good.clear();
        everyday.clear();
    }
    // A pair held down earns nothing for its pairing, whatever its kind.
    const QStringList listed = run.badSounds ? run.badSounds->heldSeconds(surnameText, f.word) : QStringList();
    if (!listed.isEmpty() && !first.lastOnly)
        pair += QStringLiteral(" when ") + inList(listed) + QStringLiteral(" then ") + QString::number(analysis::pairOddPoints);
    if (!first.sex.isEmpty() && !first.lastOnly)
        pair += QStringLiteral(" when sex=") + p(first.sex == QStringLiteral("男") ? QStringLiteral("女") : QStringLiteral("男"))
            + QStringLiteral(" then ") + QString::number(analysis::pairOddPoints);
    // A second character names put first (文家) comes before the words: the
    // words it ends are nouns, no names.
    if (!first.lastOnly)
        pair += QStringLiteral(" when lastonly=%1 then %2").arg(analysis::placeFirst).arg(analysis::pairOddPoints);
    if (first.grade >= analysis::pairWordGrade && !good.isEmpty())
        pair += QStringLiteral(" when ") + inList(good) + QStringLiteral(" and grade>=%1 then %2")
                                                              .arg(analysis::pairWordGrade)
                                                              .arg(analysis::pairWordPoints);
    if (!everyday.isEmpty())
        pair += QStringLiteral(" when ") + inList(everyday) + QStringLiteral(" then ") + QString::number(analysis::pairOddPoints);
    // Two common characters that seldom fit a name (analysis::pairKind).
    if (first.grade <= 1 && first.level == 1)
        pair += QStringLiteral(" when grade<=1 and level=1 then %1").arg(analysis::pairOddPoints);
    // Both characters in the places names give them (analysis::pairKind).
    if (first.grade >= analysis::pairWordGrade) {
        pair += QStringLiteral(" when ")
            + (first.firstOnly ? QString() : QStringLiteral("lastonly=%1 and ").arg(analysis::placeLast))
            + QStringLiteral("grade>=%1 then %2").arg(analysis::pairWordGrade).arg(analysis::pairPlacedPoints);
    }
    if (first.lastOnly)
        total += QStringLiteral("+%1").arg(analysis::pairOddPoints);
    else
        total += pair.isEmpty() ? QStringLiteral("+%1").arg(analysis::pairPlainPoints)
                            : QStringLiteral("+case") + pair + QStringLiteral(" else %1 end").arg(analysis::pairPlainPoints);

    // 生辰: the points of the first character's element with each element
    // the second may bring, and the other parts nine tenths.
    if (!run.birth.isEmpty()) {
        analysis::CharInfo second;
        QString byElement = QStringLiteral("case wuxing");
        for (const analysis::Element e : analysis::allElements) {
            second.element = analysis::elementChar(e);
            byElement += QStringLiteral(" when '%1' then ").arg(second.element)
                + QString::number(analysis::birthPoints({first, second}, run.birth));
        }
        second.element.clear();
        byElement += QStringLiteral(" else ") + QString::number(analysis::birthPoints({first, second}, run.birth))
            + QStringLiteral(" end");
        total = QStringLiteral("max(0, (") + total + QStringLiteral(")*9/10+") + byElement + QLatin1Char(')');
    }

    // The caps: a bad-sounding reading, an unlucky character, a pair held
    // down (as low as an unlucky character).
    static_assert(analysis::pairCap == analysis::unluckyCap, "one cap for an unlucky character and a held pair");
    if (!run.birth.isEmpty())
        total = QStringLiteral("min(100, %1)").arg(total);
    const auto capped = [&](int limit) { return QStringLiteral("min(%1, %2)").arg(limit).arg(total); };
    QString badSecond;
    if (!badSeconds.isEmpty() && cap != analysis::homophoneCap) {
        QStringList places;
        for (const QString& x : badSeconds)
            places << p(analysis::soundCode(x));
        badSecond = QStringLiteral("sound in (") + places.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    // (Only a statement without a cap of its own tests for them: its
    // parameters are made only where they are used.)
    QStringList lowConditions;
    if (cap == 100 && !run.unluckyLeftOut)
        lowConditions << QStringLiteral("xiong='1'");
    if (cap == 100 && !held.isEmpty())
        lowConditions << inList(held);
    const QString low = lowConditions.join(QStringLiteral(" or "));
    StatementScore s;
    if (cap == analysis::homophoneCap)
        s.expression = capped(analysis::homophoneCap);
    else if (cap == analysis::unluckyCap && badSecond.isEmpty())
        s.expression = capped(analysis::unluckyCap);
    else if (cap == analysis::unluckyCap)
        s.expression = QStringLiteral("case when ") + badSecond + QStringLiteral(" then ")
            + capped(analysis::homophoneCap) + QStringLiteral(" else ") + capped(analysis::unluckyCap)
            + QStringLiteral(" end");
    else if (low.isEmpty() && badSecond.isEmpty())
        s.expression = total;
    else
        s.expression = QStringLiteral("case ")
            + (badSecond.isEmpty() ? QString()
                                   : QStringLiteral("when ") + badSecond + QStringLiteral(" then ")
                                         + capped(analysis::homophoneCap) + QLatin1Char(' '))
            + (low.isEmpty() ? QString()
                             : QStringLiteral("when ") + low + QStringLiteral(" then ") + capped(analysis::unluckyCap)
                                   + QLatin1Char(' '))
            + QStringLiteral("else ") + total + QStringLiteral(" end");
    s.values = p.values;
    return s;
}

QString scoredRowStatement(RunKind kind, const QString& filter, const StatementScore& score)
{
    static const QString columns =
        QStringLiteral("insert into %1(Name,PY,YD,py1,wuxing,strokes,fnORln,sex,xiong,score) ").arg(db::names::tName);
    if (kind == RunKind::OneCharacter)
        return columns + QStringLiteral("values(?,?,?,?,?,?,?,?,?,?)");
    QString s = columns
        + QStringLiteral("select ?1||Word,(?2||PY),(?3||cast(YD as text)),(?4||PY1),(?5||wuxing) ,(?6+strokes) ,"
                         "(?7||fnORln) ,(?8||sex) ,(?9+xiong) ,")
        + score.expression;
    if (kind == RunKind::TwoCharacters)
        s += QStringLiteral(" from tWord where yd=?10 ") + filter;
    else
        s += QStringLiteral(" from tWord where   1=1 ") + filter;
    return s;
}

namespace {

// The classes with the tables of the 五格 when the data file has them;
// wugeClasses itself says "not known" for a character without strokes.
analysis::WugeClasses classesWith(const QList<int>& surname, const QList<int>& given,
                                  const analysis::WuGeTables* tables)
{
    if (tables)
        return analysis::wugeClasses(surname, given, *tables);
    analysis::WugeClasses none;
    none.known = false;
    return none;
}

} // namespace

WugeBySecondStrokes wugeFor(const QList<int>& surnameStrokes, int firstStrokes, const analysis::WuGeTables* tables)
{
    return [=](int secondStrokes) { return classesWith(surnameStrokes, {firstStrokes, secondStrokes}, tables); };
}

RunScorer::RunScorer(db::Database& db, const QString& surname, const QString& surnamePy, analysis::Sex sex,
                     bool unluckyLeftOut, analysis::ElementPreference birth)
    : bad_(analysis::ScoreLists::load(db)), strokes_(db)
{
    run_.birth = birth;
    run_.surname = analysis::lookUpName(db, surname, surnamePy);
    run_.sex = sex;
    run_.badSounds = &bad_;
    run_.unluckyLeftOut = unluckyLeftOut;
    run_.strokeColumn = QStringLiteral("kxStrokes");
    try {
        tables_ = analysis::WuGeTables::load(db);
    } catch (const analysis::Error&) {
        // No 五格 data: that part is not known; the page "五格" says why.
    }
    for (const QString& c : text::characters(surname))
        surnameStrokes_ << namingStrokes(c);
}

int RunScorer::namingStrokes(const QString& word)
{
    // A data file without the 五格 tables has no naming strokes either.
    if (!tables_)
        return 0;
    const std::optional<analysis::CharStrokes> s = strokes_.find(word);
    return s ? s->strokes : 0;
}

WugeBySecondStrokes RunScorer::wugeFor(const analysis::CharInfo& first)
{
    const int firstStrokes = namingStrokes(first.word);
    const WugeBySecondStrokes classes = generate::wugeFor(surnameStrokes_, firstStrokes, tables_ ? &*tables_ : nullptr);
    auto it = wuge_.find(firstStrokes);
    if (it == wuge_.end()) {
        auto table = std::make_shared<std::vector<analysis::WugeClasses>>();
        for (int s = 0; s <= scoreMaxStrokes; ++s)
            table->push_back(classes(s));
        it = wuge_.emplace(firstStrokes, std::move(table)).first;
    }
    return [table = it->second, classes](int secondStrokes) {
        return secondStrokes >= 0 && size_t(secondStrokes) < table->size() ? table->at(size_t(secondStrokes))
                                                                            : classes(secondStrokes);
    };
}

StatementScore RunScorer::statementFor(const analysis::CharInfo& first, RunKind kind, int secondTone)
{
    return statementScore(run_, first, wugeFor(first), kind, secondTone);
}

analysis::WugeClasses RunScorer::classesOf(const QList<analysis::CharInfo>& given)
{
    QList<int> counts;
    for (const analysis::CharInfo& c : given)
        counts << namingStrokes(c.word);
    return classesWith(surnameStrokes_, counts, tables_ ? &*tables_ : nullptr);
}

analysis::Score RunScorer::score(const QList<analysis::CharInfo>& given)
{
    return analysis::scoreName({run_.surname, given, classesOf(given), run_.sex, run_.birth}, bad_);
}

} // namespace generate
