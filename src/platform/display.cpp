/*
 * Keeps the display tree's links, transforms and bounds, and finds the nodes under a point.
 * Parents own their children through shared pointers, while a child holds a raw pointer back, so
 * insert, removeSelf and the Group destructor must keep both sides in step. Questions about
 * content space walk those parent pointers up to the root. Hit testing goes the other way, from a
 * root down to the leaves, carrying the combined transform with it. The stage, the text measurer
 * and the picture hook are shared by the whole process; text is measured with whichever measurer
 * is installed when a setter runs.
 */
#include "platform/display.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <string_view>
#include <type_traits>

#include "platform/core_deferred.h"

namespace engine {

// ---- Node ----

namespace {
std::atomic<long> liveNodes{0};
}

Node::Node(NodeKind kind) : kind_(kind) {
    liveNodes.fetch_add(1, std::memory_order_relaxed);
}
Node::~Node() {
    liveNodes.fetch_sub(1, std::memory_order_relaxed);
}
// Nodes cannot be copied, so the constructor and destructor see each one. Relaxed order is enough
// because no other data is published through the counter.
long Node::liveCount() {
    return liveNodes.load(std::memory_order_relaxed);
}

// The node leaves the sibling list and loses its parent pointer before onRemoved ends its
// lifetimes. A removed group keeps its children, so the whole subtree can be inserted again later.
void Node::removeSelf() {
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it =
            std::find_if(siblings.begin(), siblings.end(), [&](const NodePtr& c) { return c.get() == this; });
        if (it != siblings.end()) {
            NodePtr keep = *it;  // the parent may have held the last reference
            siblings.erase(it);
            parent_ = nullptr;
            onRemoved();
            // A handler may be removing its own node; let it finish before the node goes.
            deferRelease(std::move(keep));
            return;
        }
        parent_ = nullptr;
    }
    // A node without a parent still gets its tweens and timers ended.
    onRemoved();
}

void Node::onRemoved() {
    lifetime_.end();
}

// Rotating keeps the order of the others: with children A B C D, bringing B to the front gives A C
// D B. Without a parent nothing happens.
void Node::toFront() {
    if (!parent_) return;
    auto& v = parent_->children_;
    auto it = std::find_if(v.begin(), v.end(), [&](const NodePtr& c) { return c.get() == this; });
    if (it != v.end()) std::rotate(it, it + 1, v.end());
}

// The mirror of toFront: with A B C D, sending C to the back gives C A B D, so C is drawn first.
void Node::toBack() {
    if (!parent_) return;
    auto& v = parent_->children_;
    auto it = std::find_if(v.begin(), v.end(), [&](const NodePtr& c) { return c.get() == this; });
    if (it != v.end()) std::rotate(v.begin(), it, it + 1);
}

// Scale is applied first, then rotation, then the move to (x, y). With rotation 90 and xScale 2,
// local (1, 0) ends up at (x, y + 2). The anchor plays no part here; localBounds accounts for it.
Affine Node::localTransform() const {
    double r = rotation * std::numbers::pi / 180.0;
    double c = std::cos(r), s = std::sin(r);
    // y grows downward, so this turns clockwise on screen.
    return {c * xScale, s * xScale, -s * yScale, c * yScale, x, y};
}

Affine Node::contentTransform() const {
    Affine t = localTransform();
    // Each ancestor is multiplied on the left because its transform applies after those below it.
    // Swapping the factors would misplace children of rotated or scaled groups.
    for (const Group* p = parent_; p; p = p->parent_) t = p->localTransform() * t;
    return t;
}

Point Node::localToContent(Point local) const {
    return contentTransform().apply(local);
}

Point Node::contentToLocal(Point content) const {
    return contentTransform().inverse().apply(content);
}

double Node::contentAlpha() const {
    double a = alpha;
    for (const Group* p = parent_; p; p = p->parent_) a *= p->alpha;
    return a;
}

// Alpha is tested on each node separately, so one fully transparent ancestor hides the subtree.
// The last check rejects trees that do not hang under the stage.
bool Node::shownOnScreen() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible || n->alpha <= 0) return false;
    return root() != nullptr;
}

// The origin is the anchor point: a 100 x 40 node with the default anchor 0.5 gives (-50, -20,
// 100, 40).
Rect Node::localBounds() const {
    return {-anchorX * width, -anchorY * height, width, height};
}

bool Node::containsContentPoint(Point content) const {
    Affine t = contentTransform();
    // The determinant is the area scale of the whole chain, so a zero scale on this node or any
    // ancestor makes it zero and leaves no inverse to test with.
    if (std::abs(t.determinant()) < 1e-12) return false;  // squashed flat: nothing to touch
    return localBounds().contains(t.inverse().apply(content));
}

