#pragma once
// Models of the window's controls. Their members are named as the window runtime names
// them, and writing them from code raises the control's handler exactly as that runtime
// does (a list's ListIndex runs its Click before the write returns, a check box's Value
// its Click, a scroll bar's Value its Change, each when the value changes; a text box's
// Text runs nothing). The handlers and their cascades therefore run the same in tests, in
// the command-line tool and in the window, whose widgets only mirror these models.
#include <functional>
#include <string>
#include <vector>

namespace ostrelic {

class Frame;

class Control {
public:
    virtual ~Control() = default;
    bool Enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // The group frame the control lies in, or null for the window itself.
    Frame* container = nullptr;
    // Where it stands, in pixels: its left and top edge measured from its container's outer
    // top-left corner, and its size. The form defines every place; the widgets take theirs.
    int Left = 0, Top = 0, Width = 0, Height = 0;
    void place(int left, int top, int width, int height);

    // Enabled, and not inside a disabled frame: whether a user's action reaches it.
    bool acceptsInput() const;

    // Called after any property changes, for the widget that mirrors this model.
    std::function<void()> onChanged;

protected:
    void changed() const {
        if (onChanged) onChanged();
    }

private:
    bool enabled_ = true;
};

class Frame : public Control {
public:
    std::string Caption;
};

class Label : public Control {
public:
    const std::string& Caption() const { return caption_; }
    void setCaption(std::string caption);
    using Control::place;
    // Moves it, keeping its height; start-up moves some, and the widget follows.
    void place(int left, int top, int width);

private:
    std::string caption_;
};

class CheckBox : public Control {
public:
    int Value() const { return value_; }  // 0 clear, 1 checked
    void setValue(int value);             // raises Click when the value changes
    std::function<void()> Click;
    void userClick();                     // a person toggles it

private:
    int value_ = 0;
};

class OptionButton : public Control {
public:
    bool Value() const { return value_; }
    void setValueSilently(bool value);  // the group's bookkeeping; raises nothing
    std::function<void()> Click;

private:
    bool value_ = false;
};

// The option buttons of one frame: picking one clears the others.
class OptionGroup {
public:
    explicit OptionGroup(std::vector<OptionButton*> buttons) : buttons_(std::move(buttons)) {}
    void userPick(int index);  // a person picks button index: it is chosen, then its Click runs
    int chosen() const;

private:
    std::vector<OptionButton*> buttons_;
};

class TextBox : public Control {
public:
    const std::string& Text() const { return text_; }
    void setText(std::string text);  // raises nothing
    void SetFocus();
    std::function<void(int& keyAscii)> KeyPress;
    std::function<void()> LostFocus;
    std::function<void(Control&)> focusRequest;  // installed by the form

private:
    std::string text_;
};

class ComboList : public Control {
public:
    void Clear();
    void AddItem(std::string item);
    int ListCount() const { return static_cast<int>(items_.size()); }
    int ListIndex() const { return index_; }
    // Raises Click when the chosen entry changes. An index outside -1..ListCount-1 is
    // refused (the runtime raises an error there); returns false then.
    bool setListIndex(int index);
    std::string Text() const;  // the chosen entry, "" when none
    const std::vector<std::string>& items() const { return items_; }
    std::function<void()> Click;
    void userPick(int index);  // a person picks an entry: it is chosen, then Click runs

private:
    std::vector<std::string> items_;
    int index_ = -1;
};

class ScrollBar : public Control {
public:
    int Value() const { return value_; }
    void setValue(int value);  // clamped into 0..Max; raises Change when the value changes
    int Max() const { return max_; }
    void setMax(int max);      // below 0 counts as 0; a position above it moves down to it
    std::function<void()> Change;
    void userStep(int delta);  // the lower arrow is +1, the upper arrow -1; stops at the ends

private:
    int value_ = 0;
    int max_ = 32767;
};

class PushButton : public Control {
public:
    std::string Caption;
    std::function<void()> Click;
    void SetFocus();
    std::function<void(Control&)> focusRequest;  // installed by the form
    void userClick();
};

}  // namespace ostrelic
