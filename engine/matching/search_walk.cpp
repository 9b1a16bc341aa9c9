#include "matching/search_walk.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

#include "matching/lanes.h"
#include "matching/search_built.h"
#include "matching/search_corners.h"
#include "matching/search_prune.h"
#include "matching/search_twins.h"

namespace ostrelic::searching {

namespace {

class Worker {
public:
    Worker(const Problem& p, SharedBest& best, std::stop_token stop) : p_(p), best_(best), stop_(std::move(stop)) {
        for (std::size_t m = 0; m + 1 < kMaxSlots; ++m) {
            cache_[m].resize(p.targets());
            stamp_[m].assign(p.targets(), 0);
        }
        order_ = p.firstTried;
        std::size_t widest = 0;
        for (const auto& slot : p.slots)
            for (const Option& o : slot) widest = std::max(widest, o.values.size());
        survivors_.resize(widest);
        reaching_.resize(widest);
        params_.resize(widest);
        m2_.resize(widest);
        verdict_.resize(widest);
        leafEntries_.resize(widest);
        widest_ = widest;
        seenSquare_.resize(widest * p.targets());
        seenExact_.resize(widest * p.targets());
        memo_.figures.resize(widest);
        thresholds_.resize(p.scales.size());
        for (const PointScale& scale : p.scales) {
            finiteOnlyThresholds_.push_back(Thresholds::forBound(Objective::Vswr, scale, std::numeric_limits<double>::max()));
            floors_.push_back(wholeReflectionFloor(p.objective, scale));
        }
    }

    // Every ladder of the piece: its shape with the values of its first two slots in its ranges.
    void run(const Pieces::Piece& piece) {
        const std::size_t topology = piece.topology;
        if (topology != topology_ || !started_) {
            started_ = true;
            topology_ = topology;
            t_ = &p_.topologies[topology];
            primed_ = {};
            for (auto& g : generation_) ++g;
            memo_.valid = false;
            twins_.reset(p_, *t_, widest_);
        }
        for (std::size_t m = 0; m < t_->size; ++m) within_[m] = {0, p_.option(*t_, m).values.size()};
        within_[0] = piece.within[0];
        if (t_->size > 1) within_[1] = piece.within[1];
        walk(0);
    }
    // Whether the walk was stopped inside a piece, which is then not done.
    bool stopped() const { return stopped_; }
    // Offers the ladders scored since the last time to the shared best, under one lock.
    void flush() {
        if (auto last = best_.offer(pending_)) last_ = std::move(last);
        pending_.clear();
    }

private:
    // Sets slot m's value; false when the run it closes is in no first order.
    bool choose(std::size_t m, int index) {
        if (choice_[m] != index || !primed_[m]) {
            primed_[m] = true;
            choice_[m] = index;
            for (std::size_t later = m; later + 1 < kMaxSlots; ++later) ++generation_[later];
        }
        if (!t_->closesRun[m]) return true;
        if (t_->runStart[m] == m) {  // alone in its run: in its first order with any value
            entries_[m] = p_.option(*t_, m).entries[static_cast<std::size_t>(index)].front();
            return true;
        }
        const auto entries = firstEntries(p_, *t_, t_->runStart[m], m, choice_);
        if (!entries) return false;
        for (std::size_t i = t_->runStart[m]; i <= m; ++i) entries_[i] = (*entries)[i];
        return true;
    }

    // Every ladder with slot m's value within the piece's range and the choices before it. With
    // ideal parts only the values whose point can still reach the bound's disc through the
    // slots after it (see reaching) are tried, and those of 0 or below; in the slot before the
    // last, where it or the last is a part as built, those builtReaching leaves.
    void walk(std::size_t m) {
        const auto [from, to] = within_[m];
        if (m + 1 == t_->size) return leaf();
        const Option& o = p_.option(*t_, m);
        refreshBound();
        if (m + 2 == t_->size && (p_.built(o.kind) || p_.built(p_.kind(*t_, m + 1)))) {
            const std::size_t n = builtReaching(
                p_, *t_, m, from, to, std::span(order_).first(std::min(order_.size(), kIntervalPoints)),
                [&](std::size_t t) { return m == 0 ? p_.z0[t] : prefix(m - 1, t).z; },
                [&](std::size_t t) { return thresholdsAt(t).m2; },
                [&](std::size_t count) { return stopping(count); }, reaching_, bounds_);
            for (std::size_t k = 0; k < n && !stopped_; ++k)
                if (choose(m, reaching_[k])) descend(m);
            return;
        }
        Intervals kept;
        kept.r[0] = {-kInfinity, kInfinity};
        kept.n = 1;
        if (const auto rule = reachRuleOf(p_, *t_, m)) valuesReaching(m, *rule, kept);  // the walk below only tightens the bound
        joint_.ready = false;
        if (kept.n > 0) seriesPairReaching(m, kept);
        for (std::size_t i = from; i < std::min(to, o.firstPositive) && !stopped_; ++i)
            if (choose(m, static_cast<int>(i)) && !leftReflectingWhole(m)) descend(m);
        for (std::size_t r = 0; r < kept.n && !stopped_; ++r) {
            const auto [a, b] = valuesWithin(m, kept.r[r].first, kept.r[r].second);
            for (std::size_t i = std::max(a, from); i < std::min(b, to) && !stopped_; ++i)
                if (jointKeeps(m, i) && mayLead(m, i) && choose(m, static_cast<int>(i)) && !leftReflectingWhole(m))
                    descend(m);
        }
    }