// The topmost ancestor counts as a root only if it is the stage itself; a detached tree gives
// null, however deep it is.
const Group* Node::root() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return n == &stage() ? static_cast<const Group*>(n) : nullptr;
}

// ---- Group ----

Group::~Group() {
    // Children may outlive the group if someone else holds them. Their raw parent pointers must be
    // cleared, or later walks up the tree would follow a destroyed group.
    for (auto& c : children_) {
        c->parent_ = nullptr;
        c->onRemoved();
    }
}

void Group::insert(const NodePtr& child) {
    insert(children_.size() + 1, child);
}

void Group::insert(size_t index, const NodePtr& child) {
    // Null and self-insertion are ignored quietly, but inserting an ancestor throws. Such a cycle
    // would make the loops over parent_ run forever.
    if (!child || child.get() == this) return;
    for (const Group* p = this; p; p = p->parent_)
        if (p == child.get()) throw std::invalid_argument("a group cannot be inserted into its own subtree");
    NodePtr keep = child;
    if (Group* old = child->parent_) {
        // Moving between groups keeps the node's tweens and timers.
        auto& v = old->children_;
        v.erase(std::find(v.begin(), v.end(), child));
        child->parent_ = nullptr;
    }
    // The index is clamped after the child has left its old group, so it counts positions without
    // that child. With A B C in this group, inserting A at 2 gives B C A. The one-argument insert
    // relies on the clamp to reach the top.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    keep->parent_ = this;
}

void Group::remove(Node* child) {
    if (child && child->parent_ == this) child->removeSelf();
}

// Four corners are needed because a rotated child's box grows: a 10 x 10 square turned by 45
// degrees spans about 14.14. Hidden children count too, and nested groups recurse through
// localBounds. An empty child group still adds its own origin as a point.
Rect Group::contentBounds() const {
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    double maxX = -minX, maxY = -minX;
    for (const auto& c : children_) {
        Rect b = c->localBounds();
        Affine t = c->localTransform();
        for (Point corner : {Point{b.x, b.y}, Point{b.x + b.width, b.y}, Point{b.x, b.y + b.height},
                             Point{b.x + b.width, b.y + b.height}}) {
            Point q = t.apply(corner);
            minX = std::min(minX, q.x);
            minY = std::min(minY, q.y);
            maxX = std::max(maxX, q.x);
            maxY = std::max(maxY, q.y);
        }
    }
    // Without children the limits are still infinite, so their difference must not be returned.
    if (children_.empty()) return {};
    return {minX, minY, maxX - minX, maxY - minY};
}

void Group::onRemoved() {
    Node::onRemoved();
    // The children stay attached; the recursion ends the lifetimes of the whole subtree without
    // taking it apart.
    for (auto& c : children_) c->onRemoved();
}

// ---- Line ----

