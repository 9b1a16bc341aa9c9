// Keyboard focus shows on the value scroll bars and on the chart, whose style shows none: a ring
// in the highlight colour along the widget's edge while it has the focus; on the chart it lies
// on the border alone, and the drawing area stays pixel for pixel as it was.
#include <QApplication>
#include <QImage>

#include "support/started_window.h"

namespace ostrelic {
namespace {

class FocusRingTest : public testing::StartedWindowTest {
protected:
    void SetUp() override {
        StartedWindowTest::SetUp();
        testing::loadSyntheticData(form, {1.0, 1.5, 2.0}, 2, 0.5);
        form.RefreshAll();
        form.Match[0].userClick();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
    }
    QWidget* widget(const char* name) { return window.findChild<QWidget*>(QLatin1String(name)); }
    // The widget drawn as it stands, with the focus or without.
    QImage drawn(QWidget* w, bool focused) {
        if (focused) w->setFocus(Qt::TabFocusReason);
        else widget("Command1")->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(w->hasFocus(), focused);
        return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

struct RingCase {
    const char* name;
    int width;  // of the ring
};

TEST_F(FocusRingTest, TheScrollBarsAndTheChartShowTheFocusOnTheirEdgeAlone) {
    const RingCase cases[] = {{"VScroll1_0", 1}, {"VScroll1_3", 1}, {"Picture1_0", 2}};
    for (const RingCase& c : cases) {
        QWidget* w = widget(c.name);
        ASSERT_NE(w, nullptr) << c.name;
        w->setEnabled(true);
        const QImage plain = drawn(w, false), focused = drawn(w, true);
        const QRgb highlight = w->palette().color(QPalette::Active, QPalette::Highlight).rgb();
        const QRect edge = plain.rect(), inside = edge.adjusted(c.width, c.width, -c.width, -c.width);
        int ring = 0, elsewhere = 0;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x) {
                if (inside.contains(x, y)) elsewhere += plain.pixel(x, y) != focused.pixel(x, y);
                else ring += focused.pixel(x, y) == highlight;
            }
        EXPECT_EQ(ring, 2 * (edge.width() + edge.height()) * c.width - 4 * c.width * c.width) << c.name;
        EXPECT_EQ(elsewhere, 0) << c.name << ": the focus changed pixels inside the ring";
    }
}

}  // namespace
}  // namespace ostrelic
