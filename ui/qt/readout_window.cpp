#include "ui/qt/readout_window.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QVBoxLayout>

#include "form/limit_readout.h"
#include "form/readout.h"
#include "ui/qt/qt_services.h"

namespace ostrelic {
namespace {

// The figures stand in columns: a fixed-width font, and the text can be selected and copied.
QLabel* figureLabel(const QString& name, QWidget* parent) {
    auto* label = plainLabel(parent);
    label->setObjectName(name);
    label->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

}  // namespace

ReadoutWindow::ReadoutWindow(const Form1& form, QWidget* parent)
    : QWidget(parent, Qt::Tool), form_(form), cursor_(figureLabel(QStringLiteral("cursorReadout"), this)),
      bands_(figureLabel(QStringLiteral("bandFigures"), this)), limits_(figureLabel(QStringLiteral("bandLimits"), this)) {
    setObjectName(QStringLiteral("readoutWindow"));
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cursor_);
    layout->addWidget(rule);
    layout->addWidget(bands_);
    layout->addWidget(limits_);
    layout->addStretch();
    refresh();
}

void ReadoutWindow::setPoint(std::optional<int> k) {
    point_ = k;
    refresh();
}

void ReadoutWindow::refresh() {
    // Nobody should take a lossy trace for an ideal one.
    setWindowTitle(QLatin1String(kTitle) + (form_.partModels().ideal() ? QString() : QStringLiteral(" (lossy parts)")));
    const WindowState& s = form_.state;
    const int n = pointCount(s);
    if (point_ && *point_ > n) point_.reset();  // a new load with fewer points
    std::string cursor = kNoDataText;
    // The parts are named whether or not a point is shown.
    if (n > 0 && point_) {
        cursor = pointText(pointFigures(form_, *point_));
    } else if (n > 0) {
        const std::string parts = partsText(form_);
        cursor = (parts.empty() ? std::string() : parts + "\n") + kHoverHintText;
    }
    cursor_->setText(QString::fromStdString(cursor));
    bands_->setText(QString::fromStdString(bandsWithMeasurementsText(form_)));
    limits_->setText(QString::fromStdString(bandLimitText(bandLimitFigures(form_, kDefaultLimitLevel), kDefaultLimitLevel)));
    limits_->setVisible(n > 0);
}

void ReadoutWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // The callback may be unset, hence the test; it runs after the base class has handled the
    // event.
    if (closedByUser) closedByUser();
}

}  // namespace ostrelic
