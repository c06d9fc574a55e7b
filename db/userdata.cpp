#include "userdata.h"

#include "database.h"
#include "schema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sqlite3.h>
#include <unistd.h>

namespace db {

namespace {

const QString kVersionTable = QStringLiteral("tDictVersion");
const QString kSessionTable = QStringLiteral("tName");

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

QString quoted(const QString& identifier)
{
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

bool isUserTable(const QString& name)
{
    for (const QString& t : userTables())
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool isDictionaryTable(const QString& name)
{
    return !isUserTable(name) && name.compare(kSessionTable, Qt::CaseInsensitive) != 0
           && name.compare(kVersionTable, Qt::CaseInsensitive) != 0;
}

bool hasTable(Database& h, const QString& schema, const QString& table)
{
    Statement s(h, QStringLiteral("select count(*) from %1.sqlite_master where type = 'table' and name = ?1 collate nocase")
                       .arg(schema));
    s.bind(1, table);
    return s.step() && s.int64(0) > 0;
}

DictionaryVersion versionIn(Database& h)
{
    if (!hasTable(h, QStringLiteral("main"), kVersionTable))
        return {};
    Statement s(h, QStringLiteral("select version, fingerprint from tDictVersion"));
    if (!s.step())
        return {};
    return {s.int64(0), s.value(1).toString()};
}

qint64 schemaVersionIn(Database& h)
{
    Statement s(h, QStringLiteral("pragma user_version"));
    return s.step() ? s.int64(0) : 0;
}

void addBytes(QCryptographicHash& hash, char tag, const void* data, qint64 size)
{
    hash.addData(QByteArrayView(&tag, 1));
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(&size), sizeof size));
    hash.addData(QByteArrayView(static_cast<const char*>(data), size));
}

// Every value with its type, so that 1 and '1' or null and '' differ.
void addRow(QCryptographicHash& hash, sqlite3_stmt* row)
{
    const int n = sqlite3_column_count(row);
    for (int c = 0; c < n; ++c) {
        switch (sqlite3_column_type(row, c)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_column_int64(row, c);
            addBytes(hash, 'i', &v, sizeof v);
            break;
        }
        case SQLITE_FLOAT: {
            const double v = sqlite3_column_double(row, c);
            addBytes(hash, 'r', &v, sizeof v);
            break;
        }
        case SQLITE_TEXT: {
            const void* p = sqlite3_column_text(row, c);
            addBytes(hash, 't', p, sqlite3_column_bytes(row, c));
            break;
        }
        case SQLITE_BLOB: {
            const void* p = sqlite3_column_blob(row, c);
            addBytes(hash, 'b', p, sqlite3_column_bytes(row, c));
            break;
        }
        default:
            addBytes(hash, 'n', "", 0);
        }
    }
}

QString fingerprintOf(Database& h)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The schema too: a new table or column is a new dictionary even while
    // its rows are the same.
    Statement schema(h, QStringLiteral("select type, name, sql from sqlite_master "
                                       "where name not like 'sqlite\\_%' escape '\\' order by type, name"));
    QStringList tables;
    while (schema.step()) {
        addRow(hash, schema.handle());
        const QString name = schema.value(1).toString();
        if (schema.value(0).toString() == QLatin1String("table") && isDictionaryTable(name))
            tables << name;
    }
    for (const QString& t : tables) {
        addBytes(hash, 'T', t.toUtf8().constData(), t.toUtf8().size());
        Statement rows(h, QStringLiteral("select * from %1").arg(quoted(t)));
        while (rows.step())
            addRow(hash, rows.handle());
    }
    return QString::fromLatin1(hash.result().toHex());
}

// The installed dictionary is read where it lies, never written: it may
// belong to root or sit on a read-only medium.
struct ReadOnlyFile {
    Database h;
    explicit ReadOnlyFile(const QString& path) { h.openReadOnly(path); }
};

DictionaryVersion installedVersion(const QString& installed)
{
    try {
        if (!QFileInfo::exists(installed))
            throw Error(QStringLiteral("文件不存在"));
        ReadOnlyFile f(installed);
        const DictionaryVersion v = versionIn(f.h);
        if (v.fingerprint.isEmpty())
            throw Error(QStringLiteral("其中没有字典版本"));
        return v;
    } catch (const Error& e) {
        throw Error(QStringLiteral("随程序安装的字典“%1”读不出来（%2）。请重新安装嘉名起名。").arg(shown(installed), e.message()));
    }
}

void syncPath(const QString& path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | flags);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The pending file's bytes reach the disk before it replaces the user's
// file, so that a crash right after the rename cannot leave half a file.
void replaceWithPending(const QString& pending, const QString& dataFile)
{
    syncPath(pending, 0);
    if (std::rename(QFile::encodeName(pending).constData(), QFile::encodeName(dataFile).constData()) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(pending);
        throw Error(QStringLiteral("新的数据库无法替换“%1”（%2），原来的文件没有改动。").arg(shown(dataFile), why));
    }
    syncPath(QFileInfo(dataFile).absolutePath(), O_DIRECTORY);
}

