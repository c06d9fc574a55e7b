// The score of a name: how a syllable is heard, the points of common
// characters, and the parts of the score on a table of names with their
// surname, each reasoned from the rules the README states.

#include "analysis/score.h"
#include "support/testmain.h"

#include "db/database.h"
#include "db/query.h"
#include "db/schema.h"

#include <QTemporaryDir>
#include <QtTest>

using analysis::CharInfo;
using analysis::Luck;
using analysis::Sex;

namespace {

// "明:ming:2" is 明 read míng, of grade 4; then optionally "g0" … "g3"
// for another grade, "L2"/"L3" for its level, "凶" for an unlucky
// character, "男" or "女" for its sex, "末" or "首" for a character names
// put last or first, "误" for a reading names do not use
// (it then counts as grade 1 at most, as the dictionary writes it), and an
// element 金 木 水 火 土 (default 木).
CharInfo charOf(const QString& spec)
{
    // Missing fields come back empty from value(), so a spec of the word alone gets an empty
    // reading and tone 0. The defaults set here (level 1, frequency 3, grade 4, element 木) hold
    // unless a flag replaces them.
    const QStringList f = spec.split(QLatin1Char(':'));
    CharInfo c;
    c.word = f.value(0);
    c.plain = f.value(1);
    c.tone = f.value(2).toInt();
    c.level = 1;
    c.frequency = 3;
    c.grade = 4;
    c.element = QStringLiteral("木");
    // Each flag from the fourth field on is tested against the cases in this order, and a flag
    // that matches none is ignored. The size check keeps an empty flag, or a run such as "木水",
    // from being taken as an element, since contains() is true for both. A "g" or "L" with no
    // number after it gives 0. For example "浩:hao:4:男" sets only sex, so grade stays 4 and element
    // stays 木.
    for (const QString& x : f.mid(3)) {
        if (x == QStringLiteral("凶"))
            c.unlucky = true;
        else if (x == QStringLiteral("男") || x == QStringLiteral("女"))
            c.sex = x;
        else if (x == QStringLiteral("误"))
            c.nameReading = false;
        else if (QStringLiteral("金木水火土").contains(x) && x.size() == 1)
            c.element = x;
        else if (x == QStringLiteral("末"))
            c.lastOnly = true;
        else if (x == QStringLiteral("首"))
            c.firstOnly = true;
        else if (x.startsWith(QLatin1Char('g')))
            c.grade = x.mid(1).toInt();
        else if (x.startsWith(QLatin1Char('L')))
            c.level = x.mid(1).toInt();
    }
    // The cap is applied after the loop, so it holds wherever "g" appears in the spec. For
    // "丽:li:2:g3:误" the grade first becomes 3, then min(3, 1) = 1.
    if (!c.nameReading)
        c.grade = std::min(c.grade, 1);
    // nameChar follows the final grade: grades 3 and 4 give true. A 误 reading or "则:ze:2:g1" gives
    // false.
    c.nameChar = c.grade >= 3;
    return c;
}

// Empty parts are skipped, so doubled spaces add no character and an empty string gives an empty
// list.
QList<CharInfo> charsOf(const QString& specs)
{
    QList<CharInfo> out;
    for (const QString& s : specs.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out << charOf(s);
    return out;
}

// A few words of the kind the lists hold: words of bad meaning by sound,
// pairs held down, and words of the word list and of the poems.
analysis::BadSounds testWords()
{
    // The bad-sound keys are toneless syllables joined by spaces, the same form the homophones
    // rows are expected to match against. The third number of each word is its count in the poems,
    // as lookUp confirms for 长乐.
    analysis::BadSounds b;
    for (const auto& [reading, word] : QList<QPair<QString, QString>>{{"liu chan", "流产"},
                                                                        {"hu li jing", "狐狸精"},
                                                                        {"yang wei", "阳痿"},
                                                                        {"fan tong", "饭桶"},
                                                                        {"qin shou", "禽兽"}})
        b.add({reading, word, QStringLiteral("测试"), QStringLiteral("听起来像「%1」").arg(word)});
    // A held pair with an empty first field is found under any surname; lookUp finds 不治 under 欧阳.
    // The 潘/婷 pair applies only after 潘, which is why order() changes the surname for the brand
    // row.
    b.addHeldPair({QString(), QStringLiteral("不治"), QStringLiteral("字面"), QStringLiteral("不能医治")});
    b.addHeldPair({QString(), QStringLiteral("杨花"), QStringLiteral("字面"), QStringLiteral("水性杨花")});
    b.addHeldPair({QStringLiteral("潘"), QStringLiteral("婷"), QStringLiteral("品牌"), QStringLiteral("洗发水")});
    // The parts rows depend on these entries: 翔安 is tagged "ns" and must not count as a word, 然心
    // appears once in the poems and must not count, and 清洁 and 发展 must read as everyday words.
    b.addWord(QStringLiteral("浩然"), {38, QStringLiteral("a"), 1});
    b.addWord(QStringLiteral("雨泽"), {12, QStringLiteral("n"), 0});
    b.addWord(QStringLiteral("明月"), {358, QStringLiteral("t"), 68});
    b.addWord(QStringLiteral("发展"), {68664, QStringLiteral("vn"), 0});
    b.addWord(QStringLiteral("清洁"), {1098, QStringLiteral("a"), 0});
    b.addWord(QStringLiteral("翔安"), {3, QStringLiteral("ns"), 0});
    b.addWord(QStringLiteral("然心"), {0, QString(), 1});
    b.addWord(QStringLiteral("欣然"), {286, QStringLiteral("d"), 0});
    b.addWord(QStringLiteral("君子"), {300, QStringLiteral("n"), 50});
    return b;
}

// Searches by exact title. A missing title calls qFatal, which ends the whole run rather than
// failing one row, so every title used must be one that scoreName emits.
const analysis::ScorePart& part(const analysis::Score& s, const QString& title)
{
    for (const analysis::ScorePart& p : s.parts) {
        if (p.title == title)
            return p;
    }
    qFatal("no part %s", qPrintable(title));
}

// Marks a birth row that expects no 生辰 part. It lies well below the -10 to 10 the other rows use.
constexpr int noPart = -100;

} // namespace

// QtTest pairs each slot with its "_data" slot by name: the data slot builds the rows and the test
// slot runs once per row.
class TestScore : public QObject {
    Q_OBJECT
private slots:
    void syllables_data();
    void syllables();
    void commonness_data();
    void commonness();
    void order_data();
    void order();
    void parts_data();
    void parts();
    void birth_data();
    void birth();
    void homophones_data();
    void homophones();
    void lines();
    void lookUp();
};

// The expected splits: y and w are not initials and are rewritten to the final they stand for
// (you→iu, wei→ui, wen→un). The u after j, x and y becomes v, but after l it stays u. The i after
// z and sh is written -i, while after j it stays i.
void TestScore::syllables_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("final");
    QTest::newRow("zh") << "zhang" << "zh" << "ang";
    QTest::newRow("one letter") << "ming" << "m" << "ing";
    QTest::newRow("no initial") << "an" << "" << "an";
    QTest::newRow("y is no initial") << "yang" << "" << "iang";
    QTest::newRow("yi") << "yi" << "" << "i";
    QTest::newRow("ying") << "ying" << "" << "ing";
    QTest::newRow("you as in liu") << "you" << "" << "iu";
    QTest::newRow("yu is ü") << "yu" << "" << "v";
    QTest::newRow("yuan") << "yuan" << "" << "van";
    QTest::newRow("w is no initial") << "wang" << "" << "uang";
    QTest::newRow("wu") << "wu" << "" << "u";
    QTest::newRow("wei as in gui") << "wei" << "" << "ui";
    QTest::newRow("wen as in lun") << "wen" << "" << "un";
    QTest::newRow("ju is ü") << "ju" << "j" << "v";
    QTest::newRow("xue") << "xue" << "x" << "ve";
    QTest::newRow("lv") << "lv" << "l" << "v";
    QTest::newRow("lu stays u") << "lu" << "l" << "u";
    QTest::newRow("er") << "er" << "" << "er";
    QTest::newRow("nasal alone") << "ng" << "" << "ng";
    QTest::newRow("n alone") << "n" << "" << "n";
    QTest::newRow("hm") << "hm" << "h" << "m";
    QTest::newRow("zi: the i after z") << "zi" << "z" << "-i";
    QTest::newRow("shi: the i after sh") << "shi" << "sh" << "-i";
    QTest::newRow("ji: the i of li") << "ji" << "j" << "i";
}

