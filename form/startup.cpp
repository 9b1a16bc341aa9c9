#include <optional>

#include "form/form.h"
#include "core/valuelist.h"

namespace ostrelic {
namespace {

constexpr const char* kInductorList = "L_value.txt";
constexpr const char* kCapacitorList = "C_value.txt";

struct ListFile {
    std::string name;
    ValueListRead read;
    std::string path;  // where it was found
};

// Opens, reads and closes one value list. Nothing when the file cannot be opened or read or is
// no list of values (the message has been shown); a list too long for the window is cut.
std::optional<ListFile> readListFile(Form1& form, const std::string& name, std::array<Entry, kMaxValues>& values,
                                     const std::function<void(const Entry&)>& onEntry) {
    TextInput in;
    const auto opened = openValueList(in, name, form.valueListFolders, !form.valueListsOnlyInFolders);
    if (const auto* problem = std::get_if<ValueListProblem>(&opened)) {
        form.services.MsgBox(problem->message);
        return std::nullopt;
    }
    ListFile file{name, readValueList(in, values, onEntry), std::get<OpenedValueList>(opened).path};
    in.close();
    if (!file.read.readError.empty()) {
        form.services.MsgBox(readErrorMessage(file.path, file.read.readError));
        return std::nullopt;
    }
    if (file.read.fieldTooLong) {
        form.services.MsgBox(fieldTooLongMessage(name, file.path, file.read.count + 1));
        return std::nullopt;
    }
    return file;
}

// One start-up, one message: the lists cut to the window's length are named together, and
// only once both lists have been read, so that a refusal is never preceded by a warning.
void reportCutLists(Form1& form, std::initializer_list<const ListFile*> files) {
    std::string text;
    for (const ListFile* file : files) {
        if (!file->read.truncated) continue;
        if (!text.empty()) text += "\n\n";
        text += truncatedMessage(file->name, file->path);
    }
    if (!text.empty()) form.services.MsgBox(text);
}

}  // namespace

// Reads L_value.txt into the state and every value list, then C_value.txt into the state.
// False when start-up cannot go on (the message has been shown).
bool Form1::readValueLists() {
    const auto inductors = readListFile(*this, kInductorList, state.LValues, [this](const Entry& entry) {
        for (ComboList& list : Value) list.AddItem(listText(entry, locale));
    });
    if (!inductors) return false;
    // Every value list must have an entry 0 to select.
    if (inductors->read.count == 0) {
        services.MsgBox(noEntriesMessage(kInductorList, inductors->path));
        return false;
    }
    state.LLast = static_cast<std::int16_t>(inductors->read.count - 1);
    const auto capacitors = readListFile(*this, kCapacitorList, state.CValues, nullptr);
    if (!capacitors) return false;
    state.CLast = static_cast<std::int16_t>(capacitors->read.count - 1);
    reportCutLists(*this, {&*inductors, &*capacitors});
    return true;
}

// Runs once, before the window is first shown. The Click handlers that the ListIndex writes
// below raise return at once, since Frame1 is disabled first.
bool Form1::Form_Load() {
    state.Pi = kPi;
    for (Frame* frame : {&Frame1, &Frame2, &Frame3, &Frame4}) frame->setEnabled(false);
    for (TextBox& box : Text1) box.setEnabled(false);
    for (CheckBox& band : Check1) band.setEnabled(false);
    EnableFormatOptions(false);
    EnableGridLabels(false);
    state.CompNames[0] = "Series L (nH)";
    state.CompNames[1] = "Shunt L (nH)";
    state.CompNames[2] = "Series C (pF)";
    state.CompNames[3] = "Shunt C (pF)";
    state.SlotPoints[1] = 0;
    state.PlotKind = PlotKind::Vswr;

    if (!readsValueLists) {
        state.LLast = state.CLast = -1;  // both lists empty
    } else if (!readValueLists()) {
        return false;
    }

    for (std::size_t k = 0; k < Value.size(); ++k) {
        VScroll1[k].setEnabled(false);
        Component[k].setEnabled(false);
        Value[k].setEnabled(false);
        Value[k].setListIndex(0);
        state.CompValue[k] = state.LValues[0];
        for (int kind = 0; kind < 4; ++kind) Component[k].AddItem(state.CompNames[static_cast<std::size_t>(kind)]);
        Component[k].setListIndex(0);
        VScroll1[k].setMax(Value[k].ListCount() - 1);
    }
    for (std::size_t m = 0; m < Label7.size(); ++m) {
        Label7[m].place(600, 358 - 34 * static_cast<int>(m), 40);
        Label7[m].setCaption("");
    }
    state.LastSlot = 0;
    state.SmithWidth = 2.05;
    state.SmithHeight = -2.05;
    state.SmithTop = 1.03;
    state.SmithLeft = -1.03;
    applySmithScale();
    Picture1_0.setPicture(Background::SmithChart);
    state.DisplayMode = Display::Smith;
    return true;
}

}  // namespace ostrelic
