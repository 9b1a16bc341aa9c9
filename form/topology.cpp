#include "core/valuelist.h"
#include "form/form.h"
#include "matching/kind.h"

namespace ostrelic {
namespace {

// A series L and a shunt C start at the first entry, a shunt L and a series C at the last,
// so that with ascending lists a new component starts at its weakest effect.
bool startsAtFirstEntry(std::optional<PartKind> kind) {
    return kind == PartKind::SeriesL || kind == PartKind::ShuntC;
}

bool takesCapacitors(std::optional<PartKind> kind) { return kind && isCapacitor(*kind); }

}  // namespace

// Slots that are on form an unbroken run from slot 0. Unchecking a box that was checked
// raises this handler again inside the running one, so one click refreshes up to four times,
// the last time with the final state.
void Form1::Match_Click(int) {
    std::size_t first = 0;
    for (; first < Match.size() && Match[first].Value() == 1; ++first) {
        Component[first].setEnabled(true);
        Value[first].setEnabled(true);
        VScroll1[first].setEnabled(true);
    }
    for (std::size_t j = first; j < Match.size(); ++j) {
        Match[j].setValue(0);
        Component[j].setEnabled(false);
        Value[j].setEnabled(false);
        VScroll1[j].setEnabled(false);
    }
    RefreshAll();
}

// A new kind refills the slot's value list and starts it at the kind's starting entry; the
// slot's earlier value is not kept. With no value of the kind (an empty capacitor list) the
// slot has no value and passes the impedance through.
void Form1::Component_Click(int n) {
    if (!Frame1.Enabled()) return;
    const auto k = static_cast<std::size_t>(n);
    ComboList& list = Value[k];
    const auto kind = kindAt(n);
    list.Clear();
    for (std::string& entry : valueListTexts(kind)) list.AddItem(std::move(entry));
    VScroll1[k].setMax(list.ListCount() - 1);
    const int start = startsAtFirstEntry(kind) ? 0 : list.ListCount() - 1;
    if (list.ListCount() == 0) state.CompValue[k] = Entry::empty();
    list.setListIndex(start);
    VScroll1[k].setValue(start);
    RefreshAll();
}

void Form1::Value_Click(int n) {
    if (!Frame1.Enabled()) return;
    const auto k = static_cast<std::size_t>(n);
    state.CompValue[k] = Entry::of(Value[k].Text());
    if (VScroll1[k].Value() != Value[k].ListIndex()) VScroll1[k].setValue(Value[k].ListIndex());
    RefreshAll();
}

std::vector<Entry> Form1::valueListEntries(std::optional<PartKind> kind) const {
    const auto& values = takesCapacitors(kind) ? state.CValues : state.LValues;
    const int last = takesCapacitors(kind) ? state.CLast : state.LLast;
    return {values.begin(), values.begin() + (last + 1)};
}

std::vector<std::string> Form1::valueListTexts(std::optional<PartKind> kind) const {
    std::vector<std::string> texts;
    for (const Entry& entry : valueListEntries(kind)) texts.push_back(listText(entry, locale));
    return texts;
}

// No guard and no refresh of its own: the Click of the list that this raises does both.
void Form1::VScroll1_Change(int n) {
    const auto k = static_cast<std::size_t>(n);
    Value[k].setListIndex(VScroll1[k].Value());
}

}  // namespace ostrelic
