#include "ui/qt/search_run.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>

#include <algorithm>
#include <exception>
#include <mutex>
#include <system_error>
#include <vector>

#include "form/window_search.h"

namespace ostrelic {
namespace {

std::string reasonOf(const std::exception& e) {
    if (const auto* system = dynamic_cast<const std::system_error*>(&e)) return system->code().message();
    return e.what();
}

// Every search that exists, each made, started and ended on the GUI thread.
std::vector<const SearchRun*>& existingRuns() {
    static std::vector<const SearchRun*> runs;
    return runs;
}

}  // namespace

// What a search's thread holds of its run: the run to post to, cleared under the lock when the
// run goes, so that nothing is posted to it afterwards; what was posted before goes with it
// (a QObject drops the events posted to it when it is destroyed).
struct SearchRun::Link {
    explicit Link(SearchRun* to) : run(to) {}
    std::mutex mutex;
    SearchRun* run;

    void post(std::function<void(SearchRun&)> step) {
        const std::lock_guard lock(mutex);
        if (run) QMetaObject::invokeMethod(run, [to = run, step = std::move(step)] { step(*to); }, Qt::QueuedConnection);
    }
};

SearchRun::SearchRun(Form1& form, std::function<SearchInput()> inputsNow, QWidget& mainWindow, QObject* parent)
    : QObject(parent), form_(form), inputsNow_(std::move(inputsNow)), mainWindow_(mainWindow),
      link_(std::make_shared<Link>(this)) {
    form_.addRefreshListener([this] { checkInputs(); });
    mainWindow_.installEventFilter(this);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &SearchRun::cancel);
    existingRuns().push_back(this);
}

SearchRun::~SearchRun() {
    stop();
    const std::lock_guard lock(link_->mutex);
    link_->run = nullptr;
    std::erase(existingRuns(), this);
}

bool SearchRun::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &mainWindow_ && event->type() == QEvent::Close) cancel();
    return QObject::eventFilter(watched, event);
}

bool SearchRun::anotherRuns() const {
    return std::any_of(existingRuns().begin(), existingRuns().end(),
                       [this](const SearchRun* run) { return run != this && &run->form_ == &form_ && run->running_; });
}

void SearchRun::start() {
    if (running_) return;
    if (anotherRuns()) {
        endLater({End::Failed, {}, {}, "Another search is running: wait for it or cancel it, then search again."});
        return;
    }
    input_ = inputsNow_();
    const unsigned run = ++run_;
    // The thread holds copies of all it reads, and reaches the run only through the link.
    Body body = [link = link_, run, input = input_, search = search, judge = judge,
                 judgeShare = judge ? judgeShare : 0.0](std::stop_token stop) {
        const auto report = [link, run](double share) {
            link->post([run, share](SearchRun& to) {
                if (run == to.run_ && to.running_ && to.onProgress) to.onProgress(share);
            });
        };
        std::optional<std::vector<Combination>> found;
        std::vector<TargetFigures> figures;
        std::string failure;
        try {
            found = search(input, stop, [&](double share) { report(share * (1 - judgeShare)); });
            if (found && judge) {
                auto judged = judge(input, *found, stop, [&](double share) { report(1 - judgeShare * (1 - share)); });
                if (judged) figures = std::move(*judged);
                else found.reset();
            }
        } catch (const std::exception& e) {
            failure = "The search could not run: " + reasonOf(e) + ".";
        }
        link->post([run, found = std::move(found), figures = std::move(figures), failure](SearchRun& to) {
            to.finished(run, found, figures, failure);
        });
    };
    try {
        std::jthread thread = startThread(std::move(body));
        stop_ = thread.get_stop_source();
        thread.detach();
    } catch (const std::exception& e) {
        endLater({End::Failed, {}, {}, "The search could not start: " + reasonOf(e) + "."});
        return;
    }
    running_ = true;
}

// Only asks: a piece of work the engine is in may take a while to look at its stop token, and
// the window goes on meanwhile. The search's end, when it comes, is passed over (see finished).
void SearchRun::stop() {
    stop_.request_stop();
    running_ = false;
}

void SearchRun::cancel() {
    if (!running_) return;
    stop();
    endLater({End::Cancelled, {}, {}, {}});
}

// After every refresh: a search whose inputs the refresh changed can no longer give an answer
// that fits; it stops at once rather than running on for nothing.
void SearchRun::checkInputs() {
    if (!running_) return;
    if (auto why = searchInputsChanged(input_, inputsNow_())) {
        stop();
        endLater({End::Stale, {}, {}, std::move(*why)});
    }
}

void SearchRun::finished(unsigned run, std::optional<std::vector<Combination>> found,
                         std::vector<TargetFigures> figures, std::string failure) {
    // A search cancelled or made stale has already ended; its last report comes too late.
    if (run != run_ || !running_) return;
    // What the person did before the answer came (a Cancel, a load) may still wait behind it, in
    // the queue of posted events or as input not yet read; it is handled first, so that it
    // counts as having come during the search. (Posted events need their own call: an event
    // loop entered from a posted event's handler does not deliver the others.)
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    if (run != run_ || !running_) return;
    stop();
    Outcome outcome;
    if (!failure.empty()) outcome = {End::Failed, {}, {}, std::move(failure)};
    else if (!found) outcome = {End::Cancelled, {}, {}, {}};
    // The inputs may have changed without a refresh; the last look is taken here, with the
    // answer applied in the same breath, before any other event can change them.
    else if (auto why = searchInputsChanged(input_, inputsNow_())) outcome = {End::Stale, {}, {}, std::move(*why)};
    else outcome = {End::Found, std::move(*found), std::move(figures), {}};
    if (onEnd) onEnd(outcome);
}

// The end of a search stopped from inside a handler of the form (a refresh) or from start()
// reaches the window from its event loop, not in the middle of what stopped it.
void SearchRun::endLater(Outcome outcome) {
    QMetaObject::invokeMethod(
        this, [this, outcome = std::move(outcome)] { if (onEnd) onEnd(outcome); }, Qt::QueuedConnection);
}

}  // namespace ostrelic
