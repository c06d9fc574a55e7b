// The score of a name: how a syllable is heard, the points of common
// characters, and the parts of the score on a table of names with their
// surname, each reasoned from the rules the README states.

#include "analysis/score.h"

#include "db/database.h"
#include "db/query.h"
#include "db/schema.h"

#include <QTemporaryDir>
#include <QtTest>

using analysis::CharInfo;
using analysis::Luck;
using analysis::Sex;

namespace {

// "明:ming:2" is 明 read míng; then optionally its level and kFrequency
// ("淼:miao:3:3:0"), "凶" for an unlucky character, "男" or "女" for its
// sex, "少" for a character that names seldom use. A character without
// level and frequency is of level one, frequency 3.
CharInfo charOf(const QString& spec)
{
    const QStringList f = spec.split(QLatin1Char(':'));
    CharInfo c;
    c.word = f.value(0);
    c.plain = f.value(1);
    c.tone = f.value(2).toInt();
    c.level = 1;
    c.frequency = 3;
    c.nameChar = true;
    QList<int> numbers;
    for (const QString& x : f.mid(3)) {
        if (x == QStringLiteral("凶"))
            c.unlucky = true;
        else if (x == QStringLiteral("少"))
            c.nameChar = false;
        else if (x == QStringLiteral("男") || x == QStringLiteral("女"))
            c.sex = x;
        else
            numbers << x.toInt();
    }
    if (numbers.size() == 2) {
        c.level = numbers.at(0);
        c.frequency = numbers.at(1);
    }
    return c;
}

QList<CharInfo> charsOf(const QString& specs)
{
    QList<CharInfo> out;
    for (const QString& s : specs.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out << charOf(s);
    return out;
}

Luck luckOf(const QString& name)
{
    if (name == QStringLiteral("大吉"))
        return Luck::DaJi;
    if (name == QStringLiteral("半吉"))
        return Luck::BanJi;
    if (name == QStringLiteral("凶"))
        return Luck::Xiong;
    return Luck::Ji;
}

// A few words of the kind the list holds.
analysis::BadSounds testWords()
{
    analysis::BadSounds b;
    for (const auto& [reading, word] : QList<QPair<QString, QString>>{{"liu chan", "流产"},
                                                                        {"hu li jing", "狐狸精"},
                                                                        {"yang wei", "阳痿"},
                                                                        {"fan tong", "饭桶"},
                                                                        {"qin shou", "禽兽"}})
        b.add({reading, word, QStringLiteral("测试"), QStringLiteral("听起来像「%1」").arg(word)});
    return b;
}

const analysis::ScorePart& part(const analysis::Score& s, const QString& title)
{
    for (const analysis::ScorePart& p : s.parts) {
        if (p.title == title)
            return p;
    }
    qFatal("no part %s", qPrintable(title));
}

} // namespace

class TestScore : public QObject {
    Q_OBJECT
private slots:
    void syllables_data();
    void syllables();
    void commonness_data();
    void commonness();
    void parts_data();
    void parts();
    void homophones_data();
    void homophones();
    void lines();
    void lookUp();
};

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
    const analysis::SyllableParts p = analysis::splitSyllable(plain);
    QCOMPARE(p.initial, initial);
    QCOMPARE(p.final, final);
    // The number holds both parts.
    const int code = analysis::soundCode(plain);
    QVERIFY(code > 0);
    QCOMPARE(code / analysis::soundCodeInitialFactor == analysis::soundCode(QStringLiteral("ba")) / 64, initial == "b");
    QCOMPARE(code % 64 == analysis::soundCode(QStringLiteral("ding")) % 64, final == "ing");
}

void TestScore::commonness_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("frequency");
    QTest::addColumn<int>("points");
    QTest::newRow("level 1, most frequent") << 1 << 1 << 15;
    QTest::newRow("level 1, frequency 3") << 1 << 3 << 15;
    QTest::newRow("level 1, frequency 4") << 1 << 4 << 14;
    QTest::newRow("level 1, frequency 5") << 1 << 5 << 13;
    QTest::newRow("level 1, no frequency") << 1 << 0 << 12;
    QTest::newRow("level 2, frequency 2") << 2 << 2 << 9;
    QTest::newRow("level 2, frequency 5") << 2 << 5 << 8;
    QTest::newRow("level 2, no frequency") << 2 << 0 << 7;
    QTest::newRow("level 3, frequency 5") << 3 << 5 << 3;
    QTest::newRow("level 3, no frequency") << 3 << 0 << 1;
    QTest::newRow("no level counts as 3") << 0 << 0 << 1;
}