    // The joint screen of the slot before the last (jointWindow) at the first few target points
    // the prunes try, set up once per choice of the slots before it, when the first value is
    // screened, with the bound of then, which only falls. With lossy parts, parts as built, or
    // values of the last slot of 0 or below, none: mayLead and the leaf judge those.
    static constexpr std::size_t kJointPoints = 3;
    struct JointScreen {
        std::array<JointPoint, kJointPoints> points;
        std::array<const double*, kJointPoints> parameters;  // of the slot's values at each point
        std::size_t n = 0;
        bool ready = false;  // set up for the choices of now
    };
    bool jointScreens(std::size_t m) const {
        if (m + 2 != t_->size || bound_ == kInfinity || p_.lossy()) return false;
        const Option& leafOption = p_.option(*t_, m + 1);
        return leafOption.firstPositive == 0 && !p_.built(p_.kind(*t_, m)) && !p_.built(leafOption.kind);
    }
    void setJointScreen(std::size_t m) {
        joint_.n = 0;
        joint_.ready = true;
        if (!jointScreens(m)) return;
        const Option &o = p_.option(*t_, m), &leafOption = p_.option(*t_, m + 1);
        const std::vector<double>& table = p_.leafTables[m][static_cast<std::size_t>(t_->option[m])];
        for (std::size_t pos = 0; pos < std::min(order_.size(), kJointPoints); ++pos) {
            const std::size_t t = order_[pos];
            const auto disc = discOf(thresholdsAt(t).m2);
            if (!disc) continue;
            const Impedance z = m == 0 ? p_.z0[t] : prefix(m - 1, t).z;
            if (const auto point = jointPointOf(o.kind, leafOption.kind, z, p_.w[t], *disc)) {
                joint_.points[joint_.n] = *point;
                joint_.parameters[joint_.n++] = &table[t * o.values.size()];
            }
        }
    }
    // Keeps of slot m, the slot before the last, the values seriesPairValues leaves at the
    // joint screen's points, where it and the last slot hold series parts.
    void seriesPairReaching(std::size_t m, Intervals& kept) {
        const Option &o = p_.option(*t_, m), &leafOption = p_.option(*t_, m + 1);
        if (!isSeries(o.kind) || !isSeries(leafOption.kind) || !jointScreens(m) || o.firstPositive == o.values.size())
            return;
        setJointScreen(m);
        if (joint_.n == 0) return;
        const double least = leafOption.values.front(), most = leafOption.values.back();
        const bool reciprocal = reciprocalLeaf(leafOption.kind);
        const double xLo = (reciprocal ? 1 / most : least) * (1 - 1e-12), xHi = (reciprocal ? 1 / least : most) * (1 + 1e-12);
        const double alphaMost = o.kind == PartKind::SeriesC ? 1 / o.values[o.firstPositive] : o.values.back();
        const auto range = seriesPairValues(o.kind, std::span(joint_.points).first(joint_.n), xLo, xHi, alphaMost);
        kept.keep({range, {1, -1}}, std::span(o.values).subspan(o.firstPositive));
    }
    // Whether value i of slot m, the slot before the last, passes the joint screen: the windows
    // of its points share a value of the last slot's list.
    bool jointKeeps(std::size_t m, std::size_t i) {
        if (m + 2 != t_->size) return true;
        if (!joint_.ready) setJointScreen(m);
        if (joint_.n == 0) return true;
        const PartKind kind = p_.kind(*t_, m), leafKind = p_.kind(*t_, m + 1);
        double from = -kInfinity, to = kInfinity;
        for (std::size_t k = 0; k < joint_.n; ++k) {
            const auto [a, b] = jointWindow(joint_.points[k], stepOf(kind, joint_.parameters[k][i]));
            from = std::max(from, a), to = std::min(to, b);
            if (from > to) return false;
        }
        if (reciprocalLeaf(leafKind)) {  // x = 1/V
            if (!(to > 0)) return false;
            const double lo = (1 / to) * (1 - 1e-12), hi = from > 0 ? (1 / from) * (1 + 1e-12) : kInfinity;
            from = lo, to = hi;
        }
        const auto [lo, hi] = valuesWithin(m + 1, from, to);
        return lo < hi;
    }

