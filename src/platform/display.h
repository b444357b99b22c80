#pragma once
// The display tree: plain data that game code builds and changes, that hit testing walks and
// that the renderer draws. Nothing here knows about pixels or SDL.
//
// Coordinates are content units (the 320 x 480 letterboxed space). A node's (x, y) is where its
// anchor point sits in its parent's coordinates; rotation is in degrees, clockwise on screen;
// negative scales mirror. A group has no anchor of its own: its (x, y) is its origin and its
// children are placed around it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/atlasDescription.h"
#include "platform/geometry.h"
#include "platform/timeline.h"

namespace engine {

class Node;
class Group;
using NodePtr = std::shared_ptr<Node>;
using GroupPtr = std::shared_ptr<Group>;

enum class NodeKind { Group, Image, Rect, Text, Line, ScrollView };

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One touch as a handler sees it; positions are content coordinates.
struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;
    int id = 0;              // finger (the mouse is finger 0)
    Point pos;               // where the finger is now
    Point start;             // where it went down
    Node* target = nullptr;  // the node whose handler is being called
    double time = 0;         // app clock, milliseconds
};

// Returns true when the handler consumed the touch; it then goes no further down the tree.
using TouchHandler = std::function<bool(const TouchEvent&)>;

// Base of every displayed object.
class Node : public std::enable_shared_from_this<Node> {
public:
    explicit Node(NodeKind kind);
    virtual ~Node();
    // How many nodes exist right now, shown or not (the driver's `stats`, the soak's leak check).
    static long liveCount();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    NodeKind kind() const { return kind_; }

    std::string name;  // optional; the headless driver finds nodes by it
    double x = 0;
    double y = 0;
    double anchorX = 0.5;  // 0 left edge ... 1 right edge (not used by groups)
    double anchorY = 0.5;
    double width = 0;  // local size before scaling
    double height = 0;
    double xScale = 1;
    double yScale = 1;
    double rotation = 0;
    double alpha = 1;
    Color tint;  // multiplies the node's colours
    bool visible = true;

    // Touch handler; only nodes with one take part in hit testing.
    TouchHandler onTouch;
    // Touch handlers may also be switched on and off without replacing them.
    bool touchEnabled = true;
    // Takes touches even while the node itself is invisible or fully transparent (an invisible
    // blocker under a modal dialog); for a group, its whole subtree does.
    bool hitTestable = false;

    Group* parent() const { return parent_; }
    // Takes the node out of its parent and ends every tween and timer bound to it and to its
    // descendants. The object itself lives on while someone still holds it.
    void removeSelf();
    void toFront();
    void toBack();

    // The transform from this node's local coordinates (origin at its anchor point) to its
    // parent's, and to content coordinates through every ancestor.
    Affine localTransform() const;
    Affine contentTransform() const;
    Point localToContent(Point local) const;
    Point contentToLocal(Point content) const;
    // Alpha and visibility composed through the ancestors.
    double contentAlpha() const;
    bool shownOnScreen() const;  // visible with non-zero alpha all the way up and attached to the stage

    // The node's own rectangle in local coordinates (anchor at the origin).
    virtual Rect localBounds() const;
    // Whether a content point falls inside the node's rectangle, through rotation and scale.
    bool containsContentPoint(Point content) const;

    // Tweens and timers bound to this node end with it.
    Lifetime& lifetime() { return lifetime_; }

    // The stage root this node hangs under, or null when detached.
    const Group* root() const;

protected:
    friend class Group;
    virtual void onRemoved();  // ends lifetimes, recursively for groups

private:
    NodeKind kind_;
    Group* parent_ = nullptr;
    Lifetime lifetime_;
};

// A node that holds children, drawn in order (the last on top).
class Group : public Node {
public:
    Group() : Node(NodeKind::Group) {}
    explicit Group(NodeKind kind) : Node(kind) {}
    ~Group() override;

