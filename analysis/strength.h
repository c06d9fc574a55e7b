#pragma once

#include "bazi.h"
#include "elements.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace analysis {

// How the five elements act on one another: 木生火 火生土 土生金 金生水 水生木;
// 木克土 土克水 水克火 火克金 金克木.
Element producedBy(Element e);   // the element that e produces
Element controlledBy(Element e); // the element that e controls

// What an element is to the day master, by the five groups of the 十神.
enum class Relation {
    Companion,   // 比劫: the day master's own element
    Resource,    // 印: produces the day master
    Output,      // 食伤: the day master produces it
    Wealth,      // 财: the day master controls it
    Officer,     // 官杀: controls the day master
};
Relation relationOf(Element dayMaster, Element other);
QString relationName(Relation r);   // 比劫 印 食伤 财 官杀
// The element that stands in a relation to a day master (the inverse of
// relationOf).
Element relationElement(Element dayMaster, Relation r);

// The state of the day master's element in the season of the month branch:
// 旺 (the season's element), 相 (produced by it), 休 (produces it), 囚
// (controls it), 死 (controlled by it). 辰戌丑未 are months of 土.
enum class Season { Prosperous, Prime, Resting, Confined, Dead };
QString seasonName(Season s);   // 旺 相 休 囚 死
Season seasonOf(Element dayMaster, QChar monthBranch);

enum class Strength { Weak, Balanced, Strong };
QString strengthName(Strength s);   // 身弱 中和 身强

// The points of the one method this program uses; schools differ, and the
// dialog and the user guide state these numbers.
namespace strengthWeights {
constexpr int stem = 10;        // 年干, 月干, 时干 each (the day's stem is the day master and not counted)
constexpr int branch = 10;      // every branch, split among its hidden stems:
constexpr int mainOfThree = 6;  //   three hidden stems: 本气 6, 中气 3, 余气 1
constexpr int middleOfThree = 3;
constexpr int residualOfThree = 1;
constexpr int mainOfTwo = 7;    //   two: 本气 7, 中气 3; one: 10
constexpr int otherOfTwo = 3;
constexpr int monthFactor = 3;  // the month branch (月令) counts three times: 30
// The share of the helping side (比劫 and 印) in per cent: at least
// `strongFrom` is 身强, at most `weakUpTo` 身弱, between them 中和.
constexpr int strongFrom = 55;
constexpr int weakUpTo = 45;
} // namespace strengthWeights

// One character's part in the reading.
struct ForcePart {
    int pillar = 0;      // 0 年, 1 月, 2 日, 3 时
    QChar branch;        // the branch that hides `character`; null for a stem
    QString role;        // 本气, 中气, 余气; empty for a stem
    QChar character;     // the stem, or the hidden stem
    Element element = Element::Wood;
    Relation relation = Relation::Companion;
    int points = 0;
    bool inBranch() const { return !branch.isNull(); }
    bool helps() const { return relation == Relation::Companion || relation == Relation::Resource; }
};

// The day master's strength and the elements that help it, by the method
// of strengthWeights: whether it is in season (the month branch, counted
// three times), rooted in the branches (their hidden stems by 本气, 中气,
// 余气) and helped by the stems. The helping side is 比劫 and 印, the other
// side 食伤, 财 and 官杀; the day master's share decides.
//   身弱: 喜 印 and 比劫; 忌 食伤, 财, 官杀.
//   身强: 喜 食伤, 财, 官杀; 忌 印 and 比劫.
//   中和: neither side leads, so a name should bring what the chart has
//   least of: 喜 the element(s) of the fewest points (the day master's own
//   stem counted as 10 here), 忌 those of the most.
// Special structures (从格, 化气格) and 调候 are not considered.
struct StrengthReading {
    QChar dayMaster;
    Element dayMasterElement = Element::Wood;
    QChar monthBranch;
    Element seasonElement = Element::Wood;   // the month branch's element
    Season season = Season::Prosperous;
    std::vector<ForcePart> parts;            // every character but the day master, in chart order
    std::array<int, elementCount> points{};  // per element: the parts' points, and the day master's 10
    int helping = 0;                         // 比劫 and 印
    int opposing = 0;                        // 食伤, 财, 官杀
    int helpingPercent = 0;                  // rounded to the nearest per cent
    Strength strength = Strength::Balanced;
    ElementSet favourable;                   // 喜用
    ElementSet unfavourable;                 // 忌
    bool withoutHour = false;                // three pillars only

    // The reading in words, one line each: the season, the roots, the
    // stems, the sum and the verdict, what helps and what to avoid.
    QStringList explanation() const;
};
StrengthReading readStrength(const Chart& chart);

// The method in words for the user, with its numbers and the note that
// schools differ.
QString strengthMethodText();

} // namespace analysis
