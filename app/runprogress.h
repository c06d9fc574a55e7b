#pragma once

#include <QElapsedTimer>
#include <QString>

namespace app {

class RunWindow;

// What the window does for a run in progress, whichever kind: the first
// character in hand in "处理", the progress beside the page tabs, a
// refused statement in an OK box, and the window's events between
// statements.
//
// A statement takes a few milliseconds; painting the window after each of
// them would cost more than making the names. So the window handles its
// events at most every 15 ms (a click on "中断" is still seen at once), and
// shows the character in hand and the progress at most every 100 ms.
class RunProgress {
public:
    RunProgress(RunWindow& window, const bool& stopRequested) : window_(window), stopRequested_(stopRequested) {}
    void showCharacter(const QString& word) { word_ = word; }
    void showProgress(int done, int total, qint64 names)
    {
        done_ = done;
        total_ = total;
        names_ = names;
    }
    void reportRowError(const QString& text);
    void processEvents();
    bool stopRequested() const { return stopRequested_; }
    // Puts what the run has reported so far on the window.
    void show();

    // The window repaints and follows the window system, but takes no
    // clicks or keys: what runs meanwhile holds the connection.
    static void keepPainting();

private:
    RunWindow& window_;
    const bool& stopRequested_;
    QElapsedTimer sinceEvents_;
    QElapsedTimer sinceShown_;
    QString word_;
    int done_ = 0;
    int total_ = 0;
    qint64 names_ = 0;
};

// A run's view on the window (generate::RunView, generate::PoetryView):
// what the run reports goes through RunProgress.
template <class View>
class ProgressOnWindow : public View {
public:
    ProgressOnWindow(RunWindow& window, const bool& stopRequested) : progress_(window, stopRequested) {}
    void showCharacter(const QString& word) override { progress_.showCharacter(word); }
    void showProgress(int done, int total, qint64 names) override { progress_.showProgress(done, total, names); }
    void reportRowError(const QString& text) override { progress_.reportRowError(text); }
    void processEvents() override { progress_.processEvents(); }
    void keepPainting() override { RunProgress::keepPainting(); }
    bool stopRequested() override { return progress_.stopRequested(); }
    void show() { progress_.show(); }

private:
    RunProgress progress_;
};

} // namespace app
