#pragma once
// Test doubles: desktop services with scripted answers, and a surface that records calls.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>
#include <vector>

#include "charts/surface.h"
#include "form/form.h"

namespace ostrelic::testing {

// The open-file dialog answers from a queue (nullopt is Cancel); messages are collected.
class ScriptedServices : public FormServices {
public:
    std::deque<std::optional<std::string>> dialogAnswers;
    std::vector<std::string> messages;
    std::string lastFilter;
    int lastFilterIndex = 0;
    // Runs while a message box is open, as the window would (the box takes the focus).
    std::function<void(const std::string&)> whileMessageOpen;

    std::optional<std::string> ShowOpen(const std::string& filter, int filterIndex) override;
    void MsgBox(const std::string& text) override {
        messages.push_back(text);
        if (whileMessageOpen) whileMessageOpen(text);
    }
};

struct DrawCall {
    enum class Op { Cls, Line, Point, Circle } op;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // Circle: centre (x1, y1), radius x2
    int colour = 0;
    DrawStyle style = DrawStyle::Solid;
    int width = 1;
    Background picture = Background::None;
};

class RecordingSurface : public PlotSurface {
public:
    std::vector<DrawCall> calls;

protected:
    void drawClear() override;
    void drawLine(float x1, float y1, float x2, float y2) override;
    void drawPoint(float x, float y) override;
    void drawCircle(float x, float y, float r) override;

private:
    DrawCall make(DrawCall::Op op) const;
};

// A form with scripted services and a recording surface, ready for a test.
struct FormFixture {
    FormFixture() : FormFixture(NumberLocale{}) {}
    explicit FormFixture(NumberLocale locale) : form(services, surface, locale) {}
    ScriptedServices services;
    RecordingSurface surface;
    Form1 form;
};

// A stream buffer that gives the first goodBytes bytes of text and then fails with an
// input/output error, as a disk or a network share does; the rest of the text is never seen.
std::unique_ptr<std::streambuf> failingAfter(std::string text, std::size_t goodBytes);

// Runs body as an unprivileged user and returns what it returns: in a child process that has
// given up root when the tests run as root (root opens every file), else right here. Failed
// expectations in body do not reach the test; it says how it went by its result.
int asUnprivilegedUser(const std::function<int()>& body);

// Writes text to a new file in a fresh temporary folder and returns its path.
std::string writeTempFile(const std::string& name, const std::string& text);
// A fresh, empty temporary folder.
std::string makeTempFolder();

}  // namespace ostrelic::testing
