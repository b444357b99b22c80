/*
 * Runs the game's tweens and timers on a millisecond clock that moves only when advance is called.
 * Each tween or timer is an entry in one of two id-ordered maps, and advance walks from one event
 * time to the next, placing node fields and running callbacks until the target time is reached.
 * Entries hold weak tokens taken from a Lifetime, so they stop counting as live once the node or
 * owner behind them ends. Cancelling only marks an entry, and the purge at the end of advance
 * removes it. Ambient entries can also be held together while the scene is covered or the window
 * hidden.
 */
#include "platform/timeline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <vector>

#include "platform/core_deferred.h"
#include "platform/display.h"

namespace engine {

Lifetime::Lifetime() : token_(std::make_shared<int>(0)) {}
Lifetime::~Lifetime() = default;
// Dropping the old token expires the weak pointers that tweens and timers took from it. Putting a
// fresh one in its place lets the same Lifetime own new entries afterwards.
void Lifetime::end() {
    token_ = std::make_shared<int>(0);
}

// Maps progress to the blend factor between a tween's begin and end values. Progress is clamped
// first, so a late step cannot run past the end, but the elastic and back curves can still return
// more than 1 on the way.
double ease(Easing e, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (e) {
        case Easing::Linear:
            return t;
        case Easing::OutElastic: {
            // The ends are returned exactly because the formula only comes close to them: at t = 1
            // the sine is 0.5 and the result is 1 + 0.5 / 1024, about 1.0005.
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            // Amplitude 1, period 0.3 of the duration: the usual elastic settle.
            const double period = 0.3;
            // The quarter-period shift makes the sine -1 at t = 0, so the curve sets out from 1 -
            // 1 = 0.
            return std::pow(2.0, -10.0 * t) * std::sin((t - period / 4) * (2 * std::numbers::pi) / period) +
                   1;
        }
        case Easing::ContinuousLoop:
            // Goes out and back within one iteration: 0.25 gives 0.5, 0.5 gives 1, and 1 gives 0.
            // A tween with this easing therefore finishes on its begin values.
            return t < 0.5 ? 2 * t : 2 - 2 * t;
        case Easing::OutQuad:
            return t * (2 - t);
        case Easing::InQuad:
            return t * t;
        case Easing::InOutQuad:
            return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Easing::OutBack: {
            if (t <= 0) return 0;  // the polynomial misses the ends by a rounding error
            if (t >= 1) return 1;
            const double s = 1.70158;
            double u = t - 1;
            // Overshoots before settling: at t = 0.5, u is -0.5 and the result is 0.25 * 0.35079 +
            // 1, about 1.088.
            return u * u * ((s + 1) * u + s) + 1;
        }
    }
    return t;
}

namespace {

// The node fields a tween can drive, in one fixed order.
constexpr int kFieldCount = 8;
// The index order must match specField, since callers use one index for both. The default case
// stands for index 7, so a new field needs a case in both functions and a larger kFieldCount.
double* fieldOf(Node& n, int i) {
    switch (i) {
        case 0:
            return &n.x;
        case 1:
            return &n.y;
        case 2:
            return &n.xScale;
        case 3:
            return &n.yScale;
        case 4:
            return &n.rotation;
        case 5:
            return &n.alpha;
        case 6:
            return &n.width;
        default:
            return &n.height;
    }
}
std::optional<double>& specField(TweenSpec& s, int i) {
    switch (i) {
        case 0:
            return s.x;
        case 1:
            return s.y;
        case 2:
            return s.xScale;
        case 3:
            return s.yScale;
        case 4:
            return s.rotation;
        case 5:
            return s.alpha;
        case 6:
            return s.width;
        default:
            return s.height;
    }
}

// An empty weak_ptr also reads as expired, so `bound` is what tells an entry without an owner,
// which stays alive, from one whose owner has ended.
bool tokenAlive(const std::weak_ptr<void>& w, bool bound) {
    return !bound || !w.expired();
}

}  // namespace

// The state behind Timeline. Callbacks may add entries while advance is running; std::map keeps
// references and iterators to the other entries valid when that happens.
struct Timeline::Impl {
    struct Tween {
        // Weak, so a running tween does not keep its node in existence.
        std::weak_ptr<Node> target;
        std::weak_ptr<void> targetToken;
        std::weak_ptr<void> ownerToken;
        bool hasOwner = false;
        TweenSpec spec;
        bool fromMode = false;
        double startTime = 0;  // when the delay ends; moved forward by pauses
        // Indexed as in fieldOf, and meaningful only for fields set in the spec. addTween fills
        // both arrays for a "from" tween; otherwise advance fills them when the tween starts.
        double begin[kFieldCount] = {};
        double end[kFieldCount] = {};
        bool started = false;
        int iterationsDone = 0;
        bool paused = false;
        bool heldPause = false;  // paused by holdAmbient, not by its owner
        double pausedAt = 0;
        bool cancelled = false;
        std::uint64_t zeroWaitSerial = 0;  // zero-length tweens wait for the next advance
        bool zeroLength = false;
    };
    struct Timer {
        TimerSpec spec;
        std::weak_ptr<void> ownerToken;
        bool hasOwner = false;
        double due = 0;
        int fired = 0;
        bool paused = false;
        bool heldPause = false;  // paused by holdAmbient, not by its owner
        // The wait left over, used only while paused. During that time `due` is out of date, and
        // resumeTimer works it out again.
        double remaining = 0;
        bool cancelled = false;
        std::uint64_t zeroWaitSerial = 0;
    };

