#include "ui/qt/widget_mirrors.h"

#include <QSignalBlocker>

namespace ostrelic {
namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

// Installs the model's change notification and copies the model once now.
template <typename Sync>
void follow(Control& model, Sync sync) {
    model.onChanged = sync;
    sync();
}

void syncItems(const ComboList& model, QComboBox* widget) {
    const auto& items = model.items();
    const int shown = widget->count();
    bool prefixMatches = shown <= model.ListCount();
    for (int i = 0; prefixMatches && i < shown; ++i)
        prefixMatches = widget->itemText(i) == qt(items[static_cast<std::size_t>(i)]);
    if (!prefixMatches) {
        widget->clear();
    }
    for (int i = widget->count(); i < model.ListCount(); ++i)
        widget->addItem(qt(items[static_cast<std::size_t>(i)]));
}

}  // namespace

void WidgetMirrors::bind(Frame& model, QGroupBox* widget) {
    follow(model, [&model, widget] {
        widget->setTitle(qt(model.Caption));
        widget->setEnabled(model.Enabled());
    });
}

void WidgetMirrors::bind(Label& model, QLabel* widget) {
    widget->setTextFormat(Qt::PlainText);
    follow(model, [&model, widget] {
        widget->setText(qt(model.Caption()));
        widget->setEnabled(model.Enabled());
        widget->setGeometry(model.Left, model.Top, model.Width, model.Height);
    });
}

void WidgetMirrors::bind(CheckBox& model, QCheckBox* widget) {
    auto sync = [&model, widget] {
        const QSignalBlocker blocker(widget);
        widget->setChecked(model.Value() != 0);
        widget->setEnabled(model.Enabled());
    };
    follow(model, sync);
    QObject::connect(widget, &QCheckBox::clicked, widget, [this, &model, sync] {
        model.userClick();
        sync();
        afterUserAction_();
    });
}

void WidgetMirrors::bind(ComboList& model, QComboBox* widget) {
    auto sync = [&model, widget] {
        const QSignalBlocker blocker(widget);
        syncItems(model, widget);
        widget->setCurrentIndex(model.ListIndex());
        widget->setEnabled(model.Enabled());
    };
    follow(model, sync);
    QObject::connect(widget, &QComboBox::activated, widget, [this, &model, sync](int index) {
        model.userPick(index);
        sync();
        afterUserAction_();
    });
}

void WidgetMirrors::bind(ScrollBar& model, QScrollBar* widget) {
    // The runtime's bar moves by one for an arrow and for a click in the trough alike.
    widget->setSingleStep(1);
    widget->setPageStep(1);
    widget->setMinimum(0);
    widget->setFocusPolicy(Qt::StrongFocus);  // the runtime's bars are tab stops
    auto sync = [&model, widget] {
        const QSignalBlocker blocker(widget);
        widget->setMaximum(model.Max());
        widget->setValue(model.Value());
        widget->setEnabled(model.Enabled());
    };
    follow(model, sync);
    // When actionTriggered arrives Qt has moved the slider position but not yet the value:
    // the step the person asked for goes to the model, and the widget then shows the model's
    // position, so that the value Qt sets afterwards is the model's own.
    QObject::connect(widget, &QScrollBar::actionTriggered, widget, [this, &model, widget, sync](int) {
        const int delta = widget->sliderPosition() - model.Value();
        if (delta != 0) model.userStep(delta);
        sync();
        afterUserAction_();
    });
}

void WidgetMirrors::bind(PushButton& model, QPushButton* widget) {
    follow(model, [&model, widget] {
        widget->setText(qt(model.Caption));
        widget->setEnabled(model.Enabled());
    });
    QObject::connect(widget, &QPushButton::clicked, widget, [this, &model] {
        model.userClick();
        afterUserAction_();
    });
}

void WidgetMirrors::bind(TextBox& model, TextBoxEdit* widget) {
    follow(model, [&model, widget] {
        const QString text = qt(model.Text());
        // Rewriting an unchanged text would move the cursor while the person types.
        if (widget->text() != text) widget->setText(text);
        widget->setEnabled(model.Enabled());
    });
}

void WidgetMirrors::bind(OptionGroup& group, const std::vector<OptionButton*>& models,
                         const std::vector<QRadioButton*>& widgets) {
    auto syncAll = [models, widgets] {
        for (std::size_t i = 0; i < models.size(); ++i) {
            const QSignalBlocker blocker(widgets[i]);
            widgets[i]->setChecked(models[i]->Value());
            widgets[i]->setEnabled(models[i]->Enabled());
        }
    };
    for (std::size_t i = 0; i < models.size(); ++i) {
        follow(*models[i], syncAll);
        QObject::connect(widgets[i], &QRadioButton::clicked, widgets[i], [this, &group, i, syncAll] {
            group.userPick(static_cast<int>(i));
            syncAll();
            afterUserAction_();
        });
    }
}

}  // namespace ostrelic
