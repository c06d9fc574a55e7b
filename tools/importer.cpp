#include "importer.h"

#include "db/database.h"
#include "text/characters.h"

#include <optional>
#include <vector>

namespace tools {

namespace {

// Rows go in transactions of this many: a commit for every row would make a
// pasted text of 100,000 lines take minutes.
constexpr int kBatchRows = 2000;

enum class State : char { Untouched, Blank, Written, Failed };

QString quoted(const QString& line)
{
    constexpr qsizetype kShown = 60;
    return QStringLiteral("“%1”").arg(line.size() <= kShown ? line : line.left(kShown) + QStringLiteral("…"));
}

QString lineMessage(qsizetype index, const QString& line, const QString& why)
{
    return QStringLiteral("第 %1 行 %2 未能导入：%3").arg(index + 1).arg(quoted(line), why);
}

// A paste of many bad lines must not become a box per line, which the user
// cannot get out of: one summary names this many of them.
constexpr int kFailuresListed = 5;

bool inTransaction(db::Database& d) { return d.inTransaction(); }

// One press of a button. Every line ends in one state, and the memo keeps
// the lines that are neither written nor blank.
class Import {
public:
    Import(db::Database& d, Target target, ImportView& view)
        : d_(d), target_(target), view_(view), goOn_(goesOnPastFailures(target))
    {
    }

    int run()
    {
        lines_ = view_.lines();
        state_.assign(size_t(lines_.size()), State::Untouched);
        try {
            loop();
            if (batchStart_ >= 0)
                commit();
        } catch (...) {
            dropBatch();
            view_.setLines(remaining());
            throw;
        }
        view_.setLines(remaining());
        int written = 0;
        for (State s : state_)
            written += s == State::Written;
        if (!stop_.isEmpty()) {
            qsizetype left = 0;
            for (const QString& line : remaining())
                left += !text::trimBlanks(line).isEmpty();
            QString message = stop_;
            if (skipped_ > 0)
                message += QStringLiteral("\n\n在此之前：") + skippedSummary();
            throw db::Error(message + QStringLiteral("\n\n已导入 %1 行；未导入的 %2 行仍留在框中，改正后可再导入。")
                                          .arg(written)
                                          .arg(left));
        }
        if (skipped_ > 0)
            view_.reportSkipped(skippedSummary());
        return written;
    }

private:
    void loop()
    {
        for (qsizetype i = 0; i < lines_.size(); ++i) {
            const QString line = text::trimBlanks(lines_[i]);
            if (line.isEmpty()) {
                state_[size_t(i)] = State::Blank;
                continue;
            }
            const Row row = parseLine(target_, line, view_.bfText(), view_.wuXingText());
            if (!row.ok()) {
                if (lineFails(i, line, row.error))
                    return;
                continue;
            }
            try {
                prepare(i);
            } catch (const db::Error& e) {
                stop_ = QStringLiteral("导入在第 %1 行停下：%2").arg(i + 1).arg(e.message());
                return;
            }
            try {
                insert_->bindAll(row.values);
                insert_->run();
                state_[size_t(i)] = State::Written;
            } catch (const db::Error& e) {
                // Some engine failures (a full disk, an I/O error) undo the
                // whole transaction, and with it the rows of the lines before
                // this one: those lines stay in the memo, and the import
                // cannot go on.
                if (batchStart_ >= 0 && !inTransaction(d_)) {
                    dropBatch();
                    stop_ = QStringLiteral("写入数据库失败（第 %1 行）：%2").arg(i + 1).arg(e.message());
                    return;
                }
                if (lineFails(i, line, e.message()))
                    return;
                continue;
            }
            if (batchStart_ >= 0 && ++batchRows_ >= kBatchRows && !commit())
                return;
        }
    }

    // A line that cannot be imported: reported and passed over, or the end
    // of the import. Returns whether the import stops.
    bool lineFails(qsizetype i, const QString& line, const QString& why)
    {
        state_[size_t(i)] = State::Failed;
        if (goOn_) {
            if (++skipped_ <= kFailuresListed)
                listed_ << lineMessage(i, line, why);
            return false;
        }
        stop_ = lineMessage(i, line, why);
        return true;
    }

    QString skippedSummary() const
    {
        QString s = QStringLiteral("有 %1 行未能导入，仍留在框中，改正后可再导入。").arg(skipped_);
        for (const QString& m : listed_)
            s += QLatin1Char('\n') + m;
        if (skipped_ > kFailuresListed)
            s += QStringLiteral("\n……其余 %1 行从略。").arg(skipped_ - kFailuresListed);
        return s;
    }

    // The statement is prepared at the first row, so that a memo of blank
    // lines imports nothing and fails at nothing.
    void prepare(qsizetype i)
    {
        if (!insert_) {
            insert_.emplace(d_.prepare(insertStatement(target_)));
            // Inside a transaction that is not ours each row simply joins it.
            ownTransactions_ = !inTransaction(d_);
        }
        if (ownTransactions_ && batchStart_ < 0) {
            // Immediate: a file locked by another program fails here, before
            // any row, rather than at the commit.
            d_.exec(QStringLiteral("begin immediate"));
            batchStart_ = i;
            batchRows_ = 0;
        }
    }

    bool commit()
    {
        try {
            d_.exec(QStringLiteral("commit"));
            batchStart_ = -1;
            return true;
        } catch (const db::Error& e) {
            dropBatch();
            if (!stop_.isEmpty())
                stop_ += QLatin1Char('\n');
            stop_ += QStringLiteral("写入数据库失败：%1").arg(e.message());
            return false;
        }
    }

    // The rows of the open transaction are undone; their lines count as not
    // imported.
    void dropBatch()
    {
        if (batchStart_ < 0)
            return;
        try {
            if (inTransaction(d_))
                d_.exec(QStringLiteral("rollback"));
        } catch (const db::Error&) {
            // The engine closes a transaction it cannot roll back on its own.
        }
        for (size_t j = size_t(batchStart_); j < state_.size(); ++j)
            if (state_[j] == State::Written)
                state_[j] = State::Untouched;
        batchStart_ = -1;
    }

    QStringList remaining() const
    {
        QStringList out;
        for (qsizetype i = 0; i < lines_.size(); ++i)
            if (state_[size_t(i)] == State::Untouched || state_[size_t(i)] == State::Failed)
                out << lines_[i];
        return out;
    }

    db::Database& d_;
    const Target target_;
    ImportView& view_;
    const bool goOn_;
    QStringList lines_;
    std::vector<State> state_;
    std::optional<db::Statement> insert_;
    bool ownTransactions_ = false;
    qsizetype batchStart_ = -1;   // first line of the open transaction, -1 when none is open
    int batchRows_ = 0;
    QString stop_;                // why the import stopped; empty while it goes on
    qsizetype skipped_ = 0;       // lines gone past (TWordDesc2)
    QStringList listed_;          // the first of them, for the summary
};

} // namespace

int importLines(db::Database& d, Target target, ImportView& view) { return Import(d, target, view).run(); }

} // namespace tools
