#pragma once
// The app clock with its tweens and timers. Everything that waits in the game waits here, so a
// screen that ends its tweens and timers also ends its pending steps. The clock follows real time
// in a window and advances only when told in headless runs and tests.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class Node;

// A token that timers and tweens can be bound to: when it ends (end() or destruction), they are
// cancelled without calling their callbacks. Every node and scene has one; components keep one
// as a member so nothing they started can call back into a deleted object.
class Lifetime {
public:
    Lifetime();
    ~Lifetime();
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    void end();  // cancels everything bound so far; the token can be bound to again afterwards
    std::weak_ptr<void> token() const { return token_; }

private:
    std::shared_ptr<int> token_;
};

enum class Easing {
    Linear,
    OutElastic,      // overshoots and settles
    ContinuousLoop,  // to the target and back to the start within `time`
    OutQuad,
    InQuad,
    InOutQuad,
    OutBack,
};

// The value of an easing at progress t (0..1): 0 at the start, 1 at the end
// (ContinuousLoop: 1 at the middle, 0 again at the end).
double ease(Easing e, double t);

using TweenId = std::uint64_t;
using TimerId = std::uint64_t;

// What a tween changes. Unset fields stay as they are.
struct TweenSpec {
    double time = 500;  // ms
    double delay = 0;   // ms
    std::optional<double> x{}, y{}, xScale{}, yScale{}, rotation{}, alpha{}, width{}, height{};
    Easing easing = Easing::Linear;
    int iterations = 1;  // 0 or below: forever
    std::string tag{};
    bool ambient = false;  // moves only to be looked at: held while nobody can see it
    std::function<void()> onStart{};
    std::function<void()> onComplete{};
    const Lifetime* owner = nullptr;  // besides the target node's own lifetime
    // Where the tween was made, so that what keeps a still screen awake can be named.
    const char* madeIn = __builtin_FILE();
    int madeAt = __builtin_LINE();
};

struct TimerSpec {
    double delay = 0;                          // ms between firings
    int count = 1;                             // 0 or below: forever
    std::function<void(int firing)> onFire{};  // firing counts from 1
    const Lifetime* owner = nullptr;
    std::string tag{};
    bool ambient = false;  // see TweenSpec
    // Where the timer was made (see TweenSpec).
    const char* madeIn = __builtin_FILE();
    int madeAt = __builtin_LINE();
};

class Timeline {
public:
    double now() const { return now_; }  // ms since the app started
    // Moves the clock forward, firing timers and stepping tweens in time order.
    void advance(double ms);

    // Tweens from the current values to the given ones (to), or from the given ones back to the current
    // (from).
    TweenId to(const std::shared_ptr<Node>& target, TweenSpec spec);
    TweenId from(const std::shared_ptr<Node>& target, TweenSpec spec);
    void cancelTween(TweenId id);
    void cancelTweens(const std::string& tag);
    void cancelTweens(const Node* target);
    void pauseTweens(const std::string& tag);
    void resumeTweens(const std::string& tag);
    void cancelAllTweens();
    // Holds every ambient tween and timer, those made while held too, until let go; they then
    // go on where they were, the held stretch not counting.
    void holdAmbient(bool held);
    bool ambientHeld() const;
    bool tweenActive(TweenId id) const;
    size_t activeTweenCount() const;

    TimerId timer(TimerSpec spec);
    // Shorthand: run `fn` once after `delay` ms, bound to `owner`.
    TimerId after(double delay, std::function<void()> fn, const Lifetime* owner = nullptr,
                  const char* madeIn = __builtin_FILE(), int madeAt = __builtin_LINE());
    void cancelTimer(TimerId id);
    void cancelTimers(const std::string& tag);
    void pauseTimer(TimerId id);
    void resumeTimer(TimerId id);
    // How long until the timer fires: the time left on its clock, which a pause stops; nothing
    // for a timer that is not there. A screen counts whole seconds with one timer due at the end
    // of the count instead of one that fires every second.
    std::optional<double> timerDueIn(TimerId id) const;
    // The timer fires `ms` from now instead (from its resume when paused), then as before.
    void delayTimer(TimerId id, double ms);
    void cancelAllTimers();
    bool timerActive(TimerId id) const;
    size_t activeTimerCount() const;
    // How long the clock can sleep: 0 while a tween moves something (every frame counts), the time
    // to the next timer or to a delayed tween's start otherwise, nothing when nothing is scheduled.
    std::optional<double> idleFor() const;
    // What `idleFor` waits for, named by where it was made ("tween src/x.cpp:12 tag",
    // "timer src/y.cpp:40"), or "" when nothing is scheduled: what wakes a still screen.
    std::string nextDue() const;

    Timeline();
    ~Timeline();
    // Back to time 0 with nothing scheduled.
    void resetForTests();

private:
    struct Impl;
    TweenId addTween(const std::shared_ptr<Node>& target, TweenSpec spec, bool fromMode);
    std::unique_ptr<Impl> impl_;
    double now_ = 0;
};

// The app's one timeline.
Timeline& timeline();

// The reasons to hold ambient motion (what moves only to be looked at: eyes that glance about, a
// button that pulses, a trunk that sniffs): a modal overlay covers the screen, or the window is
// hidden. The scene manager and the window's loop report them.
void setAmbientCovered(bool covered);
void setWindowHidden(bool hidden);

}  // namespace engine
