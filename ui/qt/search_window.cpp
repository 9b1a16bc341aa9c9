/*
 * Lets the user set a search's options and bands, runs the search off the GUI thread through
 * SearchRun, and lists the results so that one can be applied to the main window's ladder. The
 * form's search options are the store: takeOptions copies the widgets into them, follow copies
 * them back, and filling_ mutes the widgets' handlers meanwhile. startSearch freezes the options
 * in running_, and ended receives the outcome from the event loop. A Found outcome sets
 * shownInput_ before showResults fills the table, because showing, polishing and applying a row
 * all rely on that input and on shown_.
 */
#include "ui/qt/search_window.h"

#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "form/window_search.h"
#include "form/chart_aids_state.h"
#include "form/ladder_slots.h"
#include "form/limit_readout.h"
#include "form/readout.h"
#include "form/search_options.h"
#include "work/search_input.h"
#include "ui/qt/qt_services.h"

namespace ostrelic {
namespace {

// The entries of a slot's box: first the main window's kind, then each kind, any kind, keep.
constexpr const char* kAsWindow = "As in the window";
constexpr const char* kAnyKind = "Any kind";
constexpr const char* kKeep = "Keep this part";
// These positions must match the order in which buildOptions adds the entries: 0 for the window's
// kind, 1 to 4 for the four kinds, then 5 and 6. Another kind would move the last two.
constexpr int kFirstKindEntry = 1, kAnyKindEntry = 5, kKeepEntry = 6;

// The inverse of optionOf: an option of mode Kind whose kind has list index 2 gives entry 3, and
// optionOf(3) asks partKindAt for index 2 again.
int entryOf(const SlotOption& option) {
    switch (option.mode) {
        case SlotOption::Mode::AsWindow: return 0;
        case SlotOption::Mode::Kind: return kFirstKindEntry + listIndexOf(option.kind);
        case SlotOption::Mode::AnyKind: return kAnyKindEntry;
        case SlotOption::Mode::Keep: return kKeepEntry;
    }
    // The switch returns for each mode it names; a value outside them falls back on the window's
    // kind.
    return 0;
}

// The two fixed entries are tested before the kinds, and an entry that partKindAt has no kind for
// gives a default SlotOption. The SeriesL beside AnyKind and Keep is a filler here: entryOf does
// not look at the kind in those modes.
SlotOption optionOf(int entry) {
    if (entry == kAnyKindEntry) return {SlotOption::Mode::AnyKind, PartKind::SeriesL};
    if (entry == kKeepEntry) return {SlotOption::Mode::Keep, PartKind::SeriesL};
    if (const auto kind = partKindAt(entry - kFirstKindEntry)) return {SlotOption::Mode::Kind, *kind};
    return {};
}

// The band table's columns; BAND I's and II's edges are the main window's, shown alone.
enum BandColumn { kBandName, kBandLow, kBandHigh, kBandTarget, kBandColumns };
constexpr int kWindowBands = 2;

// A cell that sorts by the number it shows (the rank, the figures), or by its text.
class ResultItem : public QTableWidgetItem {
public:
    // The item carries its result's index in shown_, because sorting moves rows while that index
    // stays right. The sort key is set only when the whole text reads as a number: "1.25" gets
    // one, "3.3 nH" does not.
    ResultItem(const QString& text, std::size_t result) : QTableWidgetItem(text) {
        setData(kResultRole, static_cast<qulonglong>(result));
        bool number = false;
        const double value = text.toDouble(&number);
        if (number) setData(kSortRole, value);
    }
    // Two numbers compare by value, so 9 comes before 10, where their texts would put "10" first.
    // If either cell has no number, both compare as text.
    bool operator<(const QTableWidgetItem& other) const override {
        const QVariant a = data(kSortRole), b = other.data(kSortRole);
        if (a.isValid() && b.isValid()) return a.toDouble() < b.toDouble();
        return QTableWidgetItem::operator<(other);
    }
    static constexpr int kResultRole = Qt::UserRole, kSortRole = Qt::UserRole + 1;
};

}  // namespace

// The parent must not be null: it is dereferenced as the main window whose closing cancels the
// search. The run asks runningInput for its inputs, which uses the options frozen at the start, so
// editing an option here does not by itself make a running search stale.
SearchWindow::SearchWindow(Form1& form, ResultUndo& results, QWidget* parent)
    : QDialog(parent, Qt::Tool), form_(form), results_(results),
      run_(new SearchRun(form, [this] { return runningInput(); }, *parent, this)) {
    setObjectName(QStringLiteral("searchWindow"));
    setWindowTitle(QLatin1String(kTitle));
    setModal(false);

    // The options and the bands on two pages, so that the window fits a small screen.
    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("searchPages"));
    auto* optionsPage = new QWidget(pages);
    auto* options = new QFormLayout(optionsPage);
    buildOptions(options);
    auto* bandsPage = new QWidget(pages);
    buildBands(new QVBoxLayout(bandsPage));
    pages->addTab(optionsPage, QStringLiteral("&Options"));
    pages->addTab(bandsPage, QStringLiteral("&Bands"));

