/*
 * Defines the frames of the sprite atlases as tables that pair a name and a full-scale size with a
 * closure that draws the picture. atlasSpecs gathers the tables once, and nothing is painted until
 * a caller runs a closure with a FrameCanvas. The closures share a few looks, plates and badges,
 * and work in the frame's own units, so one drawing serves the different buckets. frameSize turns
 * the full-scale size into pixels, or asks the frame's own size function where plain scaling would
 * not do. The finished pack covers are the one thing painted here that is kept between calls, in a
 * cache guarded by a mutex.
 */
#include "content/art/frames.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>

#include "content/art/draw.h"
#include "content/art/mascot.h"

namespace art {

// The third value is the bucket's own position in the list and must stay so. Code below takes
// buckets()[2] as the full-scale bucket, singles out index 1 for the dialog corner, and uses the
// index as part of the cover cache's key.
const std::vector<Bucket>& buckets() {
    static const std::vector<Bucket> b = {{"480_800", 0.25, 0}, {"720_1280", 0.5, 1}, {"1536_2048", 1.0, 2}};
    return b;
}

// Rounds to the nearest whole pixel with exact halves going down, and never below 1. For example
// 166 * 0.25 = 41.5 gives 41, 91 * 0.25 = 22.75 gives 23, and a length of 1 at 0.25 is still one
// pixel instead of vanishing.
int scaledLength(int length, double scale) {
    return std::max(1, static_cast<int>(std::ceil(length * scale - 0.5)));
}

// A frame with its own size function decides alone, and its listed width and height are then
// ignored here. Frames added through the tables' add helpers leave that function empty and fall
// through to plain scaling.
Size frameSize(const FrameSpec& f, const Bucket& b) {
    if (f.sizeIn) return f.sizeIn(b);
    return {scaledLength(f.width, b.scale), scaledLength(f.height, b.scale)};
}

// Gives the cut line before piece index + 1, rounded to the nearest pixel. Neighbours compute
// their shared cut from the same numbers, so pieces leave no gap and never overlap. A length of
// 100 in 3 pieces has cuts at 0, 33, 67 and 100, hence widths 33, 34 and 33.
int pieceEdge(int length, int index, int count) {
    return (length * index + count / 2) / count;
}

namespace {

using Draw = std::function<void(const FrameCanvas&)>;

// ---- Reusable looks ----

struct Look {
    Rgb top, bottom, rim;
};
// Tiles at rest and hinted carry the light cream text, so their bodies are deep; a selected tile
// carries the dark maroon text, so it is light. Each keeps at least 4:1 contrast with its text.
const Look kTileStandart{rgb(190, 96, 34), rgb(146, 60, 18), rgb(92, 34, 8)};
const Look kTileDaily{rgb(118, 108, 190), rgb(74, 64, 140), rgb(40, 32, 90)};
const Look kTilePress{rgb(255, 246, 196), rgb(255, 214, 100), rgb(196, 120, 20)};
const Look kTileUsedStandart{rgb(28, 136, 92), rgb(10, 92, 62), rgb(4, 56, 38)};
const Look kTileUsedDaily{rgb(46, 118, 204), rgb(20, 72, 156), rgb(10, 36, 104)};
const Look kRed{rgb(255, 120, 100), rgb(222, 50, 44), rgb(130, 20, 20)};
const Look kGreen{rgb(160, 230, 90), rgb(60, 160, 40), rgb(26, 90, 24)};
const Look kTealPlate{rgb(70, 200, 196), rgb(22, 126, 128), rgb(0, 70, 86)};
const Look kPurplePlate{rgb(150, 146, 210), rgb(86, 80, 150), rgb(44, 38, 88)};
const Look kCream{rgb(255, 252, 226), rgb(250, 226, 150), rgb(160, 100, 30)};
const Look kOrange{rgb(255, 200, 90), rgb(246, 130, 30), rgb(150, 66, 10)};
const Look kBlue{rgb(130, 200, 255), rgb(40, 120, 220), rgb(20, 56, 130)};
const Look kGrey{rgb(230, 230, 230), rgb(160, 160, 168), rgb(90, 90, 100)};

// Plate is filled by position, so the order here must follow its declaration. Several neighbouring
// fields are plain doubles, and swapping them would still compile.
Plate plateOf(const Look& l, double radius, double rim, double shadow = 0.35) {
    return Plate{l.top, l.bottom, l.rim, radius, rim, shadow, true};
}

// A button-like rounded plate that fills its frame with room for its shadow.
void button(const FrameCanvas& c, const Look& l, bool pressed = false, double radiusFrac = 0.3) {
    // The plate starts one margin from the top and leaves one and a half below for the shadow. A
    // 166 x 101 tile has m = 5.05 and a plate 88.4 high. Pressed, it sinks by 0.8 m, about 4
    // units, and still ends 3.5 units above the frame's bottom.
    const double m = std::min(c.w, c.h) * 0.05;
    const double h = c.h - m * 2.5;
    const double r = std::min(c.w, c.h) * radiusFrac;
    Plate p = plateOf(pressed ? Look{darker(l.top, 0.12), darker(l.bottom, 0.12), l.rim} : l, r,
                      std::max(2.0, h * 0.06));
    // A pressed plate sits lower and closer to what is behind it, so its shadow is weaker too.
    if (pressed) p.shadow = 0.2;
    plate(c.cr, m, m + (pressed ? m * 0.8 : 0), c.w - 2 * m, h, p);
}

// One third of a horizontally stretched plate: the left cap, a middle slice, or the right cap.
enum class Slice { Left, Middle, Right };
// Draws a plate much longer than the frame and shifts it so that just the wanted part falls
// inside. Margins, rim and height derive from c.h alone, so pieces of equal height and equal
// radius line up when laid side by side.
void stretchPlate(const FrameCanvas& c, const Look& l, Slice s, double capWidth, double radius) {
    // Long enough that a middle slice, however wide, lies inside the plate's straight run.
    const double total = std::max(capWidth * 6, c.w * 3);
    double x = 0;
    // Puts the frame near the middle of the long plate, far from both rounded ends. For the 3-wide
    // slice with 100-wide caps the total is 600, so the plate starts some 300 units to the left of
    // the frame.
    if (s == Slice::Middle) x = -total / 2;
    if (s == Slice::Right) x = c.w - total;
    const double m = c.h * 0.06;
    Plate p = plateOf(l, radius, c.h * 0.07, 0.3);
    // The left cap begins one margin inside the frame. The other slices begin four margins further
    // left, which together with the added length of three margins makes the plate's far end stop
    // one margin short of total.
    plate(c.cr, x + (s == Slice::Left ? m : -m * 4), m, total + m * 3, c.h - m * 2.6, p);
}
// Draws the right cap as a reflection of the left one, so the two ends match exactly, highlight
// and rim included. A middle slice passed here would go through unchanged.
void stretchPlateMirrored(const FrameCanvas& c, const Look& l, Slice s, double radius) {
    cairo_save(c.cr);
    if (s == Slice::Right) {
        // Together the two calls map x to c.w - x. The translation has to come first: a flip alone
        // would send the drawing to negative x, outside the frame.
        cairo_translate(c.cr, c.w, 0);
        cairo_scale(c.cr, -1, 1);
        s = Slice::Left;
    }
    stretchPlate(c, l, s, c.w, radius);
    cairo_restore(c.cr);
}

// Stacks a shadow, a full disc in the rim colour, a smaller disc with the body gradient and a
// highlight. The rim is what stays visible of the lower disc, 12% of the radius. The shadow falls
// below the badge, so callers raise the centre a little or keep the radius under half the frame.
void iconBadge(cairo_t* cr, double cx, double cy, double r, const Look& l) {
    softShadow(
        cr, [&] { cairo_arc(cr, cx, cy, r, 0, 2 * M_PI); }, 0, r * 0.08, r * 0.12, 0.35);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    setColor(cr, l.rim);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r * 0.88, 0, 2 * M_PI);
    fillVertical(cr, cy - r, cy + r, l.top, l.bottom);
    cairo_new_path(cr);
    cairo_save(cr);
    // Squashes a circle into a flat ellipse. It reaches from 0.725 r to 0.075 r above the centre,
    // so the highlight stays inside the body. The matrix is restored before filling, which leaves
    // the path as built.
    cairo_translate(cr, cx, cy - r * 0.4);
    cairo_scale(cr, 1, 0.5);
    cairo_arc(cr, 0, 0, r * 0.65, 0, 2 * M_PI);
    cairo_restore(cr);
    setColor(cr, pal::white, 0.3);
    cairo_fill(cr);
}

void playTriangle(cairo_t* cr, double cx, double cy, double s, Rgb fill) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.4, cy - s * 0.5);
    cairo_line_to(cr, cx + s * 0.55, cy);
    cairo_line_to(cr, cx - s * 0.4, cy + s * 0.5);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, darker(fill, 0.5), 0.5);
    cairo_set_line_width(cr, s * 0.16);
    // The outline is stroked first and the fill then covers its inner half, so an edge of 0.08 s
    // shows around the triangle. The round joins soften the three corners.
    cairo_stroke_preserve(cr);
    setColor(cr, fill);
    cairo_fill(cr);
}

// Draws a check mark scaled to a w x h box at the current origin, in three layers of one path: a
// faint dark line, a wider white one and the green on top. The white is 1.4 line widths, so 0.2 of
// a width shows on each side. cairo_stroke clears the path, which is why it is rebuilt before each
// layer.
void tick(cairo_t* cr, double w, double h, double lineW) {
    auto path = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, w * 0.18, h * 0.55);
        cairo_line_to(cr, w * 0.42, h * 0.78);
        cairo_line_to(cr, w * 0.85, h * 0.18);
    };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_save(cr);
    cairo_translate(cr, 0, lineW * 0.15);
    // The path must be built while the shift is active, because cairo places points as they are
    // added. Built before the translation, the dark layer would lie exactly under the white one.
    path();
    setColor(cr, pal::ink, 0.3);
    cairo_set_line_width(cr, lineW * 1.45);
    cairo_stroke(cr);
    cairo_restore(cr);
    path();
    setColor(cr, pal::white);
    cairo_set_line_width(cr, lineW * 1.4);
    cairo_stroke(cr);
    path();
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.55, 0.9, 0.3);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.15, 0.6, 0.15);
    cairo_set_source(cr, p);
    cairo_set_line_width(cr, lineW);
    cairo_stroke(cr);
    cairo_pattern_destroy(p);
}

// The corner and edge of a nine-part frame, drawn pixel by pixel from one profile: the look depends
// only on the distance inward from the outer contour (rim, light bevel, then the fill that the frame's
// centre continues, with a soft inner shade). Edges run under the corners up to the corners' centres,
// so the corner's rounding stays within its outer half and the edge beneath never shows.
struct BorderProfile {
    Rgb fill, rim, bevel;
};
// Writes pixels straight into the surface, past the context's matrix, clip and operator. It
// therefore needs an image surface with four bytes per pixel whose top left pixel is the frame's
// own. Covered pixels are overwritten, not blended. The depth callback gets a pixel centre in
// frame units and returns the distance inward from the contour, negative outside.
void paintBorder(const FrameCanvas& c, const BorderProfile& p,
                 const std::function<double(double, double)>& depth) {
    cairo_surface_t* target = cairo_get_target(c.cr);
    // Cairo may still hold pending drawing, so it must be flushed before its memory is touched.
    cairo_surface_flush(target);
    // Cairo reports the row length in bytes, and rows may carry padding. Dividing by four gives
    // the step in 32-bit pixels, which can be larger than the frame's width.
    const int stride = cairo_image_surface_get_stride(target) / 4;
    auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(target));
    // One pixel's size in frame units, taken from the coarser axis. The 91 x 91 corner on 46 x 45
    // pixels gives 1.98 across and 2.02 down, so 2.02 is used and the soft edges stay about a
    // pixel wide in each bucket.
    const double sx = c.w / c.pixelW, sy = c.h / c.pixelH, pixel = std::max(sx, sy);
    const Rgb shade = darker(p.fill, 0.6);
    for (int j = 0; j < c.pixelH; ++j)
        for (int i = 0; i < c.pixelW; ++i) {
            const double d = depth((i + 0.5) * sx, (j + 0.5) * sy);
            // Turns distance into coverage: a pixel centred on the contour gets 0.5, one half a
            // pixel inside gets 1, and one half a pixel outside gets 0 and keeps what the surface
            // held.
            const double alpha = std::clamp(d / pixel + 0.5, 0.0, 1.0);
            if (alpha <= 0) continue;
            // The same one-pixel ramp, applied to the inner boundaries. The rim colour runs to
            // depth 9, the bevel from 9 to 15 and the fill from there on, all in frame units and
            // so in equal proportion at each scale.
            auto step = [&](double edge) { return std::clamp((d - edge) / pixel + 0.5, 0.0, 1.0); };
            Rgb col = mix(p.rim, p.bevel, step(9));
            // The shade is strongest where the fill begins and fades out inward: 0.2 at depth 15,
            // 0.1 at 25 and nothing from 35 on. Past that depth the colour is the pure fill, so
            // the frame's flat centre can join it without a visible seam.
            const double inner = std::clamp(0.2 * (1 - (d - 15) / 20), 0.0, 0.2);
            col = mix(col, mix(p.fill, shade, inner), step(15));
            // This pixel format stores colours already multiplied by their alpha. Passing 1 gives
            // the alpha byte itself: at half coverage it is 128, and no colour byte can exceed it,
            // since colour values are at most 1.
            auto byte = [&](double v) { return static_cast<uint32_t>(std::lround(v * alpha * 255)); };
            px[j * stride + i] = byte(1) << 24 | byte(col.r) << 16 | byte(col.g) << 8 | byte(col.b);
        }
    // Tells cairo that the memory changed behind its back. Later drawing, such as the fading of
    // the tutorial shadows, could otherwise work from stale pixels.
    cairo_surface_mark_dirty(target);
}
// The contour runs 3 units inside the frame. With the radius of 40 the arc's centre is at 43, just
// before the middle of the 91-unit corner at 45.5, which keeps the rounding inside the outer half.
constexpr double kBorderOffset = 3, kBorderRadius = 40;
void ninePartCorner(const FrameCanvas& c, Rgb fill, Rgb rimColor, Rgb bevel) {
    const double o = kBorderOffset, R = kBorderRadius, k = o + R;
    paintBorder(c, {fill, rimColor, bevel}, [=](double x, double y) {
        // Inside the corner square the depth is measured from the arc, elsewhere from the nearer
        // straight side. The two agree where they meet: at x = k the arc formula gives 40 - (43 -
        // y), which equals y - 3, so the bands run on without a step.
        if (x < k && y < k) return R - std::hypot(x - k, y - k);
        return std::min(x, y) - o;
    });
}
void ninePartEdge(const FrameCanvas& c, Rgb fill, Rgb rimColor, Rgb bevel) {
    // The depth ignores x, so this strip can be stretched sideways to any length. It equals the
    // depth along the corner's straight run, and that is what makes the bands of both pieces
    // continue each other.
    paintBorder(c, {fill, rimColor, bevel}, [](double, double y) { return y - kBorderOffset; });
}

