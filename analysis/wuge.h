#pragma once

#include <QList>
#include <QString>
#include <array>
#include <optional>

// The five grids (五格) and 三才 of a name, from the naming strokes of its
// characters: plain arithmetic, no data.
namespace analysis {

// The classes of a number and of a 三才, best first.
enum class Luck { DaJi, Ji, BanJi, Xiong };
QString luckText(Luck luck);                             // "大吉", "吉", "半吉", "凶"
std::optional<Luck> luckFromText(const QString& text);
inline bool isGood(Luck luck) { return luck == Luck::DaJi || luck == Luck::Ji; }

enum class Grid { Tian, Ren, Di, Wai, Zong };
inline constexpr std::array<Grid, 5> allGrids{Grid::Tian, Grid::Ren, Grid::Di, Grid::Wai, Grid::Zong};
QString gridName(Grid grid);                             // "天格" … "总格"

// Each grid as the sum of some characters' strokes and a borrowed 1.
struct GridSum {
    QList<int> surname;   // indexes of the surname's characters that count
    QList<int> given;     // indexes of the given name's characters that count
    int extra = 0;        // the 1 a grid borrows when it lacks a character
};

// How each grid is made, for a surname of 1 or 2 characters and a given
// name of 1 or 2; nullopt for other lengths.
//   single surname:   天 = 姓+1, 人 = 姓+名1, 总 = all
//   compound surname: 天 = 姓1+姓2, 人 = 姓2+名1, 总 = all
//   two-character name:  地 = 名1+名2; 外 = 名2+1, or 姓1+名2 after a compound surname
//   one-character name:  地 = 名+1; 外 = 2, or 姓1+1 after a compound surname
std::optional<std::array<GridSum, 5>> gridSums(int surnameLength, int givenLength);

// The five numbers, in the order of allGrids; nullopt for lengths other
// than 1 or 2.
std::optional<std::array<int, 5>> fiveGrids(const QList<int>& surname, const QList<int>& given);

// A number above 81 counts as itself less 80, again until it is at most 81.
int foldTo81(int n);

// The element of a number by its last digit: 1 2 木, 3 4 火, 5 6 土, 7 8 金,
// 9 0 水.
QString elementOfNumber(int n);

} // namespace analysis
