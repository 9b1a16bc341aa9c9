#pragma once
// The window's search: one search of the value lists at a time, off the GUI thread, whose
// answer reaches the window only for the very inputs it was computed for. Every window that
// searches (Find best values, the Search window) goes through it, so the promises hold alike:
// - while one search of a form runs, another of the same form does not start: they would share
//   the processor and each apply its answer to the one ladder; its end says why;
// - anything that changes the inputs while it runs (a load, a slot, a kind, a list, a band)
//   cancels it, and the end says why in one line;
// - a cancel, whenever it comes, even as the search ends, means nothing is applied: input that
//   waits behind the answer is handled before it;
// - a cancel, closing the main window, quitting or destroying the run is honoured at once: the
//   GUI thread asks the search to stop and never waits for its thread, which ends on its own
//   and from then on reports to nobody; a process that ends meanwhile simply takes it along;
// - a thread that cannot be started (a process limit) ends it with the reason, never an abort.
#include <QObject>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "form/form.h"
#include "matching/band_search.h"
#include "matching/search.h"

namespace ostrelic {

class SearchRun : public QObject {
public:
    enum class End { Found, Cancelled, Stale, Failed };
    struct Outcome {
        End end = End::Cancelled;
        std::vector<Combination> found;  // best first, for End::Found
        std::vector<TargetFigures> figures;  // found's, one each, when the run judges them
        std::string why;                 // one line, for End::Stale and End::Failed
    };
    using Search = std::function<std::optional<std::vector<Combination>>(const SearchInput&, std::stop_token,
                                                                          const SearchProgress&)>;
    // The figures judged beside the search's own (the yield may take as long as the search):
    // on the search's thread, under its stop token; nullopt when stopped.
    using Judge = std::function<std::optional<std::vector<TargetFigures>>(
        const SearchInput&, const std::vector<Combination>&, std::stop_token, const SearchProgress&)>;
    using Body = std::function<void(std::stop_token)>;
    // Starts the thread the search runs on; throws std::system_error when none can be made.
    using ThreadStarter = std::function<std::jthread(Body)>;

    // inputsNow builds the search from what the window shows now; it is asked at the start,
    // after every refresh of the form while the search runs, and once more at the end. Closing
    // mainWindow cancels the search, as quitting does.
    SearchRun(Form1& form, std::function<SearchInput()> inputsNow, QWidget& mainWindow, QObject* parent);
    ~SearchRun() override;

    // Starts a search unless this one or another of the form runs.
    void start();
    // Stops the search at once; its end is Cancelled.
    void cancel();
    bool running() const { return running_; }

    // On the GUI thread, from its event loop: the share done, 0 to 1, now and then; the end,
    // once per started search. A Found end runs before any other event can change the inputs.
    std::function<void(double)> onProgress;
    std::function<void(const Outcome&)> onEnd;
    // What runs on the thread, and how the thread is made: the engine's search on a new thread.
    Search search = [](const SearchInput& in, std::stop_token stop, const SearchProgress& progress) {
        return runSearch(in, stop, progress);
    };
    ThreadStarter startThread = [](Body body) { return std::jthread(std::move(body)); };
    // Judges what the search found, when set; taken, like search, at each start. judgeShare is
    // the part of the progress its work takes, after the search's.
    Judge judge;
    double judgeShare = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Link;
    void stop();
    void finished(unsigned run, std::optional<std::vector<Combination>> found, std::vector<TargetFigures> figures,
                  std::string failure);
    void endLater(Outcome outcome);
    void checkInputs();
    bool anotherRuns() const;

    Form1& form_;
    std::function<SearchInput()> inputsNow_;
    QWidget& mainWindow_;
    SearchInput input_;
    std::shared_ptr<Link> link_;  // shared with every thread this run started
    std::stop_source stop_;       // that of the search that runs
    unsigned run_ = 0;  // numbers the searches, so that a late report of an earlier one is passed over
    bool running_ = false;
};

}  // namespace ostrelic
