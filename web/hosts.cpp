/*
 * Keeps one base address and one user-facing problem per service, indexed by the Service value.
 * load() passes every key of the INI group [hosts], present or not, through set(). set() falls
 * back to the default, validates the text with parseAddress() and otherwise stores a Chinese
 * message naming the key and the file. load() fills settingsFile_ and fileProblem_ before the
 * first set(), since set() builds its messages from them.
 */
#include "hosts.h"

#include "text/characters.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace web {

namespace {
// Indexed by int(Service), so this order must follow the enum.
const char* const keys[serviceCount] = {"baidu", "google", "yahoo", "site", "analysis", "domain"};

// Only a bare address is accepted: the paths and queries are the program's
// own, and a path or query given here would silently change them.
QUrl parseAddress(const QString& text)
{
    QString t = text.trimmed();
    if (!t.contains(QStringLiteral("://")))
        t.prepend(QStringLiteral("https://"));
    QUrl u(t, QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    if (!u.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || u.host().isEmpty()
        || !(u.path().isEmpty() || u.path() == QLatin1String("/")) || u.hasQuery() || u.hasFragment()
        || !u.userInfo().isEmpty())
        return {};
    // Drops a lone "/" so that join() in urls.cpp can append "/s?wd=..." without a doubled slash.
    u.setPath(QString());
    return u;
}
}

Hosts::Hosts()
{
    for (int i = 0; i < serviceCount; ++i)
        set(Service(i), QString());
}

QString Hosts::settingsFileIn(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("jiaming.ini"));
}

Hosts Hosts::load(const QString& settingsFile)
{
    Hosts h;
    h.settingsFile_ = settingsFile;
    const QFileInfo info(settingsFile);
    QSettings ini(settingsFile, QSettings::IniFormat);
    // A missing file is no problem. An existing one that cannot be read or parsed is reported, and
    // the reason given depends on whether it is readable.
    if (info.exists() && (!info.isReadable() || ini.status() != QSettings::NoError))
        h.fileProblem_ = QStringLiteral("设置文件 %1 读不出来（%2）。\n")
                             .arg(QDir::toNativeSeparators(settingsFile),
                                  info.isReadable() ? QStringLiteral("格式有错") : QStringLiteral("没有读的权限"));
    ini.beginGroup(QStringLiteral("hosts"));
    // Every service is set again, also those the file leaves out, so that
    // each message names this file.
    for (int i = 0; i < serviceCount; ++i) {
        // A value with a comma comes back as a list; join it so that it is
        // reported as written rather than dropped.
        const QVariant v = ini.value(QString::fromLatin1(keys[i]));
        const QString text = v.metaType().id() == QMetaType::QStringList ? v.toStringList().join(QLatin1Char(','))
                                                                          : v.toString();
        h.set(Service(i), text);
    }
    return h;
}

void Hosts::set(Service s, const QString& address)
{
    Entry& e = entries_[index(s)];
    const QString def = defaultAddress(s);
    // Only a blank text falls back. Site, Analysis and Domain have no default, so for them the
    // text stays empty. parseAddress() trims any other text.
    const QString text = address.trimmed().isEmpty() ? def : address;
    e = Entry{};
    if (text.isEmpty()) {
        // Only this message carries fileProblem_ in front; the message for a rejected address
        // below does not.
        e.problem = fileProblem_
                    + QStringLiteral("还没有设置%1的网址。\n请在设置文件 %2 的 [hosts] 一节加上一行 %3=网址"
                                     "（例如 %3=https://www.example.com），然后再试。")
                          .arg(displayName(s), fileForMessages(), key(s));
        return;
    }
    e.base = parseAddress(text);
    if (e.base.isEmpty())
        e.problem = QStringLiteral("%1的网址“%2”用不了：它应当是以 http:// 或 https:// 开头的主机名（可带端口），"
                                   "后面不带路径。\n请在设置文件 %3 的 [hosts] 一节改正 %4= 这一行，然后再试。")
                        .arg(displayName(s), text::shortened(text.trimmed()), fileForMessages(), key(s));
}

QString Hosts::fileForMessages() const
{
    // A Hosts that was never loaded names the bare file name.
    return settingsFile_.isEmpty() ? QStringLiteral("jiaming.ini")
                                   : QDir::toNativeSeparators(settingsFile_);
}

QString Hosts::key(Service s) { return QString::fromLatin1(keys[index(s)]); }

QString Hosts::displayName(Service s)
{
    switch (s) {
    case Service::Baidu: return QStringLiteral("百度搜索");
    case Service::Google: return QStringLiteral("谷歌搜索");
    case Service::Yahoo: return QStringLiteral("雅虎搜索");
    case Service::Site: return QStringLiteral("嘉名起名网站");
    case Service::Analysis: return QStringLiteral("姓名分析网站");
    case Service::Domain: return QStringLiteral("域名查询服务");
    }
    return QString();
}

QString Hosts::defaultAddress(Service s)
{
    switch (s) {
    case Service::Baidu: return QStringLiteral("https://www.baidu.com");
    case Service::Google: return QStringLiteral("https://www.google.com");
    case Service::Yahoo: return QStringLiteral("https://search.yahoo.com");
    default: return QString();
    }
}

} // namespace web
