#include "scoresql.h"

#include <QSet>
#include <QStringList>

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

int slotsFor(int needed) { return qMax(8, (needed + 7) / 8 * 8); }

} // namespace

int scoreParameterCount(int badSlots) { return badSlots + 14 + wugeIntegers; }

QString scoreExpression(int p, int badSlots, const QString& strokes)
{
    // The parameters, numbered from p (see statementScore).
    int n = p;
    const auto next = [&n] { return QStringLiteral("?%1").arg(n++); };
    const QString cap = next();
    QStringList bad;
    for (int i = 0; i < badSlots; ++i)
        bad << next();
    const QString common = next(), soundBase = next(), tones = next();
    const QString firstPlain = next(), firstWord = next(), firstInitial = next(), firstFinal = next();
    const QString surname1 = next(), surname1Points = next(), surname2 = next(), surname2Points = next();
    QStringList wuge;
    for (int i = 0; i < wugeIntegers; ++i)
        wuge << QStringLiteral("when %1 then %2").arg(i).arg(next());
    const QString meaningBase = next(), otherSex = next();

    const QString x = strokes;
    // Written out piece by piece: SQL's % would read as a placeholder of arg().
    return QStringLiteral("min(") + cap + QStringLiteral(", ")
        // the caps: a bad-sounding reading, an unlucky character
        + QStringLiteral("case when PY1 in (") + bad.join(QLatin1Char(',')) + QStringLiteral(") then ")
        + QString::number(analysis::homophoneCap) + QStringLiteral(" when xiong='1' then ")
        + QString::number(analysis::unluckyCap) + QStringLiteral(" else 100 end, ")
        // commonness
        + common + QStringLiteral("+commonness")
        // sound: the tones, the pair with the first character, repeats of the surname
        + QStringLiteral("+max(0, ") + soundBase + QStringLiteral("-((") + tones + QStringLiteral(">>(YD*5))&31)")
        + QStringLiteral("-case when PY1=") + firstPlain + QStringLiteral(" then (case when Word=") + firstWord
        + QStringLiteral(" then 0 else 10 end) when shengmu=") + firstInitial + QStringLiteral(" then 5 when yunmu=")
        + firstFinal + QStringLiteral(" then 5 else 0 end")
        + QStringLiteral("-case PY1 when ") + surname1 + QStringLiteral(" then ") + surname1Points
        + QStringLiteral(" when ") + surname2 + QStringLiteral(" then ") + surname2Points + QStringLiteral(" else 0 end)")
        // 五格 and 三才 by the stroke count
        + QStringLiteral("+(((case ") + x + QStringLiteral("/%1 ").arg(entriesPerInteger) + wuge.join(QLatin1Char(' '))
        + QStringLiteral(" else 0 end)>>(") + x + QStringLiteral("%") + QString::number(entriesPerInteger) + QStringLiteral("*%1))&31)").arg(bitsPerEntry)
        // meaning: characters of the other sex
        + QStringLiteral("+") + meaningBase + QStringLiteral("-case sex when ") + otherSex + QStringLiteral(" then ")
        + QString::number(analysis::otherSexPoints) + QStringLiteral(" else 0 end)");
}

StatementScore statementScore(const ScoreRun& run, const analysis::CharInfo& first, const WugeBySecondStrokes& wuge)
{
    using analysis::Spoken;
    QList<Spoken> surname;
    for (const analysis::CharInfo& c : run.surname)
        surname << c.spoken();
    const Spoken f = first.spoken();
    const int givenStart = int(surname.size());

    // The caps that the surname with the first character already brings.
    int cap = 100;
    if (first.unlucky)
        cap = analysis::unluckyCap;
    QStringList badSeconds;
    if (run.badSounds) {
        if (!run.badSounds->find(analysis::readingKey(surname + QList<Spoken>{f})).isEmpty())
            cap = analysis::homophoneCap;
        // The second readings after which the whole name, or the given name,
        // reads like a word of the list.
        for (const QString& prefix : {analysis::readingKey(surname + QList<Spoken>{f}), f.plain}) {
            for (const QString& x : run.badSounds->endingsAfter(prefix)) {
                if (!badSeconds.contains(x))
                    badSeconds << x;
            }
        }
    }

    StatementScore s;
    s.badSlots = slotsFor(int(badSeconds.size()));
    s.values << cap;
    for (int i = 0; i < s.badSlots; ++i)
        s.values << (i < badSeconds.size() ? QVariant(badSeconds.at(i)) : QVariant());
    s.values << analysis::commonnessPoints(first.level, first.frequency);

    // The pairs of the surname with the first character lose the same
    // points in every name of the statement.
    s.values << analysis::soundMax - analysis::pairPenalty(surname + QList<Spoken>{f}, givenStart);
    QList<int> tonePoints;
    for (int t = 0; t <= 4; ++t)
        tonePoints << analysis::tonePenalty(surname + QList<Spoken>{f, Spoken{QString(), QString(), t}});
    s.values << pack(tonePoints);

    const analysis::SyllableParts parts = analysis::splitSyllable(f.plain);
    s.values << f.plain << f.word << (parts.initial.isEmpty() ? QVariant() : QVariant(parts.initial)) << parts.final;

    // The surname's syllables are never beside the second character: the
    // same syllable there costs the points of a repeat at a distance.
    QList<QString> plains;
    QList<int> points;
    for (const Spoken& sp : surname) {
        const Spoken probe{QString(), sp.plain, 0};
        const int lost = analysis::pairFault(sp, probe, false, false).points;
        const qsizetype at = plains.indexOf(sp.plain);
        if (at >= 0) {
            points[at] += lost;
        } else {
            plains << sp.plain;
            points << lost;
        }
    }
    for (int i = 0; i < 2; ++i) {
        s.values << (i < plains.size() ? QVariant(plains.at(i)) : QVariant());
        s.values << (i < points.size() ? points.at(i) : 0);
    }

    QList<int> wugePoints;
    for (int strokes = 0; strokes < wugeIntegers * entriesPerInteger; ++strokes)
        wugePoints << (strokes >= 1 && strokes <= scoreMaxStrokes ? analysis::wugePoints(wuge(strokes)) : 0);
    for (int i = 0; i < wugeIntegers; ++i)
        s.values << pack(wugePoints.mid(i * entriesPerInteger, entriesPerInteger));

    const QString other = analysis::otherSexMark(run.sex);
    s.values << analysis::meaningPoints({first}, run.sex) << (other.isEmpty() ? QVariant() : QVariant(other));
    return s;
}

QString scoredRowStatement(RunKind kind, const QString& filter, int badSlots, const QString& strokeColumn)
{
    static const QString columns = QStringLiteral("insert into TName(Name,PY,YD,py1,wuxing,strokes,fnORln,sex,xiong,score) ");
    if (kind == RunKind::OneCharacter)
        return columns + QStringLiteral("values(?,?,?,?,?,?,?,?,?,?)");
    QString s = columns
        + QStringLiteral("select ?1||Word,(?2||PY),(?3||cast(YD as text)),(?4||PY1),(?5||wuxing) ,(?6+strokes) ,"
                         "(?7||fnORln) ,(?8||sex) ,(?9+xiong) ,");
    if (kind == RunKind::TwoCharacters)
        s += scoreExpression(11, badSlots, strokeColumn) + QStringLiteral(" from tWord where yd=?10 ") + filter;
    else
        s += scoreExpression(10, badSlots, strokeColumn) + QStringLiteral(" from tWord where   1=1 ") + filter;
    return s;
}

} // namespace generate