    // The walk beneath slot m's value as chosen; or, where the choices so far are the twin of
    // earlier ones, the twins of what the walk beneath those kept (see Twins).
    void descend(std::size_t m) {
        const int c = class_[m] = twins_.classOf(m, m == 0 ? Twins::kNone : class_[m - 1],
                                                 static_cast<std::size_t>(choice_[m]), choice_,
                                                 [&](std::size_t t) -> const Reached& { return prefix(m, t); });
        if (c == Twins::kNone || !twinsAt(m)) return walk(m + 1);
        if (twins_.twinOf(m, c, entries_)) {
            for (Scored s : twins_.at(m, c).kept) {
                for (std::size_t k = 0; k <= m; ++k) s.values[k] = choice_[k], s.entries[k] = entries_[k];
                keep(s);
            }
            return;
        }
        twins_.open(m, c, entries_);
        walk(m + 1);
        twins_.close(m);
    }
    // Where the twins' conditions hold (see Twins): slot m closes its run, no tolerance,
    // and the piece takes every value of the slots after it.
    bool twinsAt(std::size_t m) const {
        return !tolerant() && t_->closesRun[m] &&
               (m > 0 || within_[1] == IndexRange{0, p_.option(*t_, 1).values.size()});
    }

    // Whether slots 0..m leave the first target point (the one that last rejected the most)
    // open or at r = 0, from which no ladder of ideal parts comes within a bound below the
    // point's wholeReflectionFloor: lists of huge or tiny values do so with most of their
    // ladders, nearly always at every point. One point is enough to catch those, and looking at
    // more made every choice of the early slots work out its impedance at points the walk below
    // may never need, which ordinary lists paid for (a sixth of the four-slot search) and
    // gained nothing from. Looking at fewer points only drops fewer ladders; every ladder kept
    // is still screened and scored exactly.
    // The slot before the last is left to the leaf, which looks at the same points as it works
    // out its interval (see leafWithin), where their impedances are needed anyway: that drops
    // the same leaves, without working out points of those the interval drops first.
    bool leftReflectingWhole(std::size_t m) {
        return m + 2 != t_->size && !order_.empty() && reflectsWholeAt(m, order_.front());
    }
    bool reflectsWholeAt(std::size_t m, std::size_t t) {
        return !p_.lossy() && best_.bound() < floors_[p_.scaleOf[t]] && reflectsWhole(prefix(m, t).z);
    }

    double value(std::size_t m) const { return p_.option(*t_, m).values[static_cast<std::size_t>(choice_[m])]; }

    // The impedance at target t after slots 0..m, worked out once per choice of those slots.
    const Reached& prefix(std::size_t m, std::size_t t) {
        if (stamp_[m][t] != generation_[m]) {
            const Reached before = m == 0 ? p_.start(t) : prefix(m - 1, t);
            cache_[m][t] = p_.applyValue(*t_, m, before, t, static_cast<std::size_t>(choice_[m]));
            stamp_[m][t] = generation_[m];
        }
        return cache_[m][t];
    }
    Reached beforeLeaf(std::size_t t) { return t_->size == 1 ? p_.start(t) : prefix(t_->size - 2, t); }
    double leafFigure(std::size_t t, std::size_t j) {
        return p_.figureOf(t, p_.applyValue(*t_, t_->size - 1, beforeLeaf(t), t, j));
    }

    // The thresholds of target t's scale, and the bound they are of: those of the shared bound,
    // or while a leaf is bound to finite figures and the shared bound is still infinite those
    // of the largest finite figure (see infiniteLoses).
    bool boundToFinite() const { return finiteOnly_ && bound_ == kInfinity; }
    const Thresholds& thresholdsAt(std::size_t t) const {
        return (boundToFinite() ? finiteOnlyThresholds_ : thresholds_)[p_.scaleOf[t]];
    }
    double leafBound() const { return boundToFinite() ? std::numeric_limits<double>::max() : bound_; }