void TestScore::syllables()
{
    QFETCH(QString, plain);
    QFETCH(QString, initial);
    QFETCH(QString, final);
    // The split must give exactly the expected initial and final, with "" where there is no
    // initial.
    const analysis::SyllableParts p = analysis::splitSyllable(plain);
    QCOMPARE(p.initial, initial);
    QCOMPARE(p.final, final);
    // The number holds both parts.
    const int code = analysis::soundCode(plain);
    QVERIFY(code > 0);
    // The initial is read as the quotient and the final as the remainder mod 64. A syllable shares
    // the quotient of "ba" only if its initial is b, and the remainder of "ding" only if its final
    // is ing. "ming" shares the remainder but not the quotient.
    QCOMPARE(code / analysis::soundCodeInitialFactor == analysis::soundCode(QStringLiteral("ba")) / 64, initial == "b");
    QCOMPARE(code % 64 == analysis::soundCode(QStringLiteral("ding")) % 64, final == "ing");
}

void TestScore::commonness_data()
{
    // Expected points: level 1 gives 5 and level 2 gives 4, while level 3, or level 0 (taken as
    // 3), gives 1. A grade of 0 or 1 also gives 1, even at level 1.
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("grade");
    QTest::addColumn<int>("points");
    QTest::newRow("level 1") << 1 << 3 << 5;
    QTest::newRow("level 2") << 2 << 4 << 4;
    QTest::newRow("level 3: many people cannot read it") << 3 << 4 << 1;
    QTest::newRow("no level counts as 3") << 0 << 2 << 1;
    QTest::newRow("common in text, seldom in names: 则") << 1 << 1 << 1;
    QTest::newRow("not for a name") << 1 << 0 << 1;
}

