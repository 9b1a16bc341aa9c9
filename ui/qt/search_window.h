#pragma once
// "Ostrelic Search": the search of the value lists with its options, its progress and its
// results. Non-modal: the main window stays usable while it runs, and a change of what it
// searches (the loaded file, the lists, the bands, the slots) cancels it and says why. Enter
// runs the search (the default button), Esc cancels it at once; a result is applied by Enter or
// a double-click on its row, through the main window's own handlers.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QVBoxLayout>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "form/form.h"
#include "form/search_options_state.h"
#include "matching/band_search.h"
#include "polish/polish.h"
#include "ui/qt/search_run.h"
#include "work/results.h"

namespace ostrelic {

class SearchWindow : public QDialog {
public:
    static constexpr const char* kTitle = "Ostrelic Search";

    // parent: the main window, whose closing also cancels the search.
    SearchWindow(Form1& form, ResultUndo& results, QWidget* parent);

    // Runs a search with the options shown, unless one runs or the options cannot be searched
    // (the status line says why).
    void startSearch();
    void cancelSearch();
    // Applies result row (from 0) to the main window; false when it could not be applied (the
    // status line and a message say why).
    bool applyRow(int row);

    SearchRun& search() { return *run_; }
    QTableWidget* results() const { return table_; }
    // The bands searched: BAND I and II (their edges the main window's), then the further ones.
    QTableWidget* bands() const { return bandTable_; }
    void addBand();
    void removeBand();
    // The one line on the bands as typed; empty when they can be searched.
    QString bandsProblem() const { return bandsProblem_->text(); }
    // The results of one number of parts alone; 0 for all.
    void showPartCount(int parts);
    // For the current row: its polished values and what the standard values, the topology and
    // physics cost it (empty without a row).
    QString polishedText() const { return polishedRow_->text(); }
    QString status() const { return status_->text(); }
    void setStatus(const QString& text);
    // The options shown anew from the form (the slots that are on, the options kept there).
    void follow();

    // Runs when the target VSWR is changed here.
    std::function<void(double)> onTargetVswr;
    void showTargetVswr(double vswr);

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildOptions(QFormLayout* layout);
    void takeOptions();
    void ended(const SearchRun::Outcome& outcome);
    // The input of the search with the options that run, as the window holds it now.
    SearchInput runningInput() const;
    void judgeOnRun(const SearchInput& input);
    void showResults(const std::vector<Combination>& found, const std::vector<TargetFigures>& figures);
    void showPolished(int row);
    void showHeaders(const std::vector<std::string>& judged);
    void buildBands(QVBoxLayout* layout);
    void followBands();
    void takeBands();
    void showBands();
    // The result a row of the table shows, however it is sorted; nullopt for none.
    std::optional<std::size_t> resultAt(int row) const;

    Form1& form_;
    ResultUndo& results_;
    QSpinBox* slotCount_ = nullptr;
    std::array<QComboBox*, 4> slotBoxes_{};
    QCheckBox* fewer_ = nullptr;
    QComboBox* objective_ = nullptr;
    QLineEdit* inductorTolerance_ = nullptr;
    QLineEdit* capacitorTolerance_ = nullptr;
    QCheckBox* allMeasurements_ = nullptr;
    QSpinBox* count_ = nullptr;
    QDoubleSpinBox* target_ = nullptr;
    QCheckBox* reducible_ = nullptr;
    QCheckBox* perCount_ = nullptr;
    QSpinBox* yieldSamples_ = nullptr;
    QLineEdit* seed_ = nullptr;
    QTableWidget* bandTable_ = nullptr;
    QPushButton* removeBand_ = nullptr;
    QLabel* bandsProblem_ = nullptr;
    QComboBox* partsFilter_ = nullptr;
    QPushButton* searchButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* polishedRow_ = nullptr;
    SearchRun* run_ = nullptr;
    SearchOptions running_;  // the options of the search that runs
    BandJudging judging_;    // what its rows are judged by beside their figures
    SearchInput shownInput_;  // the input the results shown were found for
    // Whether the search that starts runs each number of parts on its own; shared with the
    // search's thread, which may outlive the window.
    std::shared_ptr<std::atomic<bool>> perCountRun_ = std::make_shared<std::atomic<bool>>(false);
    std::vector<Combination> shown_;
    // The rows' polished values, each worked out once: the first kPolishedRows together when a
    // row is first current (the topology's cost compares with the best of them), others when
    // they are.
    static constexpr std::size_t kPolishedRows = 20;
    std::vector<std::optional<Polished>> polished_;
    std::optional<LadderScore> score_;
    bool filling_ = false;
};

}  // namespace ostrelic