// A banner picture for the top of a dialog: a rounded scene card with stickers.
struct Sticker {
    std::string code;
    double x, y, size, angle = 0;  // fractions of the card (size: of its height)
};
struct Mascot {
    bool shown = true;
    Mood mood = Mood::Happy;
    double x = 0.2;    // fraction of the card's width
    double tilt = 0;   // head tilt, radians
    double trunk = 1;  // trunk curl, 0 hanging to 1 curled up
};
// Builds the picture from back to front: shadow, cream card, sky, rays, hills, the mascot, then
// the stickers in list order, so a later sticker covers an earlier one. Positions are fractions of
// the card, which lets one routine serve frames of different shapes. It uses just the context,
// width and height of the canvas.
void dialogPicture(const FrameCanvas& c, Rgb sky, Rgb ground, const std::vector<Sticker>& stickers,
                   const Mascot& mascot) {
    cairo_t* cr = c.cr;
    // The card keeps a 4% margin all round and another 3% of the height below it for the shadow. A
    // frame 353 high gives a margin of 14.1, a card height of 314.2 and a corner radius of 56.6.
    const double m = c.h * 0.04, w = c.w - 2 * m, h = c.h - 2 * m - c.h * 0.03, r = h * 0.18;
    softShadow(
        cr, [&] { roundedRect(cr, m, m, w, h, r); }, 0, c.h * 0.02, c.h * 0.03, 0.35);
    roundedRect(cr, m, m, w, h, r);
    setColor(cr, pal::cream);
    cairo_fill(cr);
    const double in = h * 0.035;
    // The inner radius is smaller by exactly the inset. Both corners then share a centre, and the
    // cream border has the same width around the bends as along the sides.
    roundedRect(cr, m + in, m + in, w - 2 * in, h - 2 * in, r - in);
    cairo_save(cr);
    // The clip keeps rays, hills, mascot and stickers inside the rounded card until the matching
    // restore. The preserving variant also leaves the outline as the path, so the sky can fill it
    // right away.
    cairo_clip_preserve(cr);
    fillRadial(cr, c.w / 2, m + h * 0.3, w * 0.7, lighter(sky, 0.55), sky);
    cairo_new_path(cr);
    // Rays behind the scene.
    for (int i = 0; i < 12; ++i) {
        // Twelve wedges start 30 degrees apart and are each about 13 degrees wide. Their radius is
        // the card's full width, so they run past its edges and the clip trims them. They are
        // filled together as one path after the loop.
        double a0 = i * M_PI / 6, a1 = a0 + M_PI / 14;
        cairo_move_to(cr, c.w / 2, m + h * 0.55);
        cairo_arc(cr, c.w / 2, m + h * 0.55, w, a0, a1);
        cairo_close_path(cr);
    }
    setColor(cr, pal::white, 0.12);
    cairo_fill(cr);
    // Rolling hills.
    cairo_move_to(cr, 0, m + h * 0.78);
    cairo_curve_to(cr, c.w * 0.3, m + h * 0.62, c.w * 0.6, m + h * 0.9, c.w, m + h * 0.7);
    cairo_line_to(cr, c.w, c.h);
    cairo_line_to(cr, 0, c.h);
    cairo_close_path(cr);
    fillVertical(cr, m + h * 0.6, m + h, lighter(ground, 0.2), darker(ground, 0.15));
    cairo_new_path(cr);
    if (mascot.shown) {
        FaceStyle st;
        st.mood = mascot.mood;
        // The sign changes at the card's middle, so a mascot on the left and one on the right look
        // in opposite directions.
        st.lookX = mascot.x < 0.5 ? 0.6 : -0.6;
        st.tilt = mascot.tilt;
        st.trunkCurl = mascot.trunk;
        elephantHead(cr, m + w * mascot.x, m + h * 0.62, h * 0.36, st);
    }
    for (const auto& s : stickers) {
        softShadow(
            cr,
            [&] {
                // The circle is flattened by the scale and centred 0.45 of the sticker's size
                // below its middle, close to its lower edge, so the sticker seems to stand on the
                // ground. A larger sticker gets a proportionally larger shadow.
                cairo_save(cr);
                cairo_translate(cr, m + w * s.x, m + h * s.y + h * s.size * 0.45);
                cairo_scale(cr, 1, 0.2);
                cairo_arc(cr, 0, 0, h * s.size * 0.4, 0, 2 * M_PI);
                cairo_restore(cr);
            },
            0, 0, h * 0.03, 0.3);
        emoji(cr, s.code, m + w * s.x, m + h * s.y, h * s.size, s.angle);
    }
    cairo_restore(cr);
    // This line is drawn after the clip has ended. A stroke lies half on each side of its path, so
    // inside the clip its outer half would be cut away.
    roundedRect(cr, m + in, m + in, w - 2 * in, h - 2 * in, r - in);
    strokeWith(cr, darker(pal::wood, 0.2), in * 0.5, 0.7);
    cairo_new_path(cr);
}

// Fits an emoji into the frame with a soft contact shadow.
Draw sticker(const std::string& code, double scale = 0.92, double angle = 0) {
    // The arguments are captured by value because the closure is run long after this call has
    // returned.
    return [code, scale, angle](const FrameCanvas& c) {
        // The shorter side sets the size, so the emoji fits whatever the frame's shape. The 77 x
        // 98 frame with scale 0.98 gets an emoji of 75.5 units.
        const double s = std::min(c.w, c.h) * scale;
        softShadow(
            c.cr,
            [&] {
                cairo_save(c.cr);
                cairo_translate(c.cr, c.w / 2, c.h / 2 + s * 0.42);
                cairo_scale(c.cr, 1, 0.18);
                cairo_arc(c.cr, 0, 0, s * 0.36, 0, 2 * M_PI);
                cairo_restore(c.cr);
            },
            0, 0, s * 0.04, 0.25);
        emoji(c.cr, code, c.w / 2, c.h / 2 - s * 0.02, s, angle);
    };
}

// ---- The game atlas ----

Draw tile(const Look& l, bool pressed) {
    // Adds an inner outline to the common button. Its offset for the pressed state repeats the one
    // in button, which measures by the shorter side while this measures by the height. The two
    // agree as long as a tile is no taller than it is wide; the 166 x 101 frames give 5.05 either
    // way.
    return [l, pressed](const FrameCanvas& c) {
        button(c, l, pressed, 0.28);
        // A faint inner line makes the tile read as a pressed-in key.
        const double m = c.h * 0.05;
        roundedRect(c.cr, m * 2.4, m * 2.2 + (pressed ? m * 0.8 : 0), c.w - m * 4.8, c.h - m * 6.6,
                    c.h * 0.2);
        strokeWith(c.cr, pal::white, c.h * 0.025, 0.55);
        cairo_new_path(c.cr);
    };
}

// The trunk across the progress bar is the band of `trunk`, 62% of the bar's height thick and centred
// on it; every tip frame starts with the same band at its left edge, so laid right after the trunk's
// end it continues the trunk. Tips are shown at the trunk's height, their right edge at its end.
constexpr double kTrunkThick = 0.62;

// Resting (lift 0) or sniffing: the tip rises and its nostrils flare.
Draw trunkEnd(double lift) {
    // The higher the lift, the further the tip rises and draws back. On the 50 x 100 frame it ends
    // at (27.7, 50) at rest and at (23.7, 30) for lift 1.
    return [lift](const FrameCanvas& c) {
        const double T = c.h * kTrunkThick, cy = c.h / 2, x0 = c.w * 0.1;
        // The band starts outside the frame and reaches one unit past x0, under the start of the
        // curve. The overlaps keep a gap from showing at the frame's edge or at the joint.
        trunkBand(c.cr, -2, x0 + 1, cy, T);
        const double endX = c.w - T * 0.36 - lift * c.w * 0.08, endY = cy - lift * c.h * 0.2;
        // The first two points lie at the same height, so the curve leaves the straight band level
        // and the joint has no kink.
        trunkCurve(
            c.cr,
            {{x0, cy}, {x0 + c.w * 0.25, cy}, {endX - c.w * 0.2, endY + lift * c.h * 0.12}, {endX, endY}}, T,
            T * (0.86 - 0.08 * lift), 1.0 + lift);
    };
}

// A prize as it stands at the end of the bar: the bar's height is 1 / 1.35 of the trunk's, and its
// right edge is where the trunk ends when it grabs.
struct Prize {
    // The callback draws into a box of the given width and height with its corner at the origin.
    // grab sets up the position and the tilt beforehand.
    std::function<void(cairo_t*, double w, double h)> draw;
    double aspect;  // width / height of its own frame
};
Prize bananaPrize() {
    // The aspect is that of the resting "banan" frame, 77 x 98, so the picture keeps its
    // proportions when the grab frames take over. The flower follows its own 81 x 102 frame in the
    // same way.
    return {
        [](cairo_t* cr, double w, double h) { emoji(cr, "1f34c", w / 2, h / 2 - w * 0.02, w * 0.98, -0.35); },
        77.0 / 98.0};
}
Prize flowerPrize() {
    return {[](cairo_t* cr, double w, double h) { emoji(cr, "1f337", w / 2, h / 2 - w * 0.02, w * 0.98); },
            81.0 / 102.0};
}
// Declared early because the grab frames need it, while the clock's drawing routines come much
// further down.
Prize clockPrize();