void TestScore::commonness()
{
    QFETCH(int, level);
    QFETCH(int, grade);
    QFETCH(int, points);
    QCOMPARE(analysis::commonnessPoints(level, grade), points);
}

// Names in the order a parent expects: the first of each row scores
// above the second, with the same surname and tones as far as they go.
void TestScore::order_data()
{
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("better");
    QTest::addColumn<QString>("worse");
    QTest::addColumn<int>("sex");

    // Sex is carried through the data table as an int and cast back in order(), so the column
    // needs no enum metatype.
    const int none = int(Sex::None), boy = int(Sex::Boy), girl = int(Sex::Girl);
    QTest::newRow("张思远 above 张思不") << "张:zhang:1" << "思:si:1 远:yuan:3" << "思:si:1 不:bu:4:g0:凶" << none;
    QTest::newRow("林雨霜 above 林吗飘") << "林:lin:2" << "雨:yu:3 霜:shuang:1:g3" << "吗:ma:0:g0:凶 飘:piao:1:g3" << none;
    QTest::newRow("欧阳明哲 above 欧阳不治")
        << "欧:ou:1 阳:yang:2" << "明:ming:2 哲:zhe:2" << "不:bu:4:g2 治:zhi:4:g2" << none;
    QTest::newRow("林雨霜 above 林杨花") << "林:lin:2" << "雨:yu:3 霜:shuang:1:g3" << "杨:yang:2:g3 花:hua:1:g3" << none;
    QTest::newRow("a name reading above another reading: 创 chuàng")
        << "张:zhang:1" << "博:bo:2 创:chuang:4:g2" << "博:bo:2 创:chuang:1:g2:误" << none;
    QTest::newRow("丽 lì above 丽 lí") << "李:li:3" << "丽:li:4:g3 华:hua:2:g3" << "丽:li:2:g3:误 华:hua:2:g3" << none;
    QTest::newRow("name characters above everyday ones: 张梓涵, 张则为")
        << "张:zhang:1" << "梓:zi:3 涵:han:2" << "则:ze:2:g1 为:wei:2:g1" << none;
    QTest::newRow("a word of meaning above two characters side by side: 王浩然, 王浩晴")
        << "王:wang:2" << "浩:hao:4:男 然:ran:2" << "浩:hao:4:男 晴:qing:2" << none;
    QTest::newRow("a word of the poems: 李明月, 李明晴") << "李:li:3" << "明:ming:2 月:yue:4" << "明:ming:2 晴:qing:2" << none;
    QTest::newRow("a boy's and a girl's character side by side: 王浩然, 王浩婷")
        << "王:wang:2" << "浩:hao:4:男 然:ran:2" << "浩:hao:4:男 婷:ting:2:女" << none;
    QTest::newRow("an everyday word earns nothing: 陈雨泽, 陈发展")
        << "陈:chen:2" << "雨:yu:3 泽:ze:2" << "发:fa:1:g3 展:zhan:3:g3" << none;
    QTest::newRow("a word above its characters reversed: 张欣然, 张然欣")
        << "张:zhang:1" << "欣:xin:1 然:ran:2:末" << "然:ran:2:末 欣:xin:1" << none;
    QTest::newRow("a character names put first, last: 张文轩, 张文家")
        << "张:zhang:1" << "文:wen:2 轩:xuan:1:末" << "文:wen:2 家:jia:1:首" << none;
    QTest::newRow("a character names put first, last, after a word: 李君悦, 李君子")
        << "李:li:3" << "君:jun:1:g3 悦:yue:4" << "君:jun:1:g3 子:zi:3:首" << none;
    QTest::newRow("浩宇 above 浩一") << "陈:chen:2" << "浩:hao:4:男 宇:yu:3" << "浩:hao:4:男 一:yi:1:首" << none;
    QTest::newRow("a character names put last, first: 王雨婷, 王婷雨")
        << "王:wang:2" << "雨:yu:3 婷:ting:2:女:末" << "婷:ting:2:女:末 雨:yu:3" << none;
    QTest::newRow("both in their places above a plain pair: 刘子墨, 刘文墨")
        << "刘:liu:2" << "子:zi:3:首 墨:mo:4" << "文:wen:3 墨:mo:4" << none;
    QTest::newRow("a pair in its places, not of good grade: 张文轩, 张石轩")
        << "张:zhang:1" << "文:wen:2 轩:xuan:1:末" << "石:shi:2:g2 轩:xuan:1:末" << none;
    QTest::newRow("a rare character costs: 张嘉怡, 张嘉婳")
        << "张:zhang:1" << "嘉:jia:1 怡:yi:2" << "嘉:jia:1 婳:hua:2:L3" << none;
    // Both given names are identical; the loss comes only from the 潘 surname, which order() puts
    // in for this row.
    QTest::newRow("a brand with this surname: 李婷, 潘婷") << "李:li:3" << "婷:ting:2:女" << "婷:ting:2:女" << none;
    QTest::newRow("a boy: no girl's character") << "李:li:3" << "明:ming:2 轩:xuan:1:男" << "明:ming:2 婷:ting:2:女" << boy;
    QTest::newRow("a girl: no boy's character") << "李:li:3" << "明:ming:2 婷:ting:2:女" << "明:ming:2 轩:xuan:1:男" << girl;
}

