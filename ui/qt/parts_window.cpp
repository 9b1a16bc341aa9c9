#include "ui/qt/parts_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QStringList>
#include <QVBoxLayout>

#include "ui/qt/chart_menu.h"
#include "ui/qt/qt_services.h"
#include "ui/qt/settings.h"

namespace ostrelic {
namespace {

const QString kIdealKey = QStringLiteral("parts/ideal");
const QString kInductorKey = QStringLiteral("parts/inductor");
const QString kCapacitorKey = QStringLiteral("parts/capacitor");
const QString kOpenKey = QStringLiteral("parts/open");
const QString kGeometryKey = QStringLiteral("parts/geometry");

QStringList listOf(const std::array<std::string, 3>& fields) {
    QStringList list;
    for (const std::string& field : fields) list << QString::fromStdString(field);
    return list;
}

// Three texts from the settings, or the fallback when they hold anything else.
std::array<std::string, 3> fieldsOf(const QVariant& stored, const std::array<std::string, 3>& fallback) {
    const QStringList list = stored.toStringList();
    if (list.size() != 3) return fallback;
    std::array<std::string, 3> fields;
    for (std::size_t i = 0; i < 3; ++i) fields[i] = list[static_cast<int>(i)].left(64).toStdString();
    return fields;
}

}  // namespace

PartsWindow::PartsWindow(Form1& form, ChartMenu& menu, QWidget& window)
    : QWidget(&window, Qt::Tool), form_(form), window_(window),
      action_(menu.add(ChartMenu::Entry::Parts, "partsAction", QStringLiteral("Parts\u2026"),
                       QKeySequence(QLatin1String(kShortcut)), *this, [this] { open(); })),
      ideal_(new QCheckBox(QStringLiteral("Ideal parts"), this)), problem_(plainLabel(this)) {
    setObjectName(QStringLiteral("partsWindow"));
    setWindowTitle(QLatin1String(kTitle));
    addAction(action_);

    ideal_->setObjectName(QStringLiteral("idealParts"));
    auto* grid = new QGridLayout;
    const char* const columns[] = {"Q0", "f0 (MHz)", "Exponent"};
    for (int c = 0; c < 3; ++c) grid->addWidget(new QLabel(QLatin1String(columns[c]), this), 0, c + 1);
    const char* const rows[] = {"Inductors", "Capacitors"};
    for (int r = 0; r < 2; ++r) {
        grid->addWidget(new QLabel(QLatin1String(rows[r]), this), r + 1, 0);
        auto& edits = r == 0 ? inductor_ : capacitor_;
        for (std::size_t c = 0; c < 3; ++c) {
            edits[c] = new QLineEdit(this);
            edits[c]->setObjectName(QStringLiteral("%1%2").arg(r == 0 ? "inductor" : "capacitor").arg(c));
            edits[c]->setMaxLength(64);
            grid->addWidget(edits[c], r + 1, static_cast<int>(c) + 1);
        }
    }
    auto* hint = new QLabel(QStringLiteral("Q = Q0\u00B7(f/f0)^exponent, R = |X|/Q. An empty Q0 leaves that family ideal."),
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

    const PartsEntry defaults;
    PartsEntry stored;
    stored.ideal = storedSetting(kIdealKey, true).toBool();
    stored.inductor = fieldsOf(storedSetting(kInductorKey), defaults.inductor);
    stored.capacitor = fieldsOf(storedSetting(kCapacitorKey), defaults.capacitor);
    setEntry(stored);
    connect(ideal_, &QCheckBox::toggled, this, [this] { changed(); });
    for (auto* edit : inductor_) connect(edit, &QLineEdit::textChanged, this, [this] { changed(); });
    for (auto* edit : capacitor_) connect(edit, &QLineEdit::textChanged, this, [this] { changed(); });
    window_.installEventFilter(this);
    new KeptOpen(*this, window_, kOpenKey, [this] { open(); });
    form_.addRefreshListener([this] { followForm(); });
}

// The window sets the Q laws alone: a Cp, an ESL or a library the work holds (a session's)
// stays as it is.
PartModels PartsWindow::withFormsBuild(PartModels models) const {
    const PartModels& now = form_.partModels();
    models.inductorCpPf = now.inductorCpPf;
    models.capacitorEslNh = now.capacitorEslNh;
    models.inductorLibrary = now.inductorLibrary;
    models.capacitorLibrary = now.capacitorLibrary;
    return models;
}

void PartsWindow::followForm() {
    const PartsReading reading = readPartsEntry(entry());
    if (!reading.problem.empty() || withFormsBuild(reading.models) == form_.partModels()) return;
    setEntry(partsEntryOf(form_.partModels(), entry()));
}

void PartsWindow::open() {
    if (!isVisible()) placeCompanion(*this, window_, kGeometryKey);
    show();
    raise();
    activateWindow();
}

PartsEntry PartsWindow::entry() const {
    PartsEntry e;
    e.ideal = ideal_->isChecked();
    for (std::size_t c = 0; c < 3; ++c) {
        e.inductor[c] = inductor_[c]->text().toStdString();
        e.capacitor[c] = capacitor_[c]->text().toStdString();
    }
    return e;
}

void PartsWindow::setEntry(const PartsEntry& e) {
    {
        const QSignalBlocker blockIdeal(ideal_);
        ideal_->setChecked(e.ideal);
        for (std::size_t c = 0; c < 3; ++c) {
            const QSignalBlocker blockInductor(inductor_[c]), blockCapacitor(capacitor_[c]);
            inductor_[c]->setText(QString::fromStdString(e.inductor[c]));
            capacitor_[c]->setText(QString::fromStdString(e.capacitor[c]));
        }
    }
    changed();
}

void PartsWindow::enableFields() {
    for (auto* edit : inductor_) edit->setEnabled(!ideal_->isChecked());
    for (auto* edit : capacitor_) edit->setEnabled(!ideal_->isChecked());
}

// Fields that do not read as models keep the models last applied, and say why.
void PartsWindow::changed() {
    enableFields();
    const PartsEntry e = entry();
    storeSetting(kIdealKey, e.ideal);
    storeSetting(kInductorKey, listOf(e.inductor));
    storeSetting(kCapacitorKey, listOf(e.capacitor));
    const PartsReading reading = readPartsEntry(e);
    problem_->setText(reading.problem.empty() ? QString()
                                              : QStringLiteral("Not applied: ") + QString::fromStdString(reading.problem));
    if (!reading.problem.empty() || withFormsBuild(reading.models) == form_.partModels()) return;
    form_.partModels() = withFormsBuild(reading.models);
    if (form_.state.NPoints > 0) form_.RefreshAll();  // before a load the chart shows no trace
}

void PartsWindow::closeEvent(QCloseEvent* event) {
    rememberPlace(*this, kGeometryKey);
    QWidget::closeEvent(event);
}

bool PartsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::Close && isVisible()) {
        rememberPlace(*this, kGeometryKey);
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace ostrelic