// The four grab frames: 1 the tip reaches the prize, 2 it hooks over the top, 3 it curls round and
// under, 4 it lifts the prize, ready to pull back.
Draw grab(Prize prize, int step) {
    // The prize's final position is fixed first, then the trunk is routed around it, so the two
    // move together. The steps differ in the trunk's path, its thickness at the end and what is
    // painted over what. Steps 3 and 4 share one path and differ by the prize's shift, lift and
    // tilt.
    return [prize, step](const FrameCanvas& c) {
        cairo_t* cr = c.cr;
        const double h = c.h, w = c.w, T = h * kTrunkThick, cy = h / 2, x0 = w * 0.1;
        // In a frame 147 x 100 the banana is 74.1 high and 58.2 wide. Its centre is then at x =
        // 117.9, which puts its right edge on the frame's right edge.
        const double ph = h / 1.35, pw = ph * prize.aspect;
        double px = w - pw / 2, py = cy;  // the prize's centre
        double tilt = 0, lift = 0;
        // Once gripped, the prize starts to move with the trunk: a little left, then up.
        if (step == 3) tilt = 0.1, px -= h * 0.06;
        if (step == 4) tilt = -0.25, px -= h * 0.1, lift = h * 0.07;
        // Must come before drawPrize is called and before the points are computed, since both work
        // from the moved centre.
        py -= lift;
        // Turns the prize about its own centre: the origin goes to the centre, is rotated, then
        // moves back by half the size, so the callback can draw from its corner. The lambda holds
        // references and therefore sees the final px, py and tilt.
        auto drawPrize = [&] {
            cairo_save(cr);
            cairo_translate(cr, px, py);
            cairo_rotate(cr, tilt);
            cairo_translate(cr, -pw / 2, -ph / 2);
            prize.draw(cr, pw, ph);
            cairo_restore(cr);
        };
        trunkBand(cr, -2, x0 + 1, cy, T);
        const double left = px - pw / 2;
        std::vector<Point> path;
        // These values serve step 1; the other cases replace them with thinner tips.
        double endThick = T * 0.6, flare = 1.6;
        switch (step) {
            case 1:  // nose against the prize's near side, nostrils wide
                // A path is a chain of cubic curves in which each curve starts at the last one's
                // end, so it has 3n + 1 points. This one is a single curve that stops 0.12 T, or
                // 7.4 units, short of the prize.
                path = {{x0, cy},
                        {x0 + w * 0.2, cy},
                        {left - w * 0.12, cy - h * 0.03},
                        {left - T * 0.12, cy - h * 0.02}};
                break;
            case 2:  // rises and reaches across the top of the prize, tip bending down its far side
                // Two curves joined at the fourth point. The points before and after the joint
                // have the same height, so the trunk passes over it smoothly.
                path = {{x0, cy},
                        {x0 + w * 0.18, cy},
                        {left - w * 0.1, h * 0.3},
                        {left + pw * 0.1, h * 0.3},
                        {px + pw * 0.05, h * 0.3},
                        {px + pw * 0.3, h * 0.3},
                        {px + pw * 0.3, h * 0.46}};
                endThick = T * 0.4;
                flare = 0.8;
                break;
            default:  // 3 and 4: over the top, down the far side and curled back under the prize
                // Three curves. Every point past the shoulder is raised by lift and follows the
                // prize's x, so in step 4 the curl rises together with the prize while the
                // shoulder stays level with the bar.
                path = {{x0, cy},
                        {x0 + w * 0.18, cy},
                        {left - w * 0.1, h * 0.28 - lift},
                        {left + pw * 0.15, h * 0.28 - lift},
                        {px + pw * 0.3, h * 0.28 - lift},
                        {px + pw * 0.55, h * 0.45 - lift},
                        {px + pw * 0.3, h * 0.72 - lift},
                        {px + pw * 0.1, h * 0.86 - lift},
                        {px - pw * 0.3, h * 0.8 - lift},
                        {px - pw * 0.32, h * 0.7 - lift}};
                endThick = T * 0.34;
                flare = 0.6;
                break;
        }
        if (step == 1) {
            drawPrize();
            trunkCurve(cr, path, T, endThick, flare);
        } else {
            // The trunk passes behind the prize and only its last bend, the gripping tip, in front.
            trunkCurve(cr, path, T, endThick, flare);
            drawPrize();
            // Seven points make 2 curves and ten make 3. A path whose count is not 3n + 1 would
            // break both this and the cut of the last curve below.
            const size_t segments = (path.size() - 1) / 3;
            // Estimates how much of the thinning is done where the last curve begins: 0.57 of it
            // for two curves, 0.72 for three. In step 2, with T = 62 and an end of 24.8, the
            // repainted tip starts about 40.6 thick, so it lies over the trunk already drawn
            // without a step.
            const double split = std::pow(double(segments - 1) / segments, 0.8);
            // The last four points are the last curve, including the joint it shares with the one
            // before.
            const std::vector<Point> tip(path.end() - 4, path.end());
            trunkCurve(cr, tip, T + (endThick - T) * split, endThick, flare);
        }
        if (step == 4) {
            // Two quick strokes behind: the prize is on its way.
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            for (int k = 0; k < 2; ++k) {
                const double y = h * (0.58 + 0.14 * k);
                cairo_move_to(cr, px + pw * 0.62, y);
                cairo_line_to(cr, w - h * 0.04, y + h * 0.03);
                setColor(cr, pal::white, 0.8);
                cairo_set_line_width(cr, h * 0.03);
                cairo_stroke(cr);
            }
        }
    };
}