    // The thresholds are worked out again only once the bound has fallen by a relative 1e-6
    // (an absolute one below 1, where a margin in dB may lie near 0), not at each of the many
    // small steps a long list of results takes: those of a slightly larger bound prune a little
    // less, never wrongly, since every ladder they let through is judged against the bound
    // itself (leafBound) before it is offered.
    void refreshBound() {
        const double bound = best_.bound(), now = bound_;
        if (now == kInfinity ? bound < now : bound < now - 1e-6 * std::max(std::fabs(now), 1.0)) {
            bound_ = bound;
            for (std::size_t s = 0; s < p_.scales.size(); ++s)
                thresholds_[s] = Thresholds::forBound(p_.objective, p_.scales[s], bound);
        }
    }

    // The values of the last slot that can pass at target t, as an interval (a superset of
    // them): the closed-form interval of the leaf below, or every value where it does not hold.
    std::pair<double, double> passing(std::size_t t) {
        if (p_.built(p_.kind(*t_, t_->size - 1)))
            return builtPassing(p_, *t_, t, beforeLeaf(t).z, thresholdsAt(t).m2);
        return passingFrom(t, beforeLeaf(t).z);
    }
    // passing for a last part of the closed forms on the impedance z before it.
    std::pair<double, double> passingFrom(std::size_t t, const Impedance& z) const {
        const Option& o = p_.option(*t_, t_->size - 1);
        // For the power the square's bound holds whatever the parts lose: the antenna never
        // receives more than enters the ladder.
        const PointLoss& loss = p_.loss[t];
        const auto range = leafInterval(o.kind, z, p_.w[t], thresholdsAt(t).m2,
                                        isCapacitor(o.kind) ? loss.capacitor : loss.inductor);
        if (!range) return {-kInfinity, kInfinity};
        return valuesOfParameters(o.kind, p_.w[t], range->first, range->second);
    }

    // Whether value i of slot m, when it is the slot before the last, may lead to a ladder
    // within the bound by the leaf's own first test at the point it tries first: whether the
    // point reflects everything, and its interval (see leafWithin). Taken before the value is
    // chosen, so that most values are passed over without a leaf being set up for them. What
    // it drops the leaf would drop: no value of the last slot brings that point within the
    // bound, which only falls. Values of the last slot of 0 or below pass no interval, and a
    // last part as built has its own (builtPassing): the leaf judges those.
    bool mayLead(std::size_t m, std::size_t i) {
        if (m + 2 != t_->size || bound_ == kInfinity) return true;
        const Option& leafOption = p_.option(*t_, m + 1);
        if (leafOption.firstPositive > 0 || p_.built(leafOption.kind)) return true;
        // Each point's impedance once: the leaf's tests ask for it twice.
        std::size_t last = p_.targets();
        Impedance z{};
        const auto at = [&](std::size_t t) {
            if (t != last) z = p_.applyValue(*t_, m, m == 0 ? p_.start(t) : prefix(m - 1, t), t, i).z, last = t;
            return z;
        };
        const auto range = leafRange([&](std::size_t t) { return passingFrom(t, at(t)); }, [&](std::size_t t) {
            return !p_.lossy() && best_.bound() < floors_[p_.scaleOf[t]] && reflectsWhole(at(t));
        });
        if (!range) return false;
        const auto [lo, hi] = valuesWithin(m + 1, range->first, range->second);
        return lo < hi;
    }

    // The values of the last slot that may pass at the first few target points: the
    // intersection of their ranges (range(t), a superset of those that pass there), empty
    // (from above to) as soon as it holds no value; nullopt when one of the points reflects
    // everything beyond the bound (reflects(t), see leftReflectingWhole). The order of the
    // points changes no intersection, so the point that emptied it goes first next time, where
    // it is likely to empty it again before the others are worked out.
    template <class Range, class Reflects>
    std::optional<std::pair<double, double>> leafRange(const Range& range, const Reflects& reflects) {
        const Option& o = p_.option(*t_, t_->size - 1);
        double from = -kInfinity, to = kInfinity;
        auto first = o.values.begin() + static_cast<std::ptrdiff_t>(o.firstPositive);  // the lowest value from on
        for (std::size_t pos = 0; pos < std::min<std::size_t>(order_.size(), kIntervalPoints); ++pos) {
            const std::size_t t = order_[pos];
            const bool none = reflects(t);
            if (!none) {
                const auto [a, b] = range(t);
                if (a > from) first = std::lower_bound(first, o.values.end(), from = a);
                if ((to = std::min(to, b)) < from || (first != o.values.end() && *first > to)) first = o.values.end();
            }
            if (!none && first != o.values.end()) continue;
            std::rotate(order_.begin(), order_.begin() + static_cast<std::ptrdiff_t>(pos),
                        order_.begin() + static_cast<std::ptrdiff_t>(pos) + 1);
            if (none) return std::nullopt;
            return std::pair{kInfinity, -kInfinity};
        }
        return std::pair{from, to};
    }

