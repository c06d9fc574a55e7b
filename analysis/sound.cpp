/*
 * Scores how a full Chinese name sounds read aloud. splitSyllable turns a toneless reading into
 * the initial and final a listener hears. soundCode packs those parts into one number, and
 * pairFault compares them. toneFault looks at the run of tones, and pairFaults walks the pairs
 * that touch the given name, each fault carrying points and a Chinese reason. The two static
 * tables are built once, and their order fixes the codes.
 */
#include "sound.h"

#include <QStringList>

namespace analysis {

QString quoted(const QString& word) { return QStringLiteral("「%1」").arg(word); }

namespace {

QString toneName(int tone)
{
    static const char* const names[] = {"轻声", "第一声", "第二声", "第三声", "第四声"};
    // A tone outside 0 to 4 is named "?" instead of indexing past the table.
    return QString::fromUtf8(tone >= 0 && tone <= 4 ? names[tone] : "?");
}

// The final as a parent reads it in pinyin: ü rather than v.
QString shownFinal(const QString& final)
{
    if (final == QLatin1String("-i"))
        return QStringLiteral("i");
    QString f = final;
    // Only the shown text changes: "ve" becomes "üe" and "-i" is shown as plain "i".
    return f.replace(QLatin1Char('v'), QChar(0x00FC));
}

const QStringList& initials()
{
    // Place 0 is the empty initial, so a syllable without one still finds an index and codes to a
    // number below 64.
    static const QStringList list{
        QString(),           QStringLiteral("b"),  QStringLiteral("p"),  QStringLiteral("m"),
        QStringLiteral("f"), QStringLiteral("d"),  QStringLiteral("t"),  QStringLiteral("n"),
        QStringLiteral("l"), QStringLiteral("g"),  QStringLiteral("k"),  QStringLiteral("h"),
        QStringLiteral("j"), QStringLiteral("q"),  QStringLiteral("x"),  QStringLiteral("zh"),
        QStringLiteral("ch"), QStringLiteral("sh"), QStringLiteral("r"), QStringLiteral("z"),
        QStringLiteral("c"), QStringLiteral("s"),
    };
    return list;
}

// Every final of Mandarin as splitSyllable writes it; a place never changes
// once given, since data files hold the numbers.
const QStringList& finals()
{
    // Place 0 holds the placeholder "-", so real finals count from 1. All 42 places stay below
    // soundCodeInitialFactor, which keeps initial and final apart in one code.
    static const QStringList list = QStringLiteral(
        "- a o e i -i u v ai ei ao ou an en ang eng ong er ia io ie iao iu ian in iang ing iong "
        "ua uo uai ui uan un uang ueng ve van vn m n ng")
                                        .split(QLatin1Char(' '));
    return list;
}

} // namespace

SyllableParts splitSyllable(const QString& s)
{
    SyllableParts p;
    // A nasal alone (m, n, ng) has no initial; hm and hng have h.
    if (s == QLatin1String("m") || s == QLatin1String("n") || s == QLatin1String("ng")) {
        p.final = s;
        return p;
    }
    // The two-letter initials are tested before the one-letter ones; otherwise "zhang" would split
    // as "z" + "hang".
    if (s.startsWith(QLatin1String("zh")) || s.startsWith(QLatin1String("ch")) || s.startsWith(QLatin1String("sh")))
        p.initial = s.left(2);
    else if (!s.isEmpty() && QLatin1String("bpmfdtnlgkhjqxrzcs").contains(s.at(0)))
        p.initial = s.left(1);
    QString rest = s.mid(p.initial.size());

    // Examples: "yang" becomes "iang", "yue" becomes "ve", "yuan" becomes "van" and "wo" becomes
    // "uo". These rewrites run only when there is no initial.
    if (p.initial.isEmpty() && rest.startsWith(QLatin1Char('y'))) {
        // yu yue yuan yun are ü; yi yin ying drop the y; you is iu as in
        // liu; the others put i in place of y.
        if (rest.startsWith(QLatin1String("yu")))
            rest = QLatin1Char('v') + rest.mid(2);
        else if (rest.startsWith(QLatin1String("yi")))
            rest = rest.mid(1);
        else if (rest == QLatin1String("you"))
            rest = QStringLiteral("iu");
        else
            rest = QLatin1Char('i') + rest.mid(1);
    } else if (p.initial.isEmpty() && rest.startsWith(QLatin1Char('w'))) {
        // wu drops the w; wei and wen are ui and un as in gui and lun.
        if (rest.startsWith(QLatin1String("wu")))
            rest = rest.mid(1);
        else if (rest == QLatin1String("wei"))
            rest = QStringLiteral("ui");
        else if (rest == QLatin1String("wen"))
            rest = QStringLiteral("un");
        else
            rest = QLatin1Char('u') + rest.mid(1);
    } else if ((p.initial == QLatin1String("j") || p.initial == QLatin1String("q") || p.initial == QLatin1String("x"))
               && rest.startsWith(QLatin1Char('u'))) {
        // After j, q and x pinyin writes ü as u.
        rest[0] = QLatin1Char('v');
    }
    // The i after z, c, s, zh, ch, sh and r.
    if (rest == QLatin1String("i") && QStringLiteral("z c s zh ch sh r").split(QLatin1Char(' ')).contains(p.initial))
        rest = QStringLiteral("-i");
    // Examples: "shi" ends as initial "sh" and final "-i", "ju" as "j" and "v", and "lv" keeps its
    // "v".
    p.final = rest;
    return p;
}

int soundCode(const QString& plain)
{
    const SyllableParts p = splitSyllable(plain);
    // Example: "zhang" has initial index 15 and final index 15, so its code is 15 × 64 + 15 = 975.
    // An unknown part, or the placeholder final, gives −1.
    const qsizetype initial = initials().indexOf(p.initial);
    const qsizetype final = finals().indexOf(p.final);
    if (initial < 0 || final <= 0)
        return -1;
    return int(initial) * soundCodeInitialFactor + int(final);
}

SoundFault toneFault(const QList<Spoken>& name)
{
    // The first run of three equal tones is returned at once for 12 points, before the 6-point
    // all-level or all-oblique test is reached.
    for (qsizetype i = 0; i + 2 < name.size(); ++i) {
        const int t = name.at(i).tone;
        if (name.at(i + 1).tone == t && name.at(i + 2).tone == t) {
            const QString three = quoted(name.at(i).word) + quoted(name.at(i + 1).word) + quoted(name.at(i + 2).word);
            if (t == 3)
                return {12, QStringLiteral("%1连续三个第三声，连读要变调，读起来拗口").arg(three)};
            return {12, QStringLiteral("%1连续三个%2，读来平板").arg(three, toneName(t))};
        }
    }
    bool allLevel = true;
    bool allOblique = true;
    for (const Spoken& s : name) {
        allLevel = allLevel && isLevelTone(s.tone);
        allOblique = allOblique && !isLevelTone(s.tone);
    }
    // One character, or mixed tones, costs 0 points but still carries a reason. Tones 1, 2, 1 are
    // all level and cost 6.
    if (name.size() >= 2 && (allLevel || allOblique))
        return {6, QStringLiteral("全是%1，读来少了起伏").arg(allLevel ? QStringLiteral("平声") : QStringLiteral("仄声"))};
    return {0, QStringLiteral("平仄相间，读来有起伏")};
}

SoundFault pairFault(const Spoken& a, const Spoken& b, bool neighbours, bool doubledName)
{
    const QString both = quoted(a.word) + quoted(b.word);
    // Sameness is checked first, so neighbours that read alike cost 10 rather than 5. A doubled
    // name costs nothing here.
    if (a.plain == b.plain) {
        if (doubledName)
            return {};
        if (neighbours)
            return {10, QStringLiteral("%1同音（%2），读来重复").arg(both, a.plain)};
        return {5, QStringLiteral("%1同音（%2），名字里重复").arg(both, a.plain)};
    }
    // Apart from sameness, only neighbours are compared.
    if (!neighbours)
        return {};
    const SyllableParts pa = splitSyllable(a.plain);
    const SyllableParts pb = splitSyllable(b.plain);
    // The initial counts only when present, so "an" and "ou" do not match on it. "zhang" and
    // "zhou" cost 5 for "zh".
    if (!pa.initial.isEmpty() && pa.initial == pb.initial)
        return {5, QStringLiteral("%1声母相同（%2），连读绕口").arg(both, pa.initial)};
    if (pa.final == pb.final)
        return {5, QStringLiteral("%1韵母相同（%2），连读绕口").arg(both, shownFinal(pa.final))};
    return {};
}

QList<SoundFault> pairFaults(const QList<Spoken>& name, int givenStart)
{
    QList<SoundFault> faults;
    // j starts at givenStart and i runs below j, so each pair has its later member in the given
    // name and pairs inside the surname are never visited. With three characters and givenStart 1
    // the pairs are (0,1), (0,2) and (1,2).
    for (qsizetype j = givenStart; j < name.size(); ++j) {
        for (qsizetype i = 0; i < j; ++i) {
            // Only the first two given characters can be doubled, and only when both character and
            // reading agree.
            const bool doubled = i == givenStart && j == givenStart + 1 && name.at(i).word == name.at(j).word
                && name.at(i).plain == name.at(j).plain;
            const SoundFault f = pairFault(name.at(i), name.at(j), j == i + 1, doubled);
            // Pairs that cost nothing are left out of the list.
            if (f.points > 0)
                faults << f;
        }
    }
    return faults;
}

QString readingKey(const QList<Spoken>& syllables)
{
    QStringList plains;
    for (const Spoken& s : syllables)
        plains << s.plain;
    return plains.join(QLatin1Char(' '));
}

} // namespace analysis