// Sizes are full-scale units, and the smaller buckets derive theirs from them. Frames that are
// laid end to end come in groups with one height, and the drawings count on that.
std::vector<FrameSpec> gameFrames() {
    std::vector<FrameSpec> f;
    auto add = [&](std::string n, int w, int h, Draw d) {
        f.push_back({std::move(n), w, h, std::move(d), {}});
    };
    add("syllable_idle_standart", 166, 101, tile(kTileStandart, false));
    add("syllable_idle_dailyPuzzle", 166, 101, tile(kTileDaily, false));
    add("syllable_press", 166, 101, tile(kTilePress, true));
    add("syllable_used_standart", 166, 101, tile(kTileUsedStandart, false));
    add("syllable_used_dailyPuzzle", 166, 101, tile(kTileUsedDaily, false));
    for (auto [type, look] : {std::pair{"standart", kTealPlate}, std::pair{"dailyPuzzle", kPurplePlate}}) {
        // A structured binding cannot be captured by a lambda before C++20, so the look is copied
        // to an ordinary variable first.
        const Look l = look;
        add(std::string("score_back_1_") + type, 100, 112,
            [l](const FrameCanvas& c) { stretchPlateMirrored(c, l, Slice::Left, 48); });
        // The cap width of 100 and the radius of 48 repeat those of the two caps. If one of the
        // three were changed alone, the rim would jump at the joints.
        add(std::string("score_back_2_") + type, 3, 112,
            [l](const FrameCanvas& c) { stretchPlate(c, l, Slice::Middle, 100, 48); });
        add(std::string("score_back_3_") + type, 100, 112,
            [l](const FrameCanvas& c) { stretchPlateMirrored(c, l, Slice::Right, 48); });
    }
    const Look fill{rgb(255, 250, 220), rgb(255, 226, 140), rgb(214, 136, 40)};
    add("syllable_fill_1", 84, 117,
        [fill](const FrameCanvas& c) { stretchPlateMirrored(c, fill, Slice::Left, 50); });
    // This slice is wider than its caps, so the frame's width decides the plate's length: max(84 *
    // 6, 1020 * 3) = 3060. The plate reaches well past both sides of the frame and none of its
    // rounding shows.
    add("syllable_fill_2", 1020, 117,
        [fill](const FrameCanvas& c) { stretchPlate(c, fill, Slice::Middle, 84, 50); });
    add("syllable_fill_3", 84, 117,
        [fill](const FrameCanvas& c) { stretchPlateMirrored(c, fill, Slice::Right, 50); });
    for (bool used : {false, true}) {
        add(used ? "zorvel_button_used" : "zorvel_button_idle", 176, 153, [used](const FrameCanvas& c) {
            // The centre is raised by 4 units to leave room for the shadow. With a radius of 68.9
            // in a frame 153 high, 3.7 units remain above the badge and 11.7 below.
            iconBadge(c.cr, c.w / 2, c.h / 2 - 4, c.h * 0.45, used ? kGrey : kOrange);
            FaceStyle st;
            st.mood = used ? Mood::Sleepy : Mood::Happy;
            st.trunkCurl = used ? 0.2 : 1.0;
            elephantHead(c.cr, c.w / 2, c.h * 0.45, c.h * 0.26, st);
            emoji(c.cr, used ? "1f4a4" : "1f4a1", c.w * 0.8, c.h * 0.22, c.h * 0.38);
        });
    }
    const Look counter{rgb(255, 253, 226), rgb(255, 232, 150), rgb(0, 79, 98)};
    add("banan_count_back_1", 88, 112,
        [counter](const FrameCanvas& c) { stretchPlateMirrored(c, counter, Slice::Left, 46); });
    add("banan_count_back_2", 32, 112,
        [counter](const FrameCanvas& c) { stretchPlate(c, counter, Slice::Middle, 88, 46); });
    add("banan_count_back_3", 88, 112,
        [counter](const FrameCanvas& c) { stretchPlateMirrored(c, counter, Slice::Right, 46); });
    add("banan", 77, 98, sticker("1f34c", 0.98, -0.35));
    add("pause_btn", 116, 97, [](const FrameCanvas& c) {
        button(c, kOrange, false, 0.3);
        for (int i : {-1, 1}) {
            // The bars are centred 0.12 of the width to either side of the middle and are as wide
            // as that offset, so the gap between them equals one bar. Both sit above the frame's
            // middle, because the plate leaves more room below.
            roundedRect(c.cr, c.w / 2 + i * c.w * 0.12 - c.w * 0.06, c.h * 0.24, c.w * 0.12, c.h * 0.42,
                        c.w * 0.04);
            setColor(c.cr, pal::cream);
            cairo_fill_preserve(c.cr);
            strokeWith(c.cr, kOrange.rim, 3);
            cairo_new_path(c.cr);
        }
    });
    // The band runs one unit past both sides, so its ends stay out of view. Its thickness and
    // centre line are those used by the tip and grab frames, and the joints depend on that.
    add("trunk", 1303, 100,
        [](const FrameCanvas& c) { trunkBand(c.cr, -1, c.w + 1, c.h / 2, c.h * kTrunkThick); });
    add("trunk_end_1", 50, 100, trunkEnd(0));
    add("trunk_end_2", 50, 100, trunkEnd(0.6));
    add("trunk_end_3", 50, 100, trunkEnd(1.0));
    add("flower", 81, 102, sticker("1f337", 0.98));
    // The found-word mark on the photograph, a few millimetres across on a phone: a bold white tick
    // with a dark edge reads on the green badge and on any picture behind it.
    add("indicator", 64, 62, [](const FrameCanvas& c) {
        iconBadge(c.cr, c.w / 2, c.h / 2, c.h * 0.46, kGreen);
        auto path = [&] {
            cairo_new_path(c.cr);
            cairo_move_to(c.cr, c.w * 0.29, c.h * 0.52);
            cairo_line_to(c.cr, c.w * 0.44, c.h * 0.67);
            cairo_line_to(c.cr, c.w * 0.72, c.h * 0.34);
        };
        cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(c.cr, CAIRO_LINE_JOIN_ROUND);
        path();
        setColor(c.cr, pal::ink, 0.55);
        // The dark line is 0.2 of the height and the white one 0.13, which leaves an edge of
        // 0.035, about 2.2 units, on each side. The path is rebuilt for the second pass because
        // stroking clears it.
        cairo_set_line_width(c.cr, c.h * 0.2);
        cairo_stroke(c.cr);
        path();
        setColor(c.cr, pal::white);
        cairo_set_line_width(c.cr, c.h * 0.13);
        cairo_stroke(c.cr);
    });
    // Photo border: a gilded band whose profile is the same from both sides, so that the corners
    // (turned four ways) and the edges (turned for top and bottom) all meet.
    auto band = [](cairo_t* cr, double x0, double x1, bool vertical, double y0, double y1) {
        // x0 and x1 bound the band across its thickness, and y0 and y1 along its length. For a
        // horizontal band the first pair is measured down the y axis, so gradient and rectangle
        // both swap their coordinates.
        cairo_pattern_t* p =
            vertical ? cairo_pattern_create_linear(x0, 0, x1, 0) : cairo_pattern_create_linear(0, x0, 0, x1);
        cairo_pattern_add_color_stop_rgb(p, 0.0, 0.45, 0.25, 0.08);
        cairo_pattern_add_color_stop_rgb(p, 0.18, 0.85, 0.6, 0.2);
        cairo_pattern_add_color_stop_rgb(p, 0.5, 1.0, 0.92, 0.55);
        cairo_pattern_add_color_stop_rgb(p, 0.82, 0.85, 0.6, 0.2);
        cairo_pattern_add_color_stop_rgb(p, 1.0, 0.45, 0.25, 0.08);
        if (vertical)
            cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
        else
            cairo_rectangle(cr, y0, x0, y1 - y0, x1 - x0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    };
    // As wide as the corner's band, so the profile keeps its light and shade in the small buckets
    // (the game stretches the side to its thickness anyway).
    add("photo_border_2", 26, 26, [band](const FrameCanvas& c) { band(c.cr, 0, c.w, true, 0, c.h); });
    add("photo_border_1", 80, 80, [band](const FrameCanvas& c) {
        // The band takes 0.3175 of the 80-unit corner, or 25.4 units, close to the 26 of the side
        // piece.
        const double t = c.w * 0.3175;
        // Mitred L: the left band below the diagonal, the top band above it.
        cairo_save(c.cr);
        // The clip is the triangle below the diagonal, so the vertical band ends in a mitre there.
        cairo_move_to(c.cr, 0, 0);
        cairo_line_to(c.cr, c.w, c.w);
        cairo_line_to(c.cr, 0, c.w);
        cairo_close_path(c.cr);
        cairo_clip(c.cr);
        band(c.cr, 0, t, true, 0, c.h);
        cairo_restore(c.cr);
        // The first clip has to be dropped before the second is set. Cairo only ever narrows a
        // clip, and these two triangles meet in nothing but the diagonal.
        cairo_save(c.cr);
        cairo_move_to(c.cr, 0, 0);
        cairo_line_to(c.cr, c.w, c.w);
        cairo_line_to(c.cr, c.w, 0);
        cairo_close_path(c.cr);
        cairo_clip(c.cr);
        band(c.cr, 0, t, false, 0, c.w);
        cairo_restore(c.cr);
        // A rosette on the corner.
        cairo_arc(c.cr, t / 2, t / 2, t * 0.55, 0, 2 * M_PI);
        fillRadial(c.cr, t * 0.4, t * 0.4, t * 0.6, rgb(255, 240, 170), rgb(200, 130, 30));
        strokeWith(c.cr, rgb(110, 60, 10), 2);
        cairo_new_path(c.cr);
    });
    for (bool current : {false, true}) {
        add(current ? "level_cell_border_current" : "level_cell_border", 626, 624,
            [current](const FrameCanvas& c) {
                cairo_t* cr = c.cr;
                // All lengths are in units of the 626 x 624 frame: m is the outer margin, r the
                // outer radius and t the ring's thickness.
                const double m = 14, r = 80, t = 54;
                const Look l = current ? Look{rgb(255, 236, 120), rgb(255, 170, 30), rgb(170, 80, 0)}
                                       : Look{rgb(140, 226, 214), rgb(40, 150, 150), rgb(0, 79, 98)};
                // Only the ring casts a shadow: the thumbnail shows through the middle.
                cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
                softShadow(
                    cr,
                    [&] {
                        roundedRect(cr, m, m, c.w - 2 * m, c.h - 2 * m, r);
                        roundedRect(cr, m + t, m + t, c.w - 2 * (m + t), c.h - 2 * (m + t), r - t * 0.6);
                    },
                    0, 8, 12, 0.35);
                // Two nested outlines in one path: under the even-odd rule the area inside both
                // counts as outside, so the middle stays transparent. The inner radius is 80 - 54
                // * 0.6 = 47.6.
                roundedRect(cr, m, m, c.w - 2 * m, c.h - 2 * m, r);
                roundedRect(cr, m + t, m + t, c.w - 2 * (m + t), c.h - 2 * (m + t), r - t * 0.6);
                cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
                fillVertical(cr, m, c.h - m, l.top, l.bottom);
                strokeWith(cr, l.rim, 8);
                cairo_new_path(cr);
                // The fill rule is part of the context's state, so it is put back to cairo's
                // default before the remaining shapes are drawn.
                cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
                roundedRect(cr, m + 12, m + 12, c.w - 2 * m - 24, c.h - 2 * m - 24, r - 10);
                strokeWith(cr, pal::white, 5, 0.45);
                cairo_new_path(cr);
                if (current) {
                    for (int i = 0; i < 4; ++i) {
                        // The lowest bit of i picks left or right and the next one top or bottom,
                        // which visits all four corners. Half of t places each star in the middle
                        // of the ring, and its radius of 0.45 t keeps it on the ring.
                        double x = i % 2 ? c.w - m - t / 2 : m + t / 2,
                               y = i / 2 ? c.h - m - t / 2 : m + t / 2;
                        star(cr, x, y, t * 0.45, t * 0.2, 5);
                        setColor(cr, pal::white, 0.9);
                        cairo_fill(cr);
                    }
                }
            });
    }
    add("check", 177, 196, [](const FrameCanvas& c) { tick(c.cr, c.w, c.h, c.w * 0.2); });
    add("check_mark", 288, 347, [](const FrameCanvas& c) {
        // Shown over the pack's cover, often on its grass: a green tick alone would be lost there, so
        // it stands on a cream disc with a deep teal rim.
        const double r = c.w * 0.46, cx = c.w / 2, cy = c.h / 2;
        softShadow(
            c.cr, [&] { cairo_arc(c.cr, cx, cy, r, 0, 2 * M_PI); }, 0, c.w * 0.02, c.w * 0.03, 0.45);
        cairo_arc(c.cr, cx, cy, r, 0, 2 * M_PI);
        fillRadial(c.cr, cx - r * 0.3, cy - r * 0.35, r * 1.3, pal::white, pal::cream);
        strokeWith(c.cr, pal::tealDeep, c.w * 0.045);
        cairo_new_path(c.cr);
        cairo_save(c.cr);
        // The tick's box has a side of 1.56 r, so moving the origin by 0.78 r up and left of the
        // centre puts the box in the middle of the disc.
        cairo_translate(c.cr, cx - r * 0.78, cy - r * 0.78);
        tick(c.cr, r * 1.56, r * 1.56, r * 0.3);
        cairo_restore(c.cr);
    });
    add("level_select_pic", 874, 270, [](const FrameCanvas& c) {
        cairo_t* cr = c.cr;
        // Zorvel leaning on the footer's edge with a banana in his trunk. The screen lays the eyes
        // frame over him at a quarter of this picture's width, a tenth of its own width right of the
        // middle and half its height above it, and slides it left by 0.15 of its width: the eye
        // whites sit under the middle of that slide and are wide enough for it.
        const double eyesW = c.w * 0.25, eyesH = eyesW * 30 / 199;
        // For the 874-unit width the eyes are 218.5 wide. The offset to the right is 21.9, less
        // half of the slide, 16.4, which puts the eye whites at x = 442.5.
        const double eyesX = c.w / 2 + eyesW * 0.1 - eyesW * 0.075, eyesY = c.h / 2 - eyesH / 2;
        // Works back from the pupils to the head. Their distance is scaled from the 199-unit eyes
        // frame to its size here, and is then taken as 0.72 of the head's size. A change to one of
        // these numbers alone would leave the pupils beside the whites.
        const double s = kEyesApart * eyesW / 199 / 0.72;
        FaceStyle st;
        // The eyes stay blank because the pupils come as a frame of their own,
        // "level_select_eyes", which is laid over this picture and moves.
        st.pupils = false;
        st.trunkCurl = 0.9;
        st.eyeWidth = 1.15;
        const double cx = eyesX, cy = eyesY + s * 0.12;
        elephantHead(cr, cx, cy, s, st);
        emoji(cr, "1f34c", cx + s * 0.78, cy + s * 0.5, s * 0.62, 0.5);
        for (int side : {-1, 1}) {
            // A foot resting on the edge, toes towards us.
            const double fx = cx + side * s * 1.5, fy = c.h - s * 0.32;
            softShadow(
                cr, [&] { roundedRect(cr, fx - s * 0.36, fy - s * 0.2, s * 0.72, s * 0.5, s * 0.22); }, 0,
                s * 0.05, s * 0.08, 0.3);
            // The foot's lower edge lies 0.02 s above the frame's bottom. The shadow before it
            // uses a slightly lower outline.
            roundedRect(cr, fx - s * 0.36, fy - s * 0.22, s * 0.72, s * 0.52, s * 0.22);
            fillVertical(cr, fy - s * 0.22, fy + s * 0.3, lighter(pal::elephant, 0.3), pal::elephant);
            strokeWith(cr, pal::elephantDeep, s * 0.05);
            cairo_new_path(cr);
            for (int k = -1; k <= 1; ++k) {
                // With y growing downwards, the sweep from pi to 2 pi is the upper half of a
                // circle, and filling closes it along its flat side. That gives three toenails
                // with straight lower edges.
                cairo_arc(cr, fx + k * s * 0.2, fy + s * 0.2, s * 0.08, M_PI, 2 * M_PI);
                setColor(cr, lighter(pal::elephant, 0.75));
                cairo_fill(cr);
            }
        }
        // Bananas piled in the corners he is guarding.
        emoji(cr, "1f34c", c.w * 0.1, c.h * 0.7, 120, -0.5);
        emoji(cr, "1f34c", c.w * 0.9, c.h * 0.7, 120, 0.5);
    });
    add("level_select_eyes", 199, 30, [](const FrameCanvas& c) {
        // Two pupils as far apart as the eye whites of both pictures they move over.
        pupil(c.cr, c.w / 2 - kEyesApart / 2, c.h / 2, 12.75);
        pupil(c.cr, c.w / 2 + kEyesApart / 2, c.h / 2, 12.75);
    });
    add("arrow", 80, 104, [](const FrameCanvas& c) {
        cairo_t* cr = c.cr;
        auto path = [&] {
            cairo_new_path(cr);
            cairo_move_to(cr, c.w * 0.12, c.h * 0.5);
            cairo_line_to(cr, c.w * 0.8, c.h * 0.1);
            cairo_line_to(cr, c.w * 0.8, c.h * 0.88);
            cairo_close_path(cr);
        };
        // The same lambda serves as shadow outline and as body path. It begins by clearing the
        // path, so it can be built again afterwards without leftovers.
        softShadow(cr, path, 0, 4, 5, 0.35);
        path();
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setColor(cr, kOrange.rim);
        cairo_set_line_width(cr, 16);
        // The stroke is 16 wide and the fill then covers its inner half, which leaves an 8-unit
        // rim with rounded corners outside the triangle.
        cairo_stroke_preserve(cr);
        fillVertical(cr, 0, c.h, kOrange.top, kOrange.bottom);
        cairo_new_path(cr);
    });
    add("back_idle", 117, 99, [](const FrameCanvas& c) {
        button(c, kOrange, false, 0.3);
        cairo_t* cr = c.cr;
        cairo_new_path(cr);
        // Sweeps against the clock from the lower right, round the right side, to the top of the
        // circle. The top is at 0.5 - 0.2 = 0.3 of the height, level with the tip of the arrowhead
        // below, so line and arrowhead join.
        cairo_arc_negative(cr, c.w * 0.55, c.h * 0.5, c.h * 0.2, M_PI * 0.4, -M_PI * 0.5);
        cairo_set_line_width(cr, c.h * 0.1);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColor(cr, pal::cream);
        cairo_stroke(cr);
        cairo_move_to(cr, c.w * 0.3, c.h * 0.3);
        cairo_line_to(cr, c.w * 0.52, c.h * 0.16);
        cairo_line_to(cr, c.w * 0.52, c.h * 0.44);
        cairo_close_path(cr);
        // Relies on the cream colour set for the stroke above.
        cairo_fill(cr);
    });
    add("cross_button", 120, 101, [](const FrameCanvas& c) {
        button(c, kRed, false, 0.3);
        cairo_t* cr = c.cr;
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, c.h * 0.13);
        setColor(cr, pal::cream);
        // Both strokes cross at 0.425 of the height. That is above the frame's middle, because the
        // plate leaves more room below than above.
        cairo_move_to(cr, c.w * 0.35, c.h * 0.25);
        cairo_line_to(cr, c.w * 0.65, c.h * 0.6);
        cairo_move_to(cr, c.w * 0.65, c.h * 0.25);
        cairo_line_to(cr, c.w * 0.35, c.h * 0.6);
        cairo_stroke(cr);
    });
    for (auto [name, look] : {std::pair{"ad_label", kRed}, std::pair{"ad_label_green", kGreen},
                              std::pair{"ad_label_yellow", kOrange}}) {
        const Look l = look;
        add(name, 119, 77, [l](const FrameCanvas& c) {
            button(c, l, false, 0.45);
            roundedRect(c.cr, c.w * 0.28, c.h * 0.22, c.w * 0.44, c.h * 0.42, 8);
            setColor(c.cr, pal::white);
            cairo_fill(c.cr);
            playTriangle(c.cr, c.w * 0.5, c.h * 0.43, c.h * 0.26, l.bottom);
        });
    }
    add("peel1", 96, 80, [](const FrameCanvas& c) {
        cairo_t* cr = c.cr;
        for (int i = -1; i <= 1; ++i) {
            cairo_save(cr);
            // Each strip is drawn pointing up from the origin, then turned about a shared foot by
            // -0.9, 0 or 0.9 radians. Saving and restoring in every pass keeps the turns from
            // adding up.
            cairo_translate(cr, c.w / 2, c.h * 0.6);
            cairo_rotate(cr, i * 0.9);
            cairo_new_path(cr);
            cairo_move_to(cr, -8, 0);
            cairo_curve_to(cr, -14, -20, -6, -40, 0, -48);
            cairo_curve_to(cr, 6, -40, 14, -20, 8, 0);
            cairo_close_path(cr);
            fillVertical(cr, -48, 0, rgb(255, 236, 90), rgb(230, 180, 30));
            strokeWith(cr, rgb(150, 100, 10), 2.5);
            cairo_new_path(cr);
            cairo_restore(cr);
        }
    });
    return f;
}

// ---- Menu atlas ----

Draw signButton(std::string code, const Look& l, bool pressed, double ropeFrac = 0.22) {
    // The rope share sets how far down the board starts, so tall, narrow signs can hang lower.
    // Pressing shifts the board and the ropes' lower ends, lightens the shadow and shrinks the
    // emoji to 0.92; the ropes' upper ends stay at the frame's edge.
    return [code, l, pressed, ropeFrac](const FrameCanvas& c) {
        cairo_t* cr = c.cr;
        // A hanging sign: two ropes from the top, a board below.
        const double top = c.h * ropeFrac, dy = pressed ? c.h * 0.02 : 0;
        for (double x : {c.w * 0.3, c.w * 0.7}) {
            cairo_move_to(cr, x, 0);
            // The ropes run 10 units below the board's top. The board is painted after them and
            // covers the ends.
            cairo_line_to(cr, x, top + 10 + dy);
            setColor(cr, rgb(120, 80, 40));
            cairo_set_line_width(cr, std::max(4.0, c.w * 0.03));
            cairo_stroke(cr);
        }
        Look board = pressed ? Look{darker(l.top, 0.1), darker(l.bottom, 0.1), l.rim} : l;
        const double m = c.w * 0.05;
        plate(cr, m, top + dy, c.w - 2 * m, c.h - top - m * 2,
              plateOf(board, c.w * 0.2, c.w * 0.04, pressed ? 0.2 : 0.35));
        // The emoji is limited by the board's width less its margins or by 70% of the height below
        // the ropes. For 300 x 428 the height decides, 233.7 against 240; for 155 x 434 with the
        // longer ropes the width does, 124.
        const double s = std::min(c.w - 4 * m, (c.h - top) * 0.7);
        emoji(cr, code, c.w / 2, top + dy + (c.h - top) * 0.45, s * (pressed ? 0.92 : 1.0));
    };
}

Draw roundSwitch(std::string code, bool off) {
    // For these switches the "_press" frame is the off state, not a held button: grey badge, emoji
    // at 60% opacity and a bar across it.
    return [code, off](const FrameCanvas& c) {
        iconBadge(c.cr, c.w / 2, c.h / 2 - 3, c.h * 0.44, off ? kGrey : kBlue);
        emoji(c.cr, code, c.w / 2, c.h / 2 - 3, c.h * 0.55, 0, off ? 0.6 : 1.0);
        if (off) {
            cairo_move_to(c.cr, c.w * 0.25, c.h * 0.22);
            cairo_line_to(c.cr, c.w * 0.75, c.h * 0.72);
            cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_ROUND);
            setColor(c.cr, pal::white);
            cairo_set_line_width(c.cr, c.h * 0.13);
            // Keeps the line so that the red can be stroked over the wider white, which leaves a
            // white edge of 0.025 of the height on each side.
            cairo_stroke_preserve(c.cr);
            setColor(c.cr, pal::red);
            cairo_set_line_width(c.cr, c.h * 0.08);
            cairo_stroke(c.cr);
        }
    };
}

