#include "strokes.h"

#include "bzip2file.h"
#include "characters.h"
#include "error.h"
#include "textlist.h"
#include "unihan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace dict {

namespace {

// 一 to 十 count as the numbers they write, whatever their strokes: the
// convention of every naming reference.
int numeralValue(char32_t c)
{
    static const QHash<char32_t, int> numerals{{U'一', 1}, {U'二', 2}, {U'三', 3}, {U'四', 4}, {U'五', 5},
                                               {U'六', 6}, {U'七', 7}, {U'八', 8}, {U'九', 9}, {U'十', 10}};
    return numerals.value(c);
}

// "57.8", "96.-1", "167'.6": the radical's number without the marks of a
// simplified radical, and the strokes outside it.
bool splitRadicalStroke(const QString& value, int* radical, int* residual)
{
    const qsizetype dot = value.indexOf(QLatin1Char('.'));
    if (dot <= 0)
        return false;
    bool ok1 = false, ok2 = false;
    *radical = QString(value.left(dot)).remove(QLatin1Char('\'')).toInt(&ok1);
    *residual = value.mid(dot + 1).toInt(&ok2);
    return ok1 && ok2 && kangxiRadicalStrokes(*radical) > 0;
}

// Counts a radical-stroke value; fills the sum for the explanation.
int count(const QString& value, const StrokeUnihan& u, QString* sum)
{
    int radical = 0, residual = 0;
    if (!splitRadicalStroke(value, &radical, &residual))
        return 0;
    const int full = kangxiRadicalStrokes(radical);
    *sum = QStringLiteral("%1 %2 %3 %4")
               .arg(u.radicalCharacters.value(QString::number(radical), QStringLiteral("#%1").arg(radical)))
               .arg(full)
               .arg(residual < 0 ? QStringLiteral("-") : QStringLiteral("+"))
               .arg(qAbs(residual));
    return full + residual;
}

QString singleChar(const QString& field, char32_t* c)
{
    const QList<uint> u = field.toUcs4();
    if (u.size() != 1 || QChar::script(u.first()) != QChar::Script_Han)
        return QStringLiteral("\"%1\" is not one Chinese character").arg(field);
    *c = u.first();
    return QString();
}

// "字<TAB>字形<TAB>笔画<TAB>text": the lines of both stroke lists.
QHash<char32_t, StrokeEntry> readEntries(const QString& folder, const QString& name, bool reasons)
{
    QHash<char32_t, StrokeEntry> out;
    for (const ListLine& l : readListLines(folder, name)) {
        const QStringList f = l.text.split(QLatin1Char('\t'));
        if (f.size() != 4)
            badLine(name, l.number,
                    QStringLiteral("expected four fields separated by tabs: character, form, strokes, %1")
                        .arg(reasons ? QStringLiteral("reason") : QStringLiteral("basis")));
        char32_t c = 0;
        StrokeEntry e;
        QString problem = singleChar(f.at(0).trimmed(), &c);
        if (problem.isEmpty())
            problem = singleChar(f.at(1).trimmed(), &e.form);
        if (!problem.isEmpty())
            badLine(name, l.number, problem);
        bool ok = false;
        e.strokes = f.at(2).trimmed().toInt(&ok);
        if (!ok || e.strokes < 1 || e.strokes > 99)
            badLine(name, l.number, QStringLiteral("\"%1\" is not a stroke count").arg(f.at(2)));
        (reasons ? e.reason : e.basis) = f.at(3).trimmed();
        if (f.at(3).trimmed().isEmpty())
            badLine(name, l.number, reasons ? QStringLiteral("the reason is missing") : QStringLiteral("the basis is missing"));
        e.line = l.number;
        if (out.contains(c))
            badLine(name, l.number, QStringLiteral("%1 has a line already, line %2").arg(show(c)).arg(out.value(c).line));
        out.insert(c, e);
    }
    return out;
}

} // namespace

int kangxiRadicalStrokes(int radical)
{
    // The Kangxi dictionary orders its radicals by strokes: the last radical
    // of each stroke count.
    static const int lastOf[][2] = {{6, 1},    {29, 2},   {60, 3},   {94, 4},   {117, 5},  {146, 6},
                                    {166, 7},  {175, 8},  {186, 9},  {194, 10}, {200, 11}, {204, 12},
                                    {208, 13}, {210, 14}, {211, 15}, {213, 16}, {214, 17}};
    if (radical < 1 || radical > 214)
        return 0;
    for (const auto& [last, strokes] : lastOf) {
        if (radical <= last)
            return strokes;
    }
    return 0;
}

