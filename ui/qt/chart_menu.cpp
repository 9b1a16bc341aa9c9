#include "ui/qt/chart_menu.h"

#include <QChildEvent>
#include <QMenu>
#include <QWidget>

namespace ostrelic {
namespace {

std::size_t at(ChartMenu::Entry entry) { return static_cast<std::size_t>(entry); }

}  // namespace

ChartMenu::ChartMenu(QWidget& chart) : QObject(&chart), chart_(chart) {
    chart_.setContextMenuPolicy(Qt::ActionsContextMenu);
    chart_.installEventFilter(this);
}

QAction* ChartMenu::add(Entry entry, const char* name, const QString& text, const QKeySequence& keys,
                        const QObject& receiver, std::function<void()> run) {
    auto* action = new QAction(text, &chart_);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(keys);
    connect(action, &QAction::triggered, &receiver, std::move(run));
    place(entry, action);
    return action;
}

// Before the first entry already in the menu that comes after this one; last when none does.
void ChartMenu::place(Entry entry, QAction* action) {
    actions_[at(entry)] = action;
    QAction* before = nullptr;
    for (std::size_t later = at(entry) + 1; later < kEntries && !before; ++later) before = actions_[later];
    chart_.insertAction(before, action);
}

void ChartMenu::share(QWidget& window, std::initializer_list<Entry> entries) const {
    for (const Entry entry : entries)
        if (QAction* action = actions_[at(entry)]) window.addAction(action);
}

// Qt makes the menu as a child of the chart each time it opens; a menu shows the tooltips of
// its entries, which say why one is disabled, only when told to.
bool ChartMenu::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ChildPolished)
        if (auto* menu = qobject_cast<QMenu*>(static_cast<QChildEvent*>(event)->child())) menu->setToolTipsVisible(true);
    return QObject::eventFilter(watched, event);
}

}  // namespace ostrelic