void TestScore::commonness()
{
    QFETCH(int, level);
    QFETCH(int, frequency);
    QFETCH(int, points);
    QCOMPARE(analysis::commonnessPoints(level, frequency), points);
}

// Without a word of bad meaning: the four parts, the total, and what the
// lines say. 五格三才 is 25 (five times 吉) unless the row gives classes.
void TestScore::parts_data()
{
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("given");
    QTest::addColumn<int>("sex");       // Sex
    QTest::addColumn<QString>("wuge");  // 人格,地格,外格,总格,三才; empty: all 吉
    QTest::addColumn<int>("common");
    QTest::addColumn<int>("sound");
    QTest::addColumn<int>("meaning");
    QTest::addColumn<int>("total");
    QTest::addColumn<QStringList>("says");

    const int none = int(Sex::None), boy = int(Sex::Boy), girl = int(Sex::Girl);
    // Tones.
    QTest::newRow("3-2-2: level and oblique mixed")
        << "李:li:3" << "明:ming:2 华:hua:2" << none << "" << 30 << 30 << 10 << 95 << QStringList{"平仄相间"};
    QTest::newRow("2-2-2: three second tones")
        << "王:wang:2" << "明:ming:2 华:hua:2" << none << "" << 30 << 18 << 10 << 83
        << QStringList{"「王」「明」「华」连续三个第二声"};
    QTest::newRow("3-3-3: three third tones")
        << "李:li:3" << "美:mei:3 好:hao:3" << none << "" << 30 << 18 << 10 << 83
        << QStringList{"连续三个第三声，连读要变调"};
    QTest::newRow("1-2-2: all level tones")
        << "张:zhang:1" << "明:ming:2 华:hua:2" << none << "" << 30 << 24 << 10 << 89 << QStringList{"全是平声"};
    QTest::newRow("3-4-3: all oblique tones")
        << "李:li:3" << "建:jian:4 伟:wei:3" << none << "" << 30 << 24 << 10 << 89 << QStringList{"全是仄声"};
    QTest::newRow("neutral tone counts as oblique")
        << "李:li:3" << "的:de:0 建:jian:4" << none << "" << 30 << 24 << 10 << 89 << QStringList{"全是仄声"};
    // Neighbours.
    QTest::newRow("same initial zh")
        << "张:zhang:1" << "志:zhi:4 明:ming:2" << none << "" << 30 << 25 << 10 << 90
        << QStringList{"「张」「志」声母相同（zh）"};
    QTest::newRow("same final ang, two level tones")
        << "张:zhang:1" << "芳:fang:1" << none << "" << 30 << 19 << 10 << 84
        << QStringList{"「张」「芳」韵母相同（ang）", "全是平声"};
    QTest::newRow("yang and jiang rhyme")
        << "杨:yang:2" << "江:jiang:1" << none << "" << 30 << 19 << 10 << 84 << QStringList{"韵母相同（iang）"};
    QTest::newRow("y is no initial: yang yong")
        << "杨:yang:2" << "勇:yong:3" << none << "" << 30 << 30 << 10 << 95 << QStringList{"平仄相间"};
    QTest::newRow("same syllable side by side")
        << "李:li:3" << "丽:li:4 华:hua:2" << none << "" << 30 << 20 << 10 << 85
        << QStringList{"「李」「丽」同音（li），读来重复"};
    QTest::newRow("same syllable apart")
        << "李:li:3" << "明:ming:2 莉:li:4" << none << "" << 30 << 25 << 10 << 90
        << QStringList{"「李」「莉」同音（li），名字里重复"};
    QTest::newRow("doubled name is no repeat")
        << "王:wang:2" << "婷:ting:2 婷:ting:2" << none << "" << 30 << 18 << 10 << 83 << QStringList{"连续三个第二声"};
    QTest::newRow("two characters of one sound are a repeat")
        << "王:wang:2" << "婷:ting:2 亭:ting:2" << none << "" << 30 << 8 << 10 << 73
        << QStringList{"「婷」「亭」同音（ting）", "连续三个第二声"};
    QTest::newRow("the surname again")
        << "张:zhang:1" << "张:zhang:1" << none << "" << 30 << 14 << 10 << 79 << QStringList{"「张」「张」同音"};
    QTest::newRow("doubled name of the surname's character")
        << "王:wang:2" << "王:wang:2 王:wang:2" << none << "" << 30 << 3 << 10 << 68 << QStringList{"名字里重复"};
    QTest::newRow("sound never below 0")
        << "王:wang:2" << "旺:wang:2 望:wang:2" << none << "" << 30 << 0 << 10 << 65 << QStringList{"「旺」「望」同音"};
    // Compound surnames.
    QTest::newRow("compound surname, one character")
        << "欧:ou:1 阳:yang:2" << "修:xiu:1" << none << "" << 30 << 24 << 10 << 89 << QStringList{"全是平声"};
    QTest::newRow("compound surname, two characters")
        << "司:si:1 马:ma:3" << "光:guang:1 明:ming:2" << none << "" << 30 << 30 << 10 << 95 << QStringList{"平仄相间"};
    QTest::newRow("compound surname, three fourth tones and a rhyme")
        << "端:duan:1 木:mu:4" << "易:yi:4 莉:li:4" << none << "" << 30 << 13 << 10 << 78
        << QStringList{"「木」「易」「莉」连续三个第四声", "「易」「莉」韵母相同（i）"};
    QTest::newRow("zi and li do not rhyme")
        << "李:li:3" << "子:zi:3 华:hua:2" << none << "" << 30 << 30 << 10 << 95 << QStringList{"平仄相间"};
    QTest::newRow("zi and shi rhyme")
        << "王:wang:2" << "子:zi:3 诗:shi:1" << none << "" << 30 << 25 << 10 << 90 << QStringList{"「子」「诗」韵母相同（i）"};
    // Commonness.
    QTest::newRow("level three and level two")
        << "张:zhang:1" << "淼:miao:3:3:0 鑫:xin:1:2:5" << none << "" << 9 << 30 << 10 << 74
        << QStringList{"「淼」生僻（三级字）", "「鑫」次常用（二级字）"};
    QTest::newRow("one character counts twice")
        << "张:zhang:1" << "垚:yao:2:3:0" << none << "" << 2 << 24 << 10 << 61 << QStringList{"「垚」生僻"};
    // Marks.
    QTest::newRow("unlucky character: at most 20")
        << "张:zhang:1" << "死:si:3:凶 明:ming:2" << none << "" << 30 << 30 << 10 << 20
        << QStringList{"「死」是凶字或不雅的字"};
    QTest::newRow("no sex chosen: marks weigh nothing")
        << "李:li:3" << "婷:ting:2:女 强:qiang:2:男" << none << "" << 30 << 30 << 10 << 95 << QStringList{"未选男孩女孩"};
    QTest::newRow("boy with a girl's character")
        << "李:li:3" << "婷:ting:2:女 强:qiang:2:男" << boy << "" << 30 << 30 << 5 << 90
        << QStringList{"「婷」多用于女孩的名字"};
    QTest::newRow("girl with a boy's character")
        << "李:li:3" << "婷:ting:2:女 强:qiang:2:男" << girl << "" << 30 << 30 << 5 << 90
        << QStringList{"「强」多用于男孩的名字"};
    QTest::newRow("boy with two girls' characters")
        << "李:li:3" << "婷:ting:2:女 娜:na:4:女" << boy << "" << 30 << 30 << 0 << 85 << QStringList{"「婷」「娜」"};
    QTest::newRow("girl's characters for a girl")
        << "李:li:3" << "婷:ting:2:女 娜:na:4:女" << girl << "" << 30 << 30 << 10 << 95
        << QStringList{"「婷」「娜」是名字常用的字"};
    QTest::newRow("a character names seldom use")
        << "李:li:3" << "吧:ba:0:少 明:ming:2" << none << "" << 30 << 30 << 7 << 92
        << QStringList{"「明」是名字常用的字", "「吧」在名字里少见"};
    QTest::newRow("one character names seldom use counts twice")
        << "张:zhang:1" << "吧:ba:0:少" << none << "" << 30 << 30 << 4 << 89 << QStringList{"「吧」在名字里少见"};
    QTest::newRow("a boy: a seldom character beats a girl's")
        << "李:li:3" << "吧:ba:0:少 婷:ting:2:女" << boy << "" << 30 << 30 << 2 << 87 << QStringList{"「婷」多用于女孩"};
    // 五格 and 三才: 6 + 5 + 3 + 0 + 6.
    QTest::newRow("五格 classes")
        << "李:li:3" << "明:ming:2 华:hua:2" << none << "大吉,吉,半吉,凶,大吉" << 30 << 30 << 10 << 90
        << QStringList{"人格大吉，地格吉，外格半吉，总格凶；三才大吉"};
    QTest::newRow("五格 not known: no points")
        << "李:li:3" << "明:ming:2 华:hua:2" << none << "?" << 30 << 30 << 10 << 70
        << QStringList{"五格三才 0/30：算不出五格"};
}