    searchButton_ = new QPushButton(QStringLiteral("&Search"), this);
    searchButton_->setObjectName(QStringLiteral("searchButton"));
    searchButton_->setDefault(true);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    cancelButton_->setEnabled(false);
    // A push button in a QDialog is auto-default unless told otherwise and would answer Enter
    // whenever it has the focus; Cancel gets the focus when a search starts.
    cancelButton_->setAutoDefault(false);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("searchProgress"));
    // The bar counts in thousandths of the share done: a share of 0.25 shows as 250.
    progress_->setRange(0, 1000);
    progress_->setValue(0);
    status_ = plainLabel(this);
    status_->setObjectName(QStringLiteral("searchStatus"));
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    table_ = new QTableWidget(0, 0, this);
    table_->setObjectName(QStringLiteral("searchResults"));
    showHeaders({});
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The filter sees the table's key presses before the table does, which is how Enter comes to
    // apply a row.
    table_->installEventFilter(this);
    table_->setMinimumSize(560, 200);
    table_->setSortingEnabled(true);
    partsFilter_ = new QComboBox(this);
    partsFilter_->setObjectName(QStringLiteral("partsFilter"));
    partsFilter_->addItem(QStringLiteral("All part counts"));
    partsFilter_->addItem(QStringLiteral("1 part"));
    // An entry's index is the part count it stands for, with 0 for all of them, so the index goes
    // to showPartCount as it is.
    for (int n = 2; n <= 4; ++n) partsFilter_->addItem(QStringLiteral("%1 parts").arg(n));
    connect(partsFilter_, &QComboBox::currentIndexChanged, this, [this](int parts) { showPartCount(parts); });

    polishedRow_ = plainLabel(this);
    polishedRow_->setObjectName(QStringLiteral("polishedRow"));
    polishedRow_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    polishedRow_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    polishedRow_->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(searchButton_);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(progress_, 1);
    buttons->addWidget(partsFilter_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addLayout(buttons);
    layout->addWidget(status_);
    layout->addWidget(table_, 1);
    layout->addWidget(polishedRow_);

    connect(searchButton_, &QPushButton::clicked, this, [this] { startSearch(); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { cancelSearch(); });
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { applyRow(row); });
    connect(table_, &QTableWidget::currentCellChanged, this, [this](int row) { showPolished(row); });
    run_->onProgress = [this](double share) { progress_->setValue(static_cast<int>(share * 1000)); };
    run_->onEnd = [this](const SearchRun::Outcome& outcome) { ended(outcome); };
    // This runs on the search's thread, so it captures perCountRun_ and not the window, whose
    // members belong to the GUI thread. startSearch stores the choice there before it starts the
    // run.
    run_->search = [perCount = perCountRun_](const SearchInput& in, std::stop_token stop, const SearchProgress& progress) {
        return runChosenSearch(perCount->load(), in, stop, progress);
    };
    form_.addRefreshListener([this] { follow(); });
    // The first filling must wait until both pages are built, since follow writes to the widgets
    // of both. It also gives the slot boxes their kind names, empty until now.
    follow();
    slotCount_->setFocus();  // the first option, not the pages' tabs
}