void TestScore::order()
{
    QFETCH(QString, surname);
    QFETCH(QString, better);
    QFETCH(QString, worse);
    QFETCH(int, sex);
    const analysis::BadSounds words = testWords();
    // 潘婷 is the one row with another surname for the worse name.
    const QString worseSurname = QString::fromLatin1(QTest::currentDataTag()).contains(QStringLiteral("brand"))
        ? QStringLiteral("潘:pan:1")
        : surname;
    // NameInput is built in order: surname, given name, an empty third member, then sex. Both
    // names are scored against the same word lists.
    const analysis::Score a = analysis::scoreName({charsOf(surname), charsOf(better), {}, Sex(sex)}, words);
    const analysis::Score b = analysis::scoreName({charsOf(worseSurname), charsOf(worse), {}, Sex(sex)}, words);
    // The strict greater-than makes equal totals fail, and it prints both breakdowns so the
    // failing part can be seen.
    QVERIFY2(a.total > b.total, qPrintable(a.lines().join(QLatin1Char('\n')) + QStringLiteral("\n--\n")
                                           + b.lines().join(QLatin1Char('\n'))));
}

// The parts a rule decides, each on its own: the grades in 字义, the kind
// of pair in 搭配, a listed pair's cap, the 五格 of a number too harsh for
// a girl, and the part 生辰.
void TestScore::parts_data()
{
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("given");
    QTest::addColumn<int>("sex");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("points");
    // An empty "says" always passes, because contains() of an empty string is true. Such a row
    // checks only the points.
    QTest::addColumn<QString>("says");

    const int none = int(Sex::None), boy = int(Sex::Boy), girl = int(Sex::Girl);
    // 字义 rows: grades 4 and 2 give 30, one grade-2 character counted twice gives 20, and a 误
    // reading or a girl's character in a boy's name each lower the result.
    QTest::newRow("字义: grades 4 and 2") << "李:li:3" << "明:ming:2 山:shan:1:g2" << none << "字义" << 30 << "「山」可用";
    QTest::newRow("字义: a one-character name counts twice") << "李:li:3" << "山:shan:1:g2" << none << "字义" << 20 << "";
    QTest::newRow("字义: a reading names do not use") << "李:li:3" << "明:ming:2 和:he:4:误" << none << "字义" << 24
                                                    << "「和」名字里不读 he";
    QTest::newRow("字义: the other sex's character") << "李:li:3" << "明:ming:2 婷:ting:2:女" << boy << "字义" << 20
                                                   << "「婷」多用于女孩的名字";
    QTest::newRow("搭配: a word") << "王:wang:2" << "浩:hao:4 然:ran:2" << none << "搭配" << 15 << "「浩然」是个词";
    QTest::newRow("搭配: a word of the poems, however common")
        << "李:li:3" << "明:ming:2 月:yue:4" << none << "搭配" << 15 << "在诗词里连用（68 句）";
    QTest::newRow("搭配: a word, but a character of grade 2") << "王:wang:2" << "浩:hao:4:g2 然:ran:2" << none << "搭配"
                                                          << 6 << "没有特别的搭配";
    QTest::newRow("搭配: everyday word") << "陈:chen:2" << "清:qing:1 洁:jie:2" << none << "搭配" << 0
                                     << "「清洁」是很常用的词，读来不像名字，评分不超过 20";
    QTest::newRow("搭配: a boy's and a girl's character")
        << "王:wang:2" << "浩:hao:4:男 婷:ting:2:女" << none << "搭配" << 0 << "放在一起别扭";
    QTest::newRow("搭配: a pair held down") << "欧:ou:1 阳:yang:2" << "不:bu:4:g2 治:zhi:4:g2" << none << "搭配" << 0
                                          << "「不治」字面意思不好（不能医治），评分不超过 20";
    QTest::newRow("搭配: a place name is no word of meaning") << "张:zhang:1" << "翔:xiang:2 安:an:1" << none << "搭配"
                                                          << 6 << "没有特别的搭配";
    QTest::newRow("搭配: once side by side in the poems is no word")
        << "张:zhang:1" << "然:ran:2 心:xin:1" << none << "搭配" << 6 << "没有特别的搭配";
    QTest::newRow("搭配: one character") << "李:li:3" << "明:ming:2" << none << "搭配" << 6 << "单字名";
    QTest::newRow("搭配: a character names put last, first") << "张:zhang:1" << "然:ran:2:末 心:xin:1" << none << "搭配" << 0
                                                       << "「然」一般放在名字末尾";
    QTest::newRow("搭配: two common characters that seldom fit") << "张:zhang:1" << "推:tui:1:g1 则:ze:2:g1" << none
                                                           << "搭配" << 0 << "连起来像一句普通的话";
    QTest::newRow("搭配: two rare characters that seldom fit") << "张:zhang:1" << "氙:xian:1:g1:L3 氘:dao:1:g1:L3"
                                                         << none << "搭配" << 6 << "没有特别的搭配";
    QTest::newRow("搭配: a character names put first, last") << "张:zhang:1" << "文:wen:2 家:jia:1:首" << none << "搭配"
                                                       << 0 << "「家」一般放在名字前面";
    // This row takes the constant rather than a number, so it tracks pairPlacedPoints if that
    // value changes.
    QTest::newRow("搭配: in the places names give them") << "刘:liu:2" << "子:zi:3:首 墨:mo:4" << none << "搭配"
                                                    << analysis::pairPlacedPoints << "「子」一般放在名字前面，这里正在前面";
    QTest::newRow("五格: no sex chosen") << "李:li:3" << "明:ming:2 华:hua:2" << none << "五格三才" << 9 << "";
    // Only a girl loses the point. The boy row and the no-sex row both keep 9.
    QTest::newRow("五格: a girl and 女子嫌过刚") << "李:li:3" << "明:ming:2 华:hua:2" << girl << "五格三才" << 8
                                            << "女子嫌过刚";
    QTest::newRow("五格: a boy, the same number") << "李:li:3" << "明:ming:2 华:hua:2" << boy << "五格三才" << 9 << "";
}

