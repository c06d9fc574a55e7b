#include "database.h"

#include "query.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <sqlite3.h>

namespace db {

Error::Error(const QString& message) : std::runtime_error(message.toStdString()) {}

// ---------------------------------------------------------------- Statement

Statement::Statement(sqlite3* db, const QString& sql) : db_(db), sql_(sql)
{
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt_, &tail);
    if (rc != SQLITE_OK)
        fail();
    if (!stmt_)
        throw Error(QStringLiteral("空语句：%1").arg(sql));
    for (const char* p = tail; p && *p; ++p) {
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != ';') {
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            throw Error(QStringLiteral("一次只能执行一条语句：%1").arg(sql));
        }
    }
}

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), stmt_(other.stmt_), sql_(std::move(other.sql_))
{
    other.stmt_ = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(stmt_);
        db_ = other.db_;
        stmt_ = other.stmt_;
        sql_ = std::move(other.sql_);
        other.stmt_ = nullptr;
    }
    return *this;
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

void Statement::fail() const
{
    throw Error(QString::fromUtf8(sqlite3_errmsg(db_)));
}

void Statement::bind(int index, const QVariant& v)
{
    int rc;
    if (!v.isValid() || v.isNull()) {
        rc = sqlite3_bind_null(stmt_, index);
    } else {
        switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::Short:
            rc = sqlite3_bind_int64(stmt_, index, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt_, index, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob64(stmt_, index, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray s = v.toString().toUtf8();
            rc = sqlite3_bind_text64(stmt_, index, s.constData(), sqlite3_uint64(s.size()), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
        }
        }
    }
    if (rc != SQLITE_OK)
        fail();
}

void Statement::bindAll(const QVariantList& values)
{
    if (values.size() != sqlite3_bind_parameter_count(stmt_))
        throw Error(QStringLiteral("参数个数不符（需要 %1 个，给了 %2 个）：%3")
                        .arg(sqlite3_bind_parameter_count(stmt_))
                        .arg(values.size())
                        .arg(sql_));
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values[i]);
}

bool Statement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    const QString msg = QString::fromUtf8(sqlite3_errmsg(db_));
    sqlite3_reset(stmt_);
    throw Error(msg);
}

void Statement::reset()
{
    sqlite3_reset(stmt_);
}

void Statement::run()
{
    while (step()) {
    }
    sqlite3_reset(stmt_);
}

QString Statement::expandedSql() const
{
    char* text = sqlite3_expanded_sql(stmt_);
    if (!text)
        return sql_;
    const QString out = QString::fromUtf8(text);
    sqlite3_free(text);
    return out;
}

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(stmt_, column));
}

QVariant Statement::value(int column) const
{
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt_, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_, column));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column)),
                                          sqlite3_column_bytes(stmt_, column)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, column)),
                                   sqlite3_column_bytes(stmt_, column)));
    default:
        return QVariant();
    }
}

qint64 Statement::int64(int column) const { return sqlite3_column_int64(stmt_, column); }

bool Statement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

// ----------------------------------------------------------------- Database

Database::Database() = default;

Database::~Database() { close(); }

void Database::failOpen(int rc, const QString& detail)
{
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    const QString path = QDir::toNativeSeparators(path_);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        throw Error(QStringLiteral("数据库文件“%1”正被其他程序占用，暂时无法使用（%2）。").arg(path, detail));
    if (rc == SQLITE_NOTADB)
        throw Error(QStringLiteral("“%1”不是本程序能读的数据库文件（需要 SQLite 格式），文件未作改动。").arg(path));
    throw Error(QStringLiteral("无法打开数据库文件“%1”：%2").arg(path, detail));
}

static bool hasSqliteHeader(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return true;   // let the engine say why it cannot read it
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

void Database::open()
{
    if (db_)
        return;
    if (path_.isEmpty())
        throw Error(QStringLiteral("没有设定数据库文件。"));
    const QFileInfo info(path_);
    if (!info.exists())
        throw Error(QStringLiteral("找不到数据库文件“%1”。").arg(QDir::toNativeSeparators(path_)));
    if (info.isFile() && !hasSqliteHeader(path_))
        failOpen(SQLITE_NOTADB, QString());

    // Serialised: execAside lets a second thread wait on the disk.
    int rc = sqlite3_open_v2(path_.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK)
        failOpen(rc, db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc)));
    sqlite3_extended_result_codes(db_, 0);
    sqlite3_busy_timeout(db_, busyTimeoutMs_);
    // Reading the schema makes the engine look at the file now, so that a
    // damaged or locked file is reported at opening, not at the first query.
    rc = sqlite3_exec(db_, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        failOpen(rc, QString::fromUtf8(sqlite3_errmsg(db_)));
}

void Database::create(const QString& path)
{
    close();
    path_ = path;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK)
        failOpen(rc, db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc)));
    sqlite3_busy_timeout(db_, busyTimeoutMs_);
}

void Database::close()
{
    for (Query* q : std::vector<Query*>(queries_))
        q->close();
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

sqlite3* Database::handle()
{
    open();
    return db_;
}

Statement Database::prepare(const QString& sql) { return Statement(handle(), sql); }

void Database::exec(const QString& sql, const QVariantList& params)
{
    Statement st = prepare(sql);
    st.bindAll(params);
    st.run();
}

QVariant Database::scalar(const QString& sql, const QVariantList& params)
{
    Statement st = prepare(sql);
    st.bindAll(params);
    return st.step() ? st.value(0) : QVariant();
}

void Database::execAside(const QString& sql, const std::function<void()>& tick)
{
    Statement st = prepare(sql);
    st.runAside(tick);
}

void Statement::runAside(const std::function<void()>& tick, int intervalMs)
{
    Statement& st = *this;
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::exception_ptr error;
    std::thread worker([&] {
        try {
            st.run();
        } catch (...) {
            error = std::current_exception();
        }
        std::lock_guard<std::mutex> lock(m);
        done = true;
        cv.notify_one();
    });
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m);
            if (cv.wait_for(lock, std::chrono::milliseconds(intervalMs), [&] { return done; }))
                break;
        }
        tick();
    }
    worker.join();
    if (error)
        std::rethrow_exception(error);
}

void Database::execScript(const QString& sql)
{
    char* err = nullptr;
    if (sqlite3_exec(handle(), sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err);
        sqlite3_free(err);
        throw Error(msg);
    }
}

qint64 Database::changes() { return sqlite3_changes64(handle()); }

void Database::attach(Query* q) { queries_.push_back(q); }

void Database::detach(Query* q) { queries_.erase(std::remove(queries_.begin(), queries_.end(), q), queries_.end()); }

// ------------------------------------------------------------ ProgressScope

ProgressScope::ProgressScope(Database& db, std::function<void()> tick, int intervalMs)
    : db_(db.handle()), tick_(std::move(tick)), intervalMs_(intervalMs)
{
    timer_.start();
    sqlite3_progress_handler(db_, 2000, &ProgressScope::callback, this);
}

ProgressScope::~ProgressScope()
{
    sqlite3_progress_handler(db_, 0, nullptr, nullptr);
}

int ProgressScope::callback(void* self)
{
    auto* scope = static_cast<ProgressScope*>(self);
    const qint64 now = scope->timer_.elapsed();
    if (now - scope->last_ >= scope->intervalMs_) {
        scope->last_ = now;
        scope->tick_();
    }
    return 0;
}

QString displayText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (d == qint64(d))
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    return v.toString();
}

} // namespace db
