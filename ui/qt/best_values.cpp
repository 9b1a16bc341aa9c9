#include "ui/qt/best_values.h"

#include <QChildEvent>
#include <QEventLoop>
#include <QMenu>
#include <QProgressDialog>

#include <optional>
#include <thread>

#include "form/best_values.h"
#include "ui/qt/plot_view.h"

namespace ostrelic {

BestValues::BestValues(Form1& form, PlotView& plot)
    : QObject(&plot), form_(form), window_(plot.window()), action_(new QAction(QString::fromLatin1(kText), this)) {
    action_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(action_, &QAction::triggered, this, [this] { run(); });
    plot.addAction(action_);
    plot.installEventFilter(this);
    form_.addRefreshListener([this] { update(); });
    update();
}

// The chart's context menu is made by Qt from the view's actions, as a child of the view; a
// menu shows the tooltips of its entries, which say why one is disabled, only when told to.
bool BestValues::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ChildPolished)
        if (auto* menu = qobject_cast<QMenu*>(static_cast<QChildEvent*>(event)->child())) menu->setToolTipsVisible(true);
    return QObject::eventFilter(watched, event);
}

void BestValues::update() {
    const auto why = bestValuesUnavailable(form_);
    action_->setEnabled(!why);
    action_->setToolTip(QString::fromStdString(why.value_or("Search every combination of the value lists of "
                                                              "the slots that are on, over the bands that are on")));
}

void BestValues::run() {
    if (bestValuesUnavailable(form_)) return;
    const SearchInput input = bestValuesSearch(form_);
    QProgressDialog dialog(QStringLiteral("Trying every combination of the value lists..."), QStringLiteral("Cancel"),
                           0, 1000, window_);
    dialog.setWindowTitle(QString::fromLatin1(kText));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(300);  // a quick search shows no dialog at all

    QEventLoop loop;
    bool ended = false;  // set on the GUI thread once the search has returned
    std::optional<std::vector<Combination>> found;
    // The search reports from its own thread; the dialog is only touched on the GUI thread.
    std::jthread search([&](std::stop_token stop) {
        found = findBestValues(input, stop, [&](double share) {
            QMetaObject::invokeMethod(&dialog, [&dialog, share] { dialog.setValue(static_cast<int>(share * 1000)); },
                                      Qt::QueuedConnection);
        });
        QMetaObject::invokeMethod(
            &loop,
            [&] {
                ended = true;
                loop.quit();
            },
            Qt::QueuedConnection);
    });
    connect(&dialog, &QProgressDialog::canceled, &loop, [&search] { search.request_stop(); });
    // A modal dialog's setValue runs the events waiting, Cancel and the search's end included.
    dialog.setValue(0);
    if (!ended) loop.exec();
    search.join();
    dialog.close();
    if (found && !found->empty()) chooseBestValues(form_, found->front());
}

}  // namespace ostrelic