void TestScore::parts()
{
    QFETCH(QString, surname);
    QFETCH(QString, given);
    QFETCH(int, sex);
    QFETCH(QString, title);
    QFETCH(int, points);
    QFETCH(QString, says);

    // 人格 大吉 and too harsh for a girl, the others 吉: 6 + 5 + 5 + 5 + 5 =
    // 26 of 30, a third of it 9 rounded; for a girl 人格 counts as 半吉: 23, 8.
    analysis::NameInput in{charsOf(surname), charsOf(given), {}, Sex(sex)};
    // wuge is not among the four members set by the braces, so it is filled in afterwards. The 五格
    // rows expect 9 or 8 from these settings.
    in.wuge.ren = analysis::Luck::DaJi;
    in.wuge.harshForGirl = 1;
    // All cap rows must match the part's points and show the expected text.
    const analysis::Score s = analysis::scoreName(in, testWords());
    const QString all = s.lines().join(QLatin1Char('\n'));
    QCOMPARE(part(s, title).points, points);
    QVERIFY2(all.contains(says), qPrintable(all));
    // Rows whose text mentions a cap ("评分不超过") must also have a total exactly equal to pairCap.
    if (title == QStringLiteral("搭配") && says.contains(QStringLiteral("评分不超过")))
        QCOMPARE(s.total, analysis::pairCap);
}

