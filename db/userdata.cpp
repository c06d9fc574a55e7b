#include "userdata.h"

#include "database.h"
#include "schema.h"
#include "text/savefile.h"
#include "uselock.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sqlite3.h>
#include <unistd.h>
#include <vector>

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

// What the engine may have left beside a file: its journal, and the files
// of the write-ahead log.
const QStringList& engineSideFiles()
{
    static const QStringList suffixes{QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};
    return suffixes;
}

// A copy that an earlier start left behind (killed, or a power cut) goes,
// with the journal the engine kept for it: played into a fresh copy, that
// journal would damage it.
void removeLeftovers(const QString& pending, const QString& dataFile)
{
    QStringList files{pending};
    for (const QString& suffix : engineSideFiles())
        files << pending + suffix;
    for (const QString& f : files) {
        if ((QFileInfo::exists(f) || QFileInfo(f).isSymLink()) && ::unlink(QFile::encodeName(f).constData()) != 0)
            throw Error(ErrorCode::ReadOnly,
                        QStringLiteral("无法删除上次留下的文件“%1”（%2），数据库“%3”没有改动。请删除这个文件后再打开本程序。")
                            .arg(shown(f), text::systemErrorText(errno), shown(dataFile)));
    }
}

// The pending file replaces the user's file in one step, once its bytes are
// on the disk, so that a crash at any moment leaves one whole file.
void replaceWithPending(const QString& pending, const QString& dataFile, DataFileChange change)
{
    QString why;
    switch (text::replaceFile(pending, dataFile, &why)) {
    case text::WriteOutcome::Written:
        return;
    case text::WriteOutcome::Failed:
        QFile::remove(pending);
        if (change == DataFileChange::Created)
            throw Error(ErrorCode::Io, QStringLiteral("新建的数据库没能放到“%1”（%2）。请检查文件夹“%3”能否写入、磁盘是否正常，再打开本程序。")
                                           .arg(shown(dataFile), why, shown(QFileInfo(dataFile).absolutePath())));
        throw Error(ErrorCode::Io, QStringLiteral("新的数据库无法替换“%1”（%2），原来的文件没有改动。请检查文件夹“%3”能否写入、磁盘是否正常。")
                                       .arg(shown(dataFile), why, shown(QFileInfo(dataFile).absolutePath())));
    case text::WriteOutcome::Unconfirmed:
        throw Error(ErrorCode::Io, QStringLiteral("数据库“%1”已换成新的，但系统没能确认这个改动已写到磁盘上（%2）。"
                                                  "请检查磁盘，再打开本程序。")
                                       .arg(shown(dataFile), why));
    }
}

// Copies a whole file: 0, or the error number, with which side failed.
int copyFile(const QString& from, const QString& to, bool* readFailed)
{
    *readFailed = true;
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    *readFailed = false;
    const int out = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    int error = 0;
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n < 0) {
                error = errno;
                *readFailed = true;
            }
            break;
        }
        for (ssize_t done = 0; done < n && !error;) {
            const ssize_t w = ::write(out, buffer.data() + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                error = w < 0 ? errno : ENOSPC;
            else
                done += w;
        }
        if (error)
            break;
    }
    ::close(in);
    if (::close(out) != 0 && !error)
        error = errno;
    return error;
}

