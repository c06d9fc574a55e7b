/*
 * Drives the three kinds of run. Each entry point first checks that no run or list work is going
 * on and that the database opens, then checks its own input. It then hands a begin step and a body
 * to runToTheEnd. The begin step, BeginRun, asks the user, checks and looks up the surname, and
 * stores its profile. The body runs generate::Generator or generate::PoetryRun with a view that
 * reports to the window. finishRun restores the window and the list afterwards.
 */
#include "runs.h"

#include "db/database.h"
#include "generate/generator.h"
#include "generate/poetry.h"
#include "generate/rarefilter.h"
#include "messagebox.h"
#include "namelist.h"
#include "poetrybooks.h"
#include "runprogress.h"
#include "text/characters.h"

#include <functional>

namespace app {

QString RunChoice::filter() const
{
    return generate::filterClause(excluded) + generate::rareFilterClause(rareLeftOut);
}

analysis::Sex RunChoice::sex() const { return generate::sexOfExclusions(excluded[2], excluded[3]); }

namespace {

class TonesView : public ProgressOnWindow<generate::RunView> {
public:
    TonesView(RunWindow& window, const bool& stopRequested)
        : ProgressOnWindow(window, stopRequested), window_(window)
    {
    }
    // Reads currentChoice() on each call, so the answer is whatever the box holds at that moment.
    QString secondTone() override { return window_.currentChoice().secondTone; }

private:
    RunWindow& window_;
};

using PoemsView = ProgressOnWindow<generate::PoetryView>;

// What every run takes from the boxes and from the surname that BeginRun
// checked whole (the profile has every character).
void setBasis(generate::RunBasis& request, const RunChoice& choice, const generate::SurnameProfile& profile)
{
    request.filter = choice.filter();
    // Surname and pinyin come from the profile BeginRun looked up, not from the typed text.
    request.surname = profile.Word;
    request.surnamePy = profile.PY;
    request.sex = choice.sex();
    request.unluckyLeftOut = choice.unluckyLeftOut();
    request.birth = choice.birth;
}

} // namespace

Runs::Runs(db::Database& db, db::Query& firstCharacters, NameList& list, generate::SurnameProfile& profile,
           bool& stopRequested, RunWindow& window)
    : db_(db),
      firstCharacters_(firstCharacters),
      list_(list),
      profile_(profile),
      stopRequested_(stopRequested),
      window_(window)
{
}

bool Runs::databaseUsable()
{
    // Any exception from open() becomes a critical box and false, and the caller returns before
    // changing anything.
    try {
        db_.open();
        return true;
    } catch (const std::exception& e) {
        MessageBox::critical(window_.boxParent(), QString::fromUtf8(e.what()));
        return false;
    }
}

// A run from its start to its end, for either generator. `begin` is the
// start (BeginRun and the request), false when the run ends there; `body`
// makes the names. What the run made stays, and the list shows it, however
// the run ends; the error that ended it is the one that leaves.
template <class View, class Generator>
bool Runs::runToTheEnd(View& view, Generator& generator, const std::function<bool()>& begin,
                       const std::function<void()>& body)
{
    try {
        // When begin declines, only running_ is left to undo, because BeginRun re-enables what it
        // disabled. The progress bar and finishRun are skipped.
        if (!begin()) {
            setRunning(false);
            return false;
        }
        window_.showProgressBar(true);
        body();
        // Paints the final counts, which the 100 ms throttle may have held back.
        view.show();
    } catch (...) {
        view.show();
        generator.recover();
        try {
            finishRun();
        } catch (...) {
            // The error that ended the run is the one to show.
        }
        throw;
    }
    finishRun();
    return true;
}

void Runs::runTonePattern(const RunChoice& choice) { runGeneration(choice, false); }

void Runs::runAnyCombination(const RunChoice& choice) { runGeneration(choice, true); }

bool Runs::BeginRun(const RunChoice& choice, generate::LookUpVariant variant)
{
    // Cleared before the question, so a stop left over from an earlier run cannot end this one at
    // its first row.
    stopRequested_ = false;
    if (MessageBox::question(window_.boxParent(), QStringLiteral("是否要生成吗?"), QStringLiteral("你要耐心等一段时间"))
        != MessageBox::Answer::Yes)
        return false;
    // From here, every early return must enable the buttons again, as the surname check does.
    window_.enableRunButtons(false);
    const generate::SurnameCheck surname = generate::checkSurname(db_, choice.surname);
    if (!surname.problem.isEmpty()) {
        MessageBox::information(window_.boxParent(), surname.problem);
        window_.enableRunButtons(true);
        return false;
    }
    // The list stays hidden from here until finishRun, including while the profile is looked up
    // and stored.
    list_.setShown(false);
    profile_ = generate::lookUpSurname(list_.cursor(), surname.surname, variant);
    window_.showSurname(profile_);
    generate::storeSurnameProfile(db_, profile_);
    return true;
}

bool Runs::readFixedCharacter(const RunChoice& choice, generate::FixedCharacter& fixed)
{
    const generate::FixedCheck check = generate::checkFixedCharacter(db_, choice.fixedCharacter, choice.fixedPlace);
    if (!check.problem.isEmpty()) {
        MessageBox::information(window_.boxParent(), check.problem);
        return false;
    }
    fixed = check.fixed;
    return true;
}

void Runs::runGeneration(const RunChoice& choice, bool anyCombination)
{
    if (running_ || list_.isBusy() || !databaseUsable())
        return;
    generate::RunRequest request;
    // Bad input is reported before anything changes: the fixed character,
    // then a tone that is no tone (the fixed place's tone box does not count).
    if (!readFixedCharacter(choice, request.fixed))
        return;
    // anyCombination wins first. Otherwise one character with nothing fixed is OneCharacter, and
    // everything else is TwoCharacters; for example, 1 character plus a fixed character gives
    // TwoCharacters.
    request.kind = anyCombination                                   ? generate::RunKind::AnyCombination
                   : choice.characters == 1 && !request.fixed.isSet() ? generate::RunKind::OneCharacter
                                                                    : generate::RunKind::TwoCharacters;
    if (!anyCombination) {
        // A fixed first character counts as tone 0, so whatever is typed in the first tone box
        // passes.
        const std::optional<int> first =
            request.fixed.isFirst() ? std::optional<int>(0) : generate::parseTone(choice.firstTone);
        if (!first) {
            MessageBox::information(window_.boxParent(),
                                    generate::invalidToneMessage(QStringLiteral("第一字音调"), choice.firstTone));
            return;
        }
        request.firstTone = *first;
        // The second tone is only checked here, not stored, because TonesView reads the box again
        // during the run.
        if (request.kind == generate::RunKind::TwoCharacters && !request.fixed.isSecond()
            && !generate::parseTone(choice.secondTone)) {
            MessageBox::information(window_.boxParent(),
                                    generate::invalidToneMessage(QStringLiteral("第二字音调"), choice.secondTone));
            return;
        }
    }

    // running_ is true from here until runToTheEnd or finishRun turns it off.
    setRunning(true);
    TonesView view(window_, stopRequested_);
    generate::Generator generator(db_, firstCharacters_, view);
    generate::RunOutcome outcome;
    const bool ran = runToTheEnd(
        view, generator,
        [&] {
            // Only the any-combination run looks the surname up with its own variant.
            if (!BeginRun(choice, anyCombination ? generate::LookUpVariant::AnyCombination
                                                 : generate::LookUpVariant::TonePattern))
                return false;
            // Placed after BeginRun so it takes the profile that was just looked up.
            setBasis(request, choice, profile_);
            return true;
        },
        [&] { outcome = generator.run(request); });
    // A run that threw never gets here, so the tone error shows only after a run that went
    // through.
    if (ran && !outcome.toneError.isEmpty())
        MessageBox::information(window_.boxParent(), outcome.toneError);
}

// Like the other runs: the question, the surname and its profile, every
// exclusion box; the tone boxes do not count. The books come first: without
// one there is nothing to ask about.
void Runs::runPoems(const RunChoice& choice, PoetryBooks& books)
{
    if (running_ || list_.isBusy() || !databaseUsable())
        return;
    // This can throw before setRunning, so no run state needs undoing.
    const QList<generate::PoetryBook> inFile = generate::poetryBooks(db_);
    if (inFile.isEmpty()) {
        MessageBox::information(window_.boxParent(), generate::noPoemsMessage(db_.path()));
        return;
    }
    // On first use this may read the settings file and queue a message box.
    const QStringList chosen = books.chosen(inFile);
    if (chosen.isEmpty()) {
        MessageBox::information(window_.boxParent(), generate::noBookMessage());
        return;
    }
    generate::FixedCharacter fixed;
    if (!readFixedCharacter(choice, fixed))
        return;

    setRunning(true);
    PoemsView view(window_, stopRequested_);
    generate::PoetryRun run(db_, view);
    generate::PoetryRequest request;
    runToTheEnd(
        view, run,
        [&] {
            if (!BeginRun(choice, generate::LookUpVariant::TonePattern))
                return false;
            request.books = chosen;
            // A fixed character always makes two-character names, whatever "选择字数" says; 1 with a
            // fixed character gives 2.
            request.characters = fixed.isSet() ? 2 : choice.characters;
            request.fixed = fixed;
            setBasis(request, choice, profile_);
            return true;
        },
        [&] { run.run(request); });
}

void Runs::setRunning(bool running)
{
    running_ = running;
    window_.setRunning(running);
}

void Runs::finishRun()
{
    window_.showProgressBar(false);
    // Puts the buttons, list and running state back whether reopening succeeds or throws. On a
    // throw it runs first and the error goes on.
    const auto done = [this] {
        window_.enableRunButtons(true);
        list_.setShown(true);
        setRunning(false);
        window_.runEnded();
    };
    try {
        // markedOnly is read now, not taken from the run's start.
        list_.reopenAfterRun(window_.currentChoice().markedOnly);
    } catch (...) {
        done();
        throw;
    }
    done();
}

} // namespace app