    // The positive values of slot m in [lo, hi], as a range of their indexes (they rise).
    std::pair<std::size_t, std::size_t> valuesWithin(std::size_t m, double lo, double hi) const {
        const std::vector<double>& v = p_.option(*t_, m).values;
        const auto from = v.begin() + static_cast<std::ptrdiff_t>(p_.option(*t_, m).firstPositive);
        const auto a = std::lower_bound(from, v.end(), lo), b = std::upper_bound(a, v.end(), hi);
        return {static_cast<std::size_t>(a - v.begin()), static_cast<std::size_t>(b - v.begin())};
    }

    // The values of slot m whose point can still reach the disc at the first few target
    // points, kept in `kept` (a superset of them; see valuesReachingAt). Where the joint screen
    // follows, at as many points as it takes: it keeps few of the values, and more points here
    // cost every choice of the slots before more than they save.
    void valuesReaching(std::size_t m, const ReachRule& rule, Intervals& kept) {
        const Option& o = p_.option(*t_, m);
        const std::size_t points = std::min(order_.size(), jointScreens(m) ? kJointPoints : kIntervalPoints);
        for (std::size_t pos = 0; pos < points && kept.n > 0; ++pos) {
            const std::size_t t = order_[pos];
            const auto disc = discOf(thresholdsAt(t).m2);
            if (!disc) continue;
            const Impedance z = m == 0 ? p_.z0[t] : prefix(m - 1, t).z;
            if (const auto here = valuesReachingAt(rule, *disc, z, p_.w[t], p_.loss[t]))
                kept.keep(*here, std::span(o.values).subspan(o.firstPositive));
        }
    }

    // All values of the last slot behind the chosen ones. The leaf interval at the first few
    // target points (those that dropped the most lately first) keeps the values that can pass
    // there, values of 0 or below always; then each target point drops the values already
    // beaten there, until none or no point is left; then the order of the run they close.
    void leaf() {
        finiteOnly_ = infiniteLoses();
        leafWithin();
        finiteOnly_ = false;
    }

    // Whether no ladder of the leaf with an infinite worst VSWR can be among the best, though
    // the bound is infinite: its mean is infinite too (a mean of VSWRs with an infinite one),
    // so it ties the last ladder kept on worst and mean at best, and ranks after it when the
    // parts, kinds and lowest entries the leaf allows do. Only a finite worst VSWR can then
    // rank before that ladder: the largest finite number is the leaf's bound. This is what
    // keeps lists of extreme values quick, whose every ladder reflects everything somewhere.
    // Not with a tolerance: a robust worst figure can be infinite beside a finite mean, which
    // ranks before an infinite one.
    bool infiniteLoses() const {
        return p_.objective == Objective::Vswr && !tolerant() && last_ && best_.bound() == kInfinity &&
               better(*last_, lowestOfLeaf({kInfinity, kInfinity}));
    }

    void leafWithin() {
        refreshBound();
        if (repeatsLastLeaf()) return leafAgain();
        memo_.valid = false;
        const Option& o = p_.option(*t_, t_->size - 1);
        std::pair<std::size_t, std::size_t> kept{o.firstPositive, o.values.size()};
        if (leafBound() < kInfinity) {
            const auto range = leafRange([&](std::size_t t) { return passing(t); },
                                         [&](std::size_t t) { return t_->size > 1 && reflectsWholeAt(t_->size - 2, t); });
            if (!range) return;  // see leftReflectingWhole
            kept = valuesWithin(t_->size - 1, range->first, range->second);
        }
        const auto [lo, hi] = kept;
        survivorCount_ = 0;
        for (std::size_t j = 0; j < o.firstPositive; ++j) survivors_[survivorCount_++] = j;
        for (std::size_t j = lo; j < hi; ++j) survivors_[survivorCount_++] = j;
        const std::size_t all = survivorCount_;
        std::size_t mostRejected = 0, mostAt = 0;
        for (std::size_t pos = 0; pos < order_.size() && survivorCount_ > 0; ++pos) {
            const std::size_t before = survivorCount_;
            if (stopping(survivorCount_)) return;
            screen(order_[pos], survivorCount_ == all && all == o.values.size());
            if (before - survivorCount_ > mostRejected) mostRejected = before - survivorCount_, mostAt = pos;
        }
        if (mostAt > 0) std::rotate(order_.begin(), order_.begin() + static_cast<std::ptrdiff_t>(mostAt),
                                    order_.begin() + static_cast<std::ptrdiff_t>(mostAt) + 1);
        if (survivorCount_ > 0) remember();
        // The order of a run is checked only for the values the screens leave: a filter, like
        // them, so in either order the same values are scored.
        survivorCount_ = keepFirstOrders(p_, *t_, choice_, std::span(survivors_).first(survivorCount_), leafEntries_);
        const std::size_t n = survivorCount_;
        for (std::size_t i = 0; i < n && !stopping(p_.targets()); ++i) score(survivors_[i]);
    }

