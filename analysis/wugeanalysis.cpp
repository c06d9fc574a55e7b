/*
 * Checks a typed surname and given name, looks up each character's naming strokes, and builds a
 * WuGeAnalysis or a sentence explaining why there is none. analyseName checks the lengths first,
 * then looks up the characters through StrokeTable. It then sums the grids by gridSums and
 * fiveGrids, and reads each folded number and the 三才 from WuGeTables. On success problem stays
 * empty; on failure analysis stays nullopt.
 */
#include "wugeanalysis.h"

namespace analysis {

namespace {

QStringList characters(const QString& text)
{
    QStringList out;
    // Splits by code point, so a character outside the Basic Multilingual Plane counts as one, not
    // as two UTF-16 units.
    for (const char32_t c : text.toUcs4())
        out << QString::fromUcs4(&c, 1);
    return out;
}

bool isHan(const QString& c) { return QChar::script(c.toUcs4().value(0)) == QChar::Script_Han; }

// Looks every character up; the first that cannot count makes the problem.
QString lookUp(const QStringList& chars, StrokeTable& strokes, QList<CharStrokes>* out)
{
    // Characters found before the failing one stay appended to out; an empty return means every
    // character was found.
    for (const QString& c : chars) {
        if (!isHan(c))
            return QStringLiteral("“%1”不是汉字，算不出康熙笔画，也就没有五格。").arg(c);
        const auto s = strokes.find(c);
        if (!s)
            return QStringLiteral("字典里没有“%1”，算不出它的康熙笔画，也就没有五格。").arg(c);
        out->append(*s);
    }
    return QString();
}

QString formula(const GridSum& sum, const QList<CharStrokes>& surname, const QList<CharStrokes>& given)
{
    QStringList parts;
    for (const int i : sum.surname)
        parts << QStringLiteral("%1 %2").arg(surname.at(i).form).arg(surname.at(i).strokes);
    for (const int i : sum.given)
        parts << QStringLiteral("%1 %2").arg(given.at(i).form).arg(given.at(i).strokes);
    // A borrowed 1 ends the formula, as in "張 11 + 1"; 外格 of a single surname with a one-character
    // name shows only "2".
    if (sum.extra)
        parts << QString::number(sum.extra);
    return parts.join(QStringLiteral(" + "));
}

} // namespace

QString WuGeAnalysis::fullName() const
{
    QString s;
    for (const CharStrokes& c : surname)
        s += c.character;
    for (const CharStrokes& c : given)
        s += c.character;
    return s;
}

QString WuGeAnalysis::summary() const
{
    int good = 0, half = 0, bad = 0;
    for (const GridReading& g : grids) {
        if (isGood(g.reading.luck))
            ++good;
        else if (g.reading.luck == Luck::BanJi)
            ++half;
        else
            ++bad;
    }
    QStringList tally;
    if (good)
        tally << QStringLiteral("%1 吉").arg(good);
    if (half)
        tally << QStringLiteral("%1 半吉").arg(half);
    if (bad)
        tally << QStringLiteral("%1 凶").arg(bad);
    return QStringLiteral("五格：%1；三才：%2 %3").arg(tally.join(QLatin1Char(' ')), sanCai, luckText(sanCaiReading.luck));
}

WuGeOutcome analyseName(const QString& surname, const QString& given, StrokeTable& strokes, const WuGeTables& tables)
{
    WuGeOutcome out;
    // Only the surname is trimmed; blanks in the given name count as characters and then fail the
    // Han check.
    const QStringList s = characters(surname.trimmed());
    const QStringList g = characters(given);
    if (s.isEmpty()) {
        out.problem = QStringLiteral("“输入你姓：”里还没有姓。填上姓，这里就显示姓名的五格和三才。");
        return out;
    }
    if (s.size() > 2) {
        out.problem = QStringLiteral("五格按单姓或复姓（两个字）计算，“%1”有 %2 个字。请在“输入你姓：”里只填姓。")
                          .arg(surname.trimmed())
                          .arg(s.size());
        return out;
    }
    if (g.isEmpty() || g.size() > 2) {
        out.problem = QStringLiteral("名字“%1”不是一个或两个字，五格无法计算。").arg(given);
        return out;
    }

    WuGeAnalysis a;
    // The given name is looked up only once the whole surname was found, so the problem names the
    // first bad character in reading order.
    out.problem = lookUp(s, strokes, &a.surname);
    if (out.problem.isEmpty())
        out.problem = lookUp(g, strokes, &a.given);
    if (!out.problem.isEmpty())
        return out;

    QList<int> surnameStrokes, givenStrokes;
    for (const CharStrokes& c : a.surname)
        surnameStrokes << c.strokes;
    for (const CharStrokes& c : a.given)
        givenStrokes << c.strokes;
    // Both optionals are dereferenced unchecked below, because the length checks above already
    // ensure 1 or 2 characters on each side.
    const auto numbers = fiveGrids(surnameStrokes, givenStrokes);
    const auto sums = gridSums(int(s.size()), int(g.size()));
    for (const Grid grid : allGrids) {
        GridReading& r = a.grids[size_t(grid)];
        r.grid = grid;
        r.number = (*numbers)[size_t(grid)];
        r.folded = foldTo81(r.number);
        r.formula = formula((*sums)[size_t(grid)], a.surname, a.given);
        // The element comes from the number as summed, while the reading comes from the folded
        // number.
        r.element = elementOfNumber(r.number);
        r.reading = tables.number(r.folded);
    }
    // The key is three element characters in the order 天 人 地, such as "木火土", the form WuGeTables
    // stores.
    a.sanCai = a[Grid::Tian].element + a[Grid::Ren].element + a[Grid::Di].element;
    a.sanCaiReading = tables.sanCai(a.sanCai);
    out.analysis = std::move(a);
    return out;
}

} // namespace analysis
