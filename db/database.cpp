#include "database.h"

#include "query.h"
#include "schema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <sqlite3.h>

namespace db {

namespace {
// Runs `work` on a second thread while this one calls `tick` about every
// `intervalMs` milliseconds, until the work is done. A tick that throws is
// not called again (`ticking` goes false); the work goes on to its end, the
// thread is joined, and the tick's exception then leaves, before the
// work's own. Nothing else may leave while the thread runs: a thread that
// is destroyed unjoined ends the program.
void runBeside(const std::function<void()>& work, const std::function<void()>& tick, int intervalMs, bool* ticking = nullptr)
{
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::exception_ptr workError;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            workError = std::current_exception();
        }
        std::lock_guard<std::mutex> lock(m);
        done = true;
        cv.notify_one();
    });
    std::exception_ptr failedTick;
    bool tickAgain = !ticking || *ticking;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m);
            if (failedTick || !tickAgain) {
                cv.wait(lock, [&] { return done; });
                break;
            }
            if (cv.wait_for(lock, std::chrono::milliseconds(intervalMs), [&] { return done; }))
                break;
        }
        try {
            tick();
        } catch (...) {
            failedTick = std::current_exception();
            if (ticking)
                *ticking = false;
        }
    }
    worker.join();
    if (failedTick)
        std::rethrow_exception(failedTick);
    if (workError)
        std::rethrow_exception(workError);
}
}

// ---------------------------------------------------------------- Statement

Statement::Statement(Database& db, const QString& sql) : owner_(&db), db_(db.handle()), sql_(sql)
{
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    db.checkThread();
    const int rc = sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &stmt_, &tail);
    if (rc != SQLITE_OK)
        fail();
    if (!stmt_)
        throw Error(ErrorCode::Statement, QStringLiteral("空语句：%1").arg(sql));
    for (const char* p = tail; p && *p; ++p) {
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != ';') {
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            throw Error(ErrorCode::Statement, QStringLiteral("一次只能执行一条语句：%1").arg(sql));
        }
    }
}

Statement::Statement(Statement&& other) noexcept
    : owner_(other.owner_), db_(other.db_), stmt_(other.stmt_), sql_(std::move(other.sql_)), fresh_(other.fresh_)
{
    other.stmt_ = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(stmt_);
        owner_ = other.owner_;
        db_ = other.db_;
        stmt_ = other.stmt_;
        sql_ = std::move(other.sql_);
        fresh_ = other.fresh_;
        other.stmt_ = nullptr;
    }
    return *this;
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

void Statement::fail() const
{
    throw owner_->lastError();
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
        throw Error(ErrorCode::Statement, QStringLiteral("参数个数不符（需要 %1 个，给了 %2 个）：%3")
                                              .arg(sqlite3_bind_parameter_count(stmt_))
                                              .arg(values.size())
                                              .arg(sql_));
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values[i]);
}

bool Statement::step()
{
    owner_->checkThread();
    // A damaged file gets no more writes; reading what is still whole goes on.
    if (owner_->isDamaged() && !sqlite3_stmt_readonly(stmt_))
        throw owner_->damagedError();
    // The first step is where the engine sorts or writes: under a
    // ProgressScope it goes beside the window; the rows after it come back
    // one at a time.
    int rc = SQLITE_OK;
    if (fresh_)
        owner_->runInScope([&] { rc = sqlite3_step(stmt_); }, sqlite3_stmt_readonly(stmt_));
    else
        rc = sqlite3_step(stmt_);
    fresh_ = false;
    if (rc == SQLITE_ROW || rc == SQLITE_DONE)
        return rc == SQLITE_ROW;
    const Error e = owner_->lastError();
    reset();
    throw e;
}

void Statement::reset()
{
    sqlite3_reset(stmt_);
    fresh_ = true;
}

