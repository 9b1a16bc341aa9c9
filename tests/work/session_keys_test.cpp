// The session's table of keys, row by row: each key set alone to its example is read into the
// session and written back as it was, refused naming itself when of another JSON type or, if
// required, left out, and named in the manual.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <fstream>
#include <iterator>
#include <sstream>

#include "work/session_file.h"

namespace ostrelic {
namespace {

// A session holding every required key, and one element of each array for the keys inside.
const char* kBase = R"({"format": "ostrelic-session", "version": 1, "measurement": {"path": "a.s1p"},
    "ladder": [{"kind": "series-l", "value": 1}], "bands": [{"low_mhz": 1, "high_mhz": 2}],
    "measurements": [{"path": "b.s1p"}],
    "search": {"slots": [{}], "bands": [{"low_mhz": "1700", "high_mhz": "1900"}]}})";

QJsonObject objectOf(const std::string& text) { return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object(); }

QJsonValue valueOf(const std::string& json) {
    return QJsonDocument::fromJson(QByteArray::fromStdString("[" + json + "]")).array().at(0);
}

std::vector<std::string> stepsOf(const std::string& path) {
    std::vector<std::string> steps;
    std::stringstream in(path);
    for (std::string step; std::getline(in, step, '.');) steps.push_back(step);
    return steps;
}

// A step "name[]" goes into the first element of the array name.
bool intoElement(std::string& step) {
    if (step.size() < 2 || step.substr(step.size() - 2) != "[]") return false;
    step.resize(step.size() - 2);
    return true;
}

// The node with the value at the steps put in place (or left out, for an undefined value).
QJsonValue with(const QJsonValue& node, std::vector<std::string> steps, const QJsonValue& value) {
    std::string step = steps.front();
    const bool element = intoElement(step);
    QJsonObject object = node.toObject();
    const QString name = QString::fromStdString(step);
    steps.erase(steps.begin());
    if (element) {
        QJsonArray items = object[name].toArray();
        items[0] = with(items[0], steps, value);
        object[name] = items;
    } else if (!steps.empty()) {
        object[name] = with(object[name], steps, value);
    } else if (value.isUndefined()) {
        object.remove(name);
    } else {
        object[name] = value;
    }
    return object;
}

QJsonValue at(const QJsonValue& node, std::vector<std::string> steps) {
    QJsonValue here = node;
    for (std::string step : steps) {
        const bool element = intoElement(step);
        here = here.toObject().value(QString::fromStdString(step));
        if (element) here = here.toArray().at(0);
    }
    return here;
}

std::string textOf(const QJsonValue& root) { return QJsonDocument(root.toObject()).toJson().toStdString(); }

// The path as a message names it: the first element's index in place of "[]".
std::string named(std::string path) {
    for (std::size_t at; (at = path.find("[]")) != std::string::npos;) path.replace(at, 2, "[0]");
    return path;
}

std::string refusalOf(const std::string& text) {
    const auto read = parseSession(text);
    return std::holds_alternative<SessionProblem>(read) ? std::get<SessionProblem>(read).reason : "";
}

// In either decimal convention, which the work's band edges and slot values are texts in.
TEST(SessionKeys, EachKeyAtItsExampleIsReadAndWrittenBackAsItWas) {
    const QJsonObject base = objectOf(kBase);
    for (const NumberLocale locale : {NumberLocale{'.'}, NumberLocale{','}}) {
        SCOPED_TRACE(locale.decimalSeparator);
        const auto plain = parseSession(kBase, locale);
        ASSERT_TRUE(std::holds_alternative<Session>(plain)) << std::get<SessionProblem>(plain).reason;
        for (const SessionKey& key : sessionKeys()) {
            SCOPED_TRACE(key.path);
            const auto steps = stepsOf(key.path);
            const QJsonValue example = valueOf(key.example);
            ASSERT_FALSE(example.isUndefined()) << "the example is no JSON value: " << key.example;
            const auto read = parseSession(textOf(with(base, steps, example)), locale);
            ASSERT_TRUE(std::holds_alternative<Session>(read)) << std::get<SessionProblem>(read).reason;
            // Unless the base already holds it (what the file is), the example is no default: the
            // reader must keep it and the writer write it.
            if (at(base, steps) != example) {
                EXPECT_NE(std::get<Session>(read), std::get<Session>(plain));
            }
            const QJsonObject written = objectOf(sessionText(std::get<Session>(read)));
            EXPECT_EQ(at(written, steps), example) << sessionText(std::get<Session>(read));
        }
    }
}

TEST(SessionKeys, EachKeyOfAnotherTypeOrARequiredOneLeftOutIsRefusedNamingIt) {
    const QJsonObject base = objectOf(kBase);
    for (const SessionKey& key : sessionKeys()) {
        SCOPED_TRACE(key.path);
        const auto steps = stepsOf(key.path);
        const QJsonValue otherType = valueOf(key.example).isString() ? QJsonValue(5) : QJsonValue("5");
        EXPECT_EQ(refusalOf(textOf(with(base, steps, otherType))).find("\"" + named(key.path) + "\" must be "), 0u)
            << refusalOf(textOf(with(base, steps, otherType)));
        if (key.required != "yes") continue;
        EXPECT_EQ(refusalOf(textOf(with(base, steps, QJsonValue(QJsonValue::Undefined)))),
                  "The key \"" + named(key.path) + "\" is missing.");
    }
}

TEST(SessionKeys, TheManualNamesEachKey) {
    std::ifstream in(OSTRELIC_SOURCE_DIR "/docs/session-format.md");
    const std::string manual{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(manual.empty());
    for (const SessionKey& key : sessionKeys()) {
        std::string name = stepsOf(key.path).back();
        EXPECT_NE(manual.find("`" + name + "`"), std::string::npos) << key.path;
    }
}

}  // namespace
}  // namespace ostrelic