StrokeUnihan readStrokeUnihan(const QString& folder, const QList<char32_t>& chars,
                              const QHash<QString, QString>& radicalCharacters)
{
    const QDir dir(folder);
    StrokeUnihan u;
    u.radicalCharacters = radicalCharacters;
    const QSet<char32_t> asked(chars.cbegin(), chars.cend());
    QSet<char32_t> needed = asked;

    QString name = QStringLiteral("Unihan_Variants.txt.bz2");
    forEachUnihanEntry(readBzip2File(dir.filePath(name)), name, [&](char32_t c, QByteArrayView f, QByteArrayView v) {
        if (f != "kTraditionalVariant" || !asked.contains(c))
            return;
        QList<char32_t>& forms = u.traditional[c];
        for (const QString& item : QString::fromUtf8(v).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            char32_t t = 0;
            if (!parseCodePoint(item.section(QLatin1Char('<'), 0, 0).toLatin1(), &t))
                throw Error(QStringLiteral("%1: kTraditionalVariant of %2 has a malformed value \"%3\"").arg(name, show(c), item));
            if (!forms.contains(t))
                forms << t;
            needed.insert(t);
        }
    });

    name = QStringLiteral("Unihan_IRGSources.txt.bz2");
    forEachUnihanEntry(readBzip2File(dir.filePath(name)), name, [&](char32_t c, QByteArrayView f, QByteArrayView v) {
        if (!needed.contains(c))
            return;
        if (f == "kRSUnicode")
            u.radicalStroke.insert(c, QString::fromUtf8(v).section(QLatin1Char(' '), 0, 0));
        else if (f == "kIRG_TSource" && v.startsWith("T1-"))
            u.taiwanCommon.insert(c);
    });

    // Unicode 15.1 withdrew kRSKangXi; without it the list in dict/ stands
    // unchecked.
    name = QStringLiteral("Unihan_RadicalStrokeCounts.txt.bz2");
    if (QFileInfo::exists(dir.filePath(name))) {
        forEachUnihanEntry(readBzip2File(dir.filePath(name)), name, [&](char32_t c, QByteArrayView f, QByteArrayView v) {
            if (f != "kRSKangXi")
                return;
            u.hasKangxi = true;
            if (needed.contains(c))
                u.kangxi.insert(c, QString::fromUtf8(v).section(QLatin1Char(' '), 0, 0));
        });
    }
    return u;
}

DerivedStrokes deriveNamingStrokes(char32_t c, const StrokeUnihan& u)
{
    DerivedStrokes d;
    if (const int n = numeralValue(c)) {
        d.form = c;
        d.formRule = QStringLiteral("numeral");
        d.strokes = n;
        d.basis = QStringLiteral("numeral");
        d.sum = QStringLiteral("counts as the number %1").arg(n);
        return d;
    }

    // The traditional form. Where Unihan names the character itself among
    // several, the character is a traditional one of its own (千, 秋, 范,
    // 于) when Taiwan's standard counts it among the common characters;
    // else it is a simplified shape that a rare variant happens to share
    // (刘 beside 劉), and the first other form counts.
    const QList<char32_t> forms = u.traditional.value(c);
    if (forms.isEmpty()) {
        d.form = c;
        d.formRule = QStringLiteral("own form: no traditional variant");
    } else if (forms.size() == 1) {
        d.form = forms.first();
        d.formRule = d.form == c ? QStringLiteral("own form: its only traditional variant")
                                 : QStringLiteral("traditional form");
    } else if (forms.contains(c) && u.taiwanCommon.contains(c)) {
        d.form = c;
        d.formRule = QStringLiteral("own form: one of several, and a common traditional character (kIRG_TSource T1)");
    } else {
        for (const char32_t f : forms) {
            if (f != c) {
                d.form = f;
                break;
            }
        }
        d.formRule = forms.contains(c) ? QStringLiteral("first other traditional form: itself only a rare traditional variant")
                                       : QStringLiteral("first traditional form of several");
    }

    // The count rests on kRSKangXi; the few forms that the Kangxi field
    // leaves out count on the radical of kRSUnicode, in its full form too.
    const bool kangxi = u.kangxi.contains(d.form);
    if (!kangxi && !u.hasKangxi)
        return d;
    const QString v = (kangxi ? u.kangxi : u.radicalStroke).value(d.form);
    d.basis = (kangxi ? QStringLiteral("kRSKangXi ") : QStringLiteral("kRSUnicode ")) + v;
    d.strokes = count(v, u, &d.sum);
    if (d.strokes <= 0)
        throw Error((kangxi ? QStringLiteral("Unihan_RadicalStrokeCounts.txt.bz2: kRSKangXi of %1 is malformed: \"%2\"")
                            : QStringLiteral("Unihan_IRGSources.txt.bz2 has no usable kRSUnicode for %1 (\"%2\")"))
                        .arg(show(d.form), v));
    return d;
}