void Statement::run()
{
    owner_->runInScope(
        [this] {
            while (step()) {
            }
        },
        sqlite3_stmt_readonly(stmt_));
    reset();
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

Database::~Database()
{
    close();
    for (Query* q : queries_)
        q->db_ = nullptr;
}

void Database::setPath(const QString& path)
{
    if (path != path_) {
        damaged_ = false;
        damage_.clear();
    }
    path_ = path;
    refusal_.clear();
}

Error Database::lastError()
{
    const int rc = sqlite3_extended_errcode(db_);
    const QString text = QString::fromUtf8(sqlite3_errmsg(db_));
    Error e = engineError(rc, text, path_, replacement_);
    if (e.code() == ErrorCode::Damaged && !damaged_) {
        damaged_ = true;
        damage_ = text;
        // What this transaction wrote may rest on the damaged pages: undo
        // it now rather than commit it later.
        if (!sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "rollback", nullptr, nullptr, nullptr);
    }
    return e;
}

Error Database::damagedError() const
{
    return Error(ErrorCode::Damaged,
                 QStringLiteral("数据库文件“%1”已损坏。为免损坏更多，本程序不再往里写。").arg(QDir::toNativeSeparators(path_))
                     + adviceFor(FileProblem::Unusable, replacement_),
                 damage_);
}

void Database::closeHandle()
{
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    useLock_.reset();
}

void Database::failOpen(int rc, const QString& detail)
{
    closeHandle();
    const QString path = QDir::toNativeSeparators(path_);
    switch (rc & 0xFF) {
    case SQLITE_NOTADB:
        throw Error(ErrorCode::NotADatabase,
                    QStringLiteral("“%1”不是本程序能读的数据库文件（需要 SQLite 格式），文件未作改动。").arg(path)
                        + adviceFor(FileProblem::Unusable, replacement_));
    case SQLITE_CANTOPEN:
        throw Error(ErrorCode::ReadOnly,
                    QStringLiteral("打不开数据库文件“%1”，可能是没有读写它的权限。请检查这个文件和它所在文件夹的权限后再试。")
                        .arg(path),
                    detail);
    case SQLITE_CORRUPT:
        damaged_ = true;
        damage_ = detail;
        throw damagedError();
    default:
        throw engineError(rc, detail, path_, replacement_);
    }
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
    if (path_.isEmpty() && !refusal_.isEmpty())
        throw Error(QStringLiteral("数据库文件在程序启动时就没能用上，这件事做不了。当时的原因：\n%1\n\n"
                                   "照上面说的处理好，再重新打开本程序。")
                        .arg(refusal_));
    if (path_.isEmpty())
        throw Error(QStringLiteral("没有设定数据库文件。"));
    if (damaged_)
        throw damagedError();
    const QFileInfo info(path_);
    if (!info.exists())
        throw Error(ErrorCode::MissingFile,
                    QStringLiteral("找不到数据库文件“%1”。").arg(QDir::toNativeSeparators(path_))
                        + adviceFor(FileProblem::Missing, replacement_));
    if (info.isFile() && !hasSqliteHeader(path_))
        failOpen(SQLITE_NOTADB, QString());

    // While another copy of the program replaces the file (a new dictionary,
    // the compaction at its close), this one waits for the new file.
    if (marksUse_) {
        useLock_ = std::make_unique<UseLock>(path_);
        if (!useLock_->waitShared(qMax(busyTimeoutMs_, 10000))) {
            useLock_.reset();
            throw Error(ErrorCode::Busy,
                        QStringLiteral("数据库文件“%1”正被另一个嘉名起名更新或压缩，暂时不能打开。请等一会儿再试。")
                            .arg(QDir::toNativeSeparators(path_)));
        }
    }

    // Serialised: execAside lets a second thread wait on the disk.
    int rc = sqlite3_open_v2(path_.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK)
        failOpen(db_ ? sqlite3_extended_errcode(db_) : rc,
                 db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc)));
    sqlite3_extended_result_codes(db_, 0);
    sqlite3_busy_timeout(db_, busyTimeoutMs_);
    installProgressHandler();
    // Debian builds the engine with secure delete on: emptying the list of
    // names would then zero and journal every page of it, gigabytes after
    // a large run. The file holds nothing secret.
    sqlite3_exec(db_, "pragma secure_delete = off", nullptr, nullptr, nullptr);
    // Reading the schema makes the engine look at the file now, so that a
    // damaged or locked file is reported at opening, not at the first query.
    rc = sqlite3_exec(db_, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        failOpen(sqlite3_extended_errcode(db_), QString::fromUtf8(sqlite3_errmsg(db_)));
    try {
        checkIntegrity();
        upgradeSchema(*this);
    } catch (...) {
        closeHandle();
        throw;
    }
}

// Every table but the generated names, which may hold tens of millions of
// rows after a session that did not end: the dictionary's few thousand
// rows take milliseconds.
void Database::checkIntegrity()
{
    QStringList tables;
    {
        Statement st(*this, QStringLiteral("select name from sqlite_master where type='table' and name<>? collate nocase"));
        st.bind(1, names::tName);
        while (st.step())
            tables << st.value(0).toString();
    }
    for (const QString& table : tables) {
        Statement check(*this, QStringLiteral("pragma quick_check(%1)").arg(quotedName(table)));
        const QString result = check.step() ? check.value(0).toString() : QString();
        if (result != QLatin1String("ok")) {
            damaged_ = true;
            damage_ = result;
            throw damagedError();
        }
    }
}