void TestScore::parts()
{
    QFETCH(QString, surname);
    QFETCH(QString, given);
    QFETCH(int, sex);
    QFETCH(QString, wuge);
    QFETCH(int, common);
    QFETCH(int, sound);
    QFETCH(int, meaning);
    QFETCH(int, total);
    QFETCH(QStringList, says);

    analysis::NameInput in{charsOf(surname), charsOf(given), {}, Sex(sex)};
    if (wuge == QLatin1String("?")) {
        in.wuge.known = false;
    } else if (!wuge.isEmpty()) {
        const QStringList c = wuge.split(QLatin1Char(','));
        in.wuge = {luckOf(c.at(0)), luckOf(c.at(1)), luckOf(c.at(2)), luckOf(c.at(3)), luckOf(c.at(4))};
    }
    const analysis::Score s = analysis::scoreName(in, testWords());
    const QString all = s.lines().join(QLatin1Char('\n'));
    QCOMPARE(part(s, QStringLiteral("常用")).points, common);
    QCOMPARE(part(s, QStringLiteral("音律")).points, sound);
    QCOMPARE(part(s, QStringLiteral("字义")).points, meaning);
    QCOMPARE(s.total, total);
    QVERIFY2(s.soundsLike.isEmpty(), qPrintable(all));
    for (const QString& text : says)
        QVERIFY2(all.contains(text), qPrintable(all));
}