std::vector<FrameSpec> menuFrames() {
    std::vector<FrameSpec> f;
    auto add = [&](std::string n, int w, int h, Draw d) {
        f.push_back({std::move(n), w, h, std::move(d), {}});
    };
    // Every button comes in two versions with one size, so that swapping the frame does not move
    // it on the screen.
    for (bool p : {false, true}) {
        add(p ? "play_press" : "play_idle", 319, 152, [p](const FrameCanvas& c) {
            button(c, kGreen, p, 0.45);
            playTriangle(c.cr, c.w / 2, c.h * 0.45 + (p ? 5 : 0), c.h * 0.5, pal::cream);
        });
        add(p ? "bananas_press" : "bananas_idle", 498, 475, [p](const FrameCanvas& c) {
            cairo_t* cr = c.cr;
            const double k = p ? 0.95 : 1.0;
            // The three calls scale about the frame's centre. Scaling alone would pull the pressed
            // button towards the top left corner.
            cairo_translate(cr, c.w / 2, c.h / 2);
            cairo_scale(cr, k, k);
            cairo_translate(cr, -c.w / 2, -c.h / 2);
            plate(cr, 20, 60, c.w - 40, c.h - 110, plateOf(kCream, 90, 14, p ? 0.2 : 0.4));
            emoji(cr, "1f34c", c.w * 0.35, c.h * 0.42, 230, -0.4);
            emoji(cr, "1f34c", c.w * 0.6, c.h * 0.38, 250, 0.2);
            // No video badge here: the menu lays one on the button only where adverts are offered.
        });
        add(p ? "achievements_press" : "achievements_idle", 300, 428, signButton("1f3c6", kTealPlate, p));
        add(p ? "rankings_press" : "rankings_idle", 286, 408, signButton("1f947", kOrange, p));
        add(p ? "info_press" : "info_idle", 244, 219, [p](const FrameCanvas& c) {
            const double d = p ? 4 : 0;
            iconBadge(c.cr, c.w / 2, c.h / 2 - 6 + d, c.h * 0.42,
                      p ? Look{darker(kBlue.top, 0.1), darker(kBlue.bottom, 0.1), kBlue.rim} : kBlue);
            label(c.cr, "i", c.w / 2, c.h / 2 - 6 + d, c.h * 0.55, pal::cream, kBlue.rim, 6, "Cantarell");
        });
        add(p ? "vk_press" : "vk_idle", 155, 434, signButton("1f465", kBlue, p, 0.35));
        add(p ? "fb_press" : "fb_idle", 161, 441, signButton("1f44d", kPurplePlate, p, 0.35));
        add(p ? "music_press" : "music_idle", 131, 130, roundSwitch("1f3b5", p));
        add(p ? "sound_press" : "sound_idle", 131, 130, roundSwitch("1f50a", p));
        // The voice that reads the tiles and words aloud: a speaking head.
        add(p ? "voice_press" : "voice_idle", 131, 130, roundSwitch("1f5e3", p));
        add(p ? "options_press" : "options_idle", 131, 130, roundSwitch("2699", p));
    }
    add("cart", 158, 105, sticker("1f6d2", 0.98));
    add("circle", 100, 100, [](const FrameCanvas& c) {
        // Near-white so that the tint gives the colour; shading survives the tint.
        cairo_arc(c.cr, c.w / 2, c.h / 2, c.w * 0.46, 0, 2 * M_PI);
        fillRadial(c.cr, c.w * 0.4, c.h * 0.35, c.w * 0.6, pal::white, rgb(200, 200, 200));
        strokeWith(c.cr, rgb(150, 150, 150), 4);
        cairo_new_path(c.cr);
    });
    add("radio", 583, 479, [](const FrameCanvas& c) {
        cairo_t* cr = c.cr;
        // The aerial is drawn before the case. Its foot at 0.25 of the height lies behind the
        // case, which starts at 0.22.
        cairo_move_to(cr, c.w * 0.7, c.h * 0.25);
        cairo_line_to(cr, c.w * 0.88, 10);
        setColor(cr, rgb(90, 90, 100));
        cairo_set_line_width(cr, 10);
        cairo_stroke(cr);
        cairo_arc(cr, c.w * 0.88, 14, 12, 0, 2 * M_PI);
        setColor(cr, pal::red);
        cairo_fill(cr);
        plate(cr, 20, c.h * 0.22, c.w - 40, c.h * 0.72,
              plateOf(Look{rgb(220, 140, 80), rgb(150, 80, 40), rgb(80, 40, 20)}, 70, 14, 0.4));
        roundedRect(cr, 70, c.h * 0.32, c.w * 0.46, c.h * 0.5, 40);
        setColor(cr, rgb(250, 236, 200));
        cairo_fill_preserve(cr);
        strokeWith(cr, rgb(80, 40, 20), 6);
        cairo_new_path(cr);
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 5; ++j) {
                // A grid of 6 by 5 holes in fixed steps. The last column is at 110 + 5 * 38 = 300
                // and the panel ends near 338, so the spacing suits just this frame's proportions.
                cairo_arc(cr, 110 + i * 38, c.h * 0.38 + j * 40, 9, 0, 2 * M_PI);
                setColor(cr, rgb(120, 80, 50), 0.8);
                cairo_fill(cr);
            }
        roundedRect(cr, c.w * 0.6, c.h * 0.32, c.w * 0.3, c.h * 0.18, 16);
        setColor(cr, rgb(255, 230, 140));
        cairo_fill_preserve(cr);
        strokeWith(cr, rgb(80, 40, 20), 5);
        cairo_new_path(cr);
        for (int i = 0; i < 7; ++i) {
            cairo_move_to(cr, c.w * 0.62 + i * 22, c.h * 0.36);
            // Even marks are 36 units long and odd ones 20, so the scale begins and ends with a
            // long mark.
            cairo_line_to(cr, c.w * 0.62 + i * 22, c.h * 0.36 + (i % 2 ? 20 : 36));
            setColor(cr, rgb(120, 60, 20));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
    });
    add("age_panel", 502, 140, [](const FrameCanvas& c) {
        plate(c.cr, 6, 6, c.w - 12, c.h - 18,
              plateOf(Look{rgb(255, 255, 240), rgb(246, 232, 180), rgb(0, 79, 98)}, 40, 8, 0.3));
    });
    add("age_cell", 134, 113, [](const FrameCanvas& c) {
        roundedRect(c.cr, 6, 6, c.w - 12, c.h - 14, 24);
        fillVertical(c.cr, 0, c.h, rgb(230, 224, 200), pal::white);
        strokeWith(c.cr, rgb(160, 120, 60), 5);
        cairo_new_path(c.cr);
    });
    add("age_arrow", 72, 56, [](const FrameCanvas& c) {
        // The erase key's backspace: a key pointing left with a cross in it, in the maroon of the
        // keypad's digits.
        cairo_t* cr = c.cr;
        const double l = c.w * 0.06, t = c.h * 0.12, b = c.h * 0.88, tip = c.w * 0.34, r = c.w * 0.94;
        cairo_move_to(cr, l, c.h / 2);
        cairo_line_to(cr, tip, t);
        cairo_line_to(cr, r, t);
        cairo_line_to(cr, r, b);
        cairo_line_to(cr, tip, b);
        cairo_close_path(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        fillVertical(cr, t, b, rgb(120, 30, 20), pal::maroon);
        strokeWith(cr, pal::maroon, c.h * 0.06);
        cairo_new_path(cr);
        // The cross is centred in the key's rectangular part, between the shoulder and the right
        // side, and nudged by 0.02 of the width. The middle of the whole outline would lie too
        // near the point.
        const double cx = (tip + r) / 2 + c.w * 0.02, cy = c.h / 2, d = c.h * 0.17;
        cairo_move_to(cr, cx - d, cy - d);
        cairo_line_to(cr, cx + d, cy + d);
        cairo_move_to(cr, cx + d, cy - d);
        cairo_line_to(cr, cx - d, cy + d);
        setColor(cr, pal::cream);
        cairo_set_line_width(cr, c.h * 0.1);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    });
    add("age_line", 502, 10, [](const FrameCanvas& c) {
        roundedRect(c.cr, 2, 2, c.w - 4, c.h - 4, 3);
        setColor(c.cr, pal::tealDeep, 0.7);
        cairo_fill(c.cr);
    });
    add("menu_zorvel_eyes", 199, 30, [](const FrameCanvas& c) {
        // These pupils are 122 units apart, written out here, so a change to kEyesApart does not
        // move them.
        pupil(c.cr, c.w / 2 - 61, c.h / 2, 13);
        pupil(c.cr, c.w / 2 + 61, c.h / 2, 13);
    });
    return f;
}

// ---- Dialog atlas ----

void giftBox(cairo_t* cr, double x, double y, double w, double h) {
    roundedRect(cr, x, y, w, h, w * 0.05);
    fillVertical(cr, y, y + h, rgb(255, 90, 90), rgb(190, 30, 50));
    strokeWith(cr, rgb(110, 10, 30), w * 0.02);
    cairo_new_path(cr);
    // Side shading for depth.
    cairo_rectangle(cr, x + w * 0.72, y, w * 0.28, h);
    setColor(cr, pal::ink, 0.12);
    cairo_fill(cr);
    for (int i = 0; i < 5; ++i) {  // polka dots
        for (int j = 0; j < 3; ++j) {
            // Every second column is lowered by 0.12 of the height, which staggers the dots. The
            // lowest ones are then centred at 0.25 + 0.56 + 0.12 = 0.93 of the height, still on
            // the box.
            cairo_arc(cr, x + w * (0.12 + 0.19 * i), y + h * (0.25 + 0.28 * j) + (i % 2) * h * 0.12, w * 0.03,
                      0, 2 * M_PI);
            setColor(cr, pal::white, 0.5);
            cairo_fill(cr);
        }
    }
}

std::vector<FrameSpec> dialogFrames() {
    std::vector<FrameSpec> f;
    auto add = [&](std::string n, int w, int h, Draw d) {
        f.push_back({std::move(n), w, h, std::move(d), {}});
    };
    // The corner keeps the historical 46 x 45 of the middle bucket.
    f.push_back(
        {"dialog_box_1", 91, 91,
         [](const FrameCanvas& c) { ninePartCorner(c, pal::teal, pal::tealDeep, pal::cream); },
         [](const Bucket& b) {
             // Plain scaling would give 45 x 45 in the middle bucket. The one extra column makes
             // its pixels slightly narrower than tall, which paintBorder allows for by measuring
             // both axes. The other buckets get 23 x 23 and 91 x 91.
             return b.index == 1 ? Size{46, 45} : Size{scaledLength(91, b.scale), scaledLength(91, b.scale)};
         }});
    // As tall as the corner, so both pieces use the same units for their bands. Colours and height
    // have to be changed in both together.
    add("dialog_box_2", 25, 91,
        [](const FrameCanvas& c) { ninePartEdge(c, pal::teal, pal::tealDeep, pal::cream); });
    add("dlg_img_not_available", 894, 353, [](const FrameCanvas& c) {
        // Bananas credited (and the coins-for-a-video offer): delighted over a heap of bananas.
        dialogPicture(c, rgb(120, 200, 255), pal::green,
                      {{"1f34c", 0.55, 0.5, 0.42, -0.4},
                       {"1f34c", 0.7, 0.44, 0.48, 0.1},
                       {"1f34c", 0.85, 0.52, 0.4, 0.5},
                       {"2728", 0.68, 0.16, 0.26, 0.2}},
                      {true, Mood::Joy, 0.2, -0.06, 1.0});
    });
    add("dlg_img_generic", 894, 353, [](const FrameCanvas& c) {
        // Every tile of the word already shown: its tiles lit green in a row, and a pleased look at them.
        dialogPicture(c, rgb(255, 200, 120), pal::green, {{"2728", 0.9, 0.2, 0.22}},
                      {true, Mood::Happy, 0.16, 0.06, 1.0});
        // Keeps the 166 x 101 proportions of the real tiles. On this frame a tile comes out 169.9
        // wide and 103.3 high.
        const double tw = c.w * 0.19, th = tw * 101.0 / 166;
        for (int i = 0; i < 3; ++i) {
            cairo_save(c.cr);
            // Places and tilts each tile about its own centre. The angles are -0.06, 0 and 0.06,
            // and the middle tile stands a little higher than the others.
            cairo_translate(c.cr, c.w * (0.45 + 0.2 * i), c.h * (0.5 - 0.06 * (i % 2)));
            cairo_rotate(c.cr, (i - 1) * 0.06);
            cairo_translate(c.cr, -tw / 2, -th / 2);
            // A smaller canvas on the same context lets the ordinary tile closure draw at the
            // current origin. That works because tile looks at the context, width and height
            // alone; the pixel sizes passed along are still those of the whole frame.
            FrameCanvas piece{c.cr, tw, th, c.pixelW, c.pixelH, c.bucket};
            tile(kTileUsedStandart, false)(piece);
            // The order marks the game puts on hinted tiles: the whole word is already shown.
            label(c.cr, std::to_string(i + 1), tw * 0.82, th * 0.3, th * 0.32, pal::cream, pal::greenDeep,
                  th * 0.03, "Cantarell");
            cairo_restore(c.cr);
        }
    });
    add("dlg_img_correct_word_but", 894, 353, [](const FrameCanvas& c) {
        // Right word, wrong tiles: a puzzled face and question marks.
        dialogPicture(
            c, rgb(255, 170, 160), pal::green,
            {{"1f615", 0.64, 0.44, 0.5}, {"2753", 0.82, 0.3, 0.34, 0.3}, {"2754", 0.48, 0.24, 0.26, -0.3}},
            {true, Mood::Thinking, 0.2, -0.12, 0.5});
    });
    add("dlg_img_evaluate", 894, 353, [](const FrameCanvas& c) {
        // Rating and all levels done: delighted.
        dialogPicture(c, rgb(255, 220, 110), pal::green,
                      {{"2b50", 0.5, 0.3, 0.3, -0.2},
                       {"2b50", 0.66, 0.22, 0.38},
                       {"2b50", 0.82, 0.3, 0.3, 0.2},
                       {"1f3c6", 0.66, 0.62, 0.36}},
                      {true, Mood::Joy, 0.22, 0.06, 1.0});
    });
    add("dlg_img_information", 894, 353, [](const FrameCanvas& c) {
        dialogPicture(c, rgb(140, 220, 255), pal::green,
                      {{"2139", 0.65, 0.4, 0.45}, {"1f4d6", 0.82, 0.55, 0.35, 0.2}},
                      {true, Mood::Happy, 0.2, 0, 1.0});
    });
    add("dlg_img_internet", 439, 217, [](const FrameCanvas& c) {
        // No connection: sad, trunk hanging, the plug pulled.
        dialogPicture(c, rgb(170, 190, 230), pal::green,
                      {{"1f4f6", 0.68, 0.4, 0.45}, {"1f50c", 0.85, 0.6, 0.3, 0.4}},
                      {true, Mood::Sad, 0.28, 0.12, 0.0});
    });
    add("dlg_img_pause", 894, 353, [](const FrameCanvas& c) {
        dialogPicture(c, rgb(150, 170, 255), pal::green,
                      {{"23f8", 0.64, 0.42, 0.42}, {"1f4a4", 0.82, 0.28, 0.3}},
                      {true, Mood::Sleepy, 0.2, 0.1, 0.2});
    });
    add("red_button", 378, 147, [](const FrameCanvas& c) { button(c, kRed, false, 0.35); });
    add("red_button_long", 562, 139, [](const FrameCanvas& c) { button(c, kRed, false, 0.4); });
    add("green_button", 562, 139, [](const FrameCanvas& c) { button(c, kGreen, false, 0.4); });
    add("present_box", 555, 475, [](const FrameCanvas& c) { giftBox(c.cr, 10, 4, c.w - 20, c.h - 12); });
    add("present_cap", 618, 313, [](const FrameCanvas& c) {
        cairo_t* cr = c.cr;
        softShadow(
            cr, [&] { roundedRect(cr, 10, c.h * 0.3, c.w - 20, c.h * 0.6, 30); }, 0, 10, 14, 0.35);
        roundedRect(cr, 10, c.h * 0.25, c.w - 20, c.h * 0.62, 30);
        fillVertical(cr, c.h * 0.25, c.h * 0.87, rgb(255, 120, 110), rgb(200, 40, 56));
        strokeWith(cr, rgb(110, 10, 30), 10);
        cairo_new_path(cr);
        gloss(cr, 10, c.h * 0.25, c.w - 20, c.h * 0.62, 30, 0.4);
    });
    add("present_tape", 399, 487, [](const FrameCanvas& c) {
        cairo_t* cr = c.cr;
        // The ribbon runs down over lid and box: a gold band.
        roundedRect(cr, c.w * 0.36, 0, c.w * 0.28, c.h, 12);
        // The gradient runs exactly from the ribbon's left edge to its right one, with the
        // brightest gold slightly left of the middle.
        cairo_pattern_t* p = cairo_pattern_create_linear(c.w * 0.36, 0, c.w * 0.64, 0);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.85, 0.6, 0.1);
        cairo_pattern_add_color_stop_rgb(p, 0.45, 1.0, 0.93, 0.5);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.8, 0.5, 0.05);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        strokeWith(cr, rgb(140, 80, 0), 6);
        cairo_new_path(cr);
    });
    add("present_bow", 397, 240, [](const FrameCanvas& c) {
        cairo_t* cr = c.cr;
        for (int side : {-1, 1}) {
            cairo_save(cr);
            cairo_translate(cr, c.w / 2, c.h * 0.62);
            // Draws the same loop twice, the second time mirrored about the knot, because a
            // horizontal scale of -1 flips it.
            cairo_scale(cr, side, 1);
            cairo_new_path(cr);
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, c.w * 0.15, -c.h * 0.75, c.w * 0.52, -c.h * 0.55, c.w * 0.44, -c.h * 0.05);
            cairo_curve_to(cr, c.w * 0.4, c.h * 0.2, c.w * 0.15, c.h * 0.2, 0, 0);
            cairo_close_path(cr);
            fillVertical(cr, -c.h * 0.6, c.h * 0.3, rgb(255, 236, 120), rgb(220, 150, 20));
            strokeWith(cr, rgb(140, 80, 0), 7);
            cairo_new_path(cr);
            cairo_restore(cr);
        }
        // The knot comes last and hides the point where the two loops meet.
        cairo_arc(cr, c.w / 2, c.h * 0.62, c.h * 0.17, 0, 2 * M_PI);
        fillRadial(cr, c.w * 0.47, c.h * 0.57, c.h * 0.2, rgb(255, 240, 150), rgb(220, 150, 20));
        strokeWith(cr, rgb(140, 80, 0), 7);
        cairo_new_path(cr);
    });
    add("present_shadow", 656, 277, [](const FrameCanvas& c) {
        softShadow(
            c.cr,
            [&] {
                cairo_save(c.cr);
                cairo_translate(c.cr, c.w / 2, c.h / 2);
                cairo_scale(c.cr, 1, 0.32);
                cairo_arc(c.cr, 0, 0, c.w * 0.4, 0, 2 * M_PI);
                cairo_restore(c.cr);
            },
            0, 0, 30, 0.5);
    });
    add("banan_big", 200, 190, sticker("1f34c", 0.95, -0.3));
    add("divider", 400, 10, [](const FrameCanvas& c) {
        cairo_rectangle(c.cr, 0, 3, c.w, c.h - 6);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, c.w, 0);
        // Colour and alpha vary together: both ends are fully transparent and the middle 90%
        // opaque, so the line fades out sideways without hard ends.
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.8, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 0.8, 0.9);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 0.8, 0);
        cairo_set_source(c.cr, p);
        cairo_fill(c.cr);
        cairo_pattern_destroy(p);
    });
    add("level_finish_ray", 60, 400, [](const FrameCanvas& c) {
        // The point of the ray is at the bottom centre of the frame and its broad end fills the
        // top edge.
        cairo_move_to(c.cr, c.w / 2, c.h);
        cairo_line_to(c.cr, 0, 0);
        cairo_line_to(c.cr, c.w, 0);
        cairo_close_path(c.cr);
        fillVertical(c.cr, 0, c.h, pal::white, pal::banana, 0.6);
        cairo_new_path(c.cr);
    });
    add("no_add_pic", 200, 160, [](const FrameCanvas& c) {
        // Giving only false for the mascot hides it and leaves its other fields at their defaults.
        // Both stickers share a centre, and the second, slightly larger one is drawn over the
        // first.
        dialogPicture(c, rgb(200, 230, 255), pal::green,
                      {{"1f4fa", 0.5, 0.45, 0.55}, {"1f6ab", 0.5, 0.45, 0.6}}, {false});
    });
    for (bool p : {false, true}) {
        add(p ? "video_press" : "video_idle", 120, 96, [p](const FrameCanvas& c) {
            button(c, kGreen, p, 0.3);
            playTriangle(c.cr, c.w / 2, c.h * 0.45, c.h * 0.45, pal::cream);
        });
    }
    return f;
}

