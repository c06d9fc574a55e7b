/*
 * Works out the table entry for one typed name. It checks for two to four Han characters, splits
 * off the surname, and looks up readings, meanings and elements in the database. It then scores
 * the name with the 五格 analysis and bad-sound lists, and adds its fit to the birth preference and
 * a poem source. The 五格 tables and bad-sound lists are loaded on the first name checked and kept
 * for later calls.
 */
#include "shortlistentry.h"

#include "analysis/score.h"
#include "analysis/wugeanalysis.h"
#include "generate/poetry.h"
#include "text/characters.h"

namespace app {

namespace {

// An empty string gives code point 0, which is not Han.
bool isHan(const QString& c) { return QChar::script(c.toUcs4().value(0)) == QChar::Script_Han; }

NameCheckResult notAName(const QString& why) { return {std::nullopt, why}; }

// The surname of a full name: the one typed in the box when the name
// starts with it, else a compound surname of a four-character name, else
// the first character.
int surnameLength(const QStringList& chars, const QString& typed)
{
    const QStringList box = text::characters(typed.trimmed());
    // The typed surname wins only when it has one or two characters, the name starts with it, and
    // one or two characters remain. Typed 欧阳 with 欧阳明月 gives 2. Otherwise four characters mean a
    // compound surname and two or three mean one character.
    if (!box.isEmpty() && box.size() <= 2 && chars.size() > box.size() && chars.size() - box.size() <= 2
        && chars.mid(0, box.size()) == box)
        return int(box.size());
    return chars.size() == 4 ? 2 : 1;
}

report::WuGe wugeOf(const analysis::WuGeAnalysis& a)
{
    report::WuGe w;
    for (const analysis::GridReading& g : a.grids)
        w.grids.append({analysis::gridName(g.grid), g.folded, g.element, analysis::luckText(g.reading.luck),
                        g.reading.meaning});
    w.sanCai = a.sanCai;
    w.sanCaiLuck = analysis::luckText(a.sanCaiReading.luck);
    w.sanCaiMeaning = a.sanCaiReading.meaning;
    w.summary = a.summary();
    return w;
}

} // namespace

ShortlistEntries::ShortlistEntries(db::Database& db) : db_(db), strokes_(db) {}

ShortlistEntries::~ShortlistEntries() = default;

NameCheckResult ShortlistEntries::check(const QString& fullName, const ShortlistContext& context)
{
    const QStringList chars = text::characters(fullName);
    if (chars.size() < 2 || chars.size() > 4)
        return notAName(QStringLiteral("名字要 2 到 4 个汉字（姓和名）"));
    for (const QString& c : chars)
        if (!isHan(c))
            return notAName(QStringLiteral("“%1”不是汉字").arg(c));
    const int sl = surnameLength(chars, context.surname);
    const QString surname = chars.mid(0, sl).join(QString());
    const QString given = chars.mid(sl).join(QString());

    const QList<analysis::CharInfo> surnameInfo = analysis::lookUpMainReadings(db_, surname);
    const QList<analysis::CharInfo> givenInfo = analysis::lookUpNameReadings(db_, given);
    // Fewer results than characters means some character is missing. Each character is then looked
    // up alone to name the first one missing, with a general message when none is found that way.
    if (surnameInfo.size() != sl || givenInfo.size() != chars.size() - sl) {
        for (const QString& c : chars)
            if (analysis::nameReadings(db_, c).isEmpty())
                return notAName(QStringLiteral("字典里没有“%1”").arg(c));
        return notAName(QStringLiteral("字典里查不到这个名字的字"));
    }

    report::NameEntry e;
    e.fullName = surname + given;
    QStringList readings;
    // Pinyin takes the first name reading of every character, surname included.
    for (const QString& c : chars)
        readings << analysis::nameReadings(db_, c).value(0);
    e.pinyin = readings.join(QLatin1Char(' '));
    for (const analysis::CharInfo& c : givenInfo) {
        e.meanings.append({c.word, c.meaning});
        e.elements += c.element;
    }
    // One count per element, in allElements order, so an element the name lacks still appears with
    // 0.
    for (const analysis::Element el : analysis::allElements) {
        const QChar ch = analysis::elementChar(el);
        e.elementCounts.append({QString(ch), int(e.elements.count(ch))});
    }

    if (!tables_)
        tables_ = analysis::WuGeTables::load(db_);
    if (!lists_)
        lists_ = std::make_unique<analysis::BadSounds>(analysis::BadSounds::load(db_));
    const analysis::WuGeOutcome outcome = analysis::analyseName(surname, given, strokes_, *tables_);
    analysis::WugeClasses classes;
    // Without an analysis, the problem text fills the 五格 summary and the classes are marked
    // unknown for scoring.
    if (outcome.analysis) {
        e.wuge = wugeOf(*outcome.analysis);
        classes = analysis::wugeClasses(*outcome.analysis);
    } else {
        e.wuge.summary = outcome.problem;
        classes.known = false;
    }
    const analysis::Score score =
        analysis::scoreName({surnameInfo, givenInfo, classes, context.sex, context.birth}, *lists_);
    e.total = score.total;
    for (const analysis::ScorePart& p : score.parts)
        e.parts.append({p.title, p.points, p.max, p.why});

    if (!context.birth.isEmpty()) {
        const analysis::ElementSet has = analysis::ElementSet::fromText(e.elements);
        // An empty preferred set counts as bringing. With preferred 水, avoided 火 and elements 水木
        // the fit is Yes; with 火木 it is No.
        const bool brings = !(has & context.birth.preferred).isEmpty() || context.birth.preferred.isEmpty();
        const bool avoids = (has & context.birth.avoided).isEmpty();
        e.fit = brings && avoids ? report::Fit::Yes : report::Fit::No;
        e.fitNote = analysis::describeNameFit(e.elements, context.birth.preferred);
    }

    if (const auto line = generate::poemLineOfName(db_, given)) {
        const generate::PoemSource s = generate::poemSource(db_, *line);
        if (s.found) {
            // The title in 《》 follows the book only when present, e.g. 诗经·《关雎》.
            QStringList title{s.book};
            if (!s.title.isEmpty())
                title << QStringLiteral("《%1》").arg(s.title);
            e.sourceTitle = title.join(QStringLiteral("·"));
            e.sourceLine = s.line;
        }
    }
    return {e, QString()};
}

} // namespace app
