#include "selectednames.h"

#include "text/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cerrno>
#include <cstdio>

namespace list {

namespace {

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

QStringEncoder encoder(const char* name)
{
    QStringEncoder e(name);
    if (!e.isValid())
        throw FileError(QStringLiteral("本机缺少 %1 编码，无法写入已选择名单。").arg(QString::fromLatin1(name)));
    return e;
}

} // namespace

QString lineToAppend(const QString& text, const QString& line)
{
    if (text.isEmpty() || text.endsWith(QLatin1Char('\n')))
        return line + QLatin1Char('\n');
    return QLatin1Char('\n') + line;
}

QByteArray SelectedNamesFile::encode(const QString& text)
{
    // The line ends become CR LF in one pass: QString::replace would move
    // the rest of a long list again for every batch of lines.
    QString crlf;
    crlf.reserve(text.size() + text.count(QLatin1Char('\n')));
    for (qsizetype from = 0;;) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), from);
        crlf.append(QStringView(text).mid(from, (end < 0 ? text.size() : end) - from));
        if (end < 0)
            break;
        crlf.append(QLatin1String("\r\n"));
        from = end + 1;
    }
    // GB18030 is GBK byte for byte for every character GBK has, and holds
    // the others (emoji, rare characters) as well: one encoding pass writes
    // GBK whenever the list fits it.
    QStringEncoder gb18030 = encoder("GB18030");
    return gb18030.encode(crlf);
}

std::optional<QString> SelectedNamesFile::decode(const QByteArray& bytes)
{
    QStringDecoder gb18030("GB18030");
    if (!gb18030.isValid())
        throw FileError(QStringLiteral("本机缺少 GB18030 编码，无法读取已选择名单。"));
    QString text = gb18030.decode(bytes);
    if (gb18030.hasError())
        return std::nullopt;
    // Every line break (CR LF, a lone CR, a lone LF) becomes "\n", in one
    // pass over the text in place: a list of tens of MB is not copied again.
    QChar* const d = text.data();
    const qsizetype n = text.size();
    qsizetype out = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (d[i] == QLatin1Char('\r')) {
            d[out++] = QLatin1Char('\n');
            if (i + 1 < n && d[i + 1] == QLatin1Char('\n'))
                ++i;
        } else {
            d[out++] = d[i];
        }
    }
    text.truncate(out);
    return text;
}

std::optional<QString> SelectedNamesFile::load()
{
    const QFileInfo info(path_);
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    QFile file(path_);
    errno = 0;
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        const int error = info.isDir() ? EISDIR : errno;
        unreadable_ = true;
        throw FileError(QStringLiteral("无法读取已选择名单文件“%1”（%2）。名单从空白开始；原文件保持不动，"
                                       "下次写入名单前会改名保留。")
                            .arg(shown(path_), text::systemErrorText(error)));
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFile::NoError) {
        const int error = errno;
        unreadable_ = true;
        throw FileError(QStringLiteral("读取已选择名单文件“%1”时出错（%2）。名单从空白开始；原文件保持不动，"
                                       "下次写入名单前会改名保留。")
                            .arg(shown(path_), text::systemErrorText(error)));
    }
    const std::optional<QString> text = decode(bytes);
    if (!text) {
        unreadable_ = true;
        throw FileError(QStringLiteral("已选择名单文件“%1”不是 GBK 文本，无法读取。名单从空白开始；原文件保持不动，"
                                       "下次写入名单前会改名保留。")
                            .arg(shown(path_)));
    }
    known_ = *text;
    unreadable_ = false;
    return text;
}

void SelectedNamesFile::save(const QString& text)
{
    const QByteArray bytes = encode(text);
    QString aside;
    if (unreadable_ && QFileInfo::exists(path_)) {
        aside = path_ + QStringLiteral(".bak");
        for (int i = 1; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++i)
            aside = path_ + QStringLiteral(".bak%1").arg(i);
        if (std::rename(QFile::encodeName(path_).constData(), QFile::encodeName(aside).constData()) != 0)
            throw FileError(QStringLiteral("无法把读不出的已选择名单文件“%1”改名保留为“%2”（%3），名单没有写入。")
                                .arg(shown(path_), shown(aside), text::systemErrorText(errno)));
    }
    QString why;
    const text::WriteOutcome outcome = text::writeWholeFile(path_, bytes, &why);
    if (outcome == text::WriteOutcome::Failed) {
        // The file that could not be read goes back where it was.
        if (!aside.isEmpty()
            && std::rename(QFile::encodeName(aside).constData(), QFile::encodeName(path_).constData()) != 0)
            throw FileError(QStringLiteral("无法写入已选择名单文件“%1”（%2），读不出的原文件已改名为“%3”，没能改回来（%4）。"
                                           "名单仍在“已选择”页上；请把“%3”改回原名后再试。")
                                .arg(shown(path_), why, shown(aside), text::systemErrorText(errno)));
        throw FileError(QStringLiteral("无法写入已选择名单文件“%1”（%2）。文件还是上次保存时的样子，名单仍在“已选择”页上。")
                            .arg(shown(path_), why));
    }
    if (!aside.isEmpty())
        movedAsideTo_ = aside;
    unreadable_ = false;
    known_ = text;
    if (outcome == text::WriteOutcome::Unconfirmed)
        throw FileError(QStringLiteral("已选择名单已写入“%1”，但系统没能确认它已存到磁盘上（%2）：万一这时断电，"
                                       "文件可能还是上次保存时的样子。请检查磁盘。")
                            .arg(shown(path_), why));
}

} // namespace list