// ---- Themes atlas ----

const char* kThemeEmoji[14] = {"1f981", "1f33b", "1f30d", "1f3db", "26bd",  "1f4aa", "2694",
                               "1f680", "1f41f", "1f354", "1f455", "1f697", "1f3ac", "1f3b8"};

}  // namespace

// The two dialog pictures that have no room left on the dialog sheet, drawn the same way.
void drawLockedPicture(cairo_t* cr, double w, double h) {
    // A level still closed: an "oh!" at a big padlock.
    const FrameCanvas c{cr, w, h, static_cast<int>(w), static_cast<int>(h), buckets()[2]};
    // The canvas is made by hand here, with one pixel per unit and the full-scale bucket.
    // dialogPicture reads none of those extra fields; they are there to complete the structure.
    dialogPicture(c, rgb(150, 190, 240), pal::green,
                  {{"1f512", 0.66, 0.42, 0.6, 0.08}, {"1f5dd", 0.86, 0.6, 0.3, -0.5}},
                  {true, Mood::Surprised, 0.2, -0.08, 0.6});
}

void drawClockPicture(cairo_t* cr, double w, double h) {
    // The daily puzzle is not there yet: a sleepy wait beside the alarm clock.
    const FrameCanvas c{cr, w, h, static_cast<int>(w), static_cast<int>(h), buckets()[2]};
    dialogPicture(c, rgb(170, 160, 240), pal::green,
                  {{"23f0", 0.66, 0.42, 0.58, -0.1}, {"1f4a4", 0.86, 0.22, 0.28}},
                  {true, Mood::Sleepy, 0.2, 0.1, 0.2});
}

// Themes count from 1, and numbers past the table start over, so 15 gets the emoji of theme 1.
// Zero or a negative number must not be passed, since the remainder would then give a negative
// index.
const char* themeEmoji(int theme) {
    return kThemeEmoji[(theme - 1) % 14];
}

namespace {

// The alarm clock, drawn so that its six pieces can be drawn apart.
enum ClockPart { kBells = 1, kKey = 2, kHand = 4, kFace = 8, kLeftHalf = 16, kRightHalf = 32, kAll = 63 };
// Draws the parts whose bits are set, from back to front: bells, case halves, highlight, face,
// hand, centre. Line widths are fixed and suit a clock 348 units wide, where R is 160 and the
// centre lies at (174, 301.8). For another size the callers scale the context instead.
void clockPieces(cairo_t* cr, double w, double h, int parts) {
    const double cx = w / 2, cy = h * 0.6, R = w * 0.46;
    const Rgb body = rgb(240, 70, 60), bodyDark = rgb(150, 20, 30);
    if (parts & kBells) {
        for (int side : {-1, 1}) {
            cairo_save(cr);
            // Each bell is drawn as the upper half of a circle at the origin, then moved beside
            // the top and tilted outwards by half a radian, mirrored by side.
            cairo_translate(cr, cx + side * R * 0.62, cy - R * 0.95);
            cairo_rotate(cr, side * 0.5);
            cairo_new_path(cr);
            cairo_arc(cr, 0, 0, R * 0.38, M_PI, 2 * M_PI);
            cairo_close_path(cr);
            fillVertical(cr, -R * 0.4, 0, rgb(255, 236, 120), rgb(220, 150, 20));
            strokeWith(cr, rgb(130, 70, 0), 6);
            cairo_new_path(cr);
            cairo_restore(cr);
        }
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy - R * 1.1, R * 0.1, 0, 2 * M_PI);
        setColor(cr, rgb(220, 150, 20));
        cairo_fill(cr);
        cairo_move_to(cr, cx, cy - R * 1.0);
        cairo_line_to(cr, cx, cy - R * 1.3);
        setColor(cr, rgb(130, 70, 0));
        cairo_set_line_width(cr, 10);
        cairo_stroke(cr);
    }
    auto half = [&](int side) {
        cairo_new_path(cr);
        // The left half sweeps from the bottom over the left side to the top, the right half from
        // the top over the right side. Closing the path cuts straight down the middle, so the two
        // halves meet along one line.
        cairo_arc(cr, cx, cy, R, side < 0 ? M_PI / 2 : -M_PI / 2, side < 0 ? 3 * M_PI / 2 : M_PI / 2);
        cairo_close_path(cr);
        // Both halves take their gradient from the same centre, left of the cut. The shading
        // therefore runs on across the joint when they are drawn together.
        fillRadial(cr, cx - R * 0.3, cy - R * 0.4, R * 1.6, lighter(body, 0.3), bodyDark);
        strokeWith(cr, darker(bodyDark, 0.3), 8);
        cairo_new_path(cr);
        // A leg under each half.
        cairo_move_to(cr, cx + side * R * 0.55, cy + R * 0.8);
        cairo_line_to(cr, cx + side * R * 0.8, cy + R * 1.12);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColor(cr, darker(bodyDark, 0.3));
        cairo_set_line_width(cr, 22);
        cairo_stroke(cr);
    };
    if (parts & kLeftHalf) half(-1);
    if (parts & kRightHalf) half(1);
    // The highlight belongs to the whole case and is left off when a half is drawn alone.
    if ((parts & kLeftHalf) && (parts & kRightHalf)) {
        cairo_save(cr);
        cairo_translate(cr, cx - R * 0.35, cy - R * 0.55);
        cairo_scale(cr, 1, 0.5);
        cairo_arc(cr, 0, 0, R * 0.35, 0, 2 * M_PI);
        cairo_restore(cr);
        setColor(cr, pal::white, 0.3);
        cairo_fill(cr);
    }
    if (parts & kFace) {
        cairo_arc(cr, cx, cy, R * 0.72, 0, 2 * M_PI);
        fillRadial(cr, cx - R * 0.2, cy - R * 0.2, R * 0.9, pal::white, rgb(240, 232, 210));
        strokeWith(cr, rgb(120, 90, 60), 6);
        cairo_new_path(cr);
        for (int i = 0; i < 12; ++i) {
            double a = i * M_PI / 6;
            cairo_move_to(cr, cx + R * 0.6 * cos(a), cy + R * 0.6 * sin(a));
            // Marks run inward from 0.6 R. Every third one ends at 0.5 R and the others at 0.55 R,
            // so four of the twelve are twice as long. All are stroked at once after the loop.
            cairo_line_to(cr, cx + R * (i % 3 ? 0.55 : 0.5) * cos(a), cy + R * (i % 3 ? 0.55 : 0.5) * sin(a));
        }
        setColor(cr, pal::ink);
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
        // This hand is part of the face. The red one is a piece of its own, which lets it be drawn
        // apart.
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + R * 0.3, cy - R * 0.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 12);
        cairo_stroke(cr);
    }
    if (parts & kHand) {
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx - R * 0.05, cy - R * 0.45);
        setColor(cr, pal::red);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 9);
        cairo_stroke(cr);
    }
    if (parts & kKey) {
        cairo_arc(cr, cx, cy, R * 0.09, 0, 2 * M_PI);
        fillRadial(cr, cx, cy, R * 0.1, rgb(255, 236, 120), rgb(200, 130, 20));
        cairo_new_path(cr);
    }
}

