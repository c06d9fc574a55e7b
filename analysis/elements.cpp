/*
 * Maps stems, branches and element characters to Element values through fixed lookup strings and
 * tables, and implements the five-bit ElementSet and its text. Positions tie these together. Half
 * a stem's position picks its element, a branch's position picks its main element and its hidden
 * stems, and an element's enum value is both its place in elementChars and its bit in ElementSet.
 * nameFit and describeNameFit compare a name's element characters with a chosen set.
 */
#include "elements.h"

#include <QStringList>

namespace analysis {

namespace {
// The order must match the Element enum, since elementChar and elementOf use the enum value as the
// index.
const QString elementChars = QStringLiteral("金木水火土");
const QString stems = QStringLiteral("甲乙丙丁戊己庚辛壬癸");
const QString branches = QStringLiteral("子丑寅卯辰巳午未申酉戌亥");

// Stems come in pairs: 甲乙 wood, 丙丁 fire, 戊己 earth, 庚辛 metal, 壬癸 water.
constexpr Element stemPairs[5] = {Element::Wood, Element::Fire, Element::Earth, Element::Metal, Element::Water};
// Indexed by a branch's position in branches: 子 (0) is Water and 丑 (1) is Earth.
constexpr Element branchMain[12] = {Element::Water, Element::Earth, Element::Wood,  Element::Wood,
                                    Element::Earth, Element::Fire,  Element::Fire,  Element::Earth,
                                    Element::Metal, Element::Metal, Element::Earth, Element::Water};
// 地支藏干, main stem first.
const char16_t* const hidden[12] = {u"癸", u"己癸辛", u"甲丙戊", u"乙", u"戊乙癸", u"丙庚戊",
                                    u"丁己", u"己丁乙", u"庚壬戊", u"辛", u"戊辛丁", u"壬甲"};
}

QChar elementChar(Element e) { return elementChars.at(int(e)); }

std::optional<Element> elementOf(QChar c)
{
    const int i = elementChars.indexOf(c);
    return i < 0 ? std::nullopt : std::optional<Element>(Element(i));
}

std::optional<Element> stemElement(QChar stem)
{
    const int i = stems.indexOf(stem);
    // The index is halved: 甲 (0) and 乙 (1) take stemPairs[0], and 癸 (9) takes stemPairs[4].
    return i < 0 ? std::nullopt : std::optional<Element>(stemPairs[i / 2]);
}

std::optional<Element> branchElement(QChar branch)
{
    const int i = branches.indexOf(branch);
    return i < 0 ? std::nullopt : std::optional<Element>(branchMain[i]);
}

int branchIndex(QChar branch) { return int(branches.indexOf(branch)); }

QString hiddenStems(QChar branch)
{
    const int i = branches.indexOf(branch);
    return i < 0 ? QString() : QString::fromUtf16(hidden[i]);
}

// 0x1f sets the five low bits, one per Element; complement masks with it so that the unused bits
// stay clear.
ElementSet ElementSet::all() { return ElementSet(0x1f); }

ElementSet ElementSet::fromText(const QString& text)
{
    ElementSet s;
    for (QChar c : text)
        if (auto e = elementOf(c))
            s.insert(*e);
    return s;
}

int ElementSet::size() const
{
    int n = 0;
    for (Element e : allElements)
        n += contains(e);
    return n;
}

// Always in enum order, whatever order the elements were inserted in.
QString ElementSet::text() const
{
    QStringList parts;
    for (Element e : allElements)
        if (contains(e))
            parts << QString(elementChar(e));
    return parts.join(QStringLiteral("、"));
}

QString ElementPreference::text() const
{
    // Strict mode shows only the preferred set, leaving avoided out. A preference with neither set
    // gives an empty text.
    if (strict)
        return QStringLiteral("只留 %1").arg(preferred.text());
    QStringList parts;
    if (!preferred.isEmpty())
        parts << QStringLiteral("喜 %1").arg(preferred.text());
    if (!avoided.isEmpty())
        parts << QStringLiteral("忌 %1").arg(avoided.text());
    return parts.join(QStringLiteral("；"));
}

NameFit nameFit(const QString& nameElements, ElementSet chosen)
{
    // Unknown characters are ignored. An element the name has but that was not chosen appears in
    // neither set.
    const ElementSet has = ElementSet::fromText(nameElements) & chosen;
    return {has, chosen & has.complement()};
}

QString describeNameFit(const QString& nameElements, ElementSet chosen)
{
    // Tested first, because with nothing chosen lacking is empty and the all-brought message would
    // follow with an empty list.
    if (chosen.isEmpty())
        return QStringLiteral("还没有按生辰选五行。");
    const NameFit fit = nameFit(nameElements, chosen);
    if (fit.lacking.isEmpty())
        return QStringLiteral("名字带%1，所选的五行都有了。").arg(fit.brought.text());
    if (fit.brought.isEmpty())
        return QStringLiteral("名字不带所选的五行（%1）。").arg(chosen.text());
    return QStringLiteral("名字带%1；还缺%2。").arg(fit.brought.text(), fit.lacking.text());
}

} // namespace analysis
