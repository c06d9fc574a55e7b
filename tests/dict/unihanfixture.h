#pragma once

// Unihan files and curated lists in small, written by the test: ten
// characters of the table with just the fields the builder reads, and lists
// that give each rule of the builder something to do. The builder's tests
// change a file before write(); a test that runs the builder program for
// what comes after the dictionary gives it these instead of the installed
// Unihan, which takes the sanitizer build many seconds to read.

#include <QByteArray>
#include <QDir>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <bzlib.h>

#include "dict/builder.h"
#include "support/fixtures.h"

namespace {

// The smallest blocks (100 kB, more than any fixture holds): the largest
// take bzip2 megabytes of memory for each file, which the sanitizers make
// slow to get and to give back. Each text is compressed once per program,
// though the cases write the same files again and again.
QByteArray bzip2(const QByteArray& text)
{
    static QHash<QByteArray, QByteArray> made;
    if (const auto it = made.constFind(text); it != made.cend())
        return *it;
    unsigned int size = unsigned(text.size() + text.size() / 100 + 600);
    QByteArray out(size, '\0');
    const int rc = BZ2_bzBuffToBuffCompress(out.data(), &size, const_cast<char*>(text.constData()),
                                            unsigned(text.size()), 1, 0, 30);
    if (rc != BZ_OK)
        qFatal("bzip2 compression failed: %d", rc);
    out.truncate(size);
    made.insert(text, out);
    return out;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    if (!fixtures::writeAll(path, bytes))
        qFatal("cannot write %s", qPrintable(path));
}

// Ten characters of the table, with just the fields the builder reads.
// 锳 has no gloss of its own and borrows that of its traditional form 鍈.
const char* const kReadings =
    "# Unihan_Readings.txt\n"
    "U+4E50\tkDefinition\thappy, glad; enjoyable; music\n"
    "U+4E50\tkMandarin\tlè\n"
    "U+4E50\tkTGHZ2013\t212.030:lè 453.020:yuè\n"
    "U+5355\tkDefinition\tsingle, individual, only; lone\n"
    "U+5355\tkMandarin\tdān\n"
    "U+5355\tkTGHZ2013\t036.140:chán 064.090:dān 325.010:shàn\n"
    "U+5A77\tkDefinition\tpretty; attractive; graceful\n"
    "U+5A77\tkTGHZ2013\t368.110:tíng\n"
    "U+5F20\tkDefinition\tstretch, extend, expand; sheet\n"
    "U+5F20\tkTGHZ2013\t465.160:zhāng\n"
    "U+674E\tkDefinition\tplum; judge; surname\n"
    "U+674E\tkTGHZ2013\t215.200:lǐ\n"
    "U+6B7B\tkDefinition\tdie; dead; death\n"
    "U+6B7B\tkTGHZ2013\t346.180:sǐ\n"
    "U+6D88\tkDefinition\tvanish, die out; melt away\n"
    "U+6D88\tkTGHZ2013\t402.160:xiāo\n"
    "U+7EFF\tkDefinition\tgreen; chlorine\n"
    "U+7EFF\tkMandarin\tlǜ\n"
    "U+7EFF\tkTGHZ2013\t234.040:lù 236.010:lǜ\n"
    "U+9348\tkDefinition\ttinkling of bells\n"
    "U+946B\tkDefinition\tused in names\n"
    "U+946B\tkTGHZ2013\t407.150:xīn\n"
    "U+9533\tkTGHZ2013\t439.050:yīng\n";

const char* const kOtherMappings =
    "U+4E50\tkTGH\t2013:287\n"
    "U+5355\tkTGH\t2013:1232\n"
    "U+5A77\tkTGH\t2013:5322\n"
    "U+5F20\tkTGH\t2013:909\n"
    "U+674E\tkTGH\t2013:688\n"
    "U+6B7B\tkTGH\t2013:400\n"
    "U+6D88\tkTGH\t2013:2071\n"
    "U+7EFF\tkTGH\t2013:2498\n"
    "U+946B\tkTGH\t2013:6490\n"
    "U+9533\tkTGH\t2013:7531\n";

const char* const kIrgSources =
    "U+4E50\tkRSUnicode\t4.4\n"
    "U+4E50\tkTotalStrokes\t5\n"
    "U+4E50\tkIRG_TSource\tT1-4441\n"
    "U+5355\tkRSUnicode\t24.6\n"
    "U+5355\tkTotalStrokes\t8\n"
    "U+5A77\tkRSUnicode\t38.9\n"
    "U+5A77\tkTotalStrokes\t12\n"
    "U+5F20\tkRSUnicode\t57.4\n"
    "U+5F20\tkTotalStrokes\t7\n"
    "U+674E\tkRSUnicode\t75.3\n"
    "U+674E\tkTotalStrokes\t7\n"
    "U+6B7B\tkRSUnicode\t78.2\n"
    "U+6B7B\tkTotalStrokes\t6\n"
    "U+6D88\tkRSUnicode\t85.7\n"
    "U+6D88\tkTotalStrokes\t10\n"
    "U+7EFF\tkRSUnicode\t120'.8\n"
    "U+7EFF\tkTotalStrokes\t11\n"
    "U+946B\tkRSUnicode\t167.16\n"
    "U+946B\tkTotalStrokes\t24 25\n"
    "U+9533\tkRSUnicode\t167'.9\n"
    "U+9533\tkTotalStrokes\t13\n";

// 张, 绿 and 锳 count on their traditional forms. 单 names itself among
// two, but is no common traditional character: it counts on 單 (as 刘 on
// 劉). 乐 names itself among two and is marked a common traditional
// character: it counts on itself (as 千 beside 韆).
const char* const kVariants =
    "U+4E50\tkTraditionalVariant\tU+4E50 U+6A02\n"
    "U+5355\tkTraditionalVariant\tU+5355 U+55AE\n"
    "U+5F20\tkTraditionalVariant\tU+5F35\n"
    "U+7EFF\tkTraditionalVariant\tU+7DA0\n"
    "U+9533\tkTraditionalVariant\tU+9348\n";

// The Kangxi radical and strokes of the characters' forms; 乐 has none and
// counts by kRSUnicode. 銷 is the form of the fixture's exception.
const char* const kRadicalStrokeCounts =
    "U+55AE\tkRSKangXi\t30.9\n"
    "U+5A77\tkRSKangXi\t38.9\n"
    "U+5F35\tkRSKangXi\t57.8\n"
    "U+674E\tkRSKangXi\t75.3\n"
    "U+6B7B\tkRSKangXi\t78.2\n"
    "U+6D88\tkRSKangXi\t85.7\n"
    "U+7DA0\tkRSKangXi\t120.8\n"
    "U+92B7\tkRSKangXi\t167.7\n"
    "U+9348\tkRSKangXi\t167.9\n"
    "U+946B\tkRSKangXi\t167.16\n";

// What the rule gives for the fixture, in the list's format.
const char* const kNamingStrokes =
    "# naming strokes, in the table's order\n"
    "乐\t乐\t5\tkRSUnicode 4.4\n"
    "死\t死\t6\tkRSKangXi 78.2\n"
    "李\t李\t7\tkRSKangXi 75.3\n"
    "张\t張\t11\tkRSKangXi 57.8\n"
    "单\t單\t12\tkRSKangXi 30.9\n"
    "消\t消\t11\tkRSKangXi 85.7\n"
    "绿\t綠\t14\tkRSKangXi 120.8\n"
    "婷\t婷\t12\tkRSKangXi 38.9\n"
    "鑫\t鑫\t24\tkRSKangXi 167.16\n"
    "锳\t鍈\t17\tkRSKangXi 167.9\n";

QByteArray numberList()
{
    QByteArray text("# 81 numbers\n");
    for (int n = 1; n <= 81; ++n)
        text += QByteArray::number(n) + (n % 2 ? "\t吉\t" : "\t凶\t") + "meaning " + QByteArray::number(n) + "\n";
    return text;
}

QByteArray sanCaiList()
{
    QByteArray text("# 三才\n");
    const QStringList e{"木", "火", "土", "金", "水"};
    for (const QString& a : e)
        for (const QString& b : e)
            for (const QString& c : e)
                text += (a + b + c).toUtf8() + "\t半吉\treading " + (a + b + c).toUtf8() + "\n";
    return text;
}

// Frequencies: 锳 has none of its own and takes that of its traditional
// form 鍈; 婷 and 鑫 have none; 丁 is no character of the fixture.
const char* const kDictionaryLike =
    "U+4E01\tkFrequency\t1\n"
    "U+4E50\tkFrequency\t2\n"
    "U+4E50\tkPhonetic\t1030\n"
    "U+5355\tkFrequency\t2\n"
    "U+5F20\tkFrequency\t1\n"
    "U+674E\tkFrequency\t1\n"
    "U+6B7B\tkFrequency\t3\n"
    "U+6D88\tkFrequency\t4\n"
    "U+7EFF\tkFrequency\t3\n"
    "U+9348\tkFrequency\t5\n";

const char* const kRadicals =
    "# CJKRadicals.txt\n"
    "4; 2F03; 4E3F\n24; 2F17; 5341\n38; 2F25; 5973\n57; 2F38; 5F13\n75; 2F4A; 6728\n"
    "78; 2F4D; 6B79\n85; 2F54; 6C34\n120; 2F77; 7CF8\n120'; 2EB0; 7E9F\n167; 2FA6; 91D1\n"
    "167'; 2ED0; 9485\n";

// A Unihan folder and a list folder in a temporary directory. Tests change
// a file's text, or put raw bytes in place of a compressed file, before
// calling write().
struct UnihanFixture {
    QTemporaryDir dir;
    QHash<QString, QByteArray> unihan{
        {QStringLiteral("Unihan_Readings.txt.bz2"), kReadings},
        {QStringLiteral("Unihan_OtherMappings.txt.bz2"), kOtherMappings},
        {QStringLiteral("Unihan_IRGSources.txt.bz2"), kIrgSources},
        {QStringLiteral("Unihan_Variants.txt.bz2"), kVariants},
        {QStringLiteral("CJKRadicals.txt"), kRadicals},
        {QStringLiteral("Unihan_RadicalStrokeCounts.txt.bz2"), kRadicalStrokeCounts},
        {QStringLiteral("Unihan_DictionaryLikeData.txt.bz2"), kDictionaryLike},
    };
    QHash<QString, QByteArray> raw;   // bytes written as they are
    QHash<QString, QByteArray> lists{
        {QStringLiteral("surnames.txt"), "# surnames\n张 单(shàn)\n"},
        {QStringLiteral("unlucky.txt"), "# none beyond the glosses\n"},
        {QStringLiteral("allowed.txt"), "消  # \"die out\" is no death\n"},
        {QStringLiteral("unlucky-glosses.txt"), "die\ndeath*\n"},
        {QStringLiteral("element-chars.txt"), "火: 张\n"},
        {QStringLiteral("element-radicals.txt"), "金: 167\n水: 85\n"},
        {QStringLiteral("element-initials.txt"), "水: b p m f h\n火: d t n l\n木: g k j q\n金: z c s zh ch sh r x\n土: y w -\n"},
        {QStringLiteral("naming-strokes.txt"), kNamingStrokes},
        {QStringLiteral("naming-strokes-exceptions.txt"), "# exceptions\n消\t銷\t15\tthe fixture's exception\n"},
        {QStringLiteral("wuge-numbers.txt"), numberList()},
        {QStringLiteral("wuge-sancai.txt"), sanCaiList()},
        {QStringLiteral("bad-sounds.txt"), "# words\n[疾病]\n死乐(yue) 单(dan)婷  # 单 is read shàn first\n\n[骂人]\n张李\n"},
        // 绿 is read lǜ in names; 张 李 单 死 锳 have no line.
        {QStringLiteral("name-grades.txt"), "# grades\n乐\t3\t-\tlè yuè\t快乐；音乐\n消\t2\t-\txiāo\t消散\n"
                                            "婷\t4\t女\ttíng\t美好\n鑫\t4\t男\txīn\t兴盛\n绿\t2\t-\tlǜ\t绿色\n"},
        {QStringLiteral("name-pairs.txt"), "# pairs\n[字面]\n乐消：测试 绿婷\n[品牌]\n张·婷：洗发水\n"},
        {QStringLiteral("negations.txt"), "# negations\n消\n"},
        {QStringLiteral("last-chars.txt"), "# last\n婷\n"},
        {QStringLiteral("first-chars.txt"), "# first\n鑫\n"},
    };
    // The word list, when a test writes it (jieba's format).
    QByteArray words = "乐消 30 n\n婷婷 5 nr\n张李 3 n\n鑫婷 2000 n\n张死 900 v\n";