// Draws one clock part alone, fitted into its frame.
Draw clockPart(int part, double partW, double partH) {
    return [part, partW, partH](const FrameCanvas& c) {
        // Where the part sits on the 348 x 503 clock, so the piece is cut from the same drawing.
        static const std::map<int, std::array<double, 4>> box = {
            {kBells, {0, 0, 348, 209}},      {kKey, {117, 245, 114, 114}},
            {kHand, {142, 170, 63, 41}},     {kFace, {68, 196, 211, 217}},
            {kLeftHalf, {0, 140, 174, 363}}, {kRightHalf, {174, 140, 174, 363}}};
        // Throws for a mask that has no box here, such as two parts combined, so callers must pass
        // one single part.
        auto b = box.at(part);
        cairo_scale(c.cr, c.w / partW, c.h / partH);
        // The smaller factor keeps the proportions, and the next line centres what is left over.
        // The left half's box of 174 x 363 in a 266 x 292 frame gets s = 0.804 and becomes 140
        // wide, with 63 units free on each side.
        double sx = partW / b[2], sy = partH / b[3], s = std::min(sx, sy);
        cairo_translate(c.cr, (partW - b[2] * s) / 2, (partH - b[3] * s) / 2);
        cairo_scale(c.cr, s, s);
        // Cairo applies the latest change to a point first. The box's corner therefore moves to
        // the origin before the piece is scaled and centred.
        cairo_translate(c.cr, -b[0], -b[1]);
        clockPieces(c.cr, 348, 503, part == kKey ? kKey : part == kHand ? kHand : part);
    };
}

}  // namespace

// Best called at 348 x 503 inside a scaled context, as clockPrize does. Other sizes passed
// directly would change the shapes but not the fixed line widths.
void drawClock(cairo_t* cr, double w, double h) {
    clockPieces(cr, w, h, kAll);
}

namespace {
Prize clockPrize() {
    return {[](cairo_t* cr, double w, double h) {
                cairo_save(cr);
                // Shrinks the whole drawing rather than passing the small size on, so the lines
                // shrink with it. At a height of 74 the 22-unit legs come out about 3.2 thick,
                // where they would otherwise swamp the clock.
                cairo_scale(cr, w / 348, h / 503);
                drawClock(cr, 348, 503);
                cairo_restore(cr);
            },
            348.0 / 503.0};
}
}  // namespace

