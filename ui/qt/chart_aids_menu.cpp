/*
 * Builds a checkable menu of chart aids and keeps the form's flags, the stored settings and the
 * picture over the chart in step. Construction reads the settings into the flags; afterwards a
 * toggle or a new target VSWR updates the flag or value, stores it and redraws. A refresh of the
 * form redraws too, and an event filter on the plot answers tooltip requests near a frequency
 * mark.
 */
#include "ui/qt/chart_aids_menu.h"

#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>
#include <cmath>

#include "form/chart_aids.h"
#include "ui/qt/chart_menu.h"
#include "ui/qt/plot_view.h"
#include "ui/qt/settings.h"

namespace ostrelic {
namespace {

struct AidEntry {
    // Part of both the settings key and the action's object name, so renaming it loses the user's
    // stored choice.
    const char* name;
    const char* text;
    bool ChartAids::*flag;
};
constexpr AidEntry kAids[] = {
    {"legend", "Legend", &ChartAids::legend},
    {"frequencyMarks", "Frequency marks", &ChartAids::frequencyMarks},
    {"admittanceGrid", "Admittance grid", &ChartAids::admittanceGrid},
    {"targetCircle", "Target VSWR circle", &ChartAids::targetCircle},
    {"frequencyAxis", "Frequency axis", &ChartAids::frequencyAxis},
    {"searchBands", "Further bands", &ChartAids::searchBands},
};

QString settingKey(const char* name) { return QStringLiteral("aids/") + QLatin1String(name); }
const QString kTargetKey = QStringLiteral("aids/targetVswr");

// A mark's tooltip shows when the mouse is within this many pixels of it.
constexpr double kMarkReach = 4;

}  // namespace

static_assert(std::size(kAids) == ChartAidsMenu::kAidCount);

ChartAidsMenu::ChartAidsMenu(Form1& form, PlotView& plot, ChartMenu& chartMenu, const ImageSurface& surface)
    : QObject(&plot), form_(form), plot_(plot), surface_(surface) {
    auto* menu = new QMenu(QStringLiteral("Show"), &plot);
    menu->setObjectName(QStringLiteral("showMenu"));
    for (std::size_t i = 0; i < std::size(kAids); ++i) {
        auto* action = menu->addAction(QLatin1String(kAids[i].text));
        action->setObjectName(QLatin1String(kAids[i].name) + QStringLiteral("Action"));
        action->setCheckable(true);
        const bool on = storedSetting(settingKey(kAids[i].name), false).toBool();
        form_.chartAids().*kAids[i].flag = on;
        action->setChecked(on);
        // Connected only after setChecked, so restoring a stored choice neither writes it back nor
        // redraws half-way through construction.
        connect(action, &QAction::toggled, this, [this, i](bool checked) { toggle(i, checked); });
        actions_[i] = action;
    }
    const double target = storedSetting(kTargetKey, 2.0).toDouble();
    // Text that is no number converts to 0 and, like a stored 0.5, NaN or infinity, gives 2.0.
    form_.chartAids().targetVswr = target > 1 && std::isfinite(target) ? target : 2.0;
    menuAction_ = menu->menuAction();
    menuAction_->setObjectName(QStringLiteral("showMenuAction"));
    chartMenu.place(ChartMenu::Entry::ChartAids, menuAction_);
    plot.installEventFilter(this);

    form_.addRefreshListener([this] { redraw(); });
    redraw();
}

void ChartAidsMenu::toggle(std::size_t aid, bool on) {
    form_.chartAids().*kAids[aid].flag = on;
    storeSetting(settingKey(kAids[aid].name), on);
    redraw();
}

void ChartAidsMenu::setTargetVswr(double vswr) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(vswr > 1) || !std::isfinite(vswr) || vswr == form_.chartAids().targetVswr) return;
    form_.chartAids().targetVswr = vswr;
    storeSetting(kTargetKey, vswr);
    redraw();
}

void ChartAidsMenu::redraw() {
    const QImage shown = overlaid(surface_.image(), chartOverlay(form_));
    // The chart's own image is shown as it is, never a copy of it.
    plot_.setShown(shown.cacheKey() == surface_.image().cacheKey() ? QImage() : shown);
}

bool ChartAidsMenu::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &plot_ || event->type() != QEvent::ToolTip) return QObject::eventFilter(watched, event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QPointF at = help->pos() - plot_.contentsRect().topLeft();
    // The first mark within reach wins: one 4 pixels to the side counts, one 3 across and 3 down
    // (about 4.24) does not.
    for (const FrequencyMark& mark : frequencyMarks(form_))
        if (std::hypot(mark.x - at.x(), mark.y - at.y()) <= kMarkReach) {
            QToolTip::showText(help->globalPos(), QString::number(mark.freqMHz, 'f', 3) + QStringLiteral(" MHz"), &plot_);
            return true;
        }
    QToolTip::hideText();
    // Returning true keeps the event from the plot's own handler, while ignoring it lets Qt offer
    // it to the parent widget.
    event->ignore();
    return true;
}

}  // namespace ostrelic