// Each of the three readings that are looked up, tones ignored; a name that
// sounds bad scores at most 10, whatever its other parts.
void TestScore::homophones_data()
{
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("word");   // empty: none

    QTest::newRow("whole name, one character: 刘产") << "刘:liu:2" << "产:chan:3" << "流产";
    QTest::newRow("whole name, two characters: 胡丽晶") << "胡:hu:2" << "丽:li:4 晶:jing:1" << "狐狸精";
    QTest::newRow("surname and first character: 杨伟明") << "杨:yang:2" << "伟:wei:3 明:ming:2" << "阳痿";
    QTest::newRow("surname and first character: 秦寿生") << "秦:qin:2" << "寿:shou:4 生:sheng:1" << "禽兽";
    QTest::newRow("the given name: 李范统") << "李:li:3" << "范:fan:4 统:tong:3" << "饭桶";
    QTest::newRow("the given name after a compound surname") << "欧:ou:1 阳:yang:2" << "范:fan:4 统:tong:3" << "饭桶";
    QTest::newRow("tones do not count: 柳禅") << "柳:liu:3" << "禅:chan:2" << "流产";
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
    const analysis::Score s = analysis::scoreName({charsOf(surname), charsOf(given), {}, Sex::None}, testWords());
    const QString homophone = part(s, QStringLiteral("谐音")).why;
    if (word.isEmpty()) {
        QVERIFY2(s.soundsLike.isEmpty(), qPrintable(homophone));
        QCOMPARE(s.total, s.sum);
        return;
    }
    QCOMPARE(s.soundsLike.size(), 1);
    QCOMPARE(s.soundsLike.first().word, word);
    QVERIFY2(s.sum > analysis::homophoneCap, "the other parts should score well");
    QCOMPARE(s.total, analysis::homophoneCap);
    QCOMPARE(homophone, QStringLiteral("听起来像「%1」，评分不超过 10").arg(word));
}