Rect Line::localBounds() const {
    if (points.empty()) return {};
    // Starting from the first point keeps the box tight even when no point is near the origin. The
    // stroke width is not added, so a horizontal line has height 0.
    double minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (const Point& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// ---- Text ----

void Text::setText(const std::string& t) {
    text_ = t;
    measure();
}

void Text::setFont(const std::string& fontFile, double fontSize) {
    font_ = fontFile;
    fontSize_ = fontSize;
    measure();
}

void Text::setWrapWidth(double w) {
    // A negative width becomes 0, which means no wrapping.
    wrapWidth_ = std::max(w, 0.0);
    measure();
}

void Text::setAlign(TextAlign a) {
    // Alignment moves lines inside the box without changing its size, so no measuring is needed.
    align_ = a;
}

// Overwrites the node's width and height, so values assigned by hand last until the next setter
// that measures.
void Text::measure() {
    TextSize s = textMeasurer().measure(text_, font_, fontSize_, wrapWidth_);
    width = wrapWidth_ > 0 ? wrapWidth_ : s.width;
    height = s.height;
}

// ---- Measuring ----

namespace {

size_t codePoints(const std::string& s) {
    size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped. The two bytes C3 A9
    // therefore count as one character.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

std::shared_ptr<TextMeasurer>& measurerSlot() {
    // Never destroyed, like the other engine services (see scenes()).
    static auto& m = *new std::shared_ptr<TextMeasurer>(std::make_shared<FixedAdvanceMeasurer>());
    return m;
}

}  // namespace

std::vector<std::string> wrapLines(const std::string& text, double wrapWidth,
                                   const std::function<double(const std::string&)>& lineWidth) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        // Each pass takes one paragraph. Text ending in "\n" gives a last empty line, and empty
        // text gives one empty line, so the result is never empty.
        size_t nl = text.find('\n', start);
        std::string paragraph = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        std::vector<std::string> words;
        for (size_t pos = 0; pos < paragraph.size();) {
            size_t sp = paragraph.find(' ', pos);
            if (sp == std::string::npos) sp = paragraph.size();
            // Runs of spaces produce no words, so wrapped lines have single spaces between words
            // and none at the ends.
            if (sp > pos) words.push_back(paragraph.substr(pos, sp - pos));
            pos = sp + 1;
        }
        if (wrapWidth <= 0 || words.empty()) {
            // Without wrapping the paragraph keeps its spacing exactly; with wrapping, one made of
            // spaces alone becomes an empty line.
            lines.push_back(wrapWidth <= 0 ? paragraph : std::string());
        } else {
            std::string line = words[0];
            for (size_t i = 1; i < words.size(); ++i) {
                std::string candidate = line + " " + words[i];
                // A line that exactly fits is kept. At 10 units a character and a width of 60, "to
                // be or not" breaks into "to be" (50) and "or not" (60), because "to be or" would
                // need 80.
                if (lineWidth(candidate) > wrapWidth) {
                    lines.push_back(line);
                    line = words[i];
                } else {
                    line = std::move(candidate);
                }
            }
            lines.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

TextSize FixedAdvanceMeasurer::measure(const std::string& text, const std::string&, double fontSize,
                                       double wrapWidth) {
    double per = advance_ * fontSize;
    auto width = [per](const std::string& line) { return static_cast<double>(codePoints(line)) * per; };
    auto lines = wrapLines(text, wrapWidth, width);
    TextSize s;
    for (const auto& l : lines) s.width = std::max(s.width, width(l));
    s.height = static_cast<double>(lines.size()) * lineHeight_ * fontSize;
    return s;
}

// Texts already measured keep their old size until they are measured again, so install the
// measurer before building layouts.
void setTextMeasurer(std::shared_ptr<TextMeasurer> m) {
    measurerSlot() = m ? std::move(m) : std::make_shared<FixedAdvanceMeasurer>();
}

TextMeasurer& textMeasurer() {
    return *measurerSlot();
}

// ---- Stage and factories ----

GroupPtr stagePtr() {
    // Never destroyed, like the other engine services (see scenes()).
    static GroupPtr& s = *new GroupPtr(std::make_shared<Group>());
    return s;
}

Group& stage() {
    return *stagePtr();
}

namespace {
template <class T>
std::shared_ptr<T> attach(Group* parent, std::shared_ptr<T> n) {
    // With no parent the node stays detached, and the returned pointer is its owner.
    if (parent) parent->insert(n);
    return n;
}
}  // namespace

GroupPtr newGroup(Group* parent) {
    return attach(parent, std::make_shared<Group>());
}

namespace {
// Starts empty, and picturesDecodedAhead reports whether a hook has been set.
std::function<void(const std::string&)>& pictureWantedHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}
}  // namespace

void setPictureWantedHook(std::function<void(const std::string& file)> hook) {
    pictureWantedHook() = std::move(hook);
}

bool picturesDecodedAhead() {
    return static_cast<bool>(pictureWantedHook());
}

void pictureWanted(const std::string& file) {
    if (pictureWantedHook() && !file.empty()) pictureWantedHook()(file);
}

std::shared_ptr<Image> newImage(Group* parent, const std::string& file, double width, double height) {
    pictureWanted(file);
    auto img = std::make_shared<Image>();
    img->file = file;
    img->width = width;
    img->height = height;
    return attach(parent, img);
}

// There is no pictureWanted call here because the ImageSheet constructor has already announced the
// file.
std::shared_ptr<Image> newImage(Group* parent, const std::shared_ptr<const ImageSheet>& sheet, int frame,
                                double width, double height) {
    if (!sheet) throw std::invalid_argument("image frame " + std::to_string(frame) + " without a sheet");
    // Frames count from 1: a sheet of 8 takes 1 to 8, and 0 throws.
    if (frame < 1 || frame > sheet->frameCount())
        throw std::out_of_range("frame " + std::to_string(frame) + " is not in " + sheet->file());
    auto img = std::make_shared<Image>();
    img->sheet = sheet;
    img->frame = frame;
    img->width = width;
    img->height = height;
    return attach(parent, img);
}

std::shared_ptr<RectShape> newRect(Group* parent, double x, double y, double width, double height) {
    auto r = std::make_shared<RectShape>();
    r->x = x;
    r->y = y;
    r->width = width;
    r->height = height;
    return attach(parent, r);
}

std::shared_ptr<RectShape> newRoundedRect(Group* parent, double x, double y, double width, double height,
                                          double radius) {
    auto r = newRect(parent, x, y, width, height);
    r->cornerRadius = radius;
    return r;
}

std::shared_ptr<Text> newText(Group* parent, const TextOptions& o) {
    auto t = std::make_shared<Text>();
    t->x = o.x;
    t->y = o.y;
    t->color = o.color;
    t->setAlign(o.align);
    t->setWrapWidth(o.width);
    t->setFont(o.font, o.fontSize);
    // Each of the last three setters measures; this final one has the text, font and width
    // together, so the size is right before the node joins its parent.
    t->setText(o.text);
    return attach(parent, t);
}

std::shared_ptr<Text> newEmbossedText(Group* parent, const TextOptions& o) {
    auto t = newText(parent, o);
    t->embossed = true;
    return t;
}

std::shared_ptr<Line> newLine(Group* parent, std::vector<Point> points, double strokeWidth) {
    auto l = std::make_shared<Line>();
    l->points = std::move(points);
    l->strokeWidth = strokeWidth;
    return attach(parent, l);
}

// ---- Hit testing and search ----

namespace {

bool takesTouches(const Node& n) {
    return n.onTouch && n.touchEnabled;
}

// Collects hit nodes under `n` topmost first; returns whether the point lands on a shown part of
// `n` (which is what makes a group with a handler count as touched).
bool collectHits(Node& n, const Affine& parentToContent, Point p, bool forced, std::vector<Node*>& out) {
    bool shown = n.visible && n.alpha > 0;
    // A hidden node ends the search of its subtree unless it is hitTestable or lies under a node
    // that is.
    if (!shown && !forced && !n.hitTestable) return false;
    Affine t = parentToContent * n.localTransform();
    bool degenerate = std::abs(t.determinant()) < 1e-12;
    if (auto* g = dynamic_cast<Group*>(&n)) {
        bool insideClip = true;
        if (g->clipChildren) {
            Point local = t.inverse().apply(p);
            insideClip = !degenerate && Rect{0, 0, g->clipWidth, g->clipHeight}.contains(local);
        }
        bool hit = false;
        if (insideClip) {
            // A hitTestable group passes its exemption down, so even its hidden descendants can be
            // hit.
            bool forcedBelow = forced || n.hitTestable;
            // Children may be added or removed only by handlers, which run after collection.
            const auto& kids = g->children();
            // The recursive call stands before the "||" so that it runs for each child even after
            // a hit. Going from the last child to the first gives topmost first.
            for (size_t i = kids.size(); i-- > 0;) hit = collectHits(*kids[i], t, p, forcedBelow, out) || hit;
        }
        if (g->clipChildren && insideClip) hit = hit || takesTouches(n);
        // A group is added after its descendants, so a touched button comes before the panel
        // holding it. A child without a handler still makes its group count as hit.
        if (hit && takesTouches(n)) out.push_back(&n);
        return hit;
    }
    if (degenerate) return false;
    bool hit = n.localBounds().contains(t.inverse().apply(p));
    if (hit && takesTouches(n)) out.push_back(&n);
    return hit;
}

// Tests a node before its children, then the children from the top down. Hidden nodes are found as
// well.
template <class Pred>
Node* findFirst(Node& n, const Pred& pred) {
    if (pred(n)) return &n;
    if (auto* g = dynamic_cast<Group*>(&n)) {
        const auto& kids = g->children();
        for (size_t i = kids.size(); i-- > 0;)
            if (Node* f = findFirst(*kids[i], pred)) return f;
    }
    return nullptr;
}

}  // namespace

std::vector<Node*> hitTest(Group& root, Point content) {
    std::vector<Node*> out;
    // Positions are relative to the root's parent chain, so a sub-tree root placed somewhere
    // still tests in content coordinates.
    Affine toContent;
    // Starts at the parent because collectHits applies the root's own transform itself.
    for (const Group* p = root.parent(); p; p = p->parent()) toContent = p->localTransform() * toContent;
    collectHits(root, toContent, content, false, out);
    return out;
}

Node* findByName(Group& root, const std::string& name) {
    // An empty name matches nothing; otherwise the first unnamed node would be returned.
    return findFirst(root, [&](const Node& n) { return !name.empty() && n.name == name; });
}

Node* findByText(Group& root, const std::string& text) {
    return findFirst(root, [&](const Node& n) {
        return n.kind() == NodeKind::Text && static_cast<const Text&>(n).text() == text;
    });
}

}  // namespace engine
