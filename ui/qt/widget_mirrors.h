#pragma once
// Binds each control model to the Qt widget that shows it. A model's change is copied onto
// its widget with the widget's signals blocked, so that Qt's own notifications never run a
// handler; a person's action on a widget is passed to the model's user* method, which runs
// the handlers exactly as the window runtime would, and the widget is then brought back
// in line with the model (the model may have refused or undone the action).
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <functional>
#include <vector>

#include "form/controls.h"
#include "ui/qt/text_box_edit.h"

namespace ostrelic {

class WidgetMirrors {
public:
    // afterUserAction runs once a person's action has been fully handled.
    explicit WidgetMirrors(std::function<void()> afterUserAction)
        : afterUserAction_(std::move(afterUserAction)) {}

    void bind(Frame& model, QGroupBox* widget);
    void bind(Label& model, QLabel* widget);
    void bind(CheckBox& model, QCheckBox* widget);
    void bind(ComboList& model, QComboBox* widget);
    void bind(ScrollBar& model, QScrollBar* widget);
    void bind(PushButton& model, QPushButton* widget);
    void bind(TextBox& model, TextBoxEdit* widget);
    void bind(OptionGroup& group, const std::vector<OptionButton*>& models,
              const std::vector<QRadioButton*>& widgets);

private:
    std::function<void()> afterUserAction_;
};

}  // namespace ostrelic
