/*
 * Checks a typed full name and gathers what the pages and the report show for it. check() removes
 * blanks and rejects a text of the wrong shape. It then rejects a character missing from the
 * dictionary and splits off the surname, one character or a compound of two. It reads the surname
 * as a run does and the given name with the chosen readings. Next come the 五格, the score, the
 * sound remarks, the fit with the chosen elements and the poem lines. A NameChecker keeps the
 * surname readings, the tables and the score lists across checks, while checkName uses a new one
 * for each call. reportEntry copies a NameCheck into report values.
 */
#include "namecheck.h"

#include "analysis/error.h"
#include "analysis/sound.h"
#include "db/query.h"
#include "generate/surname.h"
#include "generate/surnameprofile.h"
#include "text/characters.h"

#include <QChar>

// Only the values of report/report.h are filled here: appcore links no part
// of the report library (which draws with Qt Gui).

namespace app {

namespace {

// Judged by the script of a single code point, the first one of each character.
bool isHan(char32_t c) { return QChar::script(c) == QChar::Script_Han; }

bool isLatinOrDigit(char32_t c)
{
    return QChar::isDigit(c) || (QChar::isLetter(c) && QChar::script(c) == QChar::Script_Latin);
}

// The input is shortened to 20 before it is quoted, so a long paste does not swamp the message.
QString quotedInput(const QString& s) { return QStringLiteral("“%1”").arg(text::shortened(s, 20)); }

// What is wrong with the text as a name, before the dictionary is asked;
// empty when it may be one.
QString shapeError(const QString& input, const QStringList& chars)
{
    // The tests run in order, and the first one that fails gives the message: empty, Latin letters
    // or digits, other non-Han characters, then the count. For "张3" the digit is reported, not the
    // length.
    if (chars.isEmpty())
        return QStringLiteral("请输入要测的名字：连姓带名两到四个汉字，例如 张思睿。");
    for (const QString& c : chars) {
        if (isLatinOrDigit(c.toUcs4().value(0)))
            return QStringLiteral("%1里有字母或数字：名字只能是汉字，连姓带名两到四个字。").arg(quotedInput(input));
    }
    for (const QString& c : chars) {
        if (!isHan(c.toUcs4().value(0)))
            return QStringLiteral("%1里有“%2”，不是汉字：名字只能是汉字，连姓带名两到四个字。").arg(quotedInput(input), c);
    }
    if (chars.size() < 2)
        return QStringLiteral("%1只有一个字：请连姓带名输入，两到四个字。").arg(quotedInput(input));
    if (chars.size() > 4)
        return QStringLiteral("%1有 %2 个字：名字连姓最多四个字。").arg(quotedInput(input)).arg(chars.size());
    return QString();
}

// The two characters of the last run's surname, when it was compound.
QString lastCompoundSurname(db::Database& db)
{
    db::Query q(db);
    generate::SurnameProfile last;
    if (!generate::loadLastSurname(q, last))
        return QString();
    const QStringList chars = text::characters(last.Word);
    // A one-character last surname gives an empty string, which never equals the two characters it
    // is compared with.
    return chars.size() == 2 ? last.Word : QString();
}

QStringList soundRemarksOf(const QList<analysis::CharInfo>& surname, const QList<analysis::CharInfo>& given)
{
    QList<analysis::Spoken> spoken;
    // Surname first, then given name, in the order the name is spoken; pairFaults gets the
    // surname's length with the list.
    for (const auto* part : {&surname, &given}) {
        for (const analysis::CharInfo& c : *part)
            spoken << c.spoken();
    }
    QStringList out;
    const analysis::SoundFault tones = analysis::toneFault(spoken);
    if (tones.points > 0)
        out << tones.why;
    for (const analysis::SoundFault& f : analysis::pairFaults(spoken, int(surname.size()))) {
        // A reason given by several pairs, or already given by the tones, is listed once.
        if (f.points > 0 && !out.contains(f.why))
            out << f.why;
    }
    return out;
}

analysis::ElementSet elementsIn(const QString& elements) { return analysis::ElementSet::fromText(elements); }

QString fitTextOf(const QString& elements, const analysis::ElementPreference& p, analysis::ElementSet avoidedHeld)
{
    if (p.isEmpty())
        return QString();
    // For example, with avoided 火 held, "带所忌的火。" is appended to the fit with the preferred
    // elements. When nothing avoided is held but some element is avoided, the text says so.
    QString s = p.preferred.isEmpty() ? QString() : analysis::describeNameFit(elements, p.preferred);
    if (!avoidedHeld.isEmpty())
        s += QStringLiteral("带所忌的%1。").arg(avoidedHeld.text());
    else if (!p.avoided.isEmpty())
        s += QStringLiteral("不带所忌的五行。");
    return s;
}

} // namespace

QString NameCheck::pinyin() const
{
    QStringList readings;
    for (const auto* part : {&surnameChars, &givenChars}) {
        for (const CheckedChar& c : *part)
            readings << c.reading;
    }
    return readings.join(QLatin1Char(' '));
}

NameChecker::NameChecker(db::Database& db) : db_(db), strokes_(db), poems_(db) {}

NameChecker::~NameChecker() = default;

NameCheck NameChecker::check(const QString& fullName, const analysis::ElementPreference& preference,
                             const QStringList& chosenReadings, analysis::Sex sex)
{
    NameCheck r;
    // Kept with the result, so reportEntry can tell that no elements were chosen.
    r.preference = preference;
    // Blanks anywhere do not count: a name pasted as "张 思睿" is a name.
    for (const QString& c : text::characters(fullName)) {
        if (!QChar::isSpace(c.toUcs4().value(0)))
            r.input += c;
    }
    const QStringList chars = text::characters(r.input);
    r.error = shapeError(r.input, chars);
    if (!r.error.isEmpty())
        return r;

    // Every character must be in the dictionary, with the readings names use.
    QList<QStringList> readings;
    // Stops at the first character with no readings. `readings` stays aligned with `chars`, one
    // entry per character.
    for (const QString& c : chars) {
        readings << analysis::nameReadings(db_, c);
        if (readings.last().isEmpty()) {
            r.error = QStringLiteral("字典里没有“%1”字，%2测不了：请换一个字，或检查是否打错。").arg(c, quotedInput(r.input));
            return r;
        }
    }

    // The surname as a run finds it: two characters when they are a
    // compound surname, else one.
    const QString firstTwo = chars.at(0) + chars.at(1);
    // Two only with three or more characters, so at least one given character is left. "欧阳修"
    // splits as 欧阳 + 修 when 欧阳 is compound; a two-character "欧阳" is a single surname and a given
    // name.
    const int surnameLength =
        chars.size() > 2 && (generate::isCompoundSurname(firstTwo) || firstTwo == lastCompoundSurname(db_)) ? 2 : 1;
    // Only a single surname followed by three given characters fails here, since shapeError allows
    // four characters at most.
    if (chars.size() - surnameLength > 2) {
        r.error = QStringLiteral("%1有四个字，但“%2”不是复姓：单姓后面的名最多两个字。").arg(quotedInput(r.input), firstTwo);
        return r;
    }
    r.surname = chars.mid(0, surnameLength).join(QString());
    r.given = chars.mid(surnameLength).join(QString());

    // The surname reads as a run reads it: each character's first row,
    // where the dictionary puts the reading of a surname.
    QString surnamePy;
    for (int i = 0; i < surnameLength; ++i) {
        // The cache is per character and lasts across checks: the database is asked once for each
        // surname character.
        auto known = surnameReadings_.find(chars.at(i));
        if (known == surnameReadings_.end()) {
            db::Query lookUp(db_);
            known = surnameReadings_.insert(
                chars.at(i), generate::lookUpSurname(lookUp, chars.at(i), generate::LookUpVariant::TonePattern).PY);
        }
        CheckedChar c;
        c.character = chars.at(i);
        c.reading = *known;
        c.readings = {*known};
        r.surnameChars << c;
        surnamePy += *known;
    }
    r.surnameInfo = analysis::lookUpName(db_, r.surname, surnamePy);

    for (int i = surnameLength; i < chars.size(); ++i) {
        const int g = i - surnameLength;
        // value(g) is empty when fewer readings were chosen, and then the dictionary's first
        // reading is used.
        const QString wanted = chosenReadings.value(g);
        analysis::CharInfo info;
        QString used = readings.at(i).first();
        if (!wanted.isEmpty() && wanted != used) {
            info = analysis::lookUpChar(db_, chars.at(i), wanted);
            // A chosen reading the dictionary does not know is dropped, and the first reading is
            // used instead.
            if (!info.word.isEmpty())
                used = wanted;
        }
        if (info.word.isEmpty())
            info = analysis::lookUpChar(db_, chars.at(i), used);
        CheckedChar c;
        c.character = chars.at(i);
        c.readings = readings.at(i);
        // The reading used is added when missing, so the choices offered always include the one
        // shown.
        if (!c.readings.contains(used))
            c.readings << used;
        c.reading = used;
        c.meaning = info.meaning;
        c.element = info.element;
        r.givenChars << c;
        r.givenInfo << info;
        r.elements += info.element;
    }

    if (!tablesRead_) {
        // A data file without the tables scores without the 五格 and says
        // why; a failing statement raises and is tried again next time.
        try {
            tables_ = analysis::WuGeTables::load(db_);
        } catch (const analysis::Error& e) {
            tablesProblem_ = e.message();
        }
        tablesRead_ = true;
    }
    analysis::WugeClasses classes;
    // When the tables or the analysis fail, the name is scored without its 五格 classes.
    classes.known = false;
    if (tables_) {
        try {
            const analysis::WuGeOutcome outcome = analysis::analyseName(r.surname, r.given, strokes_, *tables_);
            r.wuge = outcome.analysis;
            r.wugeProblem = outcome.problem;
        } catch (const analysis::Error& e) {
            r.wugeProblem = e.message();
        }
        if (r.wuge)
            classes = analysis::wugeClasses(*r.wuge);
    } else {
        r.wugeProblem = tablesProblem_;
    }

    if (!lists_)
        lists_ = analysis::ScoreLists::load(db_);
    r.score = analysis::scoreName({r.surnameInfo, r.givenInfo, classes, sex, preference}, *lists_);
    r.soundsLike = r.score.soundsLike;
    r.soundRemarks = soundRemarksOf(r.surnameInfo, r.givenInfo);

    r.fit = analysis::nameFit(r.elements, preference.preferred);
    // The avoided elements that the given characters bring, for example 火 when 火 is avoided and
    // one character is 火.
    r.avoidedHeld = elementsIn(r.elements) & preference.avoided;
    r.fitText = fitTextOf(r.elements, preference, r.avoidedHeld);

    // One name reads the places of its two characters; a second one reads
    // them all, once.
    const generate::PoemLinesFound poems = checks_++ == 0 ? generate::poemLinesWith(db_, r.given, checkedPoemLines)
                                                          : poems_.find(r.given, checkedPoemLines);
    // Recorded for the report, which takes its source from the first of these lines.
    r.poemLineCount = poems.count;
    r.poemLines = poems.lines;
    return r;
}

NameCheck checkName(db::Database& db, const QString& fullName, const analysis::ElementPreference& preference,
                    const QStringList& chosenReadings, analysis::Sex sex)
{
    // A fresh checker each time, so nothing is cached between calls.
    NameChecker checker(db);
    return checker.check(fullName, preference, chosenReadings, sex);
}

report::NameEntry reportEntry(const NameCheck& c)
{
    report::NameEntry e;
    // For a text that is not a name, only the cleaned input is filled in and the other fields keep
    // their defaults.
    e.fullName = c.isName() ? c.fullName() : c.input;
    if (!c.isName())
        return e;
    e.pinyin = c.pinyin();
    for (const CheckedChar& g : c.givenChars)
        e.meanings << report::CharMeaning{g.character, g.meaning};
    e.total = c.score.total;
    for (const analysis::ScorePart& p : c.score.parts)
        e.parts << report::ScorePart{p.title, p.points, p.max, p.why};
    if (c.wuge) {
        for (const analysis::GridReading& g : c.wuge->grids)
            e.wuge.grids << report::GridRow{analysis::gridName(g.grid), g.number, g.element,
                                            analysis::luckText(g.reading.luck), g.reading.meaning};
        e.wuge.sanCai = c.wuge->sanCai;
        e.wuge.sanCaiLuck = analysis::luckText(c.wuge->sanCaiReading.luck);
        e.wuge.sanCaiMeaning = c.wuge->sanCaiReading.meaning;
        e.wuge.summary = c.wuge->summary();
    } else {
        e.wuge.summary = c.wugeProblem;
    }
    e.elements = c.elements;
    // One count per element, in the order of allElements: the elements "金木金" give 金 2, 木 1 and 0
    // for each of the rest.
    for (const analysis::Element el : analysis::allElements) {
        const QChar ch = analysis::elementChar(el);
        e.elementCounts << report::ElementCount{QString(ch), int(c.elements.count(ch))};
    }
    // Yes needs no avoided element held, and either no preferred element chosen or at least one
    // brought. A name that brings preferred 水 but holds avoided 火 is No.
    if (c.preference.isEmpty())
        e.fit = report::Fit::NotChosen;
    else
        e.fit = (c.preference.preferred.isEmpty() || !c.fit.brought.isEmpty()) && c.avoidedHeld.isEmpty()
            ? report::Fit::Yes
            : report::Fit::No;
    e.fitNote = c.fitText;
    if (!c.poemLines.isEmpty()) {
        const generate::PoemSource& s = c.poemLines.first();
        // Only the first source is used; its title becomes "book·title" when a book is given.
        e.sourceTitle = s.book.isEmpty() ? s.title : QStringLiteral("%1·%2").arg(s.book, s.title);
        e.sourceLine = s.line;
    }
    return e;
}

} // namespace app