    // Shared by tweens and timers, so comparing ids gives creation order across both maps. It
    // starts at 1, which leaves 0 free to mean "no tween".
    std::uint64_t nextId = 1;
    std::uint64_t advanceSerial = 0;
    std::map<std::uint64_t, Tween> tweens;  // ordered by id: creation order breaks ties
    std::map<std::uint64_t, Timer> timers;
    bool ambientHeld = false;

    // A node can still be referenced after its lifetime was ended, so both the pointer and the
    // token taken from it are checked.
    bool tweenLive(const Tween& t) const {
        if (t.cancelled || t.target.expired()) return false;
        if (t.targetToken.expired()) return false;
        return tokenAlive(t.ownerToken, t.hasOwner);
    }
    bool timerLive(const Timer& t) const { return !t.cancelled && tokenAlive(t.ownerToken, t.hasOwner); }

    // A zero-length item created during an advance runs in the next one, so chains of them
    // cannot spin forever inside one call.
    bool eligible(std::uint64_t serial) const { return serial < advanceSerial; }

    // For a started tween this is the end of the current iteration, counted from startTime rather
    // than from the last step, so uneven advances add no drift. With startTime 100, time 200 and
    // one iteration done, it is 100 + 200 * 2 = 500.
    double tweenNextEvent(const Tween& t) const {
        if (!t.started)
            return t.zeroLength && !eligible(t.zeroWaitSerial) ? std::numeric_limits<double>::infinity()
                                                               : t.startTime;
        return t.startTime + std::max(t.spec.time, 0.0) * (t.iterationsDone + 1);
    }
    double timerNextEvent(const Timer& t) const {
        if (t.spec.delay <= 0 && !eligible(t.zeroWaitSerial)) return std::numeric_limits<double>::infinity();
        return t.due;
    }

    void purge() {
        std::erase_if(tweens, [&](const auto& kv) { return !tweenLive(kv.second); });
        std::erase_if(timers, [&](const auto& kv) { return !timerLive(kv.second); });
    }