    // Keeps the survivors whose figure at target t is within the bound.
    void screen(std::size_t t, bool whole) {
        const Reached before = beforeLeaf(t);
        const Impedance& z = before.z;
        const std::size_t last = t_->size - 1, n = survivorCount_;
        const Option& o = p_.option(*t_, last);
        const double* row = &p_.leafTables[last][static_cast<std::size_t>(t_->option[last])][t * o.values.size()];
        const double* params = row;
        if (!whole) {
            for (std::size_t i = 0; i < n; ++i) params_[i] = row[survivors_[i]];
            params = params_.data();
        }
        // The kernel knows the ideal parts only. Its rejections are sound for the power too, for
        // any share the antenna takes (see passing); what passes is scored exactly.
        if (z.open || p_.lossy()) std::fill_n(verdict_.begin(), n, lanes::kLeafExact);
        else lanes::active().leaf(listIndexOf(o.kind), z.r, z.x, params, n, thresholdsAt(t).limits, m2_.data(),
                                  verdict_.data());
        // What each value shows here is kept for its scoring: the kernel's square, which is the
        // ladder's own bit for bit where it passes, or the exact figure where it had to be
        // worked out. A value that survives every point is then scored without evaluating its
        // ladder again.
        double* square = &seenSquare_[t * widest_];
        double* exact = &seenExact_[t * widest_];
        std::size_t kept = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t j = survivors_[i];
            survivors_[kept] = j;
            square[j] = m2_[i];
            kept += verdict_[i] == lanes::kLeafPass ? 1 : 0;
            if (verdict_[i] == lanes::kLeafExact) [[unlikely]] {
                square[j] = std::numeric_limits<double>::quiet_NaN();
                exact[j] = leafFigure(t, j);
                kept += p_.rankOf(t, exact[j]) <= leafBound() ? 1 : 0;
            }
        }
        survivorCount_ = kept;
    }

    // The worst figure over the corners of the tolerance grid (see robustWorstOf).
    double robustWorst(std::size_t j) {
        PerSlot<double> values{};
        for (std::size_t m = 0; m + 1 < t_->size; ++m) values[m] = value(m);
        values[t_->size - 1] = p_.option(*t_, t_->size - 1).values[j];
        return robustWorstOf(p_, *t_, values, order_, leafBound(), [&](std::size_t n) { return stopping(n); });
    }

    // The exact figures of one ladder over every target point, abandoned at the first point
    // above the bound; with a tolerance, the corners only for a ladder whose nominal figures
    // pass, since the nominal ladder is one of its corners.
    // Every value scored has been screened at every point, so its figures are those the screens
    // kept (see screen).
    void score(std::size_t j) {
        const auto f = nominal(j);
        if (!f) return;
        double worst = f->worst;
        if (tolerant() && ((worst = robustWorst(j)) > leafBound() || stopped_)) return;
        offer(j, worst, f->mean);
    }
    bool tolerant() const { return p_.tolerance[0] || p_.tolerance[1]; }

    // The nominal worst and mean of value j, from what the screens kept; nullopt once a point
    // is beyond the bound. Kept in the memo while it holds (see remember).
    std::optional<Nominal> nominal(std::size_t j) {
        LeafMemo::Figures& kept = memo_.figures[j];
        if (memo_.valid && kept.state != LeafMemo::kUnknown)
            return kept.state == LeafMemo::kBeyond ? std::nullopt : std::optional(Nominal{kept.worst, kept.mean});
        double worst = -kInfinity, sum = 0;
        bool beyond = false;
        for (std::size_t t = 0; t < p_.targets() && !beyond; ++t) {
            const double m2 = seenSquare_[t * widest_ + j];
            const double f = m2 == m2 ? p_.figureOfSquare(t, m2, beforeLeaf(t).eta) : seenExact_[t * widest_ + j];
            const double r = p_.rankOf(t, f);
            beyond = r > leafBound();
            worst = std::max(worst, r);
            sum += f;
        }
        const double mean = sum / static_cast<double>(p_.targets());
        if (memo_.valid) kept = {worst, mean, beyond ? LeafMemo::kBeyond : LeafMemo::kKnown};
        return beyond ? std::nullopt : std::optional(Nominal{worst, mean});
    }