// A copy of the installed dictionary at `pending`, writable by its owner.
void copyInstalled(const QString& installed, const QString& pending, QFileDevice::Permissions permissions)
{
    if (QFileInfo::exists(pending) && !QFile::remove(pending))
        throw Error(QStringLiteral("无法删除上次留下的文件“%1”。").arg(shown(pending)));
    QFile source(installed);
    if (!source.copy(pending)) {
        const QString why = source.errorString();
        QFile::remove(pending);
        throw Error(QStringLiteral("无法把字典“%1”复制为“%2”（%3）。").arg(shown(installed), shown(pending), why));
    }
    QFile::setPermissions(pending, permissions | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QStringList columnsOf(Database& d, const QString& schema, const QString& table)
{
    Statement s = d.prepare(QStringLiteral("select name from pragma_table_info(?1, ?2)"));
    s.bindAll({table, schema});
    QStringList names;
    while (s.step())
        names << s.value(0).toString();
    return names;
}

// The user's rows into the fresh copy, column by column name, so that a
// column the new schema adds stays at its default and one it drops is left.
void copyUserRows(const QString& pending, const QString& dataFile)
{
    Database fresh;
    fresh.setPath(pending);
    fresh.open();
    fresh.exec(QStringLiteral("attach database ?1 as old"), {dataFile});
    fresh.exec(QStringLiteral("begin"));
    try {
        for (const QString& table : userTables()) {
            const QStringList from = columnsOf(fresh, QStringLiteral("old"), table);
            QStringList common;
            for (const QString& c : columnsOf(fresh, QStringLiteral("main"), table))
                if (from.contains(c, Qt::CaseInsensitive))
                    common << quoted(c);
            if (common.isEmpty())
                continue;
            const QString cols = common.join(QStringLiteral(", "));
            fresh.exec(QStringLiteral("delete from main.%1").arg(quoted(table)));
            fresh.exec(QStringLiteral("insert into main.%1 (%2) select %2 from old.%1").arg(quoted(table), cols));
        }
        fresh.exec(QStringLiteral("commit"));
    } catch (...) {
        try {
            fresh.exec(QStringLiteral("rollback"));
        } catch (const Error&) {
            // The error that stopped the copy is the one to report.
        }
        throw;
    }
    fresh.exec(QStringLiteral("detach database old"));
    fresh.close();
}

} // namespace

const QStringList& userTables()
{
    static const QStringList tables{QStringLiteral("TXing"),      QStringLiteral("TnewWord"),
                                    QStringLiteral("TWordDesc"),  QStringLiteral("TWordDesc2"),
                                    QStringLiteral("TWordDesc3"), QStringLiteral("TwordDiao")};
    return tables;
}

DictionaryVersion dictionaryVersion(Database& db) { return versionIn(db); }

void writeDictionaryVersion(Database& db, qint64 number)
{
    const QString fingerprint = fingerprintOf(db);
    db.exec(QStringLiteral("delete from tDictVersion"));
    db.exec(QStringLiteral("insert into tDictVersion(version, fingerprint) values(?1, ?2)"), {number, fingerprint});
}

QString pendingDataFilePath(const QString& dataFile) { return dataFile + QStringLiteral(".new"); }

DataFileChange updateDataFile(const QString& dataFile, const QString& installedDictionary)
{
    const DictionaryVersion latest = installedVersion(installedDictionary);
    const QString pending = pendingDataFilePath(dataFile);

    if (!QFileInfo::exists(dataFile)) {
        copyInstalled(installedDictionary, pending, QFileInfo(installedDictionary).permissions());
        replaceWithPending(pending, dataFile);
        return DataFileChange::Created;
    }

    DictionaryVersion current;
    qint64 schema = 0;
    {
        Database user;
        user.setPath(dataFile);
        user.open();
        schema = schemaVersionIn(user);
        current = versionIn(user);
    }
    const QString advice = QStringLiteral("本程序没有改动它。请安装新版的嘉名起名；若要用这一版，请先把这个文件移到别处，"
                                          "程序下次启动时会新建一个数据库（原来的姓氏和导入的字典行不会带过来）。");
    if (schema > schemaVersion)
        throw Error(QStringLiteral("数据库“%1”是新版的嘉名起名写的（数据格式第 %2 版，本程序只认得到第 %3 版）。")
                        .arg(shown(dataFile))
                        .arg(schema)
                        .arg(schemaVersion)
                    + advice);
    if (current.number > latest.number)
        throw Error(QStringLiteral("数据库“%1”里的字典比本程序带的新（字典第 %2 版，本程序带的是第 %3 版）。")
                        .arg(shown(dataFile))
                        .arg(current.number)
                        .arg(latest.number)
                    + advice);
    if (current == latest)
        return DataFileChange::None;

    copyInstalled(installedDictionary, pending, QFileInfo(dataFile).permissions());
    try {
        copyUserRows(pending, dataFile);
    } catch (const Error& e) {
        QFile::remove(pending);
        throw Error(QStringLiteral("无法把新字典装进数据库“%1”：%2\n原来的文件没有改动。").arg(shown(dataFile), e.message()));
    }
    replaceWithPending(pending, dataFile);
    return DataFileChange::Refreshed;
}

} // namespace db