void Database::openReadOnly(const QString& path)
{
    close();
    setPath(path);
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK)
        failOpen(db_ ? sqlite3_extended_errcode(db_) : rc,
                 db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc)));
    sqlite3_busy_timeout(db_, busyTimeoutMs_);
}

void Database::create(const QString& path)
{
    close();
    setPath(path);
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK)
        failOpen(db_ ? sqlite3_extended_errcode(db_) : rc,
                 db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc)));
    sqlite3_busy_timeout(db_, busyTimeoutMs_);
    sqlite3_exec(db_, "pragma secure_delete = off", nullptr, nullptr, nullptr);
}

void Database::close()
{
    for (Query* q : std::vector<Query*>(queries_))
        q->close();
    closeHandle();
}

bool Database::inTransaction() const { return db_ && !sqlite3_get_autocommit(db_); }

sqlite3* Database::handle()
{
    open();
    return db_;
}

Statement Database::prepare(const QString& sql) { return Statement(*this, sql); }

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
    runBeside([this] { run(); }, tick, intervalMs);
}

void Database::execScript(const QString& sql)
{
    checkThread();
    sqlite3* h = handle();
    if (damaged_)
        throw damagedError();
    int rc = SQLITE_OK;
    runInScope([&] { rc = sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, nullptr); }, false);
    if (rc != SQLITE_OK)
        throw lastError();
}

qint64 Database::changes() { return sqlite3_changes64(handle()); }

void Database::attach(Query* q) { queries_.push_back(q); }

void Database::detach(Query* q) { queries_.erase(std::remove(queries_.begin(), queries_.end(), q), queries_.end()); }

// ------------------------------------------------------------ ProgressScope

void Database::checkThread() const
{
    // While a ProgressScope runs a call beside the window, the window's
    // thread (its ticks, whatever they run) may not use the connection:
    // the call would wait for the engine, or worse, come in between the
    // steps of a statement that is not its own.
    if (aside_.load() && std::this_thread::get_id() != worker_.load())
        throw Error(ErrorCode::Busy,
                    QStringLiteral("数据库文件“%1”正忙于另一项操作，这一步没有做。请等那项操作完成后再试。")
                        .arg(QDir::toNativeSeparators(path_)));
}

void Database::runInScope(const std::function<void()>& work, bool readsOnly)
{
    // Beside the window only for the window's own calls: one already beside
    // it, or from another thread (execAside's), runs where it is.
    if (!scope_ || aside_.load() || std::this_thread::get_id() != scope_->thread_) {
        work();
        return;
    }
    ProgressScope& scope = *scope_;
    interruptible_ = readsOnly;
    aside_ = true;
    const auto onWorker = [&] {
        worker_ = std::this_thread::get_id();
        work();
    };
    try {
        runBeside(onWorker, scope.tick_, scope.intervalMs_, &scope.ticking_);
    } catch (...) {
        aside_ = false;
        interruptible_ = false;
        worker_ = std::thread::id();
        throw;
    }
    aside_ = false;
    interruptible_ = false;
    worker_ = std::thread::id();
}

void Database::installProgressHandler()
{
    if (!db_)
        return;
    if (scope_)
        sqlite3_progress_handler(db_, 1000, &Database::progressCallback, this);
    else
        sqlite3_progress_handler(db_, 0, nullptr, nullptr);
}

// Called by the engine from inside a statement: it reads two flags and
// nothing else, so it can never touch the connection it interrupts.
int Database::progressCallback(void* self)
{
    const auto* d = static_cast<const Database*>(self);
    return d->interruptible_.load() && d->stopRequested_.load() ? 1 : 0;
}

ProgressScope::ProgressScope(Database& db, std::function<void()> tick, int intervalMs)
    : db_(db), previous_(db.scope_), tick_(std::move(tick)), intervalMs_(intervalMs)
{
    // Opened first, as any use would: the scope is for the caller's own
    // calls, not for the checks of the opening.
    db_.handle();
    db_.scope_ = this;
    db_.stopRequested_ = false;
    db_.installProgressHandler();
}

ProgressScope::~ProgressScope()
{
    db_.scope_ = previous_;
    db_.stopRequested_ = false;
    db_.installProgressHandler();
}

void ProgressScope::stop() { db_.stopRequested_ = true; }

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