    // Offers the ladder of value j behind the chosen ones with its figures, unless it is
    // beaten by every ladder kept (see SharedBest::offer).
    void offer(std::size_t j, double worst, double mean) {
        if (worst > best_.bound()) return;  // beaten by every ladder kept
        Scored s{worst, mean, t_->size, {}, entries_, topology_, choice_};
        const std::size_t last = t_->size - 1;
        s.values[last] = static_cast<int>(j);
        if (t_->runStart[last] == last) s.entries[last] = p_.option(*t_, last).entries[j].front();
        else
            for (std::size_t m = t_->runStart[last]; m <= last; ++m) s.entries[m] = leafEntries_[j][m];
        for (std::size_t m = 0; m < t_->size; ++m) s.kinds[m] = listIndexOf(p_.kind(*t_, m));
        for (std::size_t m = t_->size; m < kMaxSlots; ++m) s.entries[m] = s.values[m] = 0;
        keep(s);
    }
    // Hands s on to the shared best, unless it is beaten by every ladder kept or ranks after the
    // last of them.
    void keep(const Scored& s) {
        if (s.worst > best_.bound() || (last_ && !better(s, *last_))) return;
        twins_.keep(s);
        // Offered a few at a time, as many as the answer holds, 64 at most: between offers the
        // bound is a little weaker than it could be, never wrong.
        pending_.push_back(s);
        if (pending_.size() >= std::min<std::size_t>(p_.best, 64)) flush();
        refreshBound();
    }

    // A leaf whose slots before it bring every target point to the very impedance (and share
    // passed on) that the last leaf screened to its end had, bit for bit: extreme values that
    // open, short or leave the point as it is do so with every value (a series 1e200 nH, a
    // shunt 1e-300 pF). Each value of the last slot then has the figures it had there, for
    // they are worked out from those points alone; only the entries of the ladder differ. So
    // the values the screens dropped there (beyond a bound that has only fallen since) are
    // beyond it now, and the others are judged again by their kept figures without the
    // ladder being evaluated; and when even the best of those figures, with the lowest
    // entries the chosen values allow, does not rank before the last ladder kept, no ladder of
    // the leaf can (the order of the answer compares them figure by figure, then entry by
    // entry, each no lower). Not with a tolerance: its corners depend on the values.
    bool repeatsLastLeaf() {
        // What a leaf bound to finite figures dropped, another may not drop.
        if (!memo_.valid || (memo_.finiteOnly && !finiteOnly_)) return false;
        if (memo_.beforeClass != Twins::kNone && memo_.beforeClass == leafClass()) return true;
        for (std::size_t t : order_)
            if (!sameReached(beforeLeaf(t), memo_.before[t], p_.objective == Objective::Power)) return false;
        return true;
    }
    int leafClass() const { return t_->size > 1 ? class_[t_->size - 2] : Twins::kNone; }
    void remember() {
        if (tolerant()) return;
        memo_.valid = true;
        memo_.finiteOnly = finiteOnly_;
        memo_.settled = false;
        memo_.beforeClass = leafClass();
        memo_.before.resize(p_.targets());
        for (std::size_t t = 0; t < p_.targets(); ++t) memo_.before[t] = beforeLeaf(t);
        memo_.survivors.assign(survivors_.begin(), survivors_.begin() + static_cast<std::ptrdiff_t>(survivorCount_));
        for (std::size_t j : memo_.survivors) memo_.figures[j].state = LeafMemo::kUnknown;
    }
    void leafAgain() {
        if (stopping(memo_.survivors.size())) return;
        if (!memo_.settled) {
            memo_.settled = true;
            memo_.any = false;
            for (std::size_t j : memo_.survivors) {
                const auto f = nominal(j);
                if (!f) continue;
                if (!memo_.any || f->worst < memo_.lowest.worst ||
                    (f->worst == memo_.lowest.worst && f->mean < memo_.lowest.mean))
                    memo_.lowest = *f;
                memo_.any = true;
            }
        }
        if (!memo_.any || (last_ && !better(lowestOfLeaf(memo_.lowest), *last_))) return;
        survivorCount_ = memo_.survivors.size();
        std::copy(memo_.survivors.begin(), memo_.survivors.end(), survivors_.begin());
        survivorCount_ = keepFirstOrders(p_, *t_, choice_, std::span(survivors_).first(survivorCount_), leafEntries_);
        for (std::size_t i = 0; i < survivorCount_; ++i)
            if (const auto f = nominal(survivors_[i])) offer(survivors_[i], f->worst, f->mean);
    }
    // No ladder of the leaf ranks before this: the lowest kept figures, the entries of the
    // closed runs before it as chosen, those of the run the last slot closes the lowest of
    // their values' (the run's order may take any), the last slot's below every entry.
    Scored lowestOfLeaf(Nominal figures) const {
        const std::size_t last = t_->size - 1, run = t_->runStart[last];
        Scored s{figures.worst, figures.mean, t_->size, {}, {}, topology_, {}};
        for (std::size_t m = 0; m < t_->size; ++m) {
            s.kinds[m] = listIndexOf(p_.kind(*t_, m));
            s.entries[m] = m < run    ? entries_[m]
                           : m < last ? p_.option(*t_, m).entries[static_cast<std::size_t>(choice_[m])].front()
                                      : std::numeric_limits<int>::min();
        }
        return s;
    }
    const Problem& p_;
    SharedBest& best_;
    JointScreen joint_;
    std::vector<Scored> pending_;  // scored, not yet offered
    std::optional<Scored> last_;    // the last ladder the shared list kept when this worker last offered
    LeafMemo memo_;
    Twins twins_;
    PerSlot<int> class_{};  // per slot before the last: the class of the points the choices leave
    // Whether the search is stopped, looked at after about kCheckEvery evaluations of a part at
    // a point (some tens of microseconds), so that a stop is honoured inside a piece, however
    // long the piece. A stopped search gives no answer, so where it stops changes none.
    bool stopping(std::size_t evaluations) {
        static constexpr std::size_t kCheckEvery = 4096;
        if (stopped_) return true;
        if ((sinceCheck_ += evaluations) < kCheckEvery) return false;
        sinceCheck_ = 0;
        return stopped_ = stop_.stop_requested();
    }

