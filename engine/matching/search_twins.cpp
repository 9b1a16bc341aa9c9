/*
 * Groups the points that choices of the first slots leave into classes of bit-equal ones, and
 * keeps per class the ladders kept beneath it. reset prepares a shape; classOf, in the header,
 * then calls joined for a point whose class is not yet known. open and close bracket the walk of a
 * subtree, keep feeds the open records meanwhile, and twinOf tells whether a finished record can
 * stand in for another walk.
 */
#include "matching/search_twins.h"

namespace ostrelic::searching {

void Twins::reset(const Problem& p, const Topology& t, std::size_t widest) {
    p_ = &p;
    t_ = &t;
    widest_ = widest;
    // With no targets the limit is 0, so classOf returns kNone before it asks for now(0).
    mostClasses_ = p.targets() > 0 ? widest + 16 : 0;
    for (auto& c : classes_) c.reserve(mostClasses_);
    first_.assign(widest, kUnknown);
    used_ = {};
    keptInAll_ = 0;
    shared_ = {};
    for (auto& v : byValue_) v.assign(widest, kNone);
    last_ = {kNone, kNone, kNone, kNone};
    open_ = {kNone, kNone, kNone, kNone};
}

int* Twins::nextOf(std::size_t m, int c, std::size_t i) {
    Class& k = at(m, c);
    if (k.next.empty()) k.next.assign(widest_, kUnknown);
    return &k.next[i];
}

int Twins::joined(std::size_t m, std::size_t i, const PerSlot<int>& choice, const Reached& key,
                  const std::function<const Reached&(std::size_t)>& now) {
    const bool share = p_->objective == Objective::Power;
    for (const int c : {last_[m], byValue_[m][i]}) {
        // The key, target 0 alone, turns most candidates away before a state is worked out; the
        // loop below therefore starts at target 1.
        if (c == kNone || !sameReached(at(m, c).key, key, share)) continue;
        std::vector<Reached>& state = at(m, c).state;
        if (state.empty())  // its points, as the walk's cache works them out, step for step
            for (std::size_t t = 0; t < p_->targets(); ++t) {
                Reached z = p_->start(t);
                for (std::size_t s = 0; s <= m; ++s)
                    z = p_->applyValue(*t_, s, z, t, static_cast<std::size_t>(at(m, c).choice[s]));
                state.push_back(z);
            }
        std::size_t t = 1;
        while (t < p_->targets() && sameReached(state[t], now(t), share)) ++t;
        if (t == p_->targets()) {
            at(m, c).shared = shared_[m] = true;
            return c;
        }
    }
    // Made anew, or in the storage of one of an earlier shape, which keeps its capacity.
    if (used_[m] == mostClasses_) return kNone;
    if (used_[m] == classes_[m].size()) classes_[m].emplace_back();
    Class& made = classes_[m][used_[m]];
    made.choice = choice;
    made.key = key;
    made.state.clear();
    made.next.clear();
    made.kept.clear();  // of an earlier shape, no longer counted in keptInAll_
    made.shared = made.recorded = false;
    return last_[m] = byValue_[m][i] = static_cast<int>(used_[m]++);
}

bool Twins::twinOf(std::size_t m, int c, const PerSlot<int>& entries) {
    const Class& k = at(m, c);
    if (!k.recorded || k.overflow) return false;
    // The first differing slot decides: after a record of {2, 5}, {2, 7} may use it but {1, 9} may
    // not. Equal entries give false.
    for (std::size_t s = 0; s <= m; ++s)
        if (entries[s] != k.entries[s]) return entries[s] > k.entries[s];
    return false;
}

void Twins::open(std::size_t m, int c, const PerSlot<int>& entries) {
    Class& k = at(m, c);
    k.recorded = false;
    k.overflow = false;
    k.entries = entries;
    // Subtract before clearing, or the shared count would never shrink.
    keptInAll_ -= k.kept.size();
    k.kept.clear();
    open_[m] = c;
}

void Twins::close(std::size_t m) {
    at(m, open_[m]).recorded = true;
    open_[m] = kNone;
}

void Twins::keep(const Scored& s) {
    for (std::size_t m = 0; m + 1 < kMaxSlots; ++m) {
        if (open_[m] == kNone) continue;
        Class& k = at(m, open_[m]);
        if (k.overflow) continue;
        if (k.kept.size() == kMostKept || keptInAll_ == kMostKeptInAll) {
            // A partial record would lose twins, so the 257th ladder drops it whole and returns
            // its 256 to the shared count.
            k.overflow = true;
            keptInAll_ -= k.kept.size();
            k.kept.clear();
        } else {
            k.kept.push_back(s);
            ++keptInAll_;
        }
    }
}

}  // namespace ostrelic::searching
