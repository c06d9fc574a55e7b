#pragma once

#include "analysis/score.h"
#include "generate/filterclause.h"
#include "generate/fixedcharacter.h"
#include "generate/surname.h"

#include <QString>
#include <functional>

class QWidget;

namespace db {
class Database;
class Query;
}

namespace app {

class NameList;
class PoetryBooks;

// What the boxes of the top panel say, as the window reads them: for a run,
// and for the score on the page "五格".
struct RunChoice {
    QString surname;                 // "输入你姓：" as typed
    int characters = 2;              // "选择字数"
    QString firstTone;               // "第一字音调" as typed
    QString secondTone;              // "第二字音调" as typed
    generate::Exclusions excluded{};   // 去凶 … 去土, in the order of the clause
    bool rareLeftOut = false;        // 去生僻
    bool markedOnly = false;         // 选中
    // The elements 生辰分字 chose (喜, 忌): the score's part 生辰, in the
    // runs and on the page "五格". None chosen (the default): no such part.
    analysis::ElementPreference birth{};
    // 一字固定 as typed, and its place (第一字/第二字): checked when a run
    // starts (generate::checkFixedCharacter); empty fixes nothing.
    QString fixedCharacter;
    generate::FixedPlace fixedPlace = generate::FixedPlace::First;

    // The clause of the exclusion boxes, "去生僻" last, as every run applies it.
    QString filter() const;
    // The child's sex for the score, as "去男" and "去女" tell it.
    analysis::Sex sex() const;
    bool unluckyLeftOut() const { return excluded[0]; }
};

// The boxes read as they stand now: a run reads the second tone anew for
// every row and "选中" when it reopens the list; the page "五格" reads the
// surname and the sex when it is worked out.
class ChoiceSource {
public:
    virtual ~ChoiceSource() = default;
    virtual RunChoice currentChoice() const = 0;
};

// What a run shows on the window and what waits for it.
class RunWindow : public ChoiceSource {
public:
    virtual QWidget* boxParent() = 0;   // the question and the messages of a run
    virtual void showSurname(const generate::SurnameProfile& profile) = 0;   // its pinyin and tones
    virtual void enableRunButtons(bool on) = 0;   // "生成名子" and "任意组合"
    // What would scan the list or write into the run's transaction waits
    // while a run holds them.
    virtual void setRunning(bool running) = 0;
    virtual void showProgressBar(bool shown) = 0;
    virtual void showProgress(const QString& character, int done, int total, qint64 names) = 0;
    // The run has ended, however it ended, and the window works again.
    virtual void runEnded() = 0;
};

// The runs of the window: by tone pattern, every combination, and names
// from poetry. Each asks the question, looks the surname up and stores its
// profile (BeginRun), detaches the grid, fills tName through its generator
// with the progress on the window, and at its end reopens the list sorted
// by name and pinyin, also when it failed. A run cannot start inside
// another; "中断" and closing the window stop it at its next row.
class Runs {
public:
    Runs(db::Database& db, db::Query& firstCharacters, NameList& list, generate::SurnameProfile& profile,
         bool& stopRequested, RunWindow& window);

    bool isRunning() const { return running_; }
    void requestStop() { stopRequested_ = true; }

    void runTonePattern(const RunChoice& choice);
    void runAnyCombination(const RunChoice& choice);
    // The books chosen in `books`; without poems in the data file or a book
    // chosen the user is told so before the question.
    void runPoems(const RunChoice& choice, PoetryBooks& books);

private:
    // Without a data file that opens there is nothing to ask about: the
    // user hears why at once, instead of the question first. A file put
    // back since the start opens here.
    bool databaseUsable();
    void runGeneration(const RunChoice& choice, bool anyCombination);
    template <class View, class Generator>
    bool runToTheEnd(View& view, Generator& generator, const std::function<bool()>& begin,
                     const std::function<void()>& body);
    // The start of every run: the question, the surname and its profile.
    // False when the run ends here.
    bool BeginRun(const RunChoice& choice, generate::LookUpVariant variant);
    // The fixed character of the choice, or the message that it is none a
    // run can use (then false, and the run does not start).
    bool readFixedCharacter(const RunChoice& choice, generate::FixedCharacter& fixed);
    // The end of every run, also of one that failed: the list shows the
    // names sorted, and the buttons and the grid work again.
    void finishRun();
    void setRunning(bool running);

    db::Database& db_;
    db::Query& firstCharacters_;
    NameList& list_;
    generate::SurnameProfile& profile_;
    bool& stopRequested_;
    RunWindow& window_;
    bool running_ = false;
};

} // namespace app
