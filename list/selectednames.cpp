#include "selectednames.h"

#include "text/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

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
    QString crlf = text;
    crlf.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    QStringEncoder gbk = encoder("GBK");
    const QByteArray bytes = gbk.encode(crlf);
    if (!gbk.hasError() && decode(bytes) == std::optional<QString>(text))
        return bytes;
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
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

std::optional<QString> SelectedNamesFile::load()
{
    const QFileInfo info(path_);
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    QFile file(path_);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        unreadable_ = true;
        throw FileError(QStringLiteral("无法读取已选择名单文件“%1”（%2）。名单从空白开始；原文件保持不动，"
                                       "下次写入名单前会改名保留。")
                            .arg(shown(path_), info.isDir() ? QStringLiteral("这是一个文件夹") : file.errorString()));
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFile::NoError) {
        unreadable_ = true;
        throw FileError(QStringLiteral("读取已选择名单文件“%1”时出错（%2）。名单从空白开始；原文件保持不动，"
                                       "下次写入名单前会改名保留。")
                            .arg(shown(path_), file.errorString()));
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
        if (!QFile::rename(path_, aside))
            throw FileError(QStringLiteral("无法把读不出的已选择名单文件“%1”改名保留为“%2”，名单没有写入。")
                                .arg(shown(path_), shown(aside)));
    }
    QString why;
    if (!text::writeWholeFile(path_, bytes, &why)) {
        // The file that could not be read goes back where it was.
        if (!aside.isEmpty())
            QFile::rename(aside, path_);
        throw FileError(QStringLiteral("无法写入已选择名单文件“%1”（%2）。文件还是上次保存时的样子，名单仍在“已选择”页上。")
                            .arg(shown(path_), why));
    }
    if (!aside.isEmpty())
        movedAsideTo_ = aside;
    unreadable_ = false;
    known_ = text;
}

} // namespace list
