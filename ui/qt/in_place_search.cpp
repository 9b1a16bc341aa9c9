#include "ui/qt/in_place_search.h"

#include "form/search_options.h"
#include "work/search_input.h"
#include "ui/qt/chart_menu.h"
#include "ui/qt/plot_view.h"
#include "ui/qt/qt_services.h"

namespace ostrelic {

InPlaceSearch::InPlaceSearch(Form1& form, ResultUndo& results, PlotView& plot, ChartMenu& menu)
    : QObject(&plot), form_(form), results_(results), window_(plot.window()),
      action_(menu.add(ChartMenu::Entry::FindBestValues, "findBestValuesAction", QString::fromLatin1(kText),
                       QKeySequence(Qt::CTRL | Qt::Key_F), *this, [this] { run(); })),
      dialog_(new QProgressDialog(QStringLiteral("Trying every combination of the value lists..."),
                                  QStringLiteral("Cancel"), 0, 1000, window_)),
      search_(new SearchRun(form, [this] { return searchedInput(); }, *window_, this)) {
    form_.addRefreshListener([this] { update(); });

    dialog_->setWindowTitle(QString::fromLatin1(kText));
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setMinimumDuration(300);  // a quick search shows no dialog at all
    dialog_->reset();                  // a new dialog would show itself after that time
    dialog_->hide();
    connect(dialog_, &QProgressDialog::canceled, search_, &SearchRun::cancel);
    // Esc rejects the dialog, which only hides it: the search it stands for is cancelled too.
    connect(dialog_, &QDialog::rejected, search_, &SearchRun::cancel);
    search_->onProgress = [this](double share) { dialog_->setValue(static_cast<int>(share * 1000)); };
    search_->onEnd = [this](const SearchRun::Outcome& outcome) { ended(outcome); };
    update();
}

void InPlaceSearch::update() {
    const auto why = searchUnavailable(workOf(form_), valueListsOf(form_));
    action_->setEnabled(!why);
    // The reason may quote a typed tolerance.
    action_->setToolTip(plainToolTip(QString::fromStdString(why.value_or(
        "Search every combination of the value lists of the slots that are on, over the bands that are on"))));
}

void InPlaceSearch::run() {
    if (search_->running()) return;
    if (const auto why = searchUnavailable(workOf(form_), valueListsOf(form_))) {
        if (onStatus) onStatus(*why);
        return;
    }
    options_ = form_.searchOptions();
    search_->start();
    if (search_->running()) dialog_->setValue(0);  // the dialog shows once the search has taken a while
}

SearchInput InPlaceSearch::searchedInput() const {
    return searchInputOf(searchedWork(form_, options_), valueListsOf(form_));
}

void InPlaceSearch::ended(const SearchRun::Outcome& outcome) {
    dialog_->reset();
    dialog_->hide();
    switch (outcome.end) {
        case SearchRun::End::Found: {
            if (outcome.found.empty()) break;
            // The end comes before anything else can change the inputs: they are the searched ones.
            const SearchInput input = searchedInput();
            if (const auto why = results_.apply(form_, resultLadder(outcome.found.front()))) {
                form_.services.MsgBox(*why);
                break;
            }
            if (onStatus) onStatus(std::string(kText) + ": " + resultLine(input, outcome.found.front()));
            break;
        }
        case SearchRun::End::Stale:
        case SearchRun::End::Failed: form_.services.MsgBox(outcome.why); break;
        case SearchRun::End::Cancelled: break;
    }
}

}  // namespace ostrelic
