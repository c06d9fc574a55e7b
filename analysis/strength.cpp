/*
 * Weighs a four-pillar chart to decide whether the day master is weak, balanced or strong, and
 * which elements suit it. readStrength turns each visible stem and each branch's hidden stems into
 * scored ForceParts. It sums them per element and into helping versus opposing, makes a percentage
 * of the helping share, and picks favourable and unfavourable elements. explanation and
 * strengthMethodText then describe the same reading and weights in Chinese. The produce and
 * control tables underlie relationOf and seasonOf; the anonymous helpers only score shares or
 * format text.
 */
#include "strength.h"

namespace analysis {

namespace {

namespace w = strengthWeights;

// Indexed by Element (金 木 水 火 土).
constexpr Element produces[elementCount] = {Element::Water, Element::Fire, Element::Wood, Element::Earth,
                                            Element::Metal};
// produces[e] is the element e produces and controls[e] the element e controls, in Element order.
// For example, Metal produces Water and controls Wood, and Wood produces Fire and controls Earth.
constexpr Element controls[elementCount] = {Element::Wood, Element::Earth, Element::Fire, Element::Metal,
                                            Element::Water};

// Indexed by ForcePart::pillar: 0 year, 1 month, 2 day, 3 hour.
const QString pillarNames = QStringLiteral("年月日时");

// The points of each hidden stem of a branch, main stem first; `factor` 3 for
// the month branch.
std::vector<int> hiddenShares(int stems, int factor)
{
    // Any count other than 1 or 2 takes the three-share split. readStrength reads only as many
    // shares as the branch holds.
    switch (stems) {
    case 1:
        return {w::branch * factor};
    case 2:
        return {w::mainOfTwo * factor, w::otherOfTwo * factor};
    default:
        return {w::mainOfThree * factor, w::middleOfThree * factor, w::residualOfThree * factor};
    }
}

QString hiddenRole(int index, int stems)
{
    // The first stem is the main one. The second is middle, whether of two or of three, and only
    // the third of three is residual.
    if (index == 0)
        return QStringLiteral("本气");
    if (stems == 2 || index == 1)
        return QStringLiteral("中气");
    return QStringLiteral("余气");
}

// "印（火）、比劫（土）"
QString relationsText(const StrengthReading& r, std::initializer_list<Relation> relations)
{
    // Each relation is shown with the element it means for this day master; for a Wood day master,
    // 印 reads 印（水）.
    QStringList parts;
    for (Relation rel : relations)
        parts << QStringLiteral("%1（%2）").arg(relationName(rel)).arg(elementChar(relationElement(r.dayMasterElement, rel)));
    return parts.join(QStringLiteral("、"));
}

// "年支辰藏戊（本气 6 分）、日支戌藏戊（本气 6 分）", "月干丙（印 10 分）"
QString partsText(const StrengthReading& r, bool inBranches, std::initializer_list<Relation> relations)
{
    QStringList parts;
    // A part is kept only when its place, branch or stem, is the one asked for and its relation is
    // listed. Branch parts show their role and stem parts their relation.
    for (const ForcePart& p : r.parts) {
        if (p.inBranch() != inBranches || std::find(relations.begin(), relations.end(), p.relation) == relations.end())
            continue;
        const QChar pillar = pillarNames.at(p.pillar);
        if (inBranches)
            parts << QStringLiteral("%1支%2藏%3（%4 %5 分）")
                         .arg(pillar)
                         .arg(p.branch)
                         .arg(p.character)
                         .arg(p.role)
                         .arg(p.points);
        else
            parts << QStringLiteral("%1干%2（%3 %4 分）").arg(pillar).arg(p.character).arg(relationName(p.relation)).arg(p.points);
    }
    return parts.join(QStringLiteral("、"));
}

} // namespace

// producedBy(e) returns the element that e produces, and controlledBy(e) the element that e
// controls.
Element producedBy(Element e) { return produces[int(e)]; }
Element controlledBy(Element e) { return controls[int(e)]; }

Relation relationOf(Element dayMaster, Element other)
{
    // The checks run in the order Companion, Resource, Output, Wealth, and the element left over
    // controls the day master. For Wood, that gives Wood companion, Water resource, Fire output,
    // Earth wealth and Metal officer.
    if (other == dayMaster)
        return Relation::Companion;
    if (producedBy(other) == dayMaster)
        return Relation::Resource;
    if (producedBy(dayMaster) == other)
        return Relation::Output;
    if (controlledBy(dayMaster) == other)
        return Relation::Wealth;
    return Relation::Officer;
}

Element relationElement(Element dayMaster, Relation r)
{
    // Searches the five elements for the one in relation r. The final line is reached only if none
    // matches.
    for (Element e : allElements)
        if (relationOf(dayMaster, e) == r)
            return e;
    return dayMaster;
}

QString relationName(Relation r)
{
    switch (r) {
    case Relation::Companion:
        return QStringLiteral("比劫");
    case Relation::Resource:
        return QStringLiteral("印");
    case Relation::Output:
        return QStringLiteral("食伤");
    case Relation::Wealth:
        return QStringLiteral("财");
    case Relation::Officer:
        return QStringLiteral("官杀");
    }
    return {};
}

QString seasonName(Season s)
{
    // One character per Season in declaration order, picked by index.
    static const QString names = QStringLiteral("旺相休囚死");
    return names.at(int(s));
}

// 当令者旺，令生者相，生令者休，克令者囚，令克者死.
Season seasonOf(Element dayMaster, QChar monthBranch)
{
    // A month branch without an element falls back to the day master and so reads as Prosperous. A
    // Wood day master in a Water month is Prime, since Water produces Wood.
    const Element season = branchElement(monthBranch).value_or(dayMaster);
    if (dayMaster == season)
        return Season::Prosperous;
    if (producedBy(season) == dayMaster)
        return Season::Prime;
    if (producedBy(dayMaster) == season)
        return Season::Resting;
    if (controlledBy(dayMaster) == season)
        return Season::Confined;
    return Season::Dead;
}

QString strengthName(Strength s)
{
    switch (s) {
    case Strength::Weak:
        return QStringLiteral("身弱");
    case Strength::Balanced:
        return QStringLiteral("中和");
    case Strength::Strong:
        return QStringLiteral("身强");
    }
    return {};
}

StrengthReading readStrength(const Chart& c)
{
    StrengthReading r;
    // The optional element lookups are dereferenced without a check, so the day stem and month
    // branch must have elements.
    r.dayMaster = c.day.stem;
    r.dayMasterElement = *stemElement(c.day.stem);
    r.monthBranch = c.month.branch;
    r.seasonElement = *branchElement(c.month.branch);
    r.season = seasonOf(r.dayMasterElement, c.month.branch);
    r.withoutHour = !c.hour;

    // Each part adds its points to its element's total and to helping or opposing, as its helps()
    // says. The totals decide the Balanced case; the two sums give the percentage.
    auto add = [&r](int pillar, QChar branch, const QString& role, QChar character, int points) {
        ForcePart p;
        p.pillar = pillar;
        p.branch = branch;
        p.role = role;
        p.character = character;
        p.element = *stemElement(character);
        p.relation = relationOf(r.dayMasterElement, p.element);
        p.points = points;
        r.parts.push_back(p);
        r.points[int(p.element)] += points;
        (p.helps() ? r.helping : r.opposing) += points;
    };
    // Without an hour, the fourth slot is null and is skipped.
    const Pillar* pillars[4] = {&c.year, &c.month, &c.day, c.hour ? &*c.hour : nullptr};
    for (int i = 0; i < 4; ++i) {
        if (!pillars[i])
            continue;
        if (i != 2)   // the day's stem is the day master itself
            add(i, QChar(), QString(), pillars[i]->stem, w::stem);
        const QString hidden = hiddenStems(pillars[i]->branch);
        const int n = int(hidden.size());
        // Only the month branch, index 1, is multiplied by w::monthFactor.
        const std::vector<int> shares = hiddenShares(n, i == 1 ? w::monthFactor : 1);
        for (int k = 0; k < n; ++k)
            add(i, pillars[i]->branch, hiddenRole(k, n), hidden.at(k), shares[k]);
    }
    // The day master adds one stem's worth to the element totals only, not to helping. It
    // therefore weighs in the Balanced choice but not in the percentage.
    r.points[int(r.dayMasterElement)] += w::stem;

    const int total = r.helping + r.opposing;
    // Rounded to the nearest percent with halves up: helping 37 of 80 gives (3700 + 40) / 80 = 46.
    r.helpingPercent = (r.helping * 100 + total / 2) / total;
    if (r.helpingPercent >= w::strongFrom)
        r.strength = Strength::Strong;
    else if (r.helpingPercent <= w::weakUpTo)
        r.strength = Strength::Weak;
    else
        r.strength = Strength::Balanced;

    switch (r.strength) {
    case Strength::Weak:
        for (Relation rel : {Relation::Resource, Relation::Companion})
            r.favourable.insert(relationElement(r.dayMasterElement, rel));
        r.unfavourable = r.favourable.complement();
        break;
    case Strength::Strong:
        for (Relation rel : {Relation::Output, Relation::Wealth, Relation::Officer})
            r.favourable.insert(relationElement(r.dayMasterElement, rel));
        r.unfavourable = r.favourable.complement();
        break;
    case Strength::Balanced: {
        // Every element at the minimum becomes favourable, and of the rest, those at the maximum
        // become unfavourable. When all five are equal, all are favourable and none unfavourable.
        const auto [least, most] = std::minmax_element(r.points.begin(), r.points.end());
        for (Element e : allElements) {
            if (r.points[int(e)] == *least)
                r.favourable.insert(e);
            else if (r.points[int(e)] == *most)
                r.unfavourable.insert(e);
        }
        break;
    }
    }
    return r;
}

QStringList StrengthReading::explanation() const
{
    QStringList lines;
    const QChar dm = elementChar(dayMasterElement);
    // %2 occurs twice and takes the day master's element both times, and the two-argument arg
    // fills %5 and %6. Only Prosperous and Prime count as 得令.
    lines << QStringLiteral("得令：日主%1%2，生于%3月，%4当令；%2在此为“%5”，%6。")
                 .arg(dayMaster)
                 .arg(dm)
                 .arg(monthBranch)
                 .arg(elementChar(seasonElement))
                 .arg(seasonName(season),
                      season == Season::Prosperous || season == Season::Prime ? QStringLiteral("得令")
                                                                             : QStringLiteral("不得令"));
    // Roots are Companion stems hidden in branches. Their line is written even when empty, while
    // the 印 line below appears only when there is something to list.
    const QString roots = partsText(*this, true, {Relation::Companion});
    lines << (roots.isEmpty() ? QStringLiteral("得地：地支藏干中没有%1，日主无根。").arg(dm)
                              : QStringLiteral("得地：通根于%1。").arg(roots));
    const QString seals = partsText(*this, true, {Relation::Resource});
    if (!seals.isEmpty())
        lines << QStringLiteral("地支藏印：%1。").arg(seals);
    // Visible stems only; the day's own stem was never added as a part, so it cannot appear here.
    const QString stems = partsText(*this, false, {Relation::Companion, Relation::Resource});
    lines << (stems.isEmpty() ? QStringLiteral("得势：天干没有比劫、印帮身。")
                              : QStringLiteral("得势：%1帮身。").arg(stems));
    lines << QStringLiteral("合计：帮身的%1共 %2 分，克泄耗的%3共 %4 分；帮身占 %5%，%6。")
                 .arg(relationsText(*this, {Relation::Companion, Relation::Resource}))
                 .arg(helping)
                 .arg(relationsText(*this, {Relation::Output, Relation::Wealth, Relation::Officer}))
                 .arg(opposing)
                 .arg(helpingPercent)
                 .arg(strengthName(strength));
    switch (strength) {
    case Strength::Weak:
        lines << QStringLiteral("身弱喜生扶：喜用%1；忌%2。")
                     .arg(relationsText(*this, {Relation::Resource, Relation::Companion}),
                          relationsText(*this, {Relation::Output, Relation::Wealth, Relation::Officer}));
        break;
    case Strength::Strong:
        lines << QStringLiteral("身强喜克泄耗：喜用%1；忌%2。")
                     .arg(relationsText(*this, {Relation::Output, Relation::Wealth, Relation::Officer}),
                          relationsText(*this, {Relation::Resource, Relation::Companion}));
        break;
    case Strength::Balanced: {
        QStringList pts;
        for (Element e : allElements)
            pts << QStringLiteral("%1 %2").arg(elementChar(e)).arg(points[int(e)]);
        // The three-argument arg fills %1 to %3, and the last arg fills %4. An empty unfavourable
        // set prints （无）.
        lines << QStringLiteral("中和不偏强弱，取八字中力量最弱的补其不足：喜用%1；忌力量最强的%2（五行力量：%3，日主本身按 %4 分算）。")
                     .arg(favourable.text(), unfavourable.isEmpty() ? QStringLiteral("（无）") : unfavourable.text(),
                          pts.join(QStringLiteral("、")))
                     .arg(w::stem);
        break;
    }
    }
    if (withoutHour)
        lines << QStringLiteral("时辰不详，只按年、月、日三柱算，强弱可能有出入。");
    return lines;
}

QString strengthMethodText()
{
    // Each arg replaces the lowest placeholder number left, at every occurrence. %2 appears twice
    // and takes w::branch both times, and %10 is filled last by w::weakUpTo.
    return QStringLiteral(
               "算法（命理各家取法不一，这只是其中一种简化算法，仅供参考）：以日干为日主，看它得令、得地、得势。"
               "天干（年干、月干、时干）每字 %1 分；地支每支 %2 分，按所藏天干分开：本气 %3、中气 %4、余气 %5"
               "（只藏两干的本气 %6、中气 %7，只藏一干的 %2）；月支是月令，定旺相休囚死，按 %8 倍计。"
               "日主本身不计。比劫（同我）和印（生我）帮身，食伤（我生）、财（我克）、官杀（克我）克泄耗身；"
               "帮身占 %9% 及以上为身强，%10% 及以下为身弱，其间为中和。"
               "身弱喜印、比劫，身强喜食伤、财、官杀；中和取力量最弱的五行。不论从格、化气、调候。")
        .arg(w::stem)
        .arg(w::branch)
        .arg(w::mainOfThree)
        .arg(w::middleOfThree)
        .arg(w::residualOfThree)
        .arg(w::mainOfTwo)
        .arg(w::otherOfTwo)
        .arg(w::monthFactor)
        .arg(w::strongFrom)
        .arg(w::weakUpTo);
}

} // namespace analysis
