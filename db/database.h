#pragma once

#include "error.h"
#include "uselock.h"

#include <QElapsedTimer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class Database;

// One prepared statement. Values are always bound, never pasted into the text,
// and a text holding a second statement is refused.
class Statement {
public:
    Statement(Database& db, const QString& sql);
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    void bind(int index, const QVariant& value);   // index counts from 1
    void bindAll(const QVariantList& values);
    bool step();                                   // true while a row is ready
    void reset();
    void run();                                    // step to the end, no rows expected
    // run() on a second thread while this one calls `tick` every few
    // milliseconds (see Database::execAside). A tick that throws is not
    // called again; its exception leaves runAside once the statement has
    // ended and the thread is joined.
    void runAside(const std::function<void()>& tick, int intervalMs = 15);

    int columnCount() const;
    QString columnName(int column) const;
    QVariant value(int column) const;              // null, qlonglong, double, QString or QByteArray
    qint64 int64(int column) const;
    bool isNull(int column) const;

    QString sql() const { return sql_; }
    QString expandedSql() const;   // the text with the values bound now written in
    sqlite3_stmt* handle() const { return stmt_; }

private:
    [[noreturn]] void fail() const;
    Database* owner_ = nullptr;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    QString sql_;
    bool fresh_ = true;   // prepared or reset, not stepped since
};

class Query;
class ProgressScope;

// The one connection to the data file. It opens an existing file only: a
// missing file is an error naming its path, never a new empty database.
// Anything that needs the connection while it is closed opens it again with
// the path last set.
//
// Opening checks the file: a quick integrity check of every table but the
// generated names (milliseconds), then its schema version: an older file is
// upgraded step by step in one transaction, a newer one is refused and left
// as it is. A file found damaged, at opening or later, is written no more:
// statements that would write raise, and the connection does not open it
// again.
class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void setPath(const QString& path);
    // Why the file was refused before any path was set (at start): what
    // later needs the connection says so, rather than that no file is set.
    // A path set later clears it.
    void setRefusal(const QString& why) { refusal_ = why; }
    QString path() const { return path_; }

    // What the messages about a damaged, foreign, newer or missing file tell
    // the user to do: it depends on where a good file comes from.
    void setReplacement(Replacement r) { replacement_ = r; }
    Replacement replacement() const { return replacement_; }

    // Whether the open connection marks the file as used by this program
    // (db::UseLock, shared): so it does unless told otherwise, and another
    // copy neither upgrades nor compacts the file under it. Upgrading and
    // compacting, which hold the file alone, open theirs without.
    void setMarksUse(bool on) { marksUse_ = on; }

    void open();
    // Opens a file this program ships (the installed dictionary) to read
    // only: no check, no upgrade, nothing written.
    void openReadOnly(const QString& path);
    void close();            // closes every query on the connection first
    bool isOpen() const { return db_ != nullptr; }

    // Known to be damaged: nothing more is written to it.
    bool isDamaged() const { return damaged_; }
    // A transaction is open (begun and neither committed nor rolled back).
    bool inTransaction() const;

    sqlite3* handle();       // opens the connection when it is closed; for tests
    Statement prepare(const QString& sql);
    void exec(const QString& sql, const QVariantList& params = {});
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // Runs one statement on a second thread while this one calls `tick`
    // every few milliseconds: for statements that spend long inside the
    // engine without coming back (a commit's flush to disk, emptying a
    // table of millions of rows), during which the window must go on. The
    // connection serialises its use, so `tick` must not use it.
    // A tick that throws is handled as in Statement::runAside.
    void execAside(const QString& sql, const std::function<void()>& tick);
    void execScript(const QString& sql);   // several statements of our own, no values
    qint64 changes();

    int busyTimeoutMs() const { return busyTimeoutMs_; }
    void setBusyTimeoutMs(int ms) { busyTimeoutMs_ = ms; }

    // Opens (creating if needed) a file for the tools that build a database:
    // the dictionary builder and the test fixtures. The program never does.
    void create(const QString& path);

private:
    friend class Query;
    friend class Statement;
    friend class ProgressScope;
    // Runs `work` (calls on this connection) beside the window while a
    // ProgressScope lives; at once otherwise, or when already beside it.
    void runInScope(const std::function<void()>& work, bool readsOnly);
    void checkThread() const;
    void installProgressHandler();
    static int progressCallback(void* self);
    void attach(Query* q);
    void detach(Query* q);
    [[noreturn]] void failOpen(int rc, const QString& detail);
    void checkIntegrity();
    // The error of the engine's last failure on this connection; notes a
    // damaged file.
    Error lastError();
    Error damagedError() const;

    void closeHandle();

    sqlite3* db_ = nullptr;
    QString path_;
    QString refusal_;
    Replacement replacement_ = Replacement::BesideProgram;
    bool marksUse_ = true;
    std::unique_ptr<UseLock> useLock_;
    ProgressScope* scope_ = nullptr;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> interruptible_{false};
    std::atomic<bool> aside_{false};
    std::atomic<std::thread::id> worker_{};
    int busyTimeoutMs_ = 2000;
    bool damaged_ = false;
    QString damage_;        // what the check or the engine said about it
    std::vector<Query*> queries_;
};

// While it lives, every call on the connection that may spend long inside
// the engine (running a statement to its end, the first step of a
// statement, where the engine sorts or writes, a script, opening a Query)
// runs on a second thread while this one calls `tick` about every
// `intervalMs` milliseconds: the window goes on painting between the
// engine's calls and never from inside one. Until that call returns, the
// connection refuses every other thread (ErrorCode::Busy), so nothing a
// tick runs can use it.
//
// The engine's progress handler, set on the connection for as long as the
// scope lives (also on a connection reopened meanwhile), reads one flag:
// after stop(), a statement that only reads ends with
// ErrorCode::Interrupted; one that writes goes on to its end, since
// interrupting it could undo a whole transaction.
//
// A tick that throws is not called again; the call goes on to its end, and
// the exception then leaves it.
class ProgressScope {
public:
    ProgressScope(Database& db, std::function<void()> tick, int intervalMs = 25);
    ~ProgressScope();
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

    // From a tick, say: ends the reading statement under way and every
    // later one in the scope.
    void stop();

private:
    friend class Database;
    Database& db_;
    ProgressScope* previous_;
    std::function<void()> tick_;
    int intervalMs_;
    bool ticking_ = true;
    std::thread::id thread_ = std::this_thread::get_id();   // the window's, whose calls go beside it
};

// Text as the name list shows it: null is empty, numbers are decimal digits.
QString displayText(const QVariant& v);

} // namespace db
