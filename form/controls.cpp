/*
 * A changed value is stored first, then told to the mirroring widget through onChanged, and only
 * then passed to the handler of a check box, list or scroll bar. The value setters return early
 * when nothing changes, which ends a cascade that writes the same value back. The user entry
 * points first ask acceptsInput, so a disabled control or frame stops a person but not code.
 */
#include "form/controls.h"

#include <algorithm>

namespace ostrelic {

void Control::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    changed();
}

bool Control::acceptsInput() const {
    if (!enabled_) return false;
    return container == nullptr || container->Enabled();
}

void Label::setCaption(std::string caption) {
    if (caption_ == caption) return;
    caption_ = std::move(caption);
    changed();
}

void Control::place(int left, int top, int width, int height) {
    Left = left;
    Top = top;
    Width = width;
    Height = height;
    changed();
}

void Label::place(int left, int top, int width) { Control::place(left, top, width, Height); }

void CheckBox::setValue(int value) {
    if (value_ == value) return;
    value_ = value;
    changed();
    if (Click) Click();
}

void CheckBox::userClick() {
    if (!acceptsInput()) return;
    setValue(value_ == 0 ? 1 : 0);
}

void OptionButton::setValueSilently(bool value) {
    if (value_ == value) return;
    value_ = value;
    changed();
}

void OptionGroup::userPick(int index) {
    if (index < 0 || index >= static_cast<int>(buttons_.size())) return;
    OptionButton* picked = buttons_[static_cast<std::size_t>(index)];
    if (!picked->acceptsInput()) return;
    // Every button is settled before Click runs, so the handler finds the picked one alone chosen;
    // picking the chosen button again still clicks.
    for (OptionButton* b : buttons_) b->setValueSilently(b == picked);
    if (picked->Click) picked->Click();
}

int OptionGroup::chosen() const {
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i]->Value()) return static_cast<int>(i);
    return -1;
}

void TextBox::setText(std::string text) {
    if (text_ == text) return;
    text_ = std::move(text);
    changed();
}

void TextBox::SetFocus() {
    if (focusRequest) focusRequest(*this);
}

// Drops the choice without a Click. Choosing entry 0 after a refill is then a change from -1 and
// clicks, even if 0 was chosen before.
void ComboList::Clear() {
    items_.clear();
    index_ = -1;
    changed();
}

void ComboList::AddItem(std::string item) {
    items_.push_back(std::move(item));
    changed();
}

bool ComboList::setListIndex(int index) {
    if (index < -1 || index >= ListCount()) return false;
    if (index == index_) return true;
    index_ = index;
    changed();
    if (Click) Click();
    return true;
}

std::string ComboList::Text() const {
    if (index_ < 0 || index_ >= ListCount()) return {};
    return items_[static_cast<std::size_t>(index_)];
}

void ComboList::userPick(int index) {
    if (!acceptsInput() || index < 0 || index >= ListCount()) return;
    if (index == index_) {
        if (Click) Click();  // picking the chosen entry again still clicks
        return;
    }
    setListIndex(index);
}

void ScrollBar::setValue(int value) {
    value = std::clamp(value, 0, max_);
    if (value_ == value) return;
    value_ = value;
    changed();
    if (Change) Change();
}

void ScrollBar::setMax(int max) {
    max_ = std::max(max, 0);
    changed();
    // max_ already holds the new limit, and setValue clamps to it: at value 7, setMax(4) moves to
    // 4 and raises Change once.
    if (value_ > max_) setValue(max_);
}

void ScrollBar::userStep(int delta) {
    if (!acceptsInput()) return;
    // A step past an end is clamped back to the present value, so no Change runs: at 0, a step of
    // -1 stays at 0.
    setValue(value_ + delta);
}

void PushButton::SetFocus() {
    if (focusRequest) focusRequest(*this);
}

void PushButton::userClick() {
    if (!acceptsInput()) return;
    if (Click) Click();
}

}  // namespace ostrelic
