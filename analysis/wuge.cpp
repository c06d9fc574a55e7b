/*
 * Pure arithmetic of the five grids. gridSums says which surname and given-name characters, plus
 * any borrowed 1, make up each grid. fiveGrids adds the strokes by that recipe, and wugeanalysis
 * reuses the same recipe to write each sum out. The text functions, foldTo81 and elementOfNumber
 * serve the resulting numbers.
 */
#include "wuge.h"

namespace analysis {

QString luckText(Luck luck)
{
    switch (luck) {
    case Luck::DaJi: return QStringLiteral("大吉");
    case Luck::Ji: return QStringLiteral("吉");
    case Luck::BanJi: return QStringLiteral("半吉");
    case Luck::Xiong: return QStringLiteral("凶");
    }
    return QString();
}

std::optional<Luck> luckFromText(const QString& text)
{
    for (const Luck l : {Luck::DaJi, Luck::Ji, Luck::BanJi, Luck::Xiong}) {
        if (text == luckText(l))
            return l;
    }
    return std::nullopt;
}

QString gridName(Grid grid)
{
    switch (grid) {
    case Grid::Tian: return QStringLiteral("天格");
    case Grid::Ren: return QStringLiteral("人格");
    case Grid::Di: return QStringLiteral("地格");
    case Grid::Wai: return QStringLiteral("外格");
    case Grid::Zong: return QStringLiteral("总格");
    }
    return QString();
}

std::optional<std::array<GridSum, 5>> gridSums(int surnameLength, int givenLength)
{
    if (surnameLength < 1 || surnameLength > 2 || givenLength < 1 || givenLength > 2)
        return std::nullopt;
    const bool compound = surnameLength == 2;
    const bool twoGiven = givenLength == 2;
    // This is 0 for a single surname, so 人格 uses its only character; for a compound surname it is
    // 1, the second character.
    const int last = surnameLength - 1;   // the surname's character next to the given name
    std::array<GridSum, 5> s;
    // Example: a single surname of 11 strokes and given strokes 9 and 14 give 天 12, 人 20, 地 23, 外
    // 15, 总 34.
    s[size_t(Grid::Tian)] = compound ? GridSum{{0, 1}, {}, 0} : GridSum{{0}, {}, 1};
    s[size_t(Grid::Ren)] = GridSum{{last}, {0}, 0};
    s[size_t(Grid::Di)] = twoGiven ? GridSum{{}, {0, 1}, 0} : GridSum{{}, {0}, 1};
    if (compound)
        s[size_t(Grid::Wai)] = twoGiven ? GridSum{{0}, {1}, 0} : GridSum{{0}, {}, 1};
    else
        s[size_t(Grid::Wai)] = twoGiven ? GridSum{{}, {1}, 1} : GridSum{{}, {}, 2};
    s[size_t(Grid::Zong)] = GridSum{compound ? QList<int>{0, 1} : QList<int>{0},
                                    twoGiven ? QList<int>{0, 1} : QList<int>{0}, 0};
    return s;
}

std::optional<std::array<int, 5>> fiveGrids(const QList<int>& surname, const QList<int>& given)
{
    const auto sums = gridSums(int(surname.size()), int(given.size()));
    if (!sums)
        return std::nullopt;
    std::array<int, 5> out{};
    for (size_t g = 0; g < out.size(); ++g) {
        const GridSum& s = (*sums)[g];
        // gridSums accepted these lengths, so every index lies within the lists.
        int n = s.extra;
        for (const int i : s.surname)
            n += surname.at(i);
        for (const int i : s.given)
            n += given.at(i);
        out[g] = n;
    }
    return out;
}

int foldTo81(int n)
{
    // 82 gives 81 % 80 + 1 = 2, and 161 gives 1; numbers of 81 or less, zero and negatives
    // included, come back unchanged.
    return n > 81 ? (n - 1) % 80 + 1 : n;
}

QString elementOfNumber(int n)
{
    static const char16_t byDigit[] = u"水木木火火土土金金水";
    // Adding 10 before the second modulo keeps the digit in 0–9 for negative n; 23 gives digit 3,
    // so 火.
    const int digit = ((n % 10) + 10) % 10;
    return QString(QChar(byDigit[digit]));
}

} // namespace analysis