    QString unihanFolder() const { return dir.filePath(QStringLiteral("unihan")); }
    QString listFolder() const { return dir.filePath(QStringLiteral("lists")); }
    QString output() const { return dir.filePath(QStringLiteral("out/data.mdb")); }
    QString wordsFile() const { return dir.filePath(QStringLiteral("words/dict.txt")); }
    dict::Sources sources() const { return {unihanFolder(), listFolder()}; }

    void write()
    {
        QDir(dir.path()).mkpath(QStringLiteral("unihan"));
        QDir(dir.path()).mkpath(QStringLiteral("lists"));
        QDir(dir.path()).mkpath(QStringLiteral("out"));
        QDir(dir.path()).mkpath(QStringLiteral("words"));
        writeFile(wordsFile(), words);
        for (auto it = unihan.cbegin(); it != unihan.cend(); ++it) {
            const QString path = QDir(unihanFolder()).filePath(it.key());
            if (raw.contains(it.key()))
                writeFile(path, raw.value(it.key()));
            else
                writeFile(path, it.key().endsWith(QLatin1String(".bz2")) ? bzip2(it.value()) : it.value());
        }
        for (auto it = lists.cbegin(); it != lists.cend(); ++it)
            writeFile(QDir(listFolder()).filePath(it.key()), it.value());
    }
};

} // namespace
