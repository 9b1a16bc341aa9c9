// The open-file dialogs (Load File and the Measurements window's Add) offer every measurement
// file the window reads first, and open on that entry: the shipped CITIFILE is listed.
#include <QDir>
#include <QPushButton>

#include "support/modal.h"
#include "support/started_window.h"
#include "ui/qt/companions.h"
#include "ui/qt/measurements_window.h"

namespace ostrelic {
namespace {

const QString kMeasurements = QStringLiteral("Measurements (*.s1p *.s2p *.ts *.cti *.cit *.citi)");

class OpenDialogTest : public testing::StartedWindowTest {
protected:
    testing::ModalAnswers answers;
};

TEST_F(OpenDialogTest, LoadFileAndAddOfferEveryMeasurementFirst) {
    form.Command1.userClick();
    ASSERT_TRUE(form.openDataFile(OSTRELIC_SOURCE_DIR "/assets/examples/dualband_antenna_ri.s1p"));
    window.companions().measurements().findChild<QPushButton*>(QStringLiteral("addMeasurement"))->click();
    ASSERT_EQ(answers.dialogFilters.size(), 2u);
    for (std::size_t d = 0; d < 2; ++d) {
        ASSERT_FALSE(answers.dialogFilters[d].isEmpty());
        EXPECT_EQ(answers.dialogFilters[d].first(), kMeasurements) << d;
        EXPECT_EQ(answers.shownFilters[d], kMeasurements) << d;
        EXPECT_EQ(answers.dialogFilters[d].mid(1),
                  (QStringList{"All Files (*.*)", "Touchstone Files (*.S1P *.S2P *.F1 *.F2)"}))
            << "the list's own entries follow";
    }
    // The entry's patterns, as the dialog matches them (regardless of case), take the shipped
    // CITIFILE and the Touchstone files, but not the value lists.
    const QString patterns = kMeasurements.section('(', 1).chopped(1);
    const QStringList listed = QDir(OSTRELIC_SOURCE_DIR "/assets/examples")
                                   .entryList(patterns.split(' '), QDir::Files, QDir::Name);
    EXPECT_TRUE(listed.contains(QStringLiteral("dualband_antenna_seg.cti"))) << listed.join(' ').toStdString();
    EXPECT_TRUE(listed.contains(QStringLiteral("dualband_antenna_ri.s1p")));
    EXPECT_TRUE(QDir(OSTRELIC_SOURCE_DIR "/assets").entryList(patterns.split(' '), QDir::Files).isEmpty());
}

}  // namespace
}  // namespace ostrelic
