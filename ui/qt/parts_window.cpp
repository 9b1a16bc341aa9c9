/*
 * Turns the fields for inductors and capacitors into the part models the form holds, and keeps
 * fields, settings and form in agreement. An edit runs changed, which stores the fields, reads
 * them as models and hands these to the form if they read well and differ. In the other direction
 * a refresh of the form runs followForm, which rewrites the fields when the form's models are no
 * longer theirs. The comparison of models is what ends this circle. read_ holds the last library
 * outcome of each family, so that typing in a field does not read the folder again.
 */
#include "ui/qt/parts_window.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QStringList>
#include <QVBoxLayout>

#include "ui/qt/chart_menu.h"
#include "ui/qt/qt_services.h"
#include "ui/qt/settings.h"

namespace ostrelic {
namespace {

// The fields persist between runs under these keys; a renamed key leaves the old value unread, and
// the default is used in its place.
const QString kIdealKey = QStringLiteral("parts/ideal");
const QString kInductorKey = QStringLiteral("parts/inductor");
const QString kCapacitorKey = QStringLiteral("parts/capacitor");
const QString kChoiceKey = QStringLiteral("parts/choice");
const QString kParasiticKey = QStringLiteral("parts/parasitic");
const QString kLibraryKey = QStringLiteral("parts/library");
const QString kOpenKey = QStringLiteral("parts/open");
const QString kGeometryKey = QStringLiteral("parts/geometry");

// The choices as the settings write them, in the order of PartsChoice.
const char* const kChoiceWords[] = {"ideal", "q", "q-parasitic", "library"};

constexpr PartFamily kFamilies[] = {PartFamily::Inductor, PartFamily::Capacitor};

// The counterpart of fieldsOf: the texts are stored as a string list in array order, and fieldsOf
// takes them back by position.
template <std::size_t N>
QStringList listOf(const std::array<std::string, N>& fields) {
    QStringList list;
    for (const std::string& field : fields) list << QString::fromStdString(field);
    return list;
}

// N texts from the settings, each at most `longest` characters, or the fallback when they hold
// anything else.
template <std::size_t N>
std::array<std::string, N> fieldsOf(const QVariant& stored, const std::array<std::string, N>& fallback,
                                    int longest = 64) {
    // A setting never stored gives an empty list, whose size is not N, so the fallback covers that
    // case as well.
    const QStringList list = stored.toStringList();
    if (list.size() != static_cast<int>(N)) return fallback;
    std::array<std::string, N> fields;
    // Longer texts are cut, not refused. The default of 64 matches the length numberField lets a
    // person type.
    for (std::size_t i = 0; i < N; ++i) fields[i] = list[static_cast<int>(i)].left(longest).toStdString();
    return fields;
}

// Reads the two words by position. A word not in kChoiceWords leaves that family at its fallback:
// "q" and "abc" give index 1 for the first family and the fallback for the second.
std::array<PartsChoice, 2> choicesOf(const QVariant& stored, const std::array<PartsChoice, 2>& fallback) {
    const auto words = fieldsOf<2>(stored, {kChoiceWords[static_cast<int>(fallback[0])],
                                            kChoiceWords[static_cast<int>(fallback[1])]});
    std::array<PartsChoice, 2> choices = fallback;
    for (std::size_t f = 0; f < 2; ++f)
        for (int c = 0; c < 4; ++c)
            if (words[f] == kChoiceWords[c]) choices[f] = static_cast<PartsChoice>(c);
    return choices;
}

// A field for a number: wide enough for some seven digits, so that the window stays small.
QLineEdit* numberField(QWidget* parent, const QString& name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(64);
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00000000")));
    return edit;
}

// An empty result stands for a cancelled dialog, which chooseLibrary takes as no change.
QString folderDialog(QWidget* parent, PartFamily family, const QString& start) {
    QFileDialog dialog(parent, family == PartFamily::Inductor ? QStringLiteral("Inductor library folder")
                                                              : QStringLiteral("Capacitor library folder"),
                       start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // Qt's own dialog, as the open-file dialog uses.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

}  // namespace

// Fills three grid rows for a family: the choice with its number fields, then the library folder,
// then the line on the library. The handlers capture the window and the family, not r, which is a
// local returned by value.
PartsWindow::FamilyRow PartsWindow::makeRow(PartFamily family, QGridLayout& grid, int row) {
    const bool inductor = family == PartFamily::Inductor;
    const QString name = QLatin1String(inductor ? "inductor" : "capacitor");
    FamilyRow r;
    grid.addWidget(new QLabel(QLatin1String(familyCaption(family)), this), row, 0);
    r.choice = new QComboBox(this);
    r.choice->setObjectName(name + QStringLiteral("Choice"));
    // The items must stand in the order of PartsChoice and kChoiceWords, since the index of the
    // box is cast to a PartsChoice and back.
    r.choice->addItems({QStringLiteral("Ideal"), QStringLiteral("Q law"),
                        inductor ? QStringLiteral("Q law with Cp") : QStringLiteral("Q law with ESL"),
                        QStringLiteral("Library folder")});
    grid.addWidget(r.choice, row, 1);
    for (std::size_t c = 0; c < 3; ++c) {
        r.q[c] = numberField(this, name + QString::number(c));
        grid.addWidget(r.q[c], row, static_cast<int>(c) + 2);
    }
    r.parasitic = numberField(this, name + QStringLiteral("Parasitic"));
    r.parasitic->setPlaceholderText(QLatin1String(inductor ? "Cp (pF)" : "ESL (nH)"));
    grid.addWidget(r.parasitic, row, 5);
    // The library's folder, chosen with the button; its count or its fault on the line below.
    r.library = new QLineEdit(this);
    r.library->setObjectName(name + QStringLiteral("Library"));
    // Read-only, so its text changes just through chooseLibrary and setEntry. Both call changed()
    // themselves, which is why no signal of this field is connected.
    r.library->setReadOnly(true);
    r.library->setPlaceholderText(QStringLiteral("No library folder"));
    r.choose = new QPushButton(QStringLiteral("Choose\u2026"), this);
    r.choose->setObjectName(name + QStringLiteral("ChooseLibrary"));
    auto* folder = new QHBoxLayout;
    folder->addWidget(r.library, 1);
    folder->addWidget(r.choose);
    // One row and five columns, 1 to 5: the width of the choice and the four number fields above
    // it.
    grid.addLayout(folder, row + 1, 1, 1, 5);
    r.line = plainLabel(this);
    r.line->setObjectName(name + QStringLiteral("LibraryLine"));
    r.line->setWordWrap(true);
    grid.addWidget(r.line, row + 2, 1, 1, 5);
    connect(r.choice, &QComboBox::currentIndexChanged, this, [this] { changed(); });
    for (auto* edit : r.q) connect(edit, &QLineEdit::textChanged, this, [this] { changed(); });
    connect(r.parasitic, &QLineEdit::textChanged, this, [this] { changed(); });
    connect(r.choose, &QPushButton::clicked, this, [this, family] { chooseLibrary(family); });
    return r;
}

// Builds the rows first, since setEntry writes into them, then restores the stored fields. The
// refresh listener is added last, so that followForm cannot run on a window still being filled.
PartsWindow::PartsWindow(Form1& form, ChartMenu& menu, QWidget& window)
    : QWidget(&window, Qt::Tool), form_(form), window_(window),
      action_(menu.add(ChartMenu::Entry::Parts, "partsAction", QStringLiteral("Parts\u2026"),
                       QKeySequence(QLatin1String(kShortcut)), *this, [this] { open(); })),
      ideal_(new QCheckBox(QStringLiteral("Ideal parts"), this)), problem_(plainLabel(this)) {
    setObjectName(QStringLiteral("partsWindow"));
    setWindowTitle(QLatin1String(kTitle));
    menu.share(*this, {ChartMenu::Entry::Parts});  // its shortcut works there too
    askFolder = [this](PartFamily family, const QString& start) { return folderDialog(this, family, start); };

    ideal_->setObjectName(QStringLiteral("idealParts"));
    auto* grid = new QGridLayout;
    const char* const columns[] = {"Parts", "Q0", "f0 (MHz)", "Exponent", "Cp / ESL"};
    for (int c = 0; c < 5; ++c) grid->addWidget(new QLabel(QLatin1String(columns[c]), this), 0, c + 1);
    // Row 0 holds the column titles and each family takes three rows: index 0 starts at row 1,
    // index 1 at row 4.
    for (const PartFamily family : kFamilies)
        rows_[familyIndex(family)] = makeRow(family, *grid, 1 + 3 * static_cast<int>(familyIndex(family)));
    auto* hint = new QLabel(QStringLiteral("Q = Q0\u00B7(f/f0)^exponent, R = |X|/Q; an empty Q0: no loss. Cp in pF, "
                                           "from a self-resonance SRF: 1/((2\u03C0\u00B7SRF)\u00B2\u00B7L); ESL in nH. "
                                           "A library folder holds parts.csv (value,file,part_number) and the "
                                           "Touchstone files it names."),
                            this);
    hint->setWordWrap(true);
    problem_->setObjectName(QStringLiteral("partsProblem"));
    problem_->setStyleSheet(QStringLiteral("color: #C00000"));
    problem_->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ideal_);
    layout->addLayout(grid);
    layout->addWidget(hint);
    layout->addWidget(problem_);
    layout->addStretch();

    // Each setting falls back on its own, so one that is missing or of the wrong size does not
    // discard the others.
    const PartsEntry defaults;
    PartsEntry stored;
    stored.ideal = storedSetting(kIdealKey, true).toBool();
    stored.inductor = fieldsOf(storedSetting(kInductorKey), defaults.inductor);
    stored.capacitor = fieldsOf(storedSetting(kCapacitorKey), defaults.capacitor);
    stored.choice = choicesOf(storedSetting(kChoiceKey), defaults.choice);
    stored.parasitic = fieldsOf(storedSetting(kParasiticKey), defaults.parasitic);
    // A folder path may well be longer than the 64 characters allowed for a number.
    stored.library = fieldsOf(storedSetting(kLibraryKey), defaults.library, 4096);
    // Ends in changed(), so the stored parts reach the form here, before a person has opened this
    // window.
    setEntry(stored);
    connect(ideal_, &QCheckBox::toggled, this, [this] { changed(); });
    // Lets eventFilter see the main window close while this window is still open.
    window_.installEventFilter(this);
    new KeptOpen(*this, window_, kOpenKey, [this] { open(); });
    form_.addRefreshListener([this] { followForm(); });
}

// Reads the folder only when it differs from the one last read for this family. A failed outcome
// is kept too, so a bad folder is not tried again at each keystroke; chooseLibrary empties the
// entry to force a new reading.
LibraryOutcome PartsWindow::readLibrary(const std::string& folder, PartFamily family) {
    auto& read = read_[familyIndex(family)];
    if (!read || read->first != folder) read.emplace(folder, loadPartLibrary(folder, family));
    return read->second;
}

PartsReading PartsWindow::readFields(const PartsEntry& e) {
    return readPartsEntry(e, [this](const std::string& folder, PartFamily family) { return readLibrary(folder, family); });
}

// Runs after a refresh of the form, for models changed elsewhere than in these fields.
void PartsWindow::followForm() {
    // A library the work holds (a session's) is the one its folder gave.
    for (const PartFamily family : kFamilies) {
        const auto& library = family == PartFamily::Inductor ? form_.partModels().inductorLibrary
                                                             : form_.partModels().capacitorLibrary;
        // Put under its own folder name, the form's library is what readFields gets for that
        // folder, with no reading from disk.
        if (library) read_[familyIndex(family)].emplace(library->folder(), LibraryOutcome{library, {}});
    }
    const PartsReading reading = readFields(entry());
    // Fields that do not read are left as typed, so a refresh does not overwrite an entry half
    // finished. Equal models end the circle when the refresh came from changed() itself.
    if (!reading.problem.empty() || reading.models == form_.partModels()) return;
    setEntry(partsEntryOf(form_.partModels(), entry()));
}

void PartsWindow::open() {
    // A window already on screen stays where it was moved to; it is only brought to the front.
    if (!isVisible()) placeCompanion(*this, window_, kGeometryKey);
    show();
    raise();
    activateWindow();
}

QString PartsWindow::libraryLine(PartFamily family) const { return rows_[familyIndex(family)].line->text(); }

void PartsWindow::chooseLibrary(PartFamily family) {
    FamilyRow& row = rows_[familyIndex(family)];
    // The dialog starts at the folder now in use.
    const QString folder = askFolder(family, row.library->text());
    if (folder.isEmpty()) return;
    read_[familyIndex(family)].reset();  // chosen again: its files may have changed
    {
        // Without the blocker the new index would run changed() while the field still names the
        // old folder, and that library would be applied and stored first.
        const QSignalBlocker block(row.choice);
        row.choice->setCurrentIndex(static_cast<int>(PartsChoice::Library));
        row.library->setText(folder);
    }
    // Stores, reads and applies the choice and the folder together.
    changed();
}

PartsEntry PartsWindow::entry() const {
    PartsEntry e;
    e.ideal = ideal_->isChecked();
    for (const PartFamily family : kFamilies) {
        const std::size_t f = familyIndex(family);
        const FamilyRow& row = rows_[f];
        auto& q = family == PartFamily::Inductor ? e.inductor : e.capacitor;
        for (std::size_t c = 0; c < 3; ++c) q[c] = row.q[c]->text().toStdString();
        // makeRow filled the box, which makes its first item current, so the index lies between 0
        // and 3.
        e.choice[f] = static_cast<PartsChoice>(row.choice->currentIndex());
        e.parasitic[f] = row.parasitic->text().toStdString();
        e.library[f] = row.library->text().toStdString();
    }
    return e;
}

// Writes the whole entry with signals blocked and then runs changed() once. Otherwise the first
// field set would store and apply a mixture of new and old values, and later fields would be
// stored wrongly on the way.
void PartsWindow::setEntry(const PartsEntry& e) {
    {
        const QSignalBlocker blockIdeal(ideal_);
        ideal_->setChecked(e.ideal);
        for (const PartFamily family : kFamilies) {
            const std::size_t f = familyIndex(family);
            FamilyRow& row = rows_[f];
            const auto& q = family == PartFamily::Inductor ? e.inductor : e.capacitor;
            const QSignalBlocker blockChoice(row.choice), blockParasitic(row.parasitic);
            row.choice->setCurrentIndex(static_cast<int>(e.choice[f]));
            row.parasitic->setText(QString::fromStdString(e.parasitic[f]));
            row.library->setText(QString::fromStdString(e.library[f]));
            for (std::size_t c = 0; c < 3; ++c) {
                const QSignalBlocker blockField(row.q[c]);
                row.q[c]->setText(QString::fromStdString(q[c]));
            }
        }
    }
    changed();
}

// Ideal parts switches off both rows. Otherwise the choice decides: the Q law opens the three Q
// fields, the law with a parasitic opens that field as well, and the library opens its folder and
// button. A disabled field keeps its text, which entry() still reads, so it is there again when
// the choice returns.
void PartsWindow::enableFields() {
    const bool built = !ideal_->isChecked();
    for (FamilyRow& row : rows_) {
        const auto choice = static_cast<PartsChoice>(row.choice->currentIndex());
        const bool lossy = built && (choice == PartsChoice::QLaw || choice == PartsChoice::QLawParasitic);
        row.choice->setEnabled(built);
        for (auto* edit : row.q) edit->setEnabled(lossy);
        row.parasitic->setEnabled(built && choice == PartsChoice::QLawParasitic);
        row.library->setEnabled(built && choice == PartsChoice::Library);
        row.choose->setEnabled(built && choice == PartsChoice::Library);
    }
}

// Fields that do not read as models keep the models last applied, and say why; a library that
// cannot be read leaves its family ideal, and its line says why.
void PartsWindow::changed() {
    enableFields();
    const PartsEntry e = entry();
    // Stored before the fields are checked, so that an entry that does not read yet also comes
    // back at the next start.
    storeSetting(kIdealKey, e.ideal);
    storeSetting(kInductorKey, listOf(e.inductor));
    storeSetting(kCapacitorKey, listOf(e.capacitor));
    // Written as words, so that the stored choice does not hang on the numbers of the enum.
    storeSetting(kChoiceKey, QStringList{QLatin1String(kChoiceWords[static_cast<int>(e.choice[0])]),
                                         QLatin1String(kChoiceWords[static_cast<int>(e.choice[1])])});
    storeSetting(kParasiticKey, listOf(e.parasitic));
    storeSetting(kLibraryKey, listOf(e.library));
    const PartsReading reading = readFields(e);
    problem_->setText(reading.problem.empty() ? QString()
                                              : QStringLiteral("Not applied: ") + QString::fromStdString(reading.problem));
    for (const PartFamily family : kFamilies) {
        QLabel* line = rows_[familyIndex(family)].line;
        line->setText(QString::fromStdString(reading.library[familyIndex(family)]));
        // An empty line is hidden and takes no height in the grid.
        line->setVisible(!line->text().isEmpty());
    }
    // Equal models need no new drawing, and setEntry called from followForm ends here without
    // another refresh.
    if (!reading.problem.empty() || reading.models == form_.partModels()) return;
    // Must come before the refresh: RefreshAll brings followForm, which would find the old models
    // in the form and write them back over what was just typed.
    form_.partModels() = reading.models;
    if (form_.state.NPoints > 0) form_.RefreshAll();  // before a load the chart shows no trace
}

// The place is taken while the window still stands on screen; open() hands the same key to
// placeCompanion.
void PartsWindow::closeEvent(QCloseEvent* event) {
    rememberPlace(*this, kGeometryKey);
    QWidget::closeEvent(event);
}

bool PartsWindow::eventFilter(QObject* watched, QEvent* event) {
    // Closing the main window need not send this one a close event of its own, so the place is
    // noted here. A hidden window is passed over: its place was noted when it was closed.
    if (watched == &window_ && event->type() == QEvent::Close && isVisible()) {
        rememberPlace(*this, kGeometryKey);
    }
    // The event is only watched, not consumed, so the main window closes as usual.
    return QWidget::eventFilter(watched, event);
}

}  // namespace ostrelic