// 生辰: a character of a preferred element earns some, both more, each of
// an element to avoid loses; without a choice there is no such part.
void TestScore::birth_data()
{
    // Both element columns are strings of element characters; fromText turns them into sets.
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("preferred");
    QTest::addColumn<QString>("avoided");
    QTest::addColumn<int>("points");   // noPart: no such part

    QTest::newRow("no choice: no part") << "明:ming:2:火 华:hua:2:水" << "" << "" << noPart;
    QTest::newRow("one character brings it") << "明:ming:2:火 华:hua:2:水" << "水" << "" << 6;
    QTest::newRow("both bring one") << "淼:miao:3:水 涵:han:2:水" << "水" << "" << 10;
    QTest::newRow("both bring the two") << "明:ming:2:火 华:hua:2:水" << "水火" << "" << 10;
    // One preferred and one avoided character give 1. A one-character name scores like two
    // characters: 10 or -10.
    QTest::newRow("one brings it, one to avoid") << "明:ming:2:火 华:hua:2:水" << "水" << "火" << 1;
    QTest::newRow("both to avoid") << "明:ming:2:火 炎:yan:2:火" << "水" << "火" << -10;
    QTest::newRow("one character, preferred") << "淼:miao:3:水" << "水" << "" << 10;
    QTest::newRow("one character, to avoid") << "炎:yan:2:火" << "水" << "火" << -10;
}

void TestScore::birth()
{
    QFETCH(QString, given);
    QFETCH(QString, preferred);
    QFETCH(QString, avoided);
    QFETCH(int, points);
    // The name is scored once with no birth choice, as the baseline for the total check.
    analysis::NameInput in{charsOf("李:li:3"), charsOf(given), {}, Sex::None};
    const analysis::Score plain = analysis::scoreName(in, testWords());
    in.birth = {analysis::ElementSet::fromText(preferred), analysis::ElementSet::fromText(avoided)};
    const analysis::Score s = analysis::scoreName(in, testWords());
    const bool hasPart = std::any_of(s.parts.cbegin(), s.parts.cend(),
                                     [](const analysis::ScorePart& p) { return p.title == QStringLiteral("生辰"); });
    if (points == noPart) {
        QVERIFY(!hasPart);
        // With no choice, both the part and its effect must be absent, so the total equals the
        // baseline.
        QCOMPARE(s.total, plain.total);
        return;
    }
    QCOMPARE(part(s, QStringLiteral("生辰")).points, points);
    // The total with the part must be the baseline sum at nine tenths, using integer division,
    // plus the 生辰 points, and never below 0. A sum of 85 would give 765 / 10 = 76, and with 6
    // points that is 82.
    QCOMPARE(s.total, std::max(0, plain.sum * 9 / 10 + points));
}

void TestScore::lines()
{
    // 华 is given grade 3 here, so 字义 shows 36/40.
    const analysis::Score s =
        analysis::scoreName({charsOf("李:li:3"), charsOf("明:ming:2 华:hua:2:g3"), {}, Sex::None}, testWords());
    // The comparison is exact, so any change in a part's wording, order or rounding breaks it. The
    // points shown, 36 + 6 + 25 + 8 + 10 = 85, match the first line, and the 谐音 line carries no
    // points.
    QCOMPARE(s.lines(), (QStringList{
                            "评分 85",
                            "字义 36/40：「明」起名常用、寓意美好；「华」寓意好；未选男孩女孩，不看字的男女",
                            "搭配 6/15：两字各有其义，没有特别的搭配",
                            "音律 25/25：平仄相间，读来有起伏",
                            "谐音：没有听起来不雅的读音",
                            "五格三才 8/10：人格吉，地格吉，外格吉，总格吉；三才吉",
                            "常用 10/10：「明」常用，「华」常用",
                        }));
}

// Each of the three readings that are looked up, tones ignored; a name that
// sounds bad scores at most 10, whatever its other parts.
void TestScore::homophones_data()
{
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("given");
    // An empty word means the name must match nothing.
    QTest::addColumn<QString>("word");   // empty: none

    QTest::newRow("whole name, one character: 刘产") << "刘:liu:2" << "产:chan:3" << "流产";
    QTest::newRow("whole name, two characters: 胡丽晶") << "胡:hu:2" << "丽:li:4 晶:jing:1" << "狐狸精";
    QTest::newRow("surname and first character: 杨伟明") << "杨:yang:2" << "伟:wei:3 明:ming:2" << "阳痿";
    QTest::newRow("surname and first character: 秦寿生") << "秦:qin:2" << "寿:shou:4 生:sheng:1" << "禽兽";
    QTest::newRow("the given name: 李范统") << "李:li:3" << "范:fan:4 统:tong:3" << "饭桶";
    QTest::newRow("the given name after a compound surname") << "欧:ou:1 阳:yang:2" << "范:fan:4 统:tong:3" << "饭桶";
    QTest::newRow("tones do not count: 柳禅") << "柳:liu:3" << "禅:chan:2" << "流产";
    // 阳伟 must not be read as 阳痿, though the surname plus first character 杨伟 is.
    QTest::newRow("a compound surname's second character is not read alone")
        << "欧:ou:1 阳:yang:2" << "伟:wei:3" << "";
    QTest::newRow("close is not equal: 刘灿") << "刘:liu:2" << "灿:can:4" << "";
    QTest::newRow("not across the surname and the second character") << "胡:hu:2" << "明:ming:2 丽:li:4" << "";
}