    // Adds (or moves) a child to the top, or at an index (0 = bottom).
    void insert(const NodePtr& child);
    void insert(size_t index, const NodePtr& child);
    void remove(Node* child);  // same as child->removeSelf()
    const std::vector<NodePtr>& children() const { return children_; }
    size_t numChildren() const { return children_.size(); }
    NodePtr childAt(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }

    // The union of the children's bounds in this group's local coordinates (empty at the origin
    // when there are none).
    Rect contentBounds() const;
    Rect localBounds() const override { return contentBounds(); }

    // Clipping: when set, children draw and take touches only inside (0, 0, clipWidth, clipHeight)
    // of the group's local space (scroll views use it). A clipping group with a handler takes
    // touches anywhere inside its clip rectangle; any other group takes the touches that land on
    // one of its shown descendants.
    bool clipChildren = false;
    double clipWidth = 0;
    double clipHeight = 0;

    // Drawn as one picture: the renderer draws the subtree once into a texture of its own, in the
    // group's coordinates, and then places that picture with the group's transform, alpha and
    // tint, so a fan of blended pieces that turns or slides as one costs one picture a frame. It
    // is drawn again when something inside changes or the group's size on screen does. The
    // group's alpha fades the picture as a whole, not each piece on its own.
    bool baked = false;

protected:
    void onRemoved() override;

private:
    friend class Node;
    std::vector<NodePtr> children_;
};

// Told of every picture file a new node or a loaded atlas names, so the renderer can start
// decoding it before the frame that first draws it; the app sets it while a window draws.
void setPictureWantedHook(std::function<void(const std::string& file)> hook);
void pictureWanted(const std::string& file);
// Pictures are decoded ahead of their first draw (a window, or a benchmark drawing like one).
bool picturesDecodedAhead();

// A picture: a whole image file or one frame of an atlas, drawn into width x height.
class ImageSheet;
class Image : public Node {
public:
    Image() : Node(NodeKind::Image) {}
    std::string file;                         // resource-relative path, for a whole file
    std::shared_ptr<const ImageSheet> sheet;  // for an atlas frame
    int frame = 0;                            // 1-based frame number in `sheet`
};

// An atlas image file and its description, as loaded by the platform.
class ImageSheet {
public:
    ImageSheet(std::string file, atlas::Description description)
        : file_(std::move(file)), description_(std::move(description)) {
        pictureWanted(file_);
    }
    const std::string& file() const { return file_; }  // resource-relative path of the PNG
    const atlas::Description& description() const { return description_; }
    int frameCount() const { return static_cast<int>(description_.sheet.frames.size()); }

private:
    std::string file_;
    atlas::Description description_;
};

// A plain or rounded rectangle with an optional outline.
class RectShape : public Node {
public:
    RectShape() : Node(NodeKind::Rect) {}
    Color fill{1, 1, 1, 1};
    bool hasFill = true;
    double cornerRadius = 0;
    Color stroke{0, 0, 0, 1};
    double strokeWidth = 0;
};

enum class TextAlign { Left, Center, Right };

// Plain or embossed text; its width and height follow from the font metrics (wrapped at
// `wrapWidth` when that is above zero; the box is then exactly wrapWidth wide and the lines are
// aligned inside it). Measuring works without a window.
class Text : public Node {
public:
    Text() : Node(NodeKind::Text) {}

    void setText(const std::string& t);
    void setFont(const std::string& fontFile, double fontSize);  // fontSize in content units
    void setWrapWidth(double w);  // 0: one line per "\n"-separated line, no wrapping
    void setAlign(TextAlign a);
    const std::string& text() const { return text_; }
    const std::string& font() const { return font_; }
    double fontSize() const { return fontSize_; }
    double wrapWidth() const { return wrapWidth_; }
    TextAlign align() const { return align_; }

    Color color{1, 1, 1, 1};
    bool embossed = false;
    Color highlight{1, 1, 1, 0.6};  // embossed: light edge below-right
    Color shadow{0, 0, 0, 0.6};     // embossed: dark edge above-left

