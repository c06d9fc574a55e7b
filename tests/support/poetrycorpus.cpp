/*
 * Holds a miniature chinese-poetry package in memory as path-to-JSON entries and writes it under
 * folder() when asked. It also holds the dictionary rows for the corpus's characters. Tests change
 * or remove entries of files between construction and write(). write() starts from an empty
 * package folder, so an entry removed from files is really absent on disk even after an earlier
 * write.
 */
#include "poetrycorpus.h"

#include <QDir>
#include <QFileInfo>

namespace fixtures {

PoetryCorpus::PoetryCorpus()
{
    // The JSON shapes differ by collection. Most files are a top-level array of poems, while the
    // two mengxue files are an object with nested content lists. A poem's lines sit under
    // "content", "paragraphs" or "para", depending on the file.
    files = {
        {QStringLiteral("dist/shijing/shijing.json"),
         R"j([{"title": "月出", "chapter": "国风", "section": "陈风",
              "content": ["月出皎兮，佼人僚兮。明月清风，悠悠我思！", "明月清风，悠悠我思！"]}])j"},
        {QStringLiteral("dist/chuci/chuci.json"),
         R"j([{"title": "天问", "section": "天问", "author": "屈原",
              "content": ["曰：遂古之初，谁传道之？", "天乐死，张婷思。"]}])j"},
        {QStringLiteral("dist/mengxue/tangshisanbaishou.json"),
         R"j({"title": "唐詩三百首", "content": [{"type": "五言絕句", "content": [
              {"chapter": "登鸛雀樓", "subchapter": null, "author": "王之渙",
               "paragraphs": ["明月白日盡。白日照鸛雀。"]},
              {"chapter": "乾坤", "subchapter": null, "author": "（唐）杜甫",
               "paragraphs": ["乾坤日月明。(日月 一作：明月)"]}]}]})j"},
        {QStringLiteral("dist/songci/宋词三百首.json"),
         R"j([{"author": "苏轼", "paragraphs": ["明月几时有？把酒问青天。"], "rhythmic": "水调歌头",
              "tags": ["宋词三百首"]}])j"},
        {QStringLiteral("dist/mengxue/qianjiashi.json"),
         R"j({"title": "千家詩", "author": "謝枋得", "content": [{"type": "五言絕句", "content": [
              {"chapter": "春眠", "author": "（唐）孟浩然", "paragraphs": ["春眠不覺曉，處處聞啼鳥。"]}]}]})j"},
        {QStringLiteral("dist/lunyu/lunyu.json"),
         R"j([{"chapter": "学而篇", "paragraphs": ["子曰：“学而时习之，不亦说乎？有朋自远方来，不亦乐乎？”"]}])j"},
        {QStringLiteral("dist/wudaishici/nantang/poetrys.json"),
         R"j([{"rhythmic": "应天长", "notes": [], "paragraphs": ["一钩初月临妆镜。"], "author": "李璟",
              "title": "应天长·一钩初月"}])j"},
        {QStringLiteral("dist/nalanxingde/纳兰性德诗集.json"),
         R"j([{"title": "长相思·山一程", "para": ["山一程，水一程，身向榆关那畔行，夜深千帐灯"], "author": "纳兰性德"}])j"},
        {QStringLiteral("dist/caocaoshiji/caocao.json"),
         R"j([{"title": "短歌行 其一", "paragraphs": ["对酒当歌，人生几何！"]}])j"},
    };
    // Ten huajianji files, juan 1 through 9 and x, each holding the same single poem. files is a
    // QMap, so insert replaces any entry already at that path.
    for (const char* juan : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "x"})
        files.insert(QStringLiteral("dist/wudaishici/huajianji/huajianji-%1-juan.json").arg(QLatin1String(juan)),
                     R"j([{"title": "菩萨蛮 其一", "paragraphs": ["小山重叠金明灭。"], "author": "温庭筠",
                          "rhythmic": "菩萨蛮", "notes": []}])j");
}

void PoetryCorpus::write() const
{
    // Clears leftovers of an earlier write by this or another test.
    QDir(folder()).removeRecursively();
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString path = folder() + QLatin1Char('/') + it.key();
        // Creates the nested folders a path needs, such as dist/wudaishici/huajianji, before its
        // file is written.
        QDir().mkpath(QFileInfo(path).path());
        // A partly written package would make the importer's results meaningless, so the test
        // process stops instead.
        if (!writeAll(path, it.value()))
            qFatal("cannot write %s", qPrintable(path));
    }
}

const QList<Char>& poetryDictionary()
{
    // Fields follow the order of Char: word, py, yd, py1, strokes, fnORln, sex, xiong, wuxing,
    // remark. Here strokes is always a number. Only 张 has fnORln "1" and only 死 has xiong "1". 婷
    // and 坤 carry "女" and 乾 carries "男". The function-local static is built on the first call and
    // the same list is returned afterwards.
    static const QList<Char> chars{
        {"明", "míng", 2, "ming", 8, "0", "", "0", "火", "明"},
        {"月", "yuè", 4, "yue", 4, "0", "", "0", "木", "月"},
        {"清", "qīng", 1, "qing", 11, "0", "", "0", "水", "清"},
        {"风", "fēng", 1, "feng", 4, "0", "", "0", "水", "风"},
        {"悠", "yōu", 1, "you", 11, "0", "", "0", "土", "悠"},
        {"思", "sī", 1, "si", 9, "0", "", "0", "金", "思"},
        {"天", "tiān", 1, "tian", 4, "0", "", "0", "火", "天"},
        {"乐", "lè", 4, "le", 5, "0", "", "0", "火", "乐"},
        {"乐", "yuè", 4, "yue", 5, "0", "", "0", "火", "乐"},
        {"死", "sǐ", 3, "si", 6, "0", "", "1", "水", "死"},
        {"张", "zhāng", 1, "zhang", 7, "1", "", "0", "火", "张"},
        {"婷", "tíng", 2, "ting", 12, "0", "女", "0", "火", "婷"},
        {"白", "bái", 2, "bai", 5, "0", "", "0", "金", "白"},
        {"日", "rì", 4, "ri", 4, "0", "", "0", "火", "日"},
        {"尽", "jìn", 4, "jin", 6, "0", "", "0", "火", "尽"},
        {"乾", "qián", 2, "qian", 11, "0", "男", "0", "金", "乾"},
        {"干", "gān", 1, "gan", 3, "0", "", "0", "金", "干"},   // 乾's other simplified form
        {"坤", "kūn", 1, "kun", 8, "0", "女", "0", "土", "坤"},
    };
    return chars;
}

} // namespace fixtures