void SearchWindow::buildOptions(QFormLayout* layout) {
    slotCount_ = new QSpinBox(this);
    slotCount_->setObjectName(QStringLiteral("slotCount"));
    // 0 is a choice of its own, "as many as are on in the window"; follow writes its text, which
    // the spin box shows in place of its minimum.
    slotCount_->setRange(0, static_cast<int>(slotBoxes_.size()));
    connect(slotCount_, &QSpinBox::valueChanged, this, [this] {
        // takeOptions has this test itself, but follow below needs it here: follow sets this very
        // spin box, and a nested follow would clear filling_ while the outer one was still writing
        // widgets.
        if (filling_) return;
        takeOptions();
        follow();  // the slot boxes it fills
    });
    layout->addRow(QStringLiteral("Slots:"), slotCount_);
    for (std::size_t m = 0; m < slotBoxes_.size(); ++m) {
        auto* box = new QComboBox(this);
        box->setObjectName(QStringLiteral("slotOption_%1").arg(m));
        // The kinds' names come from start-up, after the window is built; follow() writes them.
        box->addItem(QLatin1String(kAsWindow));
        // Four blank entries hold the places 1 to 4, so that the entries added after them land at
        // 5 and 6.
        for (int k = 0; k < 4; ++k) box->addItem(QString());
        box->addItem(QLatin1String(kAnyKind));
        box->addItem(QLatin1String(kKeep));
        // Connected after the entries are in: the first addItem moves the current index from -1 to
        // 0, and takeOptions would then read widgets that do not exist yet.
        connect(box, &QComboBox::currentIndexChanged, this, [this] { takeOptions(); });
        layout->addRow(QString::fromStdString(searchSlotName(m) + ":"), box);
        slotBoxes_[m] = box;
    }
    fewer_ = new QCheckBox(QStringLiteral("Also fewer parts"), this);
    fewer_->setObjectName(QStringLiteral("fewerParts"));
    layout->addRow(QString(), fewer_);
    objective_ = new QComboBox(this);
    objective_->setObjectName(QStringLiteral("objective"));
    objective_->addItems({QStringLiteral("Lowest worst VSWR"), QStringLiteral("Highest worst delivered power")});
    layout->addRow(QStringLiteral("Objective:"), objective_);
    inductorTolerance_ = new QLineEdit(this);
    inductorTolerance_->setObjectName(QStringLiteral("inductorTolerance"));
    inductorTolerance_->setPlaceholderText(QStringLiteral("none (e.g. 2% or 0.1 nH)"));
    layout->addRow(QStringLiteral("Inductor tolerance:"), inductorTolerance_);
    capacitorTolerance_ = new QLineEdit(this);
    capacitorTolerance_->setObjectName(QStringLiteral("capacitorTolerance"));
    capacitorTolerance_->setPlaceholderText(QStringLiteral("none (e.g. 2% or 0.05 pF)"));
    layout->addRow(QStringLiteral("Capacitor tolerance:"), capacitorTolerance_);
    allMeasurements_ = new QCheckBox(QStringLiteral("All measurements (the added ones that are on too)"), this);
    allMeasurements_->setObjectName(QStringLiteral("allMeasurements"));
    layout->addRow(QString(), allMeasurements_);
    count_ = new QSpinBox(this);
    count_->setObjectName(QStringLiteral("resultCount"));
    count_->setRange(1, static_cast<int>(kMaxResults));
    layout->addRow(QStringLiteral("Results:"), count_);
    target_ = new QDoubleSpinBox(this);
    target_->setObjectName(QStringLiteral("targetVswr"));
    // A VSWR of 1 is the single point at the chart's centre, not a circle, so the range begins
    // just above it.
    target_->setRange(1.01, 20);
    target_->setDecimals(2);
    target_->setSingleStep(0.1);
    layout->addRow(QStringLiteral("Target VSWR circle:"), target_);

    const auto checkRow = [&](const char* text, const char* name) {
        auto* box = new QCheckBox(QLatin1String(text), this);
        box->setObjectName(QLatin1String(name));
        layout->addRow(QString(), box);
        return box;
    };
    reducible_ = checkRow("Also ladders with two &neighbours of one kind", "reducible");
    perCount_ = checkRow("The best of each number of parts", "perCount");
    yieldSamples_ = new QSpinBox(this);
    yieldSamples_->setObjectName(QStringLiteral("yieldSamples"));
    yieldSamples_->setRange(0, static_cast<int>(kMaxYieldSamples));
    // The special text stands in for the minimum, 0, which is the value that turns the yield off.
    yieldSamples_->setSpecialValueText(QStringLiteral("No yield"));
    yieldSamples_->setSingleStep(1000);
    seed_ = new QLineEdit(this);
    seed_->setObjectName(QStringLiteral("yieldSeed"));
    auto* yieldRow = new QHBoxLayout;
    yieldRow->addWidget(yieldSamples_, 1);
    yieldRow->addWidget(new QLabel(QStringLiteral("Seed:"), this));
    yieldRow->addWidget(seed_, 1);
    layout->addRow(QStringLiteral("Yield samples:"), yieldRow);

    // Connected once the ranges and entries above are set, for takeOptions reads the widgets of
    // both pages, the band table included, and a signal sent while they were being built would
    // find some of them missing.
    connect(reducible_, &QCheckBox::toggled, this, [this] { takeOptions(); });
    connect(perCount_, &QCheckBox::toggled, this, [this] { takeOptions(); });
    connect(yieldSamples_, &QSpinBox::valueChanged, this, [this] { takeOptions(); });
    connect(seed_, &QLineEdit::textChanged, this, [this] { takeOptions(); });
    connect(fewer_, &QCheckBox::toggled, this, [this] { takeOptions(); });
    connect(objective_, &QComboBox::currentIndexChanged, this, [this] { takeOptions(); });
    connect(inductorTolerance_, &QLineEdit::textChanged, this, [this] { takeOptions(); });
    connect(capacitorTolerance_, &QLineEdit::textChanged, this, [this] { takeOptions(); });
    connect(allMeasurements_, &QCheckBox::toggled, this, [this] { takeOptions(); });
    connect(count_, &QSpinBox::valueChanged, this, [this] { takeOptions(); });
    // The target circle is not one of the search options: follow reads it from the form's chart
    // aids, and an edit goes out through onTargetVswr. The filling_ test keeps a value that was
    // merely shown here from being sent back.
    connect(target_, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (!filling_ && onTargetVswr) onTargetVswr(v);
    });
}