QHash<char32_t, StrokeEntry> readStrokeList(const QString& folder) { return readEntries(folder, strokeListFile, false); }

QHash<char32_t, StrokeEntry> readStrokeExceptions(const QString& folder)
{
    return readEntries(folder, strokeExceptionFile, true);
}

void writeStrokeList(const QString& path, const QList<char32_t>& chars, const StrokeUnihan& u)
{
    if (!u.hasKangxi)
        throw Error(QStringLiteral("this Unihan has no kRSKangXi (Unicode 15.1 withdrew it): "
                                   "the list can be written only from Unihan 15.0 or older"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Error(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    QTextStream out(&file);
    out << "# Naming strokes (康熙笔画) of the characters of the General Standard Chinese\n"
           "# Characters table (2013), derived from Unihan 15.0 (Debian unicode-data\n"
           "# 15.0.0) by the rule below and written by\n"
           "#     dictbuild --write-naming-strokes dict/naming-strokes.txt\n"
           "# Do not edit by hand: a count that naming practice does not follow goes\n"
           "# into naming-strokes-exceptions.txt. Unicode 15.1 withdrew kRSKangXi, so\n"
           "# this list keeps the counts; every build derives each line again from\n"
           "# the installed Unihan where it still has the field, and stops when one\n"
           "# differs.\n"
           "#\n"
           "# Rule:\n"
           "# - 一 二 三 四 五 六 七 八 九 十 count 1 to 10, as in every naming reference.\n"
           "# - Otherwise the character counts on its traditional form (Unihan\n"
           "#   kTraditionalVariant): without one, on itself; with one, on that form;\n"
           "#   with several that include the character itself, on itself when it is\n"
           "#   a common traditional character in its own right (kIRG_TSource in\n"
           "#   plane 1 of CNS 11643: 千 秋 范 于), else on the first other form (刘 ->\n"
           "#   劉); with several others, on the first (Unihan lists them in code\n"
           "#   order: 发 -> 發, 钟 -> 鍾).\n"
           "# - The form counts the strokes of its Kangxi radical in the radical's full\n"
           "#   form plus the strokes outside the radical (kRSKangXi): 氵 as 水 4, 扌\n"
           "#   as 手 4, 艹 as 艸 6, 忄 as 心 4, 辶 as 辵 7, 犭 as 犬 4, 阝 on the left\n"
           "#   as 阜 8 and on the right as 邑 7, 王 as 玉 5, 礻 as 示 5, 衤 as 衣 6,\n"
           "#   月 as 肉 6 where the radical is 肉 (胡 11) and 4 where it is 月 (期 12).\n"
           "#   A form without kRSKangXi counts on the radical of kRSUnicode, in its\n"
           "#   full form too.\n"
           "#\n"
           "# Format: character, form counted, naming strokes, basis; separated by tabs.\n";
    for (const char32_t c : chars) {
        const DerivedStrokes d = deriveNamingStrokes(c, u);
        out << show(c) << '\t' << show(d.form) << '\t' << d.strokes << '\t' << d.basis << '\n';
    }
    if (out.status() != QTextStream::Ok || !file.flush())
        throw Error(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

QHash<char32_t, NamingStroke> namingStrokes(const QList<char32_t>& chars, const QString& listFolder,
                                            const StrokeUnihan& u, StrokeCheck* check)
{
    const QHash<char32_t, StrokeEntry> list = readStrokeList(listFolder);
    const QHash<char32_t, StrokeEntry> exceptions = readStrokeExceptions(listFolder);
    const QSet<char32_t> table(chars.cbegin(), chars.cend());
    const QString regenerate = QStringLiteral("; if Unihan changed, write the list again with "
                                              "dictbuild --write-naming-strokes %1/%2")
                                   .arg(listFolder, strokeListFile);
    for (auto it = list.cbegin(); it != list.cend(); ++it) {
        if (!table.contains(it.key()))
            badLine(strokeListFile, it->line,
                    QStringLiteral("%1 is not one of the characters of the 2013 table").arg(show(it.key())) + regenerate);
    }
    for (auto it = exceptions.cbegin(); it != exceptions.cend(); ++it) {
        if (!table.contains(it.key()))
            badLine(strokeExceptionFile, it->line,
                    QStringLiteral("%1 is not one of the characters of the 2013 table").arg(show(it.key())));
    }

    StrokeCheck counts;
    QHash<char32_t, NamingStroke> out;
    out.reserve(chars.size());
    for (const char32_t c : chars) {
        if (!list.contains(c))
            throw Error(QStringLiteral("%1 has no line for %2").arg(strokeListFile, show(c)) + regenerate);
        const StrokeEntry& e = list[c];
        const DerivedStrokes d = deriveNamingStrokes(c, u);
        if (d.form != e.form)
            badLine(strokeListFile, e.line,
                    QStringLiteral("%1 counts on %2 here, but the rule gives %3 (%4)")
                        .arg(show(c), show(e.form), show(d.form), d.formRule)
                        + regenerate);
        QString sum = d.sum;
        if (d.strokes == 0 && e.basis.startsWith(QLatin1String("kRSUnicode"))) {
            // Without kRSKangXi the forms that never had it still derive.
            const int n = count(u.radicalStroke.value(e.form), u, &sum);
            if (n != e.strokes)
                badLine(strokeListFile, e.line,
                        QStringLiteral("%1 has %2 here, but kRSUnicode gives %3").arg(show(c)).arg(e.strokes).arg(n)
                            + regenerate);
            ++counts.checked;
        } else if (d.strokes == 0) {
            ++counts.unchecked;
            sum = QStringLiteral("(from %1, unchecked)").arg(strokeListFile);
        } else if (d.strokes != e.strokes || d.basis != e.basis) {
            badLine(strokeListFile, e.line,
                    QStringLiteral("%1 has %2 (%3) here, but Unihan gives %4 (%5)")
                        .arg(show(c))
                        .arg(e.strokes)
                        .arg(e.basis)
                        .arg(d.strokes)
                        .arg(d.basis)
                        + regenerate);
        } else {
            ++counts.checked;
        }

        NamingStroke s;
        s.form = show(e.form);
        s.strokes = e.strokes;
        s.explanation = QStringLiteral("%1 (%2): %3 = %4 [%5]").arg(s.form, d.formRule, sum).arg(e.strokes).arg(e.basis);
        if (exceptions.contains(c)) {
            const StrokeEntry& x = exceptions[c];
            if (x.form == e.form && x.strokes == e.strokes)
                badLine(strokeExceptionFile, x.line,
                        QStringLiteral("%1: the rule gives %2 %3 already; remove the line")
                            .arg(show(c), show(e.form))
                            .arg(e.strokes));
            // The count must be the form's own, so that a slip of the pen
            // cannot slip in.
            QString xSum;
            const int own = u.kangxi.contains(x.form) ? count(u.kangxi.value(x.form), u, &xSum) : 0;
            if (own > 0 && own != x.strokes && x.form != c)
                badLine(strokeExceptionFile, x.line,
                        QStringLiteral("%1 counts %2 by kRSKangXi (%3), not %4").arg(show(x.form)).arg(own).arg(xSum).arg(x.strokes));
            s.form = show(x.form);
            s.strokes = x.strokes;
            s.explanation = QStringLiteral("exception, %1:%2: %3 %4 (%5); the rule gives %6")
                                .arg(strokeExceptionFile)
                                .arg(x.line)
                                .arg(s.form)
                                .arg(x.strokes)
                                .arg(x.reason, s.explanation);
        }
        out.insert(c, s);
    }
    if (check)
        *check = counts;
    return out;
}

} // namespace dict