    // Re-measures width and height from the current text, font, size and wrapping.
    void measure();

private:
    std::string text_;
    std::string font_;
    double fontSize_ = 12;
    double wrapWidth_ = 0;
    TextAlign align_ = TextAlign::Left;
};

// A polyline in local coordinates; like a group it has no anchor: (x, y) is its origin.
class Line : public Node {
public:
    Line() : Node(NodeKind::Line) {}
    std::vector<Point> points;
    Color color{1, 1, 1, 1};
    double strokeWidth = 1;
    Rect localBounds() const override;
};

// Measures rendered text in content units. The platform installs the real one (fonts through
// SDL_ttf); tests may install their own.
struct TextSize {
    double width = 0;
    double height = 0;
};
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual TextSize measure(const std::string& text, const std::string& font, double fontSize,
                             double wrapWidth) = 0;
};
void setTextMeasurer(std::shared_ptr<TextMeasurer> m);  // null restores the fallback
TextMeasurer& textMeasurer();

// Breaks text into lines: at every "\n", and, when wrapWidth is above zero, greedily at spaces
// so that no line is wider than wrapWidth (a single word that is wider keeps a line of its own).
// `lineWidth` measures one line. Real and fallback measurers share it so they agree on breaks.
std::vector<std::string> wrapLines(const std::string& text, double wrapWidth,
                                   const std::function<double(const std::string&)>& lineWidth);

// The headless fallback: every character (UTF-8 code point) advances by `advance` x fontSize and
// a line is `lineHeight` x fontSize high. Deterministic, so layout tests do not depend on fonts.
class FixedAdvanceMeasurer : public TextMeasurer {
public:
    explicit FixedAdvanceMeasurer(double advance = 0.5, double lineHeight = 1.2)
        : advance_(advance), lineHeight_(lineHeight) {}
    TextSize measure(const std::string& text, const std::string& font, double fontSize,
                     double wrapWidth) override;

private:
    double advance_;
    double lineHeight_;
};

// The root of everything shown: the scene manager's layers hang under it and touches are routed
// over it.
Group& stage();

GroupPtr stagePtr();

// Factories: each makes a node and, when `parent` is given, inserts it on top of the parent.
GroupPtr newGroup(Group* parent = nullptr);
std::shared_ptr<Image> newImage(Group* parent, const std::string& file, double width, double height);
std::shared_ptr<Image> newImage(Group* parent, const std::shared_ptr<const ImageSheet>& sheet, int frame,
                                double width, double height);
// Rectangles are centred on (x, y) (anchor 0.5, 0.5), as every layout in the game places them.
std::shared_ptr<RectShape> newRect(Group* parent, double x, double y, double width, double height);
std::shared_ptr<RectShape> newRoundedRect(Group* parent, double x, double y, double width, double height,
                                          double radius);
struct TextOptions {
    std::string text{};
    double x = 0;
    double y = 0;
    double width = 0;  // wrap width; 0 = no wrapping
    std::string font{};
    double fontSize = 12;
    TextAlign align = TextAlign::Left;
    Color color{1, 1, 1, 1};
};
std::shared_ptr<Text> newText(Group* parent, const TextOptions& o);
std::shared_ptr<Text> newEmbossedText(Group* parent, const TextOptions& o);
std::shared_ptr<Line> newLine(Group* parent, std::vector<Point> points, double strokeWidth = 1);

// Front-to-back hit test under `root`: the visible, touch-enabled nodes with a handler whose
// rectangle holds the point, topmost first (clipping groups exclude points outside their clip).
std::vector<Node*> hitTest(Group& root, Point content);

// Finds the first node (depth first, topmost first) with a name, or whose text equals `text`.
Node* findByName(Group& root, const std::string& name);
Node* findByText(Group& root, const std::string& text);

}  // namespace engine
