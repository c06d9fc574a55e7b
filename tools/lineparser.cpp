#include "lineparser.h"

#include "db/schema.h"
#include "text/characters.h"

namespace tools {

namespace {

const QChar kParen(u'(');          // U+0028, TnewWord
const QChar kColon(u'\uFF1A');     // "：", TWordDesc and TWordDesc3
const QChar kWideParen(u'\uFF08'); // "（", TWordDesc2
const QChar kStrokes(u'\u5212');   // "划", TWordDesc2

// The characters before index `at`; none when the split character is missing
// (at < 0), which QString::left would take as "the whole string".
QString before(const QString& s, qsizetype at) { return at > 0 ? s.left(at) : QString(); }

Row failed(const QString& why) { return Row{{}, why}; }

// The BF of the left box, for the importers that take it from there.
std::optional<qlonglong> boxBf(const QString& bfText, QString* why)
{
    const auto bf = wholeNumber(bfText);
    if (!bf) {
        const QString shown = text::trimBlanks(bfText);
        *why = shown.isEmpty() ? QStringLiteral("左边输入框里没有 BF 值（应为整数）")
                               : QStringLiteral("左边输入框里的 BF 值“%1”不是整数").arg(shown);
    }
    return bf;
}

} // namespace

std::optional<qlonglong> wholeNumber(const QString& text)
{
    const QString t = text::trimBlanks(text);
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == u'+' || t.at(i) == u'-'))
        ++i;
    if (i == t.size())
        return std::nullopt;
    for (qsizetype k = i; k < t.size(); ++k)
        if (t.at(k) < u'0' || t.at(k) > u'9')   // full-width digits are not numbers to the engine either
            return std::nullopt;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

Row parseLine(Target target, const QString& line, const QString& bfText, const QString& wuXingText)
{
    QString why;
    switch (target) {
    case Target::TnewWord: {
        // Without "(" the word is empty and the element is the line's first
        // character: the cut is made as if "(" stood before the line.
        const qsizetype at = line.indexOf(kParen);
        const auto bf = boxBf(bfText, &why);
        if (!bf)
            return failed(why);
        return Row{{before(line, at), text::characterAt(line, at + 1), *bf}, {}};
    }
    case Target::TWordDesc: {
        const auto bf = boxBf(bfText, &why);
        if (!bf)
            return failed(why);
        return Row{{text::trimBlanks(before(line, line.indexOf(kColon))), wuXingText, *bf, line}, {}};
    }
    case Target::TWordDesc2: {
        // The stroke count stands between the first "（" and the first "划",
        // each found on its own. Without "（" it is the text before "划";
        // without "划", or with "划" first, it is empty.
        const qsizetype open = line.indexOf(kWideParen);
        const qsizetype strokes = line.indexOf(kStrokes);
        const qsizetype count = strokes - open - 1;
        const QString bfPart = count > 0 ? line.mid(open + 1, count) : QString();
        const auto bf = wholeNumber(bfPart);
        if (!bf) {
            const QString shown = text::trimBlanks(bfPart);
            return failed(shown.isEmpty() ? QStringLiteral("行中没有写在“（”和“划”之间的笔画数")
                                          : QStringLiteral("“（”和“划”之间的笔画数“%1”不是整数").arg(shown));
        }
        return Row{{before(line, open), *bf, line}, {}};
    }
    case Target::TWordDesc3: {
        const auto bf = boxBf(bfText, &why);
        if (!bf)
            return failed(why);
        return Row{{before(line, line.indexOf(kColon)), line, *bf}, {}};
    }
    case Target::TwordDiao: {
        const QString word = text::firstCharacter(line);
        return Row{{word, line.mid(word.size())}, {}};
    }
    }
    return failed(QStringLiteral("未知的导入目标"));
}

QString insertStatement(Target target)
{
    switch (target) {
    case Target::TnewWord:
        return QStringLiteral("insert into %1(Word,WuXing,BF) values(?,?,?)").arg(db::names::TnewWord);
    case Target::TWordDesc:
        return QStringLiteral("insert into %1(Word,WuXing,BF,Remark) values(?,?,?,?)").arg(db::names::TWordDesc);
    case Target::TWordDesc2:
        return QStringLiteral("insert into %1(Word,BF,Remark) values(?,?,?)").arg(db::names::TWordDesc2);
    case Target::TWordDesc3:
        return QStringLiteral("insert into %1(Word,Remark,BF) values(?,?,?)").arg(db::names::TWordDesc3);
    case Target::TwordDiao:
        return QStringLiteral("insert into %1(Word,PY) values(?,?)").arg(db::names::TwordDiao);
    }
    return QString();
}

bool goesOnPastFailures(Target target) { return target == Target::TWordDesc2; }

} // namespace tools