// The widgets write the form's options; the form's options are what every search runs.
void SearchWindow::takeOptions() {
    // follow sets the widgets one after another. Without this test, the first to change would send
    // the old contents of those not yet written into the form and overwrite the options being
    // shown.
    if (filling_) return;
    SearchOptions& o = form_.searchOptions();
    o.slotCount = static_cast<std::size_t>(slotCount_->value());
    // The boxes that are disabled are read as well, so a choice made for a slot survives while
    // fewer slots are searched.
    for (std::size_t m = 0; m < slotBoxes_.size(); ++m) o.slotOptions[m] = optionOf(slotBoxes_[m]->currentIndex());
    o.fewer = fewer_->isChecked();
    // Index 1 is the delivered power, after the order in which buildOptions adds the two entries;
    // follow maps it back the same way.
    o.objective = objective_->currentIndex() == 1 ? Objective::Power : Objective::Vswr;
    o.inductorTolerance = inductorTolerance_->text().trimmed().toStdString();
    o.capacitorTolerance = capacitorTolerance_->text().trimmed().toStdString();
    o.allMeasurements = allMeasurements_->isChecked();
    o.results = static_cast<std::size_t>(count_->value());
    o.reducible = reducible_->isChecked();
    o.perCount = perCount_->isChecked();
    o.yieldSamples = static_cast<std::size_t>(yieldSamples_->value());
    // A seed that is no whole number keeps the last one; the box says so in red.
    bool whole = false;
    const qulonglong seed = seed_->text().trimmed().toULongLong(&whole);
    if (whole) o.seed = seed;
    seed_->setStyleSheet(whole ? QString() : QStringLiteral("color: red"));
    // The bands come last because their check looks at the searched work, which is made from the
    // options just written above.
    takeBands();
}

// Copies the form's options into the widgets, with filling_ set so that no handler takes them back
// half-written. It runs at construction, after a refresh of the form, when the window is shown,
// and after changes made here that no refresh follows.
void SearchWindow::follow() {
    filling_ = true;
    const SearchOptions& o = form_.searchOptions();
    const auto on = static_cast<int>(ladderOn(form_).size());
    slotCount_->setSpecialValueText(QStringLiteral("As on in the window (%1)").arg(on));
    slotCount_->setValue(static_cast<int>(o.slotCount));
    // The number of slots the search would use: with 3, boxes 0 to 2 are enabled and those after
    // them are greyed, though they still show their choice.
    const std::size_t searched = searchedSlots(searchedWork(form_, o), form_.locale);
    const auto kindName = [this](PartKind kind) { return QString::fromStdString(kindCaption(form_, kind)); };
    for (std::size_t m = 0; m < slotBoxes_.size(); ++m) {
        QComboBox* box = slotBoxes_[m];
        for (std::size_t k = 0; k < kPartKinds.size(); ++k)
            box->setItemText(kFirstKindEntry + static_cast<int>(k), kindName(kPartKinds[k]));
        const auto kind = slotAt(form_, m).kind;
        box->setItemText(0, QLatin1String(kAsWindow) + (kind ? QStringLiteral(" (%1)").arg(kindName(*kind)) : QString()));
        const auto kept = shownPartText(form_, m);
        box->setItemText(kKeepEntry, QLatin1String(kKeep) + QStringLiteral(" (%1)").arg(
                                                               kept ? QString::fromStdString(*kept) : QStringLiteral("none chosen")));
        box->setCurrentIndex(entryOf(o.slotOptions[m]));
        box->setEnabled(m < searched);
    }
    fewer_->setChecked(o.fewer);
    objective_->setCurrentIndex(o.objective == Objective::Power ? 1 : 0);
    // The box is compared trimmed because takeOptions stores it trimmed. Someone on the way to
    // "0.1 nH" has "0.1 " in the box and "0.1" in the options; the two count as equal, so a
    // refresh at that moment does not take the space or move the cursor.
    if (inductorTolerance_->text().trimmed().toStdString() != o.inductorTolerance)
        inductorTolerance_->setText(QString::fromStdString(o.inductorTolerance));
    if (capacitorTolerance_->text().trimmed().toStdString() != o.capacitorTolerance)
        capacitorTolerance_->setText(QString::fromStdString(o.capacitorTolerance));
    allMeasurements_->setChecked(o.allMeasurements);
    count_->setValue(static_cast<int>(o.results));
    target_->setValue(form_.chartAids().targetVswr);
    reducible_->setChecked(o.reducible);
    perCount_->setChecked(o.perCount);
    yieldSamples_->setValue(static_cast<int>(o.yieldSamples));
    bool whole = false;
    // The second test matters for a seed of 0: text that is no number also parses as 0 and would
    // otherwise pass for the seed. Such text gives way here to the last good seed.
    if (seed_->text().trimmed().toULongLong(&whole) != o.seed || !whole) seed_->setText(QString::number(o.seed));
    followBands();
    filling_ = false;
}