    bool started_ = false;
    std::size_t topology_ = 0;
    const Topology* t_ = nullptr;
    PerSlot<int> choice_{}, entries_{};
    PerSlot<bool> primed_{};  // choice_[m] has been made
    PerSlot<IndexRange> within_{};  // the values of each slot the piece takes
    PerSlot<std::uint32_t> generation_{1, 1, 1, 1};  // the stamps start at 0: nothing cached
    std::array<std::vector<Reached>, kMaxSlots - 1> cache_;
    std::array<std::vector<std::uint32_t>, kMaxSlots - 1> stamp_;
    std::vector<std::size_t> order_, survivors_;  // survivors_: the first survivorCount_ are the values left
    std::vector<int> reaching_;                    // see builtReaching
    std::vector<BlockBounds> bounds_;              // of the last slot's blocks at one point
    std::size_t survivorCount_ = 0;
    std::vector<double> params_, m2_;
    std::size_t widest_ = 0;                         // the most values a slot has
    std::vector<double> seenSquare_, seenExact_;     // per target and value of the last slot (see screen)
    std::vector<std::int64_t> verdict_;
    std::vector<PerSlot<int>> leafEntries_;  // per value of the last slot
    double bound_ = kInfinity;                        // the shared bound thresholds_ are of
    std::vector<Thresholds> thresholds_;              // per scale, of bound_
    std::vector<Thresholds> finiteOnlyThresholds_;    // per scale, of the largest finite figure
    std::vector<double> floors_;                      // per scale (see leftReflectingWhole)
    bool finiteOnly_ = false;  // the leaf walked is bound to finite figures (see infiniteLoses)
    std::stop_token stop_;
    std::size_t sinceCheck_ = 0;
    bool stopped_ = false;
};

}  // namespace

void walkPieces(const Walk& walk, const std::function<void()>& afterPiece) {
    Worker worker(walk.problem, walk.best, walk.stop);
    for (std::size_t piece; !walk.stop.stop_requested() && (piece = walk.next++) < walk.pieces.count;) {
        worker.run(walk.pieces.piece(piece));
        if (worker.stopped()) break;  // the piece is not done, so the search gives no answer
        worker.flush();
        ++walk.done;
        if (afterPiece) afterPiece();
    }
}

}  // namespace ostrelic::searching