void TestScore::homophones()
{
    QFETCH(QString, surname);
    QFETCH(QString, given);
    QFETCH(QString, word);
    // Sex is left as None, so only the sounds differ between rows.
    const analysis::Score s = analysis::scoreName({charsOf(surname), charsOf(given), {}, Sex::None}, testWords());
    const QString homophone = part(s, QStringLiteral("谐音")).why;
    if (word.isEmpty()) {
        QVERIFY2(s.soundsLike.isEmpty(), qPrintable(homophone));
        // With no match, no cap may apply, so the total is the plain sum.
        QCOMPARE(s.total, s.sum);
        return;
    }
    QCOMPARE(s.soundsLike.size(), 1);
    QCOMPARE(s.soundsLike.first().word, word);
    // The sum must exceed the cap, so that the equal total below proves the cap lowered it.
    QVERIFY2(s.sum > analysis::homophoneCap, "the other parts should score well");
    QCOMPARE(s.total, analysis::homophoneCap);
    // The message has the number 10 written into it, so a change to homophoneCap also needs this
    // text changed.
    QCOMPARE(homophone, QStringLiteral("听起来像「%1」，评分不超过 10").arg(word));
}

// A name row of tName back to its characters and readings, and the word
// list from its table.
void TestScore::lookUp()
{
    // The database lives in a temporary directory that is removed when the test ends. The schema
    // must exist before the script inserts rows. 长 has two rows: zhǎng with grade 1 and
    // namereading 0, and cháng with grade 3. 乐 has two readings, both with null freq. 死 is marked
    // unlucky and not a name character.
    QTemporaryDir dir;
    db::Database d;
    d.create(dir.filePath(QStringLiteral("data.mdb")));
    db::createSchema(d);
    d.execScript(QStringLiteral(
        "insert into tWord(Word, PY, YD, PY1, level, freq, xiong, sex, namechar, grade, namereading, meaning, wuxing) values"
        "('长', 'zhǎng', 3, 'zhang', 1, 2, '0', '', 1, 1, 0, '长久', '火'), ('长', 'cháng', 2, 'chang', 1, 2, '0', '', 1, 3, 1, '长久', '火'),"
        "('乐', 'yuè', 4, 'yue', 1, null, '0', '', 1, 3, 1, '快乐', '火'), ('乐', 'lè', 4, 'le', 1, null, '0', '', 1, 3, 1, '快乐', '火'),"
        "('婷', 'tíng', 2, 'ting', 2, 5, '0', '女', 1, 4, 1, '美好', '火'), ('死', 'sǐ', 3, 'si', 1, 1, '1', '', 0, 0, 1, '死亡', '金');"
        "insert into tBadSound values ('liu chan', '流产', '疾病', '听起来像「流产」');"
        "insert into tNamePair values ('', '不治', '字面', '不能医治'), ('潘', '婷', '品牌', '');"
        "insert into tNameWord values ('长乐', 20, 'ns', 3);"));

    // The toned reading is matched one syllable per character with no separators. It picks the
    // cháng row of 长, so tone 2 and freq 2 come from that row.
    const QList<CharInfo> name = analysis::lookUpName(d, QStringLiteral("长乐婷"), QStringLiteral("chánglètíng"));
    QCOMPARE(name.size(), 3);
    QCOMPARE(name.at(0).plain, QStringLiteral("chang"));
    QCOMPARE(name.at(0).tone, 2);
    QCOMPARE(name.at(0).frequency, 2);
    QCOMPARE(name.at(1).plain, QStringLiteral("le"));
    // A null freq gives 0 here, not the default of 3 that charOf uses.
    QCOMPARE(name.at(1).frequency, 0);   // null: none
    QCOMPARE(name.at(2).level, 2);
    QCOMPARE(name.at(2).sex, QStringLiteral("女"));
    QVERIFY(name.at(2).nameChar);
    QCOMPARE(name.at(2).grade, 4);
    QCOMPARE(name.at(2).meaning, QStringLiteral("美好"));
    QCOMPARE(name.at(2).element, QStringLiteral("火"));
    // The reading names do not use counts as grade 1, and says so.
    const CharInfo zhang = analysis::lookUpChar(d, QStringLiteral("长"), QStringLiteral("zhǎng"));
    QCOMPARE(zhang.grade, 1);
    QVERIFY(!zhang.nameReading);
    // The readings names use, for 测名 to offer: one, several, or every
    // reading of a character the list does not grade.
    QCOMPARE(analysis::nameReadings(d, QStringLiteral("长")), QStringList{"cháng"});
    QCOMPARE(analysis::nameReadings(d, QStringLiteral("乐")), (QStringList{"yuè", "lè"}));
    // 无 has no rows at all, so the list is empty.
    QCOMPARE(analysis::nameReadings(d, QStringLiteral("无")), QStringList());
    QCOMPARE(analysis::lookUpNameReadings(d, QStringLiteral("长乐")).value(0).plain, QStringLiteral("chang"));
    QVERIFY(analysis::lookUpChar(d, QStringLiteral("死"), QStringLiteral("sǐ")).unlucky);
    QVERIFY(!analysis::lookUpChar(d, QStringLiteral("死"), QStringLiteral("sǐ")).nameChar);
    // sǐ is stored but sì is not, so this lookup returns a CharInfo with an empty word.
    QVERIFY(analysis::lookUpChar(d, QStringLiteral("死"), QStringLiteral("sì")).word.isEmpty());
    // A reading that is not the character's: the character is left out.
    QCOMPARE(analysis::lookUpName(d, QStringLiteral("婷婷"), QStringLiteral("tíngtǐng")).size(), 1);
    // A typed text: each character with its first reading; unknown ones left out.
    const QList<CharInfo> typed = analysis::lookUpMainReadings(d, QStringLiteral("长x婷"));
    // "x" has no row, so only 长 and 婷 remain, and 长 comes back as zhang3.
    QCOMPARE(typed.size(), 2);
    QCOMPARE(typed.at(0).plain + QString::number(typed.at(0).tone), QStringLiteral("zhang3"));
    QCOMPARE(typed.at(1).word, QStringLiteral("婷"));

    // A run's selection of first characters gives the same.
    db::Query first(d);
    // Only tone-2 rows match: 长 cháng and 婷 tíng. Ordered by py, cháng comes first.
    first.setSql(QStringLiteral("select * from tword where yd=? order by py,word"), {2});
    first.open();
    // charInfoOf reads the query's current row, so next() must run before the second row is read.
    const CharInfo chang = analysis::charInfoOf(first);
    QCOMPARE(chang.word + chang.plain, QStringLiteral("长chang"));
    QCOMPARE(chang.frequency, 2);
    QVERIFY(chang.nameChar);
    first.next();
    QCOMPARE(analysis::charInfoOf(first).sex, QStringLiteral("女"));
    QCOMPARE(analysis::charInfoOf(first).level, 2);

    // load fills the lists from tBadSound, tNamePair and tNameWord.
    const analysis::BadSounds words = analysis::BadSounds::load(d);
    // size must be 1: it counts the single bad-sound entry and not the two pairs or the one word.
    QCOMPARE(words.size(), 1);
    QCOMPARE(words.find(QStringLiteral("liu chan")).value(0).gloss, QStringLiteral("听起来像「流产」"));
    // endingsAfter gives the syllables that follow "liu" in a stored key.
    QCOMPARE(words.endingsAfter(QStringLiteral("liu")), QStringList{"chan"});
    QCOMPARE(words.heldPair(QStringLiteral("潘"), QStringLiteral("婷")).value_or(analysis::HeldPair{}).kind,
             QStringLiteral("品牌"));
    QVERIFY(!words.heldPair(QStringLiteral("李"), QStringLiteral("婷")));
    QCOMPARE(words.heldPair(QStringLiteral("欧阳"), QStringLiteral("不治")).value_or(analysis::HeldPair{}).note,
             QStringLiteral("不能医治"));
    // An empty surname matches the pair stored with an empty first field, giving the second halves
    // after 不.
    QCOMPARE(words.heldSeconds(QString(), QStringLiteral("不")), QStringList{"治"});
    // poems comes from the fourth column of tNameWord, which is 3 for 长乐.
    QCOMPARE(words.word(QStringLiteral("长乐")).poems, 3);
    QCOMPARE(words.wordsAfter(QStringLiteral("长")), QStringList{"乐"});
}

JIAMING_TEST_GUILESS_MAIN(TestScore)
#include "tst_score.moc"