void SearchWindow::buildBands(QVBoxLayout* layout) {
    bandTable_ = new QTableWidget(kWindowBands, kBandColumns, this);
    bandTable_->setObjectName(QStringLiteral("bandTable"));
    // The labels follow the order of BandColumn, whose last enumerator serves as the number of
    // columns.
    bandTable_->setHorizontalHeaderLabels(
        {QStringLiteral("Band"), QStringLiteral("Low (MHz)"), QStringLiteral("High (MHz)"), QStringLiteral("Target")});
    bandTable_->verticalHeader()->hide();
    bandTable_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Any trigger may open a cell, but followBands takes the editable flag from the names and from
    // the edges of the first two bands, and those stay closed.
    bandTable_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    bandTable_->setSelectionMode(QAbstractItemView::SingleSelection);
    bandTable_->setToolTip(QStringLiteral("BAND I's and BAND II's edges are typed in the main window. A target is a "
                                          "VSWR above 1, or with the delivered power objective a level in dB such "
                                          "as -1.5dB; give every band one, or none."));
    auto* add = new QPushButton(QStringLiteral("&Add band"), this);
    add->setObjectName(QStringLiteral("addBand"));
    add->setAutoDefault(false);
    removeBand_ = new QPushButton(QStringLiteral("Re&move band"), this);
    removeBand_->setObjectName(QStringLiteral("removeBand"));
    removeBand_->setAutoDefault(false);
    bandsProblem_ = plainLabel(this);
    bandsProblem_->setObjectName(QStringLiteral("bandsProblem"));
    bandsProblem_->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(removeBand_);
    buttons->addStretch();
    layout->addWidget(bandTable_);
    layout->addLayout(buttons);
    layout->addWidget(bandsProblem_);
    connect(add, &QPushButton::clicked, this, [this] { addBand(); });
    connect(removeBand_, &QPushButton::clicked, this, [this] { removeBand(); });
    // The signal also comes when the program writes a cell, hence the filling_ test. After a real
    // edit the options are taken first: showBands ends in follow, which writes the options back
    // into the cells and would undo an edit not yet stored.
    connect(bandTable_, &QTableWidget::itemChanged, this, [this] {
        if (filling_) return;
        takeOptions();
        showBands();
    });
    connect(bandTable_, &QTableWidget::currentCellChanged, this,
            [this](int row) { removeBand_->setEnabled(row >= kWindowBands); });
}

// Only the cells that differ are written: a refresh of the main window leaves a cell being
// typed in alone.
void SearchWindow::followBands() {
    const SearchOptions& o = form_.searchOptions();
    // follow calls this with filling_ already set. Restoring the earlier value, rather than
    // clearing it, keeps the handlers mute for whatever the caller does next.
    const bool wasFilling = filling_;
    filling_ = true;
    // Rows are added or dropped at the bottom, whichever band was removed; the loops below then
    // rewrite the cells whose text has moved up. A new row has no items until cell makes them, and
    // the table owns them from setItem on.
    bandTable_->setRowCount(kWindowBands + static_cast<int>(o.bands.size()));
    const auto cell = [this](int row, int column, const std::string& text, bool editable) {
        QTableWidgetItem* item = bandTable_->item(row, column);
        if (!item) {
            item = new QTableWidgetItem;
            bandTable_->setItem(row, column, item);
        }
        const QString shown = QString::fromStdString(text);
        if (item->text() != shown) item->setText(shown);
        const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | (editable ? Qt::ItemIsEditable : Qt::NoItemFlags);
        if (item->flags() != flags) item->setFlags(flags);
    };
    for (int b = 0; b < kWindowBands; ++b) {
        const auto box = static_cast<std::size_t>(2 * b);
        const bool on = form_.bandOn(b);
        cell(b, kBandName, searchBandName(static_cast<std::size_t>(b)) + (on ? "" : " (off)"), false);
        cell(b, kBandLow, form_.Text1[box].Text(), false);
        cell(b, kBandHigh, form_.Text1[box + 1].Text(), false);
        cell(b, kBandTarget, o.bandTargets[static_cast<std::size_t>(b)], true);
    }
    for (std::size_t i = 0; i < o.bands.size(); ++i) {
        const int row = kWindowBands + static_cast<int>(i);
        cell(row, kBandName, searchBandName(2 + i), false);
        cell(row, kBandLow, o.bands[i].low, true);
        cell(row, kBandHigh, o.bands[i].high, true);
        cell(row, kBandTarget, o.bands[i].target, true);
    }
    removeBand_->setEnabled(bandTable_->currentRow() >= kWindowBands);
    const auto why = searchBandsProblem(searchedWork(form_, o), form_.locale);
    bandsProblem_->setText(why ? QString::fromStdString(*why) : QString());
    filling_ = wasFilling;
}

// Reads the cells into as many bands as the options hold; it neither adds nor removes one. The
// rows must therefore match the bands when it is called, which is why adding and removing a band
// both end in showBands. A cell without an item reads as empty text.
void SearchWindow::takeBands() {
    SearchOptions& o = form_.searchOptions();
    const auto text = [this](int row, int column) {
        const QTableWidgetItem* item = bandTable_->item(row, column);
        return item ? item->text().trimmed().toStdString() : std::string();
    };
    for (int b = 0; b < kWindowBands; ++b) o.bandTargets[static_cast<std::size_t>(b)] = text(b, kBandTarget);
    for (std::size_t i = 0; i < o.bands.size(); ++i) {
        const int row = kWindowBands + static_cast<int>(i);
        o.bands[i] = {text(row, kBandLow), text(row, kBandHigh), text(row, kBandTarget)};
    }
    const auto why = searchBandsProblem(searchedWork(form_, o), form_.locale);
    bandsProblem_->setText(why ? QString::fromStdString(*why) : QString());
}

// A new band's row takes the focus at its low edge, ready to be typed.
void SearchWindow::addBand() {
    // The widgets are stored before the list grows, because showBands will write the options back
    // over them.
    takeOptions();
    form_.searchOptions().bands.emplace_back();
    showBands();
    // showBands has already given the table its new row, so the last row is that of the new band.
    const int row = bandTable_->rowCount() - 1;
    bandTable_->setFocus();
    bandTable_->setCurrentCell(row, kBandLow);
}