    // Places every running tween's values at time `now`.
    void stepTweens(double now) {
        // A tween still in its delay is skipped and leaves its node alone. tweenLive has just
        // checked the target, so the lock below yields a node.
        for (auto& [id, t] : tweens) {
            if (!t.started || t.paused || !tweenLive(t)) continue;
            auto node = t.target.lock();
            double duration = std::max(t.spec.time, 0.0);
            double iterStart = t.startTime + duration * t.iterationsDone;
            // With startTime 100, duration 200 and one iteration done, iterStart is 300, and at
            // time 400 p is 0.5. A zero duration counts as complete, which also avoids dividing by
            // zero.
            double p = duration > 0 ? (now - iterStart) / duration : 1;
            double k = ease(t.spec.easing, p);
            for (int i = 0; i < kFieldCount; ++i) {
                if (!specField(t.spec, i)) continue;
                *fieldOf(*node, i) = t.begin[i] + (t.end[i] - t.begin[i]) * k;
            }
        }
    }
};

Timeline::Timeline() : impl_(std::make_unique<Impl>()) {}
Timeline::~Timeline() = default;

Timeline& timeline() {
    // Never destroyed: scenes still alive when the process ends (an in-process test that exits
    // with a level open) must find the engine they tear down with, whatever order the statics go in.
    static Timeline& t = *new Timeline;
    return t;
}

// Each pass finds the earliest event up to the target, moves the clock there, places the tweens
// and then handles what is due. A long step therefore fires the same events in the same order as
// several short ones would, apart from zero-length items, which wait for another call.
void Timeline::advance(double ms) {
    DispatchGuard guard;
    Impl& m = *impl_;
    ++m.advanceSerial;
    double target = now_ + std::max(ms, 0.0);
    for (;;) {
        // The earliest thing that happens at or before the target time.
        double at = std::numeric_limits<double>::infinity();
        for (auto& [id, t] : m.tweens)
            if (!t.paused && m.tweenLive(t)) at = std::min(at, m.tweenNextEvent(t));
        for (auto& [id, t] : m.timers)
            if (!t.paused && m.timerLive(t)) at = std::min(at, m.timerNextEvent(t));
        // Infinity, meaning that nothing is waiting, fails this test too and ends the loop.
        if (!(at <= target)) break;
        // An event can lie before the current time, for instance a zero-length item that had to
        // wait for this call. The clock must not go back for it.
        now_ = std::max(now_, at);
        // Tweens are placed before any callback runs, so callbacks see node values that belong to
        // the event's time.
        m.stepTweens(now_);

        // Everything due now, in creation order; callbacks may add, cancel or delete anything,
        // so work from a list of ids and look each one up again.
        std::vector<std::pair<std::uint64_t, bool>> due;  // id, isTween
        for (auto& [id, t] : m.tweens)
            if (!t.paused && m.tweenLive(t) && m.tweenNextEvent(t) <= now_) due.push_back({id, true});
        for (auto& [id, t] : m.timers)
            if (!t.paused && m.timerLive(t) && m.timerNextEvent(t) <= now_) due.push_back({id, false});
        // The pairs sort by id first, which merges tweens and timers into one creation order.
        std::sort(due.begin(), due.end());
        for (auto [id, isTween] : due) {
            if (isTween) {
                auto it = m.tweens.find(id);
                // An earlier callback in this pass may have removed, paused or cancelled this
                // entry since the list was made.
                if (it == m.tweens.end() || it->second.paused || !m.tweenLive(it->second)) continue;
                Impl::Tween& t = it->second;
                if (m.tweenNextEvent(t) > now_) continue;
                auto node = t.target.lock();
                if (!t.started) {
                    t.started = true;
                    for (int i = 0; i < kFieldCount; ++i) {
                        if (!specField(t.spec, i)) continue;
                        // Begin values are read when the delay ends, not when the tween was added,
                        // so a delayed tween carries on from wherever an earlier one left the
                        // node.
                        if (!t.fromMode) {
                            t.begin[i] = *fieldOf(*node, i);
                            t.end[i] = *specField(t.spec, i);
                        }
                    }
                    if (t.spec.onStart) {
                        // Called through a copy, so the call does not depend on the entry staying
                        // in the map.
                        auto cb = t.spec.onStart;
                        cb();
                    }
                    continue;  // its end is a later event (or the next pass for zero time)
                }
                // An iteration ends: land exactly on its final values.
                double finalK = ease(t.spec.easing, 1);
                // finalK is 1 for most curves but 0 for ContinuousLoop, which puts the node back
                // at its begin values.
                for (int i = 0; i < kFieldCount; ++i)
                    if (specField(t.spec, i))
                        *fieldOf(*node, i) = t.begin[i] + (t.end[i] - t.begin[i]) * finalK;
                ++t.iterationsDone;
                bool forever = t.spec.iterations <= 0 && t.spec.time > 0;
                // With iterations = 3 the first two ends go round again and the third completes. A
                // count of zero or less repeats until cancelled, provided the tween has a length.
                if (forever || t.iterationsDone < std::max(t.spec.iterations, 1)) continue;
                // The callback is moved out and the entry erased before the call, so inside
                // onComplete tweenActive is already false for this id. `t` must not be used after
                // the erase.
                auto cb = std::move(t.spec.onComplete);
                m.tweens.erase(it);
                if (cb) cb();
            } else {
                auto it = m.timers.find(id);
                if (it == m.timers.end() || it->second.paused || !m.timerLive(it->second)) continue;
                Impl::Timer& t = it->second;
                // An earlier callback may have pushed this timer back with delayTimer.
                if (m.timerNextEvent(t) > now_) continue;
                // Firings are numbered from 1, and a spec count of zero or less never reaches its
                // last one.
                int firing = ++t.fired;
                bool last = t.spec.count > 0 && firing >= t.spec.count;
                auto cb = t.spec.onFire;
                if (last) {
                    m.timers.erase(it);
                } else {
                    // now_ is the event's time here, not the end of the step: a repeating 100 ms
                    // timer started at 0 fires at 100 and 200 within one advance of 250, and is
                    // next due at 300.
                    t.due = now_ + std::max(t.spec.delay, 0.0);
                    // Makes a repeating timer with no delay fire at most once per advance instead
                    // of holding the loop here for ever.
                    t.zeroWaitSerial = m.advanceSerial;
                }
                if (cb) cb(firing);
            }
        }
    }
    now_ = target;
    // Covers the stretch between the last event and the target, where tweens move but nothing
    // falls due.
    m.stepTweens(now_);
    m.purge();
}

TweenId Timeline::addTween(const std::shared_ptr<Node>& target, TweenSpec spec, bool fromMode) {
    Impl& m = *impl_;
    double now = now_;
    Impl::Tween t;
    t.target = target;
    t.targetToken = target->lifetime().token();
    if (spec.owner) {
        t.ownerToken = spec.owner->token();
        t.hasOwner = true;
    }
    if (spec.time <= 0) spec.iterations = 1;  // a zero-length loop would never end
    t.startTime = now + std::max(spec.delay, 0.0);
    // A tween with a delay but no length is not held back by the serial, because its start already
    // lies later on the clock.
    t.zeroLength = spec.delay <= 0 && spec.time <= 0;
    t.zeroWaitSerial = m.advanceSerial;
    t.fromMode = fromMode;
    if (fromMode) {
        // The node jumps to the given values now and travels back to where it was.
        for (int i = 0; i < kFieldCount; ++i) {
            if (!specField(spec, i)) continue;
            // Must be read before the field is overwritten: with x at 100 and 20 in the spec, end
            // becomes 100, begin 20, and the node shows 20 at once, even during a delay.
            t.end[i] = *fieldOf(*target, i);
            t.begin[i] = *specField(spec, i);
            *fieldOf(*target, i) = t.begin[i];
        }
    }
    // Added during a hold, the tween starts out paused, so its delay begins to count only when the
    // hold ends.
    if (spec.ambient && m.ambientHeld) {
        t.paused = t.heldPause = true;
        t.pausedAt = now;
    }
    t.spec = std::move(spec);
    TweenId id = m.nextId++;
    m.tweens.emplace(id, std::move(t));
    return id;
}

TweenId Timeline::to(const std::shared_ptr<Node>& target, TweenSpec spec) {
    if (!target) return 0;
    return addTween(target, std::move(spec), false);
}

TweenId Timeline::from(const std::shared_ptr<Node>& target, TweenSpec spec) {
    if (!target) return 0;
    return addTween(target, std::move(spec), true);
}

// Only marks the entry, which makes it harmless for a callback to cancel tweens that advance is
// still working through. tweenActive reports false at once.
void Timeline::cancelTween(TweenId id) {
    auto it = impl_->tweens.find(id);
    if (it != impl_->tweens.end()) it->second.cancelled = true;
}

void Timeline::cancelTweens(const std::string& tag) {
    for (auto& [id, t] : impl_->tweens)
        if (t.spec.tag == tag) t.cancelled = true;
}

void Timeline::cancelTweens(const Node* target) {
    for (auto& [id, t] : impl_->tweens) {
        auto n = t.target.lock();
        if (!n || n.get() == target) t.cancelled = true;
    }
}

void Timeline::pauseTweens(const std::string& tag) {
    for (auto& [id, t] : impl_->tweens) {
        // Tweens already paused are passed over so that pausedAt keeps the moment they really
        // stopped.
        if (t.spec.tag != tag || t.paused) continue;
        t.paused = true;
        t.pausedAt = now_;
    }
}

void Timeline::resumeTweens(const std::string& tag) {
    for (auto& [id, t] : impl_->tweens) {
        if (t.spec.tag != tag || !t.paused) continue;
        t.paused = false;
        // Started at 100 and paused at 300, a tween is 200 ms in. Resumed at 500, its startTime
        // becomes 300, so it is still 200 ms in.
        t.startTime += now_ - t.pausedAt;  // the paused stretch does not count
    }
}

void Timeline::holdAmbient(bool held) {
    if (held == impl_->ambientHeld) return;
    impl_->ambientHeld = held;
    // Only what runs is held, and only what the hold paused goes on when it ends: a timer its
    // owner paused stays paused.
    for (auto& [id, t] : impl_->tweens) {
        if (!t.spec.ambient) continue;
        if (held && !t.paused) {
            t.paused = t.heldPause = true;
            t.pausedAt = now_;
        } else if (!held && t.heldPause) {
            t.paused = t.heldPause = false;
            t.startTime += now_ - t.pausedAt;  // the held stretch does not count
        }
    }
    for (auto& [id, t] : impl_->timers) {
        if (!t.spec.ambient) continue;
        if (held && !t.paused) {
            // The flag is set only after this call, because pauseTimer takes a set heldPause to
            // mean that the owner is now pausing a held timer.
            pauseTimer(id);
            t.heldPause = true;
        } else if (!held && t.heldPause) {
            // Cleared first because resumeTimer ignores held timers. ambientHeld must also be
            // false by now, or resumeTimer would hold the timer again.
            t.heldPause = false;
            resumeTimer(id);
        }
    }
}

bool Timeline::ambientHeld() const {
    return impl_->ambientHeld;
}

namespace {
// Two independent reasons to hold ambient entries. They are kept apart so that the end of one does
// not release a hold the other still needs.
struct AmbientReasons {
    bool covered = false;
    bool hidden = false;
};
AmbientReasons& ambientReasons() {
    static AmbientReasons r;
    return r;
}
void holdAmbient() {
    const AmbientReasons& r = ambientReasons();
    timeline().holdAmbient(r.covered || r.hidden);
}
}  // namespace

void setAmbientCovered(bool covered) {
    ambientReasons().covered = covered;
    holdAmbient();
}

void setWindowHidden(bool hidden) {
    if (ambientReasons().hidden == hidden) return;
    ambientReasons().hidden = hidden;
    holdAmbient();
}

void Timeline::cancelAllTweens() {
    for (auto& [id, t] : impl_->tweens) t.cancelled = true;
}

bool Timeline::tweenActive(TweenId id) const {
    auto it = impl_->tweens.find(id);
    return it != impl_->tweens.end() && impl_->tweenLive(it->second);
}

// The milliseconds until something next needs the clock, or nothing when no unpaused entry is
// waiting. At time 1000, with a tween starting at 1250 and a timer due at 1100, the answer is 100.
std::optional<double> Timeline::idleFor() const {
    std::optional<double> wait;
    auto consider = [&](double at) {
        const double ms = std::max(0.0, at - now_);
        if (!wait || ms < *wait) wait = ms;
    };
    for (const auto& [id, t] : impl_->tweens) {
        if (!impl_->tweenLive(t) || t.paused) continue;
        // A started tween changes its node continuously, so there is no time to sit idle.
        if (t.started) return 0.0;
        consider(t.startTime);
    }
    for (const auto& [id, t] : impl_->timers) {
        if (!impl_->timerLive(t) || t.paused) continue;
        consider(t.due);
    }
    return wait;
}

namespace {
// Builds a label such as "timer src/platform/a.cpp:12 tag" from a path like
// "/work/src/platform/a.cpp". A null file shows as "?".
std::string madeWhere(const char* kind, const char* file, int line, const std::string& tag) {
    std::string where = file ? file : "?";
    // The part of the path from the source tree's top folder on: short and still unambiguous.
    if (const auto at = where.rfind("/src/"); at != std::string::npos) where = where.substr(at + 1);
    std::string out = std::string(kind) + " " + where + ":" + std::to_string(line);
    if (!tag.empty()) out += " " + tag;
    return out;
}
}  // namespace

// Names the entry that decides idleFor, following the same rules: a started tween wins outright,
// otherwise the earliest start or due time does. On a tie a tween is preferred to a timer, and the
// result is empty when nothing is waiting.
std::string Timeline::nextDue() const {
    std::string name;
    double first = std::numeric_limits<double>::infinity();
    for (const auto& [id, t] : impl_->tweens) {
        if (!impl_->tweenLive(t) || t.paused) continue;
        if (t.started) return madeWhere("tween", t.spec.madeIn, t.spec.madeAt, t.spec.tag);
        if (t.startTime < first) {
            first = t.startTime;
            name = madeWhere("tween start", t.spec.madeIn, t.spec.madeAt, t.spec.tag);
        }
    }
    for (const auto& [id, t] : impl_->timers) {
        if (!impl_->timerLive(t) || t.paused || t.due >= first) continue;
        first = t.due;
        name = madeWhere("timer", t.spec.madeIn, t.spec.madeAt, t.spec.tag);
    }
    return name;
}

// Includes tweens that are paused or still in their delay, but not cancelled ones awaiting the
// purge.
size_t Timeline::activeTweenCount() const {
    size_t n = 0;
    for (auto& [id, t] : impl_->tweens) n += impl_->tweenLive(t) ? 1 : 0;
    return n;
}

TimerId Timeline::timer(TimerSpec spec) {
    Impl::Timer t;
    if (spec.owner) {
        t.ownerToken = spec.owner->token();
        t.hasOwner = true;
    }
    t.due = now_ + std::max(spec.delay, 0.0);
    t.zeroWaitSerial = impl_->advanceSerial;
    if (spec.ambient && impl_->ambientHeld) {
        t.paused = t.heldPause = true;
        // A timer made during a hold keeps its whole delay for when the hold ends.
        t.remaining = std::max(spec.delay, 0.0);
    }
    t.spec = std::move(spec);
    TimerId id = impl_->nextId++;
    impl_->timers.emplace(id, std::move(t));
    return id;
}

TimerId Timeline::after(double delay, std::function<void()> fn, const Lifetime* owner, const char* madeIn,
                        int madeAt) {
    TimerSpec s;
    s.madeIn = madeIn;
    s.madeAt = madeAt;
    s.delay = delay;
    s.count = 1;
    s.owner = owner;
    // Drops the firing number, which a one-shot callback has no use for, and tolerates an empty
    // function.
    s.onFire = [fn = std::move(fn)](int) {
        if (fn) fn();
    };
    return timer(std::move(s));
}

void Timeline::cancelTimer(TimerId id) {
    auto it = impl_->timers.find(id);
    if (it != impl_->timers.end()) it->second.cancelled = true;
}

void Timeline::cancelTimers(const std::string& tag) {
    for (auto& [id, t] : impl_->timers)
        if (t.spec.tag == tag) t.cancelled = true;
}

void Timeline::pauseTimer(TimerId id) {
    auto it = impl_->timers.find(id);
    if (it == impl_->timers.end()) return;
    if (it->second.heldPause) {
        it->second.heldPause = false;  // its owner's pause now: the hold's end leaves it paused
        return;
    }
    if (it->second.paused) return;
    it->second.paused = true;
    it->second.remaining = std::max(it->second.due - now_, 0.0);
}

void Timeline::resumeTimer(TimerId id) {
    auto it = impl_->timers.find(id);
    if (it == impl_->timers.end() || !it->second.paused || it->second.heldPause) return;
    if (it->second.spec.ambient && impl_->ambientHeld) {
        it->second.heldPause = true;  // goes on when the hold ends
        return;
    }
    it->second.paused = false;
    // A timer due at 500 and paused at 300 has 200 left. Resumed at 900, it is due at 1100.
    it->second.due = now_ + it->second.remaining;
}

std::optional<double> Timeline::timerDueIn(TimerId id) const {
    auto it = impl_->timers.find(id);
    if (it == impl_->timers.end() || !impl_->timerLive(it->second)) return std::nullopt;
    const Impl::Timer& t = it->second;
    return t.paused ? t.remaining : std::max(t.due - now_, 0.0);
}

// Replaces the current wait rather than adding to it: at time 1000 with ms = 200 the timer is due
// at 1200, whatever was left before. Later firings of a repeating timer go back to the spec's
// delay.
void Timeline::delayTimer(TimerId id, double ms) {
    auto it = impl_->timers.find(id);
    if (it == impl_->timers.end()) return;
    Impl::Timer& t = it->second;
    ms = std::max(ms, 0.0);
    if (t.paused)
        t.remaining = ms;
    else
        t.due = now_ + ms;
    // Matters for a timer whose spec has no delay: moved from inside a callback, it waits for a
    // later advance.
    t.zeroWaitSerial = impl_->advanceSerial;
}

void Timeline::cancelAllTimers() {
    for (auto& [id, t] : impl_->timers) t.cancelled = true;
}

bool Timeline::timerActive(TimerId id) const {
    auto it = impl_->timers.find(id);
    return it != impl_->timers.end() && impl_->timerLive(it->second);
}

size_t Timeline::activeTimerCount() const {
    size_t n = 0;
    for (auto& [id, t] : impl_->timers) n += impl_->timerLive(t) ? 1 : 0;
    return n;
}

// Drops the entries without running their callbacks and numbers from 1 again, so an id kept from
// before may name a new entry.
void Timeline::resetForTests() {
    impl_ = std::make_unique<Impl>();
    now_ = 0;
    // Has to go with the new Impl, which starts with no hold. A leftover `hidden` would make
    // setWindowHidden(true) return early and leave ambient entries running.
    ambientReasons() = {};
}

}  // namespace engine
