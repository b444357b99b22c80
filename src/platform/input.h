#pragma once
// Touch routing from the platform's fingers and mouse to the display tree, touch focus, and
// scroll views.

#include <functional>
#include <memory>

#include "platform/display.h"

namespace engine {

// Delivers raw touches to the tree under `root`: began goes to the topmost hit nodes in turn
// until one consumes it; later phases of a focused finger go only to the focused node, those of
// an unfocused finger to the nodes under it now (so a press that began elsewhere can end on a
// button). Phases of a finger that never went down are ignored. A finger whose touch was taken
// by a node inside a scroll view is handed over to the view once it moves beyond the view's
// threshold. Nodes must be owned by shared pointers (the factories do that).
class TouchRouter {
public:
    explicit TouchRouter(Group& root);
    // A raw touch in content coordinates (phase, finger id, position, app time).
    void dispatch(TouchPhase phase, int id, Point pos, double time);
    // Sends every later phase of finger `id` to `node` (null clears). When the focus moves to
    // another node, the one that was getting the finger (focused, or the one that took its began)
    // gets "cancelled" first; clearing sends nothing. Ignored for a finger that is not down.
    void setFocus(Node* node, int id);
    Node* focus(int id) const;
    // Sends "cancelled" to every focused node and forgets the fingers, so their later phases reach
    // nothing (the screen changed, the app was suspended). A finger whose end is being delivered
    // while this runs is forgotten without a "cancelled".
    void cancelAll(double time);
    // Forgets every finger without telling anyone.
    void reset();

private:
    void cancelFinger(int id, double time);  // "cancelled" to its focus, then forgotten

    struct Impl;
    std::shared_ptr<Impl> impl_;
};

TouchRouter& touches();

// A clipped, scrollable area. Children go into `content()`; the view moves it with the finger,
// glides on after a quick flick, bounces back at the ends, and takes over a touch from a child once the
// finger has moved beyond `handOverThreshold` along a scrolling axis (the child then gets "cancelled").
struct ScrollViewOptions {
    double width = 0;  // visible area, content units (top-left at the view's x, y)
    double height = 0;
    bool horizontal = true;
    bool vertical = true;
    bool bounce = true;
    double scrollWidth = 0;  // size of the scrolled content; 0 = from the content's bounds
    double scrollHeight = 0;
    double handOverThreshold = 10;                      // 0 or below: children hand over only by takeFocus
    std::function<void(const TouchEvent&)> listener{};  // sees the touches it handles
};

class ScrollView : public Group {
public:
    explicit ScrollView(const ScrollViewOptions& o);
    Group& content() { return *content_; }
    // The content's offset (0, 0 at rest at the start; negative when scrolled right or down).
    Point getContentPosition() const;
    // Scrolls so the content sits at `offset`, over `time` ms (0 = at once).
    void scrollToPosition(Point offset, double time = 0, std::function<void()> onComplete = {});
    // A child asks the view to take the finger now (the child's handler gets "cancelled").
    void takeFocus(const TouchEvent& event);
    void setScrollSize(double w, double h);
    ScrollViewOptions& options() { return options_; }
    // The visible area, whatever the content holds.
    Rect localBounds() const override { return {0, 0, options_.width, options_.height}; }
    // The content offset range along each axis (min is 0 or negative, max is 0).
    Point minOffset() const;
    bool dragging() const;
    // A mouse wheel turned by `notches` (positive away from the player): the content moves along
    // the scrolling axis by a share of the view per notch, never past an end; ignored while a
    // finger drags it.
    void scrollByWheel(double notches);

private:
    bool handleTouch(const TouchEvent& e);
    void beginDrag(const TouchEvent& e);
    void settle(double endTime);

    ScrollViewOptions options_;
    GroupPtr content_;
    struct State;
    std::shared_ptr<State> state_;
};

std::shared_ptr<ScrollView> newScrollView(Group* parent, const ScrollViewOptions& o);

// Hands a wheel turn at a content point to the scroll view that holds the topmost touchable node
// there (a modal overlay's blocker holds none, so nothing scrolls under it). True when one took it.
bool deliverWheel(Group& root, Point pos, double notches);

}  // namespace engine