void SearchWindow::removeBand() {
    const int row = bandTable_->currentRow();
    // This also covers -1, the row when no cell is current.
    if (row < kWindowBands) return;
    // This must come before the erase. Afterwards the rows would be one ahead of the bands: with
    // bands[0] gone, row 2 would still hold the removed band's texts, and they would be stored
    // over the band that moved up.
    takeOptions();
    auto& bands = form_.searchOptions().bands;
    bands.erase(bands.begin() + (row - kWindowBands));
    showBands();
    bandTable_->setFocus();
    // The band that moved up becomes current, or the last row if the removed one was last:
    // removing row 2 of 3 leaves 2 rows, and min(2, 1) selects BAND II.
    bandTable_->setCurrentCell(std::min(row, bandTable_->rowCount() - 1), kBandLow);
}

// The readout's band figures and the chart's further bands follow each edit accepted in the
// table at once, as they follow the main window's band boxes: through the one refresh, which
// also shows this window anew. Before a load there is nothing for them to show.
void SearchWindow::showBands() {
    if (pointCount(form_.state) > 0) form_.RefreshAll();
    else follow();
}

// The form may have changed without a refresh since the window was last up to date, so the widgets
// are filled again before they appear.
void SearchWindow::showEvent(QShowEvent* event) {
    follow();
    QDialog::showEvent(event);
}

// Shows a value without reporting it through onTargetVswr. The box holds it to its own range and
// two decimals, so 25 would show as 20.
void SearchWindow::showTargetVswr(double vswr) {
    filling_ = true;
    target_->setValue(vswr);
    filling_ = false;
}

void SearchWindow::setStatus(const QString& text) { status_->setText(text); }

// Checks first, then starts: a reason against the search goes to the status line and returns
// before the run or the buttons are touched. The judge and perCountRun_ must be set before
// start(), which copies the judge and may have the thread read perCountRun_ at once.
void SearchWindow::startSearch() {
    if (run_->running()) return;
    takeOptions();
    if (const auto why = searchUnavailable(workOf(form_), valueListsOf(form_))) {
        setStatus(QString::fromStdString(*why));
        return;
    }
    // A frozen copy, taken before runningInput, which reads it. The run compares its inputs after
    // refreshes, and they must be built from the same options for an edit made here meanwhile not
    // to end the search.
    running_ = form_.searchOptions();
    const SearchInput input = runningInput();
    // Holds either the reason why the bands cannot be judged or the judging itself; the get below
    // relies on the reason having been ruled out.
    const auto judging = judgingOf(searchedWork(form_, running_), form_.locale, input);
    if (const auto* why = std::get_if<std::string>(&judging)) {
        setStatus(QString::fromStdString(*why));
        return;
    }
    judging_ = std::get<BandJudging>(judging);
    judgeOnRun(input);
    perCountRun_->store(running_.perCount);
    progress_->setValue(0);
    setStatus(QStringLiteral("Searching\u2026"));
    searchButton_->setEnabled(false);
    cancelButton_->setEnabled(true);
    cancelButton_->setFocus();
    // Even a start that fails reports its end from the event loop, so ended() runs after the
    // buttons were switched above and switches them back.
    run_->start();
}

// The rows' judged figures are worked out on the search's thread, from copies of what they are
// judged by: a yield of many samples takes as long as a search, and stops as one does.
void SearchWindow::judgeOnRun(const SearchInput& input) {
    run_->judge = [scoredGHz = scoredFrequencies(input, searchedFrequencies(searchedWork(form_, running_))), judging = judging_](
                      const SearchInput& in, const std::vector<Combination>& found, std::stop_token stop,
                      const SearchProgress& progress) { return targetFigures(in, scoredGHz, judging, found, stop, progress); };
    // With a yield to work out, the search fills the first half of the bar and the judging the
    // second: a share of 0.6 shows as 0.3 during the search and as 1 - 0.5 * 0.4 = 0.8 during the
    // judging. Otherwise the search has the whole bar.
    run_->judgeShare = judging_.yieldSamples > 0 && allTargeted(judging_.bands) ? 0.5 : 0;
}

// Builds the input from the frozen options and the form as it is now. Between two starts the
// options stay the same, so a difference between two calls comes from the form, which is what the
// run's staleness check and applyRow look for.
SearchInput SearchWindow::runningInput() const {
    return librarySearchInputOf(searchedWork(form_, running_), valueListsOf(form_));
}

// Does nothing when no search runs. Otherwise the run counts as stopped on return, while ended()
// is called later, from the event loop.
void SearchWindow::cancelSearch() { run_->cancel(); }

