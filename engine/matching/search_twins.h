#pragma once
// Twins in the walk: choices of the first slots that bring every scored point to the very
// impedance other choices brought it to, so that every ladder beneath them has the figures of
// its twin beneath the others. Lists of extreme values make them by the thousand: a series
// 1e200 nH or a shunt 1e200 pF opens or shorts a point whatever came before it, a series 1e-300
// nH leaves it as it is.
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <vector>

#include "matching/search_rank.h"
#include "matching/search_space.h"

namespace ostrelic::searching {

// Whether two points reached are the same bit for bit, as far as any figure beneath them can
// tell: the impedance, and the share passed on where it counts (the power objective: the VSWR
// takes no share, see badnessOfSquare).
inline bool sameReached(const Reached& a, const Reached& b, bool share) {
    const auto same = [](double u, double v) {
        return std::bit_cast<std::uint64_t>(u) == std::bit_cast<std::uint64_t>(v);
    };
    return a.z.open == b.z.open && same(a.z.r, b.z.r) && same(a.z.x, b.z.x) && (!share || same(a.eta, b.eta));
}

// The points the choices of a shape's first slots leave, in classes of equal ones: choices of
// one class at slot m leave every target where the others do, bit for bit. A part's point
// follows from the point before it and its value alone, step for step the same arithmetic, so
// the class a value of slot m leads to from a class of slot m − 1 is worked out once. A new
// point joins the class of the last one made at its slot (where parts leave the point as they
// find it) or of the last one made with the same value (where they open or short it) when it
// is the same at every target, and makes a class of its own otherwise. Up to a few more per
// slot than a list has values (enough for one per value), so that ordinary lists, whose points
// are all apart, pay little; beyond it a point has no class (kNone) and nothing is known of it,
// and when no point of the slot met another by then, none is looked for.
//
// Why a twin needs only what its earlier twin kept. Let slot k close its run of commuting
// parts, no tolerance be set (its corners follow the values), and the walk beneath choices P
// and P' of one class at slot k take every value of every later slot. The subtree T beneath P
// and T' beneath P' then hold the same ladders of the later slots: which of them are in their
// run's first order, their entries and their figures all follow from the later slots' values
// and the points P and P' leave, the figures bit for bit. Let P''s entries come after P's
// (the first slot where they differ decides): then each ladder L' of T' ranks right after its
// twin L of T (same worst, parts, mean and kinds; then the entries). Each L of T that the walk
// of T did not keep (hand to the shared best) was either beyond the bound, which has only
// fallen since, or ranked after the last ladder kept then (the offer's test, infiniteLoses, the
// leaf memo and this shortcut beneath T all say so), which only moves up the order. Either way
// L', which has L's worst and ranks after L, cannot be among the best now. So the ladders of T'
// that may be are the twins of those T kept: these are offered as any ladder is, and the walk
// of T' is skipped. A record whose kept ladders overflowed, or one the order of entries does
// not allow, is walked as usual, and then records the class instead.
class Twins {
public:
    static constexpr int kNone = -1;
    struct Class {
        PerSlot<int> choice{};       // of the slots up to its own, of the first choices in it
        Reached key;                 // at target 0
        std::vector<Reached> state;  // at every target, once worked out (see classOf)
        std::vector<int> next;       // per value of the next slot: the class it leads to, or unknown
        bool shared = false;         // more than one choice reached it
        // The record of the subtree walked last beneath the class (see the note above).
        bool recorded = false, overflow = false;
        PerSlot<int> entries{};
        std::vector<Scored> kept;
    };

    // For a new shape whose slots hold at most `widest` values.
    void reset(const Problem& p, const Topology& t, std::size_t widest);

    // The class of the points slot m's value i leaves after class `before` of slot m − 1 (the
    // measurement itself for m = 0), with the choices up to m: now(t) is the point at target t.
    template <class Now>
    int classOf(std::size_t m, int before, std::size_t i, const PerSlot<int>& choice, const Now& now) {
        // Only a class that more than one choice reached is met again: the others' classes
        // are looked for among the candidates (see joined).
        int* known = m == 0                                        ? &first_[i]
                     : before != kNone && at(m - 1, before).shared ? nextOf(m - 1, before, i)
                                                                   : nullptr;
        if (known && *known != kUnknown) return *known;
        if (used_[m] == mostClasses_ && !shared_[m]) return kNone;  // no point of the slot met another
        const int c = joined(m, i, choice, now(0), now);
        if (known) *known = c;
        return c;
    }
    Class& at(std::size_t m, int c) { return classes_[m][static_cast<std::size_t>(c)]; }

    // Whether class c of slot m holds a record whose ladders' twins behind `entries` are all
    // that may be among the best (see the note above).
    bool twinOf(std::size_t m, int c, const PerSlot<int>& entries);
    // A record of the subtree beneath class c of slot m, open until close(m).
    void open(std::size_t m, int c, const PerSlot<int>& entries);
    void close(std::size_t m);
    // A ladder kept beneath the open records: each keeps it, up to kMostKept, and all of them
    // together up to kMostKeptInAll, so that a long answer costs no more than that per thread.
    void keep(const Scored& s);

private:
    static constexpr std::size_t kMostKept = 256, kMostKeptInAll = 8192;
    std::size_t keptInAll_ = 0;
    std::size_t mostClasses_ = 0;  // per slot: the widest list and a few
    static constexpr int kUnknown = -2;
    int* nextOf(std::size_t m, int c, std::size_t i);
    int joined(std::size_t m, std::size_t i, const PerSlot<int>& choice, const Reached& key,
               const std::function<const Reached&(std::size_t)>& now);
    const Problem* p_ = nullptr;
    const Topology* t_ = nullptr;
    std::size_t widest_ = 0;
    std::vector<int> first_;                                 // the classes of slot 0, per value
    std::array<std::vector<Class>, kMaxSlots - 1> classes_;  // per slot, the first used_ of them in use
    std::array<std::size_t, kMaxSlots - 1> used_{};
    std::array<bool, kMaxSlots - 1> shared_{};             // some class of the slot is
    std::array<std::vector<int>, kMaxSlots - 1> byValue_;  // per slot, per value: its last new class
    PerSlot<int> last_{kNone, kNone, kNone, kNone};        // per slot: its last new class
    PerSlot<int> open_{kNone, kNone, kNone, kNone};
};

// A ladder's nominal worst and mean figures.
struct Nominal {
    double worst, mean;
};

// What the walk keeps of the last leaf it screened to its end, for a leaf whose slots before it
// bring every target where they brought that one (the walk's repeatsLastLeaf).
struct LeafMemo {
    static constexpr char kUnknown = 0, kBeyond = 1, kKnown = 2;
    struct Figures {
        double worst = 0, mean = 0;
        char state = kUnknown;
    };
    bool valid = false, finiteOnly = false;  // made under the thresholds of the largest finite figure
    std::vector<Reached> before;             // per target
    int beforeClass = Twins::kNone;          // their class, where known
    std::vector<std::size_t> survivors;      // of every screen
    std::vector<Figures> figures;            // per value of the last slot
    bool settled = false, any = false;       // every survivor's figures known; some within the bound
    Nominal lowest{};                        // the lowest worst, then mean, of those
};

}  // namespace ostrelic::searching