void TestScore::lines()
{
    const analysis::Score s =
        analysis::scoreName({charsOf("李:li:3"), charsOf("明:ming:2 华:hua:2"), {}, Sex::None}, testWords());
    QCOMPARE(s.lines(), (QStringList{
                            "评分 95",
                            "常用 30/30：「明」很常用，「华」很常用",
                            "音律 30/30：平仄相间，读来有起伏",
                            "谐音：没有听起来不雅的读音",
                            "五格三才 25/30：人格吉，地格吉，外格吉，总格吉；三才吉",
                            "字义 10/10：「明」「华」是名字常用的字；未选男孩女孩，不看字的男女",
                        }));
}

// A name row of tName back to its characters and readings, and the word
// list from its table.
void TestScore::lookUp()
{
    QTemporaryDir dir;
    db::Database d;
    d.create(dir.filePath(QStringLiteral("data.mdb")));
    db::createSchema(d);
    d.execScript(QStringLiteral(
        "insert into tWord(Word, PY, YD, PY1, level, freq, xiong, sex, namechar) values"
        "('长', 'zhǎng', 3, 'zhang', 1, 2, '0', '', 1), ('长', 'cháng', 2, 'chang', 1, 2, '0', '', 1),"
        "('乐', 'yuè', 4, 'yue', 1, null, '0', '', 1), ('乐', 'lè', 4, 'le', 1, null, '0', '', 1),"
        "('婷', 'tíng', 2, 'ting', 2, 5, '0', '女', 1), ('死', 'sǐ', 3, 'si', 1, 1, '1', '', 0);"
        "insert into tBadSound values ('liu chan', '流产', '疾病', '听起来像「流产」');"));

    const QList<CharInfo> name = analysis::lookUpName(d, QStringLiteral("长乐婷"), QStringLiteral("chánglètíng"));
    QCOMPARE(name.size(), 3);
    QCOMPARE(name.at(0).plain, QStringLiteral("chang"));
    QCOMPARE(name.at(0).tone, 2);
    QCOMPARE(name.at(0).frequency, 2);
    QCOMPARE(name.at(1).plain, QStringLiteral("le"));
    QCOMPARE(name.at(1).frequency, 0);   // null: none
    QCOMPARE(name.at(2).level, 2);
    QCOMPARE(name.at(2).sex, QStringLiteral("女"));
    QVERIFY(name.at(2).nameChar);
    QVERIFY(analysis::lookUpChar(d, QStringLiteral("死"), QStringLiteral("sǐ")).unlucky);
    QVERIFY(!analysis::lookUpChar(d, QStringLiteral("死"), QStringLiteral("sǐ")).nameChar);
    QVERIFY(analysis::lookUpChar(d, QStringLiteral("死"), QStringLiteral("sì")).word.isEmpty());
    // A reading that is not the character's: the character is left out.
    QCOMPARE(analysis::lookUpName(d, QStringLiteral("婷婷"), QStringLiteral("tíngtǐng")).size(), 1);
    // A typed text: each character with its first reading; unknown ones left out.
    const QList<CharInfo> typed = analysis::lookUpMainReadings(d, QStringLiteral("长x婷"));
    QCOMPARE(typed.size(), 2);
    QCOMPARE(typed.at(0).plain + QString::number(typed.at(0).tone), QStringLiteral("zhang3"));
    QCOMPARE(typed.at(1).word, QStringLiteral("婷"));

    // A run's selection of first characters gives the same.
    db::Query first(d);
    first.setSql(QStringLiteral("select * from tword where yd=? order by py,word"), {2});
    first.open();
    const CharInfo chang = analysis::charInfoOf(first);
    QCOMPARE(chang.word + chang.plain, QStringLiteral("长chang"));
    QCOMPARE(chang.frequency, 2);
    QVERIFY(chang.nameChar);
    first.next();
    QCOMPARE(analysis::charInfoOf(first).sex, QStringLiteral("女"));
    QCOMPARE(analysis::charInfoOf(first).level, 2);

    const analysis::BadSounds words = analysis::BadSounds::load(d);
    QCOMPARE(words.size(), 1);
    QCOMPARE(words.find(QStringLiteral("liu chan")).value(0).gloss, QStringLiteral("听起来像「流产」"));
    QCOMPARE(words.endingsAfter(QStringLiteral("liu")), QStringList{"chan"});
}

QTEST_GUILESS_MAIN(TestScore)
#include "tst_score.moc"