namespace {

std::vector<FrameSpec> themeFrames() {
    std::vector<FrameSpec> f;
    auto add = [&](std::string n, int w, int h, Draw d) {
        f.push_back({std::move(n), w, h, std::move(d), {}});
    };
    // Indexed by theme less one, and in step with the fourteen emoji codes. The stickers take
    // their size from each frame's shorter side, so the last four differ in scale as well as in
    // shape.
    const int sizes[14][2] = {{252, 250}, {252, 250}, {252, 250}, {252, 250}, {252, 250},
                              {252, 250}, {252, 250}, {252, 250}, {252, 250}, {252, 250},
                              {232, 306}, {278, 257}, {331, 294}, {215, 230}};
    for (int t = 1; t <= 14; ++t)
        add("theme" + std::to_string(t), sizes[t - 1][0], sizes[t - 1][1], sticker(themeEmoji(t), 0.95));
    add("baraban", 507, 507, [](const FrameCanvas& c) {
        cairo_t* cr = c.cr;
        const double cx = c.w / 2, cy = c.h / 2, R = c.w / 2 - 10;
        softShadow(
            cr, [&] { cairo_arc(cr, cx, cy, R, 0, 2 * M_PI); }, 0, 8, 12, 0.4);
        cairo_arc(cr, cx, cy, R, 0, 2 * M_PI);
        fillRadial(cr, cx, cy - R * 0.3, R * 1.2, rgb(255, 220, 120), rgb(200, 120, 20));
        cairo_new_path(cr);
        const Rgb colors[8] = {rgb(255, 110, 100), rgb(255, 200, 80),  rgb(120, 210, 110),
                               rgb(90, 200, 220),  rgb(140, 130, 230), rgb(250, 140, 200),
                               rgb(255, 160, 70),  rgb(110, 180, 250)};
        // Sector i points up turned by (i - 1) x 45 degrees, like the sectors placed on it.
        for (int i = 0; i < 8; ++i) {
            double a = -M_PI / 2 + i * M_PI / 4;
            cairo_move_to(cr, cx, cy);
            // Each wedge covers an eighth of the turn, 22.5 degrees to either side of its middle.
            // The first one points straight up, because -pi / 2 is the top when y grows downwards.
            cairo_arc(cr, cx, cy, R * 0.88, a - M_PI / 8, a + M_PI / 8);
            cairo_close_path(cr);
            fillRadial(cr, cx, cy, R, lighter(colors[i], 0.4), colors[i]);
            strokeWith(cr, pal::white, 5);
            cairo_new_path(cr);
        }
        for (int i = 0; i < 16; ++i) {
            // The lamps stand 22.5 degrees apart and start half a step off. Each sector gets two,
            // and none falls on the line between two sectors.
            double a = i * M_PI / 8 + M_PI / 16;
            cairo_arc(cr, cx + R * 0.94 * cos(a), cy + R * 0.94 * sin(a), 9, 0, 2 * M_PI);
            setColor(cr, rgb(255, 255, 220));
            cairo_fill(cr);
        }
    });
    add("baraban_base", 275, 122, [](const FrameCanvas& c) {
        cairo_move_to(c.cr, c.w * 0.35, 0);
        cairo_line_to(c.cr, c.w * 0.65, 0);
        cairo_line_to(c.cr, c.w * 0.95, c.h * 0.8);
        cairo_line_to(c.cr, c.w * 0.05, c.h * 0.8);
        cairo_close_path(c.cr);
        fillVertical(c.cr, 0, c.h, rgb(140, 130, 210), rgb(70, 60, 130));
        strokeWith(c.cr, pal::purpleDeep, 6);
        cairo_new_path(c.cr);
        roundedRect(c.cr, 4, c.h * 0.72, c.w - 8, c.h * 0.24, 12);
        fillVertical(c.cr, c.h * 0.72, c.h, rgb(110, 100, 180), pal::purpleDeep);
        cairo_new_path(c.cr);
    });
    add("baraban_circle", 99, 99,
        [](const FrameCanvas& c) { iconBadge(c.cr, c.w / 2, c.h / 2 - 2, c.w * 0.42, kOrange); });
    add("sector", 96, 126, [](const FrameCanvas& c) {
        cairo_move_to(c.cr, c.w / 2, c.h);
        // The wedge has the same 45-degree opening as a sector of the wheel and its point at the
        // bottom centre. With a radius of 124 it is 94.9 wide, so it just fits the 96-unit frame.
        cairo_arc(c.cr, c.w / 2, c.h, c.h - 2, -M_PI / 2 - M_PI / 8, -M_PI / 2 + M_PI / 8);
        cairo_close_path(c.cr);
        fillVertical(c.cr, 0, c.h, pal::white, rgb(220, 220, 220));
        cairo_new_path(c.cr);
    });
    // The game atlas also has a frame called "arrow", with another shape and size. A name
    // therefore identifies a frame just within its own atlas.
    add("arrow", 153, 117, [](const FrameCanvas& c) {
        cairo_t* cr = c.cr;
        auto path = [&] {
            cairo_new_path(cr);
            cairo_move_to(cr, c.w * 0.12, c.h * 0.1);
            cairo_line_to(cr, c.w * 0.88, c.h * 0.1);
            cairo_line_to(cr, c.w * 0.5, c.h * 0.9);
            cairo_close_path(cr);
        };
        softShadow(cr, path, 0, 5, 6, 0.4);
        path();
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setColor(cr, kRed.rim);
        cairo_set_line_width(cr, 14);
        cairo_stroke_preserve(cr);
        fillVertical(cr, 0, c.h, kRed.top, kRed.bottom);
        cairo_new_path(cr);
    });
    add("dailyPuzzleFlag", 1422, 324, [](const FrameCanvas& c) {
        cairo_t* cr = c.cr;
        // A ribbon with folded tails.
        for (int side : {-1, 1}) {
            cairo_save(cr);
            cairo_translate(cr, c.w / 2, 0);
            // Draws the right tail and its mirror image about the ribbon's middle. The tails start
            // at 0.36 of the width from the centre and the front reaches 0.4, so the front,
            // painted later, covers their inner ends.
            cairo_scale(cr, side, 1);
            cairo_move_to(cr, c.w * 0.36, c.h * 0.3);
            cairo_line_to(cr, c.w * 0.495, c.h * 0.3);
            cairo_line_to(cr, c.w * 0.44, c.h * 0.56);
            cairo_line_to(cr, c.w * 0.495, c.h * 0.85);
            cairo_line_to(cr, c.w * 0.36, c.h * 0.85);
            cairo_close_path(cr);
            fillVertical(cr, 0, c.h, rgb(120, 110, 200), pal::purpleDeep);
            strokeWith(cr, darker(pal::purpleDeep, 0.3), 8);
            cairo_new_path(cr);
            cairo_restore(cr);
        }
        cairo_move_to(cr, c.w * 0.1, c.h * 0.12);
        cairo_curve_to(cr, c.w * 0.35, c.h * 0.02, c.w * 0.65, c.h * 0.02, c.w * 0.9, c.h * 0.12);
        cairo_line_to(cr, c.w * 0.9, c.h * 0.72);
        cairo_curve_to(cr, c.w * 0.65, c.h * 0.62, c.w * 0.35, c.h * 0.62, c.w * 0.1, c.h * 0.72);
        cairo_close_path(cr);
        softShadow(
            cr, [&] { cairo_rectangle(cr, c.w * 0.1, c.h * 0.1, c.w * 0.8, c.h * 0.62); }, 0, 10, 14, 0.3);
        // The lower edge repeats the upper one 0.6 of the height further down, point for point, so
        // the ribbon keeps an even height along its bend.
        cairo_move_to(cr, c.w * 0.1, c.h * 0.12);
        cairo_curve_to(cr, c.w * 0.35, c.h * 0.02, c.w * 0.65, c.h * 0.02, c.w * 0.9, c.h * 0.12);
        cairo_line_to(cr, c.w * 0.9, c.h * 0.72);
        cairo_curve_to(cr, c.w * 0.65, c.h * 0.62, c.w * 0.35, c.h * 0.62, c.w * 0.1, c.h * 0.72);
        cairo_close_path(cr);
        fillVertical(cr, 0, c.h * 0.72, rgb(170, 160, 240), rgb(90, 80, 170));
        strokeWith(cr, pal::purpleDeep, 10);
        cairo_new_path(cr);
        for (double x : {0.16, 0.84}) {
            star(cr, c.w * x, c.h * 0.38, 50, 22, 5);
            setColor(cr, pal::banana);
            cairo_fill_preserve(cr);
            strokeWith(cr, rgb(180, 110, 0), 4);
            cairo_new_path(cr);
        }
    });
    add("clock", 348, 503, [](const FrameCanvas& c) { drawClock(c.cr, c.w, c.h); });
    add("clock_shadow", 320, 43, [](const FrameCanvas& c) {
        softShadow(
            c.cr,
            [&] {
                cairo_save(c.cr);
                cairo_translate(c.cr, c.w / 2, c.h / 2);
                cairo_scale(c.cr, 1, 0.1);
                cairo_arc(c.cr, 0, 0, c.w * 0.42, 0, 2 * M_PI);
                cairo_restore(c.cr);
            },
            0, 0, 8, 0.5);
    });
    add("clock_part1", 348, 209, clockPart(kBells, 348, 209));
    add("clock_part2", 114, 114, clockPart(kKey, 114, 114));
    add("clock_part3", 63, 41, clockPart(kHand, 63, 41));
    add("clock_part4", 211, 217, clockPart(kFace, 211, 217));
    add("clock_part5", 266, 292, clockPart(kLeftHalf, 266, 292));
    add("clock_part6", 262, 311, clockPart(kRightHalf, 262, 311));
    add("bananas", 498, 475, [](const FrameCanvas& c) {
        // Each row holds x, y, size and angle, the size as a fraction of the width. The rows are
        // painted in order, so the upper bananas lie on top of the lower ones.
        const double pos[][4] = {{0.3, 0.62, 0.42, -0.5},  {0.7, 0.62, 0.42, 0.5},  {0.5, 0.66, 0.46, 0},
                                 {0.38, 0.42, 0.42, -0.2}, {0.62, 0.42, 0.42, 0.3}, {0.5, 0.26, 0.42, 0.1}};
        softShadow(
            c.cr,
            [&] {
                cairo_save(c.cr);
                cairo_translate(c.cr, c.w / 2, c.h * 0.88);
                cairo_scale(c.cr, 1, 0.18);
                cairo_arc(c.cr, 0, 0, c.w * 0.4, 0, 2 * M_PI);
                cairo_restore(c.cr);
            },
            0, 0, 12, 0.35);
        for (auto& p : pos) emoji(c.cr, "1f34c", c.w * p[0], c.h * p[1], c.w * p[2], p[3]);
    });
    add("video", 90, 75, [](const FrameCanvas& c) {
        roundedRect(c.cr, 6, 10, c.w * 0.62, c.h - 22, 10);
        setColor(c.cr, pal::cream);
        cairo_fill_preserve(c.cr);
        strokeWith(c.cr, pal::tealDeep, 4);
        cairo_new_path(c.cr);
        cairo_move_to(c.cr, c.w * 0.66, c.h * 0.42);
        cairo_line_to(c.cr, c.w * 0.94, c.h * 0.2);
        cairo_line_to(c.cr, c.w * 0.94, c.h * 0.72);
        cairo_line_to(c.cr, c.w * 0.66, c.h * 0.52);
        cairo_close_path(c.cr);
        setColor(c.cr, pal::cream);
        cairo_fill_preserve(c.cr);
        strokeWith(c.cr, pal::tealDeep, 4);
        cairo_new_path(c.cr);
    });
    add("question", 74, 74, [](const FrameCanvas& c) {
        iconBadge(c.cr, c.w / 2, c.h / 2 - 1, c.w * 0.42, kOrange);
        label(c.cr, "?", c.w / 2, c.h / 2 - 1, c.h * 0.55, pal::cream, kOrange.rim, 3, "Cantarell");
    });
    add("ray", 164, 1024, [](const FrameCanvas& c) {
        cairo_move_to(c.cr, c.w / 2, c.h);
        cairo_line_to(c.cr, 0, 0);
        cairo_line_to(c.cr, c.w, 0);
        cairo_close_path(c.cr);
        // The gradient starts at the point of the ray, at the bottom, with 90% opacity and fades
        // to nothing at the broad end.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, c.h, 0, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.85, 0.9);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.95, 0.5, 0.0);
        cairo_set_source(c.cr, p);
        cairo_fill(c.cr);
        cairo_pattern_destroy(p);
    });
    return f;
}

std::vector<FrameSpec> animationFrames() {
    std::vector<FrameSpec> f;
    auto add = [&](std::string n, int w, int h, Draw d) {
        f.push_back({std::move(n), w, h, std::move(d), {}});
    };
    // The first frame is 144 wide and the others 147. grab measures the prize's place from the
    // right edge, so the prize keeps its distance from that edge despite the difference.
    for (int i = 1; i <= 4; ++i) {
        add("banana_grab_" + std::to_string(i), i == 1 ? 144 : 147, 100, grab(bananaPrize(), i));
        add("clock_grab_" + std::to_string(i), i == 1 ? 144 : 147, 100, grab(clockPrize(), i));
    }
    // The flower's grab runs from frame 2 to 5; frame 1 repeats the reach.
    for (int i = 1; i <= 5; ++i)
        add("flower_grab_" + std::to_string(i), 160, 105, grab(flowerPrize(), std::max(1, i - 1)));
    return f;
}

std::vector<FrameSpec> tutorialFrames() {
    std::vector<FrameSpec> f;
    auto add = [&](std::string n, int w, int h, Draw d) {
        f.push_back({std::move(n), w, h, std::move(d), {}});
    };
    add("tutorial_box_1", 91, 91,
        [](const FrameCanvas& c) { ninePartCorner(c, pal::bubble, pal::tealDeep, pal::white); });
    add("tutorial_box_2", 25, 91,
        [](const FrameCanvas& c) { ninePartEdge(c, pal::bubble, pal::tealDeep, pal::white); });
    add("tutorial_box_shadow_1", 91, 91, [](const FrameCanvas& c) {
        ninePartCorner(c, pal::ink, pal::ink, pal::ink);
        // The border code leaves its pixels opaque, so the shadow is thinned afterwards. With this
        // operator, painting at 0.3 multiplies the alpha already there by 0.3 and empty pixels
        // stay empty. It has to come last, because the operator stays set.
        cairo_set_operator(c.cr, CAIRO_OPERATOR_DEST_IN);
        setColor(c.cr, pal::ink, 0.3);
        cairo_paint(c.cr);
    });
    add("tutorial_box_shadow_2", 25, 91, [](const FrameCanvas& c) {
        // Treated exactly like the shadow's corner above. A different strength here would show as
        // a step where the two pieces meet.
        ninePartEdge(c, pal::ink, pal::ink, pal::ink);
        cairo_set_operator(c.cr, CAIRO_OPERATOR_DEST_IN);
        setColor(c.cr, pal::ink, 0.3);
        cairo_paint(c.cr);
    });
    add("tutorial_fill", 25, 12, [](const FrameCanvas& c) {
        cairo_rectangle(c.cr, 0, 0, c.w, c.h);
        setColor(c.cr, pal::bubble);
        cairo_fill(c.cr);
    });
    // The arrow and its shadow share this outline, so they match when one is laid behind the
    // other. The closures copy the lambda, because the local variable is gone by the time they
    // run.
    auto arrowPath = [](const FrameCanvas& c) {
        cairo_new_path(c.cr);
        cairo_move_to(c.cr, c.w * 0.08, c.h * 0.08);
        cairo_curve_to(c.cr, c.w * 0.4, c.h * 0.2, c.w * 0.6, c.h * 0.5, c.w * 0.92, c.h * 0.9);
        cairo_curve_to(c.cr, c.w * 0.5, c.h * 0.75, c.w * 0.3, c.h * 0.7, c.w * 0.28, c.h * 0.72);
        cairo_close_path(c.cr);
    };
    add("tutorial_arrow", 165, 107, [arrowPath](const FrameCanvas& c) {
        arrowPath(c);
        setColor(c.cr, pal::bubble);
        cairo_fill_preserve(c.cr);
        strokeWith(c.cr, pal::tealDeep, 8);
        cairo_new_path(c.cr);
    });
    add("tutorial_arrow_shadow", 165, 107, [arrowPath](const FrameCanvas& c) {
        arrowPath(c);
        setColor(c.cr, pal::ink, 0.3);
        cairo_fill(c.cr);
    });
    add("zorvel_face", 313, 219, [](const FrameCanvas& c) {
        FaceStyle st;
        st.trunkCurl = 1.0;
        elephantHead(c.cr, c.w / 2, c.h * 0.4, c.h * 0.36, st);
    });
    return f;
}

std::vector<FrameSpec> promoFrames() {
    std::vector<FrameSpec> f;
    const char* icons[4] = {"1f9e9", "1f3af", "1f4da", "1f3b2"};
    const Look looks[4] = {kBlue, kRed, kGreen, kPurplePlate};
    for (int k = 1; k <= 4; ++k) {
        const std::string code = icons[k - 1];
        const Look l = looks[k - 1];
        // Icons are exactly 64, 128 and 256 pixels square, not scaled lengths.
        f.push_back({"promo" + std::to_string(k), 256, 256,
                     [code, l](const FrameCanvas& c) {
                         // The plate fills the whole square, with no margin and no shadow, and the
                         // area outside the rounded corners stays transparent.
                         roundedRect(c.cr, 0, 0, c.w, c.h, c.w * 0.22);
                         fillVertical(c.cr, 0, c.h, l.top, l.bottom);
                         cairo_new_path(c.cr);
                         gloss(c.cr, 0, 0, c.w, c.h, c.w * 0.22, 0.3);
                         emoji(c.cr, code, c.w / 2, c.h / 2, c.w * 0.72);
                     },
                     [](const Bucket& b) {
                         int s = static_cast<int>(256 * b.scale);
                         return Size{s, s};
                     }});
    }
    return f;
}

std::vector<FrameSpec> packWholeFrames() {
    std::vector<FrameSpec> f;
    for (int p = 1; p <= kPackCount; ++p) {
        f.push_back({"picture_" + std::to_string(p),
                     kCoverW,
                     kCoverH,
                     [p](const FrameCanvas& c) {
                         // The cached cover already has the bucket's pixel size. With the scaling
                         // switched off it is copied pixel for pixel, where painting through the
                         // frame's scale would shrink it a second time. The frame must therefore
                         // begin at the surface's own corner.
                         cairo_identity_matrix(c.cr);
                         // packCover keeps ownership of the surface, so it must not be destroyed
                         // here.
                         cairo_set_source_surface(c.cr, packCover(p, c.bucket), 0, 0);
                         cairo_paint(c.cr);
                     },
                     {}});
    }
    return f;
}

std::vector<FrameSpec> packPieceFrames() {
    std::vector<FrameSpec> f;
    for (int p = 1; p <= kPackCount; ++p)
        for (int r = 1; r <= kPieceRows; ++r)
            for (int col = 1; col <= kPieceCols; ++col) {
                // Rows and columns count from 1, so a piece lies between the cuts col - 1 and col.
                // Taking the cuts from the bucket's whole cover, instead of scaling each piece,
                // makes the pieces add up exactly to the cover's width and height.
                auto size = [r, col](const Bucket& b) {
                    int W = scaledLength(kCoverW, b.scale), H = scaledLength(kCoverH, b.scale);
                    return Size{pieceEdge(W, col, kPieceCols) - pieceEdge(W, col - 1, kPieceCols),
                                pieceEdge(H, r, kPieceRows) - pieceEdge(H, r - 1, kPieceRows)};
                };
                // The full-scale size becomes the frame's listed size. It can differ by a pixel
                // between pieces when the cover does not divide evenly.
                Size big = size(buckets()[2]);
                f.push_back({"pic" + std::to_string(p) + "_" + std::to_string(r) + "_" + std::to_string(col),
                             big.width, big.height,
                             [p, r, col](const FrameCanvas& c) { drawCoverPiece(c.cr, p, r, col, c.w, c.h); },
                             size});
            }
    return f;
}

}  // namespace

// The list is built on the first call, once even if several threads arrive together, and then
// lives as long as the program. References into it therefore stay valid.
const std::vector<AtlasSpec>& atlasSpecs() {
    static const std::vector<AtlasSpec> specs = [] {
        std::vector<AtlasSpec> s;
        s.push_back({"game_sprites", {{398, 325}, {962, 511}, {1904, 1008}}, gameFrames()});
        s.push_back({"menu_sprites", {{477, 320}, {1005, 557}, {1935, 1108}}, menuFrames()});
        s.push_back({"dialog_sprites", {{486, 488}, {1005, 907}, {1964, 1787}}, dialogFrames()});
        s.push_back({"packs_sprites", {{0, 0}, {0, 0}, {0, 0}}, packPieceFrames()});
        s.push_back({"packs_whole_sprites", {{431, 404}, {848, 794}, {1685, 1574}}, packWholeFrames()});
        s.push_back({"tutorial_sprites", {{166, 64}, {315, 116}, {612, 225}}, tutorialFrames()});
        s.push_back({"promo_sprites", {{274, 70}, {530, 134}, {1042, 262}}, promoFrames()});
        s.push_back({"animations_sprites", {{46, 384}, {86, 719}, {2024, 111}}, animationFrames()});
        s.push_back({"themes_sprites", {{448, 444}, {803, 927}, {1722, 1630}}, themeFrames()});
        return s;
    }();
    return specs;
}

// ---- Pack covers ----

cairo_surface_t* packCover(int pack, const Bucket& b) {
    static std::mutex m;
    static std::map<std::pair<int, int>, cairo_surface_t*> cache;
    {
        // Held just for the lookup, so that threads can paint different covers at the same time.
        std::lock_guard<std::mutex> lock(m);
        auto it = cache.find({pack, b.index});
        if (it != cache.end()) return it->second;
    }
    const int W = scaledLength(kCoverW, b.scale), H = scaledLength(kCoverH, b.scale);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
    cairo_t* cr = cairo_create(s);
    // Scales by the rounded pixel size rather than by b.scale. The drawing then fills the surface
    // exactly, with no thin uncovered strip where a side was rounded up.
    cairo_scale(cr, double(W) / kCoverW, double(H) / kCoverH);
    drawPackCover(cr, pack, kCoverW, kCoverH);
    cairo_destroy(cr);
    std::lock_guard<std::mutex> lock(m);
    // Another thread may have painted the same cover in the meantime. emplace then keeps the first
    // surface, and this one is destroyed so that it does not leak. Surfaces in the cache are kept
    // for the whole run and shared, so callers must neither destroy them nor draw on them.
    auto [it, inserted] = cache.emplace(std::pair{pack, b.index}, s);
    if (!inserted) cairo_surface_destroy(s);
    return it->second;
}

}  // namespace art
