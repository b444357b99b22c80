/*
 * Raw touches become calls of the nodes' onTouch handlers here, and scroll views, themselves such
 * nodes, turn them into content movement. dispatch keeps one record per finger that is down: a
 * Began makes it, an Ended or Cancelled erases it. A drag starts in beginDrag, from the view's own
 * Began or from takeFocus when a child's touch is handed over, follows the Moved samples, and ends
 * in settle, which may start a tween. Handlers may call back into the router, so records are found
 * again by id after handlers have run. Views reach their router through `dispatching`, or
 * touches() outside a dispatch.
 */
#include "platform/input.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "platform/core_deferred.h"
#include "platform/timeline.h"

namespace engine {

namespace {
// The router whose dispatch is on the stack; scroll views hand touches over through it.
TouchRouter* dispatching = nullptr;

// A node counts as under itself. One that is still alive but detached from the tree fails the
// test, and so does null.
bool isUnder(const Node* n, const Group* root) {
    for (const Node* p = n; p; p = p->parent())
        if (p == root) return true;
    return false;
}
}  // namespace

struct TouchRouter::Impl {
    // The references are weak so that a finger never keeps a removed node alive; an expired one
    // counts as none.
    struct Finger {
        std::weak_ptr<Node> focus;
        std::weak_ptr<Node> owner;  // took the began (or the focus last)
        Point start;
        Point last;
    };
    Group* root = nullptr;
    std::map<int, Finger> fingers;
    // Lets cancelAll, called from inside that delivery, tell this finger from the others.
    std::optional<int> ending;  // the finger whose end is being delivered right now
};

TouchRouter::TouchRouter(Group& root) : impl_(std::make_shared<Impl>()) {
    impl_->root = &root;
}

TouchRouter& touches() {
    // Never destroyed: scenes still alive when the process ends (an in-process test that exits
    // with a level open) must find the engine they tear down with, whatever order the statics go in.
    static TouchRouter& r = *new TouchRouter(stage());
    return r;
}

namespace {
// The event is taken by value so that each node gets its own `target`. A node without a handler
// counts as not consuming, and the touch goes on to the next one.
bool deliver(const std::shared_ptr<Node>& n, TouchEvent e) {
    if (!n || !n->onTouch) return false;
    e.target = n.get();
    auto handler = n->onTouch;  // the handler may replace itself
    return handler(e);
}

// The nearest enclosing view whose threshold is passed along an axis it scrolls wins, so a
// sideways drag can pass a vertical list and reach a horizontal one around it. Each axis is
// measured alone and strictly: with a threshold of 10, a move of (8, 8) or (10, 0) stays with the
// child, (11, 0) goes over. A receiver that is itself a scroll view keeps its finger.
ScrollView* scrollViewTakingOver(Node* receiver, Point start, Point pos) {
    if (!receiver || receiver->kind() == NodeKind::ScrollView) return nullptr;
    for (Group* p = receiver->parent(); p; p = p->parent()) {
        if (p->kind() != NodeKind::ScrollView) continue;
        auto* sv = static_cast<ScrollView*>(p);
        const auto& o = sv->options();
        if (o.handOverThreshold <= 0) continue;
        if ((o.horizontal && std::abs(pos.x - start.x) > o.handOverThreshold) ||
            (o.vertical && std::abs(pos.y - start.y) > o.handOverThreshold))
            return sv;
    }
    return nullptr;
}
}  // namespace

void TouchRouter::dispatch(TouchPhase phase, int id, Point pos, double time) {
    DispatchGuard guard;
    TouchRouter* outer = dispatching;
    dispatching = this;
    struct Restore {
        TouchRouter* prev;
        ~Restore() { dispatching = prev; }
    } restore{outer};
    // Holds the finger records until this call returns, whatever the handlers do to the router.
    auto keepImpl = impl_;
    Impl& m = *keepImpl;

    TouchEvent e;
    e.phase = phase;
    e.id = id;
    e.pos = pos;
    e.time = time;

    if (phase == TouchPhase::Began) {
        if (m.fingers.count(id)) cancelFinger(id, time);  // its end was lost
        m.fingers[id] = Impl::Finger{{}, {}, pos, pos};
        e.start = pos;
        // Snapshot: handlers may change the tree while the touch travels down it.
        std::vector<std::weak_ptr<Node>> hits;
        for (Node* n : hitTest(*m.root, pos)) hits.push_back(n->weak_from_this());
        for (auto& w : hits) {
            auto n = w.lock();
            // An earlier handler in this loop may have destroyed, disabled or detached the node.
            if (!n || !n->touchEnabled || !isUnder(n.get(), m.root)) continue;
            if (deliver(n, e)) {
                auto it = m.fingers.find(id);
                // A handler that called setFocus has already set the owner, perhaps to another
                // node; that choice must stand.
                if (it != m.fingers.end() && it->second.owner.expired()) it->second.owner = n;
                break;
            }
        }
        return;
    }

    auto it = m.fingers.find(id);
    if (it == m.fingers.end()) return;
    it->second.last = pos;
    e.start = it->second.start;

    if (phase == TouchPhase::Moved) {
        auto receiver = it->second.focus.lock();
        if (!receiver) receiver = it->second.owner.lock();
        // Done before delivery, so this same Moved already goes to the view as the focused node,
        // and the child gets Cancelled in its place.
        if (ScrollView* sv = scrollViewTakingOver(receiver.get(), e.start, pos)) {
            auto keep = sv->shared_from_this();
            sv->takeFocus(e);
        }
    }

    // The hand-over ran the child's handler and the view's listener, either of which may have
    // dropped the finger.
    it = m.fingers.find(id);
    if (it == m.fingers.end()) return;
    const bool last = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
    // Puts back the earlier value on leaving, so an end dispatched from within another end's
    // handler does not wipe the outer one.
    struct Ending {
        std::optional<int>& slot;
        std::optional<int> before;
        ~Ending() { slot = before; }
    } ending{m.ending, m.ending};
    if (last) m.ending = id;
    auto focused = it->second.focus.lock();
    // A focused node that has left the tree gets nothing; the touch then falls to whatever lies
    // under the finger.
    if (focused && isUnder(focused.get(), m.root)) {
        deliver(focused, e);
    } else {
        std::vector<std::weak_ptr<Node>> hits;
        for (Node* n : hitTest(*m.root, pos)) hits.push_back(n->weak_from_this());
        for (auto& w : hits) {
            auto n = w.lock();
            if (!n || !n->touchEnabled || !isUnder(n.get(), m.root)) continue;
            if (deliver(n, e)) break;
        }
    }
    if (last) m.fingers.erase(id);
}

// Only a focused node is told; one that merely took the began is not. The record goes before the
// delivery, so a handler calling back finds the finger already gone.
void TouchRouter::cancelFinger(int id, double time) {
    auto it = impl_->fingers.find(id);
    if (it == impl_->fingers.end()) return;
    auto target = it->second.focus.lock();
    TouchEvent e;
    e.phase = TouchPhase::Cancelled;
    e.id = id;
    e.pos = it->second.last;
    e.start = it->second.start;
    e.time = time;
    impl_->fingers.erase(it);
    if (target) deliver(target, e);
}

// `node` must stay alive while the old node's handler runs; takeFocus holds its view for that
// reason. Focusing the node that already has the finger sends nothing.
void TouchRouter::setFocus(Node* node, int id) {
    DispatchGuard guard;
    auto keepImpl = impl_;
    auto it = keepImpl->fingers.find(id);
    if (it == keepImpl->fingers.end()) return;
    if (!node) {
        it->second.focus.reset();
        return;
    }
    auto old = it->second.focus.lock();
    if (!old) old = it->second.owner.lock();
    if (old && old.get() != node) {
        TouchEvent e;
        e.phase = TouchPhase::Cancelled;
        e.id = id;
        e.pos = it->second.last;
        e.start = it->second.start;
        e.time = timeline().now();
        // Out of the way first, so the old node releasing its focus cannot undo the new one.
        it->second.focus.reset();
        it->second.owner.reset();
        deliver(old, e);
        // The Cancelled handler may have dropped the finger, which leaves nothing to focus.
        it = keepImpl->fingers.find(id);
        if (it == keepImpl->fingers.end()) return;
    }
    it->second.focus = node->weak_from_this();
    // Kept as owner too, so that after the focus is cleared a later change of focus still cancels
    // this node.
    it->second.owner = it->second.focus;
}

// Null for an unknown finger, one without a focus, or one whose node is gone. The pointer does not
// keep the node alive.
Node* TouchRouter::focus(int id) const {
    auto it = impl_->fingers.find(id);
    return it == impl_->fingers.end() ? nullptr : it->second.focus.lock().get();
}

void TouchRouter::cancelAll(double time) {
    DispatchGuard guard;
    auto keepImpl = impl_;
    // The finger whose end is being delivered has already reached its node: it is only forgotten.
    if (keepImpl->ending) keepImpl->fingers.erase(*keepImpl->ending);
    // The ids are copied first because cancelFinger erases from the map being walked.
    std::vector<int> ids;
    for (auto& [id, f] : keepImpl->fingers) ids.push_back(id);
    for (int id : ids) cancelFinger(id, time);
    keepImpl->fingers.clear();
}

void TouchRouter::reset() {
    impl_->fingers.clear();
}

// ---- ScrollView ----

struct ScrollView::State {
    bool dragging = false;
    int finger = 0;
    Point fingerStart;
    // Moves are worked out from this and fingerStart rather than added up, so the half-speed pull
    // past an end is not halved again at each sample.
    Point contentStart;
    // The last tween started on the content, set to 0 when it is cancelled.
    TweenId motion = 0;
    Point lastPos;  // the latest finger sample, for the flick speed
    double lastTime = 0;
    Point velocity;  // content units per ms
};

ScrollView::ScrollView(const ScrollViewOptions& o)
    : Group(NodeKind::ScrollView), options_(o), content_(newGroup()), state_(std::make_shared<State>()) {
    width = o.width;
    height = o.height;
    clipChildren = true;
    clipWidth = o.width;
    clipHeight = o.height;
    insert(content_);
    // The handler lives in this node, so `this` outlives every call of it.
    onTouch = [this](const TouchEvent& e) { return handleTouch(e); };
}

Point ScrollView::getContentPosition() const {
    return {content_->x, content_->y};
}

// A view 320 wide over content reaching to x = 1000 gives -680; content reaching to 200 gives 0,
// so it cannot scroll. Measured content counts up to its right and bottom edges from the origin,
// not by its own width and height.
Point ScrollView::minOffset() const {
    Rect b = content_->contentBounds();
    double w = options_.scrollWidth > 0 ? options_.scrollWidth : std::max(0.0, b.x + b.width);
    double h = options_.scrollHeight > 0 ? options_.scrollHeight : std::max(0.0, b.y + b.height);
    return {std::min(0.0, options_.width - w), std::min(0.0, options_.height - h)};
}

bool ScrollView::dragging() const {
    return state_->dragging;
}

void ScrollView::setScrollSize(double w, double h) {
    options_.scrollWidth = w;
    options_.scrollHeight = h;
}

// The offset is taken as given; settle and scrollByWheel clamp theirs beforehand. The running
// tween is cancelled first so that two never move the content at once. With no time, onComplete
// runs before this returns.
void ScrollView::scrollToPosition(Point offset, double time, std::function<void()> onComplete) {
    timeline().cancelTween(state_->motion);
    state_->motion = 0;
    if (time <= 0) {
        content_->x = offset.x;
        content_->y = offset.y;
        if (onComplete) onComplete();
        return;
    }
    TweenSpec t;
    t.time = time;
    t.x = offset.x;
    t.y = offset.y;
    t.easing = Easing::OutQuad;
    t.onComplete = std::move(onComplete);
    state_->motion = timeline().to(content_, std::move(t));
}

// Stops a glide under the finger and clears the old speed, so a press without movement does not
// set the content off again. The drag counts from the present position, so a hand-over does not
// add the threshold's distance as a jump.
void ScrollView::beginDrag(const TouchEvent& e) {
    timeline().cancelTween(state_->motion);
    state_->motion = 0;
    state_->dragging = true;
    state_->finger = e.id;
    state_->fingerStart = e.pos;
    state_->contentStart = getContentPosition();
    state_->lastPos = e.pos;
    state_->lastTime = e.time;
    state_->velocity = {};
}

void ScrollView::takeFocus(const TouchEvent& event) {
    TouchRouter& router = dispatching ? *dispatching : touches();
    auto keep = shared_from_this();
    // Comes before beginDrag because it runs the child's Cancelled handler, which may itself move
    // the content.
    router.setFocus(this, event.id);
    beginDrag(event);
    // The view never saw this finger go down, so its listener is given a Began to pair with the
    // later end.
    if (options_.listener) {
        TouchEvent b = event;
        b.phase = TouchPhase::Began;
        b.target = this;
        options_.listener(b);
    }
}

namespace {
// Past an end the content follows the finger at half speed when bouncing, not at all otherwise.
double limitAxis(double raw, double lo, bool bounce) {
    // With `lo` at -680 and bounce on, 40 becomes 20 and -700 becomes -690; without bounce they
    // become 0 and -680.
    if (raw > 0) return bounce ? raw / 2 : 0;
    if (raw < lo) return bounce ? lo + (raw - lo) / 2 : lo;
    return raw;
}
}  // namespace

// Returns true for every touch, so nodes behind the view do not get it. A second finger's Began
// takes the drag over, and the first finger's later moves and end are then passed to the listener
// only.
bool ScrollView::handleTouch(const TouchEvent& e) {
    State& s = *state_;
    switch (e.phase) {
        case TouchPhase::Began: {
            TouchRouter& router = dispatching ? *dispatching : touches();
            beginDrag(e);
            router.setFocus(this, e.id);
            break;
        }
        case TouchPhase::Moved: {
            if (!s.dragging || e.id != s.finger) break;
            // Samples with the same time would divide by zero. They leave lastPos alone, so the
            // next one covers the whole distance: 12 units in 16 ms is 0.75.
            if (double dt = e.time - s.lastTime; dt > 0) {
                s.velocity = {(e.pos.x - s.lastPos.x) / dt, (e.pos.y - s.lastPos.y) / dt};
                s.lastPos = e.pos;
                s.lastTime = e.time;
            }
            Point lo = minOffset();
            if (options_.horizontal)
                content_->x = limitAxis(s.contentStart.x + e.pos.x - s.fingerStart.x, lo.x, options_.bounce);
            if (options_.vertical)
                content_->y = limitAxis(s.contentStart.y + e.pos.y - s.fingerStart.y, lo.y, options_.bounce);
            break;
        }
        case TouchPhase::Ended:
        case TouchPhase::Cancelled: {
            if (!s.dragging || e.id != s.finger) break;
            s.dragging = false;
            TouchRouter& router = dispatching ? *dispatching : touches();
            // When the Cancelled comes from the router, the focus is already elsewhere or gone and
            // must not be cleared.
            if (router.focus(e.id) == this) router.setFocus(nullptr, e.id);
            settle(e.time);
            break;
        }
    }
    if (options_.listener) options_.listener(e);
    return true;
}

// After the finger lifts: content pulled past an end springs back; content let go while moving
// quickly glides on and slows to a stop, never past an end.
void ScrollView::settle(double endTime) {
    const State& s = *state_;
    Point lo = minOffset();
    Point here = getContentPosition();
    // The clamp needs a lower bound of at most 0, which minOffset ensures.
    Point inside{std::clamp(here.x, lo.x, 0.0), std::clamp(here.y, lo.y, 0.0)};
    if (inside.x != here.x || inside.y != here.y) return scrollToPosition(inside, 300);

    const double glideTime = 500, minSpeed = 0.05, stillFor = 100;
    Point v{options_.horizontal ? s.velocity.x : 0, options_.vertical ? s.velocity.y : 0};
    // A finger resting before it lifts sends no samples, so the stored speed is stale; only the
    // age of the last sample shows it.
    if (endTime - s.lastTime > stillFor || std::hypot(v.x, v.y) < minSpeed) return;
    // An out-quad glide of distance v * time / 2 starts at exactly the finger's speed.
    Point target{std::clamp(here.x + v.x * glideTime / 2, lo.x, 0.0),
                 std::clamp(here.y + v.y * glideTime / 2, lo.y, 0.0)};
    // At -0.8 units per ms from offset -100 the target is -100 - 0.8 * 250 = -300. A target cut
    // short by an end still takes the full time, so the content moves more slowly.
    scrollToPosition(target, glideTime);
}

void ScrollView::scrollByWheel(double notches) {
    if (state_->dragging || notches == 0) return;
    // A notch moves a fifth of the view, from where a glide still under way is heading.
    constexpr double kShare = 0.2;
    const Point lo = minOffset();
    Point here = getContentPosition();
    // In a view that scrolls both ways the wheel moves the vertical axis only. One notch in a view
    // 400 high is 80 units, and a positive one brings the content back towards its start.
    if (options_.vertical)
        here.y = std::clamp(here.y + notches * kShare * options_.height, lo.y, 0.0);
    else if (options_.horizontal)
        here.x = std::clamp(here.x + notches * kShare * options_.width, lo.x, 0.0);
    scrollToPosition(here, 120);
}

// The nearest view around the topmost hit takes the turn even when it is at its end or being
// dragged, so an outer view does not scroll in its place.
bool deliverWheel(Group& root, Point pos, double notches) {
    const auto hits = hitTest(root, pos);
    if (hits.empty()) return false;
    for (Node* n = hits.front(); n; n = n->parent())
        if (n->kind() == NodeKind::ScrollView) {
            static_cast<ScrollView*>(n)->scrollByWheel(notches);
            return true;
        }
    return false;
}

// Without a parent, the returned pointer is what keeps the view alive.
std::shared_ptr<ScrollView> newScrollView(Group* parent, const ScrollViewOptions& o) {
    auto sv = std::make_shared<ScrollView>(o);
    if (parent) parent->insert(sv);
    return sv;
}

}  // namespace engine
