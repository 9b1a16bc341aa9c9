/*
 * Copies the form's controls and the state behind them into plain values, then prints those values
 * for failure messages. A snapshot holds no reference to the form, so one taken before an action
 * can be compared with one taken after it. The printers nest: a form prints its slots, and a slot
 * prints its Entry.
 */
#include "support/snapshot.h"

namespace ostrelic {

std::ostream& operator<<(std::ostream& out, const Entry& entry) {
    switch (entry.kind) {
        case Entry::Kind::Number: return out << entry.number;
        // The quotes keep the text "1" apart from the number 1 in a failure message.
        case Entry::Kind::Text: return out << '"' << entry.text << '"';
        case Entry::Kind::Empty: break;
    }
    return out << "(empty)";
}

}  // namespace ostrelic

namespace ostrelic::testing {

FormSnapshot snapshot(const Form1& form) {
    FormSnapshot snap;
    for (std::size_t m = 0; m < snap.slots.size(); ++m) {
        SlotSnapshot& slot = snap.slots[m];
        slot.match = form.Match[m].Value();
        slot.componentEnabled = form.Component[m].Enabled();
        slot.valueEnabled = form.Value[m].Enabled();
        slot.scrollEnabled = form.VScroll1[m].Enabled();
        slot.kind = form.Component[m].ListIndex();
        slot.values = form.Value[m].items();
        slot.valueIndex = form.Value[m].ListIndex();
        slot.scrollValue = form.VScroll1[m].Value();
        slot.scrollMax = form.VScroll1[m].Max();
        slot.compValue = form.state.CompValue[m];
    }
    for (std::size_t b = 0; b < snap.bands.size(); ++b) {
        BandSnapshot& band = snap.bands[b];
        band.checked = form.Check1[b].Value();
        band.checkEnabled = form.Check1[b].Enabled();
        for (std::size_t e = 0; e < 2; ++e) {
            // The edge boxes lie in one flat array, two to a band: band 1 reads Text1[2] and
            // Text1[3].
            band.edgeTexts[e] = form.Text1[2 * b + e].Text();
            band.edgeEnabled[e] = form.Text1[2 * b + e].Enabled();
        }
    }
    snap.bandIdx = form.state.BandIdx;
    snap.framesEnabled = {form.Frame1.Enabled(), form.Frame2.Enabled(), form.Frame3.Enabled(), form.Frame4.Enabled()};
    // The count takes part in the comparison, so a refresh that alters nothing else still makes
    // two snapshots differ.
    snap.refreshCount = form.refreshCount;
    return snap;
}

std::ostream& operator<<(std::ostream& out, const SlotSnapshot& slot) {
    // The three flags print as adjacent digits: enabled=101 means that the kind list and the
    // scroll bar are enabled and the value list is not. The index is followed by the number of
    // items, so index=2/4 is the third of four.
    out << "match=" << slot.match << " enabled=" << slot.componentEnabled << slot.valueEnabled << slot.scrollEnabled
        << " kind=" << slot.kind << " index=" << slot.valueIndex << "/" << slot.values.size()
        << " scroll=" << slot.scrollValue << "/" << slot.scrollMax << " value=" << slot.compValue;
    return out;
}

std::ostream& operator<<(std::ostream& out, const FormSnapshot& snap) {
    // Every slot starts with a line break, so the dump begins on a line of its own below the text
    // that precedes it.
    for (std::size_t m = 0; m < snap.slots.size(); ++m) out << "\n  slot " << m << ": " << snap.slots[m];
    for (std::size_t b = 0; b < snap.bands.size(); ++b) {
        const BandSnapshot& band = snap.bands[b];
        out << "\n  band " << b << ": checked=" << band.checked << " enabled=" << band.checkEnabled << " edges=\""
            << band.edgeTexts[0] << "\",\"" << band.edgeTexts[1] << "\" enabled=" << band.edgeEnabled[0]
            << band.edgeEnabled[1];
    }
    out << "\n  BandIdx=" << snap.bandIdx[0] << "," << snap.bandIdx[1] << "," << snap.bandIdx[2] << ","
        << snap.bandIdx[3] << " frames=" << snap.framesEnabled[0] << snap.framesEnabled[1] << snap.framesEnabled[2]
        << snap.framesEnabled[3] << " refreshes=" << snap.refreshCount;
    return out;
}

}  // namespace ostrelic::testing