// A copy of the installed dictionary at `pending`, writable by its owner.
// The messages say what happened, that the user's file is as it was, and
// what to do.
void copyInstalled(const QString& installed, const QString& pending, const QString& dataFile,
                   QFileDevice::Permissions permissions, DataFileChange change)
{
    bool readFailed = false;
    const int error = copyFile(installed, pending, &readFailed);
    if (error) {
        QFile::remove(pending);
        const QString unchanged = change == DataFileChange::Created
            ? QStringLiteral("你的数据库“%1”还没有建立，也没有留下不完整的文件。").arg(shown(dataFile))
            : QStringLiteral("你的数据库“%1”没有改动，原来的姓氏和导入的字典行都在。").arg(shown(dataFile));
        if (readFailed)
            throw Error(ErrorCode::Io, QStringLiteral("随程序安装的字典“%1”读不出来（%2）。").arg(shown(installed), text::systemErrorText(error))
                                           + unchanged + QStringLiteral("请重新安装嘉名起名。"));
        const QString megabytes = QString::number(qMax(qint64(1), QFileInfo(installed).size() >> 20));
        if (error == ENOSPC || error == EDQUOT)
            throw Error(ErrorCode::Full,
                        QStringLiteral("磁盘空间不足，写不下字典的副本“%1”（约 %2 MB）。").arg(shown(pending), megabytes) + unchanged
                            + QStringLiteral("请在“%1”所在的磁盘上腾出至少 %2 MB，再打开本程序。")
                                  .arg(shown(QFileInfo(pending).absolutePath()), megabytes));
        throw Error(error == EACCES || error == EPERM || error == EROFS ? ErrorCode::ReadOnly : ErrorCode::Io,
                    QStringLiteral("无法把字典“%1”复制为“%2”（%3）。").arg(shown(installed), shown(pending), text::systemErrorText(error))
                        + unchanged
                        + QStringLiteral("请检查文件夹“%1”能否写入、磁盘是否正常，再打开本程序。").arg(shown(QFileInfo(pending).absolutePath())));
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
    fresh.setMarksUse(false);   // the upgrade holds the folder's lock alone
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

namespace {

struct Versions {
    qint64 schema = 0;
    DictionaryVersion dictionary;
};

// Alone with the file, the check opens it as the program does: a damaged
// file is reported now, an older layout brought up to date. Beside a copy
// that uses it, the file is only read.
Versions versionsOf(const QString& dataFile, Replacement replacement, bool alone)
{
    Database user;
    user.setMarksUse(false);   // the caller holds the folder's lock
    user.setReplacement(replacement);
    if (alone) {
        user.setPath(dataFile);
        user.open();
    } else {
        user.openReadOnly(dataFile);
    }
    return {schemaVersionIn(user), versionIn(user)};
}

// A file written by a newer program is refused untouched.
void refuseNewer(const QString& dataFile, const Versions& v, const DictionaryVersion& latest, Replacement replacement)
{
    const QString advice = QStringLiteral("本程序没有改动它。") + adviceFor(FileProblem::Newer, replacement);
    if (v.schema > schemaVersion)
        throw Error(ErrorCode::Newer, QStringLiteral("数据库“%1”是新版的嘉名起名写的（数据格式第 %2 版，本程序只认得到第 %3 版）。")
                                          .arg(shown(dataFile))
                                          .arg(v.schema)
                                          .arg(schemaVersion)
                                          + advice);
    if (v.dictionary.number > latest.number)
        throw Error(ErrorCode::Newer, QStringLiteral("数据库“%1”里的字典比本程序带的新（字典第 %2 版，本程序带的是第 %3 版）。")
                                          .arg(shown(dataFile))
                                          .arg(v.dictionary.number)
                                          .arg(latest.number)
                                          + advice);
}

// With the folder's lock held alone: the check, and the new file when one
// is due.
DataFileChange updateAlone(const QString& dataFile, const QString& installedDictionary, const DictionaryVersion& latest,
                           Replacement replacement)
{
    const QString pending = pendingDataFilePath(dataFile);
    removeLeftovers(pending, dataFile);
    if (!QFileInfo::exists(dataFile)) {
        copyInstalled(installedDictionary, pending, dataFile, QFileInfo(installedDictionary).permissions(),
                      DataFileChange::Created);
        replaceWithPending(pending, dataFile, DataFileChange::Created);
        return DataFileChange::Created;
    }

    const Versions current = versionsOf(dataFile, replacement, true);
    refuseNewer(dataFile, current, latest, replacement);
    if (current.dictionary == latest)
        return DataFileChange::None;

    copyInstalled(installedDictionary, pending, dataFile, QFileInfo(dataFile).permissions(), DataFileChange::Refreshed);
    try {
        copyUserRows(pending, dataFile);
    } catch (const Error& e) {
        QFile::remove(pending);
        for (const QString& suffix : engineSideFiles())
            QFile::remove(pending + suffix);
        if (e.code() == ErrorCode::Full)
            throw Error(ErrorCode::Full,
                        QStringLiteral("磁盘空间不足，无法为数据库“%1”换上新的字典。原来的文件没有改动，原来的姓氏和导入的字典行都在。"
                                       "请在“%2”所在的磁盘上腾出空间，再打开本程序。")
                            .arg(shown(dataFile), shown(QFileInfo(dataFile).absolutePath())),
                        e.engineText());
        throw Error(e.code(), QStringLiteral("无法把新字典装进数据库“%1”：%2\n原来的文件没有改动。").arg(shown(dataFile), e.message()));
    }
    replaceWithPending(pending, dataFile, DataFileChange::Refreshed);
    return DataFileChange::Refreshed;
}

} // namespace

DataFileChange updateDataFile(const QString& dataFile, const QString& installedDictionary, const UpdateOptions& options)
{
    const DictionaryVersion latest = installedVersion(installedDictionary);
    // A link stays a link: the file it points to gets the new dictionary,
    // and the new file is written beside that one.
    const QString target = dataFileTarget(dataFile);

    // Two copies started at once: the first replaces the file alone, the
    // second waits and then finds it up to date. A copy that is running
    // holds the lock shared: the file is then not replaced under it.
    UseLock lock(target);
    const QDeadlineTimer deadline(options.waitMs);
    for (;;) {
        if (lock.tryExclusive())
            return updateAlone(target, installedDictionary, latest, options.replacement);
        if (lock.tryShared()) {
            Versions current;
            if (QFileInfo::exists(target)) {
                current = versionsOf(target, options.replacement, false);
                refuseNewer(target, current, latest, options.replacement);
                if (current.dictionary == latest)
                    return DataFileChange::None;
            }
            throw Error(ErrorCode::Busy,
                        QStringLiteral("这一版的嘉名起名带来了新的字典，要装进数据库“%1”，但另一个嘉名起名正开着它。"
                                       "数据库没有改动。请先关闭另一个嘉名起名，再打开本程序。")
                            .arg(shown(target)));
        }
        // Another copy is replacing the file right now.
        if (deadline.hasExpired())
            throw Error(ErrorCode::Busy,
                        QStringLiteral("另一个嘉名起名正在更新或压缩数据库“%1”，等了 %2 秒还没有完成。数据库没有改动。"
                                       "请等它完成（或关闭它），再打开本程序。")
                            .arg(shown(target))
                            .arg(options.waitMs / 1000));
        QThread::msleep(50);
    }
}

} // namespace db