void SearchWindow::ended(const SearchRun::Outcome& outcome) {
    searchButton_->setEnabled(true);
    cancelButton_->setEnabled(false);
    progress_->setValue(outcome.end == SearchRun::End::Found ? 1000 : 0);
    switch (outcome.end) {
        case SearchRun::End::Found:
            // The run has just compared its inputs with the form's and found them unchanged, so
            // the input built here is the one the answer belongs to. It is kept because the form
            // may change while the results stay on show.
            shownInput_ = runningInput();
            showResults(outcome.found, outcome.figures);
            setStatus(outcome.found.empty() ? QStringLiteral("No combination to show: a slot has no value to try.")
                                            : QStringLiteral("%1 results, best first. Enter or a double-click applies one.")
                                                  .arg(outcome.found.size()));
            break;
        case SearchRun::End::Cancelled: setStatus(QStringLiteral("Cancelled.")); break;
        case SearchRun::End::Stale:
        case SearchRun::End::Failed: setStatus(QString::fromStdString(outcome.why)); break;
    }
    // Cancel has just been disabled and may have held the focus. With rows to show, showResults
    // has already given it to the table.
    if (outcome.end != SearchRun::End::Found || outcome.found.empty()) searchButton_->setFocus();
}

// Replaces the list shown. figures must hold one entry for each combination, in the same order,
// since both are indexed by r.
void SearchWindow::showResults(const std::vector<Combination>& found, const std::vector<TargetFigures>& figures) {
    shown_ = found;
    // showPolished takes a difference in size as the sign of a new list. Without the clearing, a
    // new list as long as the last one would show the old polished ladders. score_ goes too, being
    // built from the earlier input.
    polished_.clear();
    score_.reset();
    polishedRow_->clear();
    // With sorting on, the table may move a row as soon as a cell is set in the sorted column, and
    // the rest of that row's cells would land in another row.
    table_->setSortingEnabled(false);
    table_->setRowCount(0);
    showHeaders(judgedColumns(judging_));
    table_->setRowCount(static_cast<int>(found.size()));
    const int decimals = resultDecimals(shownInput_, found);
    const std::vector<std::string> differences = differenceCells(shownInput_, found, figures);
    const std::vector<BandFigures> bands = bandFigures(form_);
    std::size_t rank = 0;
    for (std::size_t r = 0; r < found.size(); ++r) {
        // Each number of parts ranks on its own when the search gave the best of each.
        const bool group = running_.perCount && r > 0 && found[r].ladder.size() != found[r - 1].ladder.size();
        // Ladders of 3, 3, 2 and 2 parts rank 1, 2, 1, 2 in a search for the best of each number,
        // and 1 to 4 otherwise. This counts on ladders of one size standing together.
        rank = group ? 1 : rank + 1;
        const auto fixedCells = resultCells(shownInput_, found[r], rank, decimals);
        std::vector<std::string> cells(fixedCells.begin(), fixedCells.end());
        cells.push_back(differences[r]);
        for (std::string& cell : judgedCells(judging_, figures[r], decimals)) cells.push_back(std::move(cell));
        // A row whose parts are used past their self-resonance says so in its last cell, and
        // over each of its cells.
        QStringList lines;
        for (const std::string& line : selfResonanceLines(form_, bands, resultLadder(found[r])))
            lines << QString::fromStdString(line);
        const QString warning = lines.join(QLatin1Char('\n'));
        // The cells must be pushed in the order showHeaders names the columns: the fixed ones, the
        // difference, the judged ones, and these words last.
        cells.push_back(lines.join(QStringLiteral("; ")).toStdString());
        for (std::size_t c = 0; c < cells.size(); ++c) {
            auto* item = new ResultItem(QString::fromStdString(cells[c]), r);
            // Column 1 and the last one, which holds words, keep the default alignment; the others
            // are set to the right so that their figures line up.
            if (c != 1 && c + 1 < cells.size()) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            item->setToolTip(warning);
            table_->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    }
    // Sorting by a header's click; until then the rows stand as the search ranked them.
    table_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Switching sorting on sorts at once by the header's indicator, so the indicator had to be
    // cleared first; a column clicked for the last list would otherwise reorder this one.
    table_->setSortingEnabled(true);
    // The rows are new and none is hidden yet, while the filter box keeps its choice from one
    // search to the next.
    showPartCount(partsFilter_->currentIndex());
    if (found.empty()) return;
    table_->selectRow(0);
    // Making a cell of the first row current also shows its polished figures, through
    // currentCellChanged; the focus then lets Enter apply it.
    table_->setCurrentCell(0, 1);
    table_->setFocus();
}

// The result's columns, its difference to the first row, the judged ones, then the parts it
// uses past their self-resonance, in words.
void SearchWindow::showHeaders(const std::vector<std::string>& judged) {
    QStringList headers;
    for (const char* column : kResultColumns) headers << QLatin1String(column);
    headers << QStringLiteral("Difference");
    for (const std::string& column : judged) headers << QString::fromStdString(column);
    headers << QStringLiteral("Self-resonance");
    // The count is set before the labels, since the table drops labels for columns it does not
    // have.
    table_->setColumnCount(static_cast<int>(headers.size()));
    table_->setHorizontalHeaderLabels(headers);
}

// Turns a row as it stands on screen into an index in shown_, read from the row's first item
// because sorting separates the two. There is none for row -1, for a row without items, or for an
// index past the end of shown_.
std::optional<std::size_t> SearchWindow::resultAt(int row) const {
    const QTableWidgetItem* item = row >= 0 ? table_->item(row, 0) : nullptr;
    if (!item) return std::nullopt;
    const auto r = static_cast<std::size_t>(item->data(ResultItem::kResultRole).toULongLong());
    if (r >= shown_.size()) return std::nullopt;
    return r;
}

// Hides rows instead of removing them, so ranks, sorting and the polished results kept by index
// stay as they are. With 0 no row is hidden.
void SearchWindow::showPartCount(int parts) {
    for (int row = 0; row < table_->rowCount(); ++row) {
        const auto r = resultAt(row);
        table_->setRowHidden(row, parts > 0 && r && shown_[*r].ladder.size() != static_cast<std::size_t>(parts));
    }
}

// Polishing takes some milliseconds a row: the first rows are polished together once, and a
// row further down when it is current, so that no selection waits for all of a long list.
void SearchWindow::showPolished(int row) {
    const auto at = resultAt(row);
    if (!at) {
        polishedRow_->clear();
        return;
    }
    const std::size_t r = *at;
    // True the first time a row of a new list is shown. The list is then given one empty place per
    // result, and the first rows are filled together.
    if (polished_.size() != shown_.size()) {
        polished_.assign(shown_.size(), std::nullopt);
        score_.emplace(shownInput_.measurements, shownInput_.models);
        const std::size_t first = std::min(kPolishedRows, shown_.size());
        auto some = polishAll(shownInput_, {shown_.begin(), shown_.begin() + static_cast<std::ptrdiff_t>(first)});
        for (std::size_t i = 0; i < first; ++i) polished_[i] = std::move(some[i]);
    }
    // A row further down is polished on its first visit and kept, so coming back to it costs
    // nothing.
    if (!polished_[r]) polished_[r] = polishCombination(shownInput_, *score_, shown_[r]);
    // The best of the first rows: a row further down that polishes better shows a cost below 0.
    std::size_t best = 0;
    // Reads the places without a test: those below kPolishedRows were filled together above. On a
    // tie the earlier row stays the best.
    for (std::size_t i = 1; i < std::min(kPolishedRows, polished_.size()); ++i)
        if (polished_[i]->figures.worstVswr < polished_[best]->figures.worstVswr) best = i;
    const Polished& p = *polished_[r];
    // 0 when the list is no longer than kPolishedRows, so that the best was sought among all the
    // results; otherwise the number of rows it was sought among.
    const std::size_t compared = shown_.size() > kPolishedRows ? kPolishedRows : 0;
    const PolishGaps gaps{shown_[r].figures.worstVswr, ladderText(p.ladder), p.figures.worstVswr, best + 1,
                          polished_[best]->figures.worstVswr, compared};
    polishedRow_->setText(QString::fromStdString(polishGapsText(gaps, bandLimitFigures(form_, kDefaultLimitLevel))));
}

// Puts the row's ladder into the form and returns true if that was done. results_.apply is reached
// only when the measurements are still those of the search; a reason from either step goes to the
// status line and a message box.
bool SearchWindow::applyRow(int row) {
    const auto at = resultAt(row);
    if (!at) return false;
    const Combination& chosen = shown_[*at];
    const auto measurements = changedMeasurements(shownInput_, runningInput());
    const auto why = measurements ? std::optional<std::string>(*measurements +
                                                               " changed since the search: search again to apply a result.")
                                  : results_.apply(form_, resultLadder(chosen));
    if (why) {
        setStatus(QString::fromStdString(*why));
        form_.services.MsgBox(*why);
        return false;
    }
    // A shorter result switches slots off in the main window; the searches go on filling as many.
    if (form_.searchOptions().slotCount == 0 && chosen.ladder.size() < shownInput_.ladder.size()) {
        // A count of 0 means as many as are on: after a search of 3 slots, applying a result of 2
        // parts would make the next search fill 2. The 3 is written down instead, and follow shows
        // it.
        form_.searchOptions().slotCount = shownInput_.ladder.size();
        follow();
    }
    // The rank is read from the row's cell because the row number need not match it: the table may
    // be sorted, or ranks may start again for each number of parts.
    setStatus(QStringLiteral("Applied rank %1: %2")
                  .arg(table_->item(row, 0)->text())
                  .arg(QString::fromStdString(resultLine(shownInput_, chosen))));
    return true;
}

// Esc cancels a search at once; with none running it closes the window.
void SearchWindow::reject() {
    if (run_->running()) cancelSearch();
    else QDialog::reject();
}

// Closing the window stops its search first.
void SearchWindow::closeEvent(QCloseEvent* event) {
    // The order matters: QDialog's closeEvent calls reject(), which with a search still running
    // would cancel it and leave the window open. After cancelSearch the run no longer counts as
    // running, so the window does close.
    cancelSearch();
    QDialog::closeEvent(event);
}

// Enter on the results applies the row there, rather than running the search again.
bool SearchWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Without a current row the key goes on as usual. Otherwise returning true ends its
        // journey here, so that it does not reach the dialog and press the default button, Search.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && table_->currentRow() >= 0) {
            applyRow(table_->currentRow());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace ostrelic
