/*
 * Paints a named background scene over a canvas of w by h, straight onto the caller's cairo
 * context. A scene is built from back to front out of gradient bands, light pools, rolling ground
 * and wooden boards, so the order of the calls decides what covers what. Heights are mostly
 * fractions of h, while line widths and the spacing of repeated stripes are mostly fixed units.
 * The random source passed in shapes such things as hills, wood grain and house heights; it is
 * shared by reference, so the order of the draws is part of the picture.
 */
#include "content/db/backdrop.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

// Channels run from 0 to 1, as cairo expects; rgb() converts from the 0 to 255 scale used in the
// scene tables.
struct Rgb {
    double r, g, b;
};
constexpr Rgb rgb(int r, int g, int b) {
    return {r / 255.0, g / 255.0, b / 255.0};
}

// Fills a rectangle with a gradient from top to bottom. The gradient line has the same x at both
// ends, so colour varies only with height, and it starts at the rectangle's own y.
void vertical(cairo_t* cr, double x, double y, double w, double h, Rgb top, Rgb bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this only drops ours.
    cairo_pattern_destroy(p);
}

// A soft light pool, to keep big flat areas from looking dead.
void glow(cairo_t* cr, double cx, double cy, double radius, Rgb c, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    // Paints the whole canvas, yet nothing changes beyond the radius, because the outer stop is
    // fully transparent and the gradient continues with it.
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

// Rolling ground from y (its highest point near y) down to the bottom edge.
void hills(cairo_t* cr, int w, int h, double y, double amplitude, Rgb top, Rgb bottom, StableRandom& random) {
    // Two draws per call: where the wave starts, and how many waves, between 1.2 and 2.2, fit
    // across the width.
    double phase = random.uniform(0, 6.28), waves = random.uniform(1.2, 2.2);
    cairo_move_to(cr, 0, h);
    // Steps by 20 but clamps to w, so the outline ends exactly at the right edge: a width of 50
    // gives 0, 20, 40, 50. The sine is scaled to 0 to 1, which keeps the outline between y and y +
    // amplitude.
    for (int x = 0;; x = std::min(x + 20, w)) {
        cairo_line_to(cr, x, y + amplitude * (0.5 + 0.5 * std::sin(phase + waves * 6.28 * x / w)));
        if (x == w) break;
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Draws count boards between y0 and y1 with count - 1 seams. With y0 = 360, y1 = 1200 and 6 boards
// the step is 140, so the seams lie at 500, 640, 780, 920 and 1060. The lower colour is the wood
// at 200/255 of its brightness: red 196 falls to 153.
void planks(cairo_t* cr, int w, double y0, double y1, Rgb wood, int count, StableRandom& random) {
    vertical(
        cr, 0, y0, w, y1 - y0, wood,
        rgb(static_cast<int>(wood.r * 200), static_cast<int>(wood.g * 200), static_cast<int>(wood.b * 200)));
    double step = (y1 - y0) / count;
    cairo_set_line_width(cr, 4);
    for (int i = 1; i < count; ++i) {
        cairo_set_source_rgba(cr, 0.25, 0.13, 0.05, 0.35);
        cairo_move_to(cr, 0, y0 + i * step);
        cairo_line_to(cr, w, y0 + i * step);
        cairo_stroke(cr);
    }
    // Faint grain lines.
    cairo_set_line_width(cr, 2);
    // Six strokes for each board. Starting as far as 0.2 w left of the canvas lets some strokes
    // run in from the edge. The control points sit 6 above and below, but the curve itself strays
    // less than 2 from its line.
    for (int i = 0; i < count * 6; ++i) {
        double y = random.uniform(y0, y1), x = random.uniform(-w * 0.2, w),
               len = random.uniform(w * 0.1, w * 0.4);
        cairo_set_source_rgba(cr, 0.3, 0.16, 0.06, 0.10);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + len * 0.3, y + 6, x + len * 0.6, y - 6, x + len, y);
        cairo_stroke(cr);
    }
}

// The sky fills the full height because the ground's edge is wavy. That edge runs from horizon -
// 0.06 to horizon - 0.01 of the height, so a horizon of 0.3 puts it between 0.24 h and 0.29 h.
void skyAndGround(cairo_t* cr, int w, int h, Rgb skyTop, Rgb skyLow, double horizon, Rgb groundTop,
                  Rgb groundLow, StableRandom& random) {
    vertical(cr, 0, 0, w, h, skyTop, skyLow);
    glow(cr, w * random.uniform(0.2, 0.8), h * 0.1, w * 0.6, rgb(255, 255, 240), 0.35);
    hills(cr, w, h, h * (horizon - 0.06), h * 0.05, groundTop, groundLow, random);
}

// The optional stripes are faint white bands 50 wide, repeated every 120; the canvas edge may cut
// the last one.
void wall(cairo_t* cr, int w, double h, Rgb a, Rgb b, bool stripes) {
    vertical(cr, 0, 0, w, h, a, b);
    if (!stripes) return;
    for (double x = 0; x < w; x += 120) {
        cairo_rectangle(cr, x, 0, 50, h);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.07);
        cairo_fill(cr);
    }
}

// The lower colour is the given one at 235/255 of its brightness, so red 190 falls to 175.
void tiles(cairo_t* cr, int w, double h, Rgb c) {
    vertical(cr, 0, 0, w, h, c,
             rgb(static_cast<int>(c.r * 235), static_cast<int>(c.g * 235), static_cast<int>(c.b * 235)));
    cairo_set_line_width(cr, 5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    for (double x = 0; x <= w; x += 170) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, h);
    }
    for (double y = 0; y <= h; y += 170) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
    }
    // All joints are stroked as one path, so the translucent white is laid once and the crossings
    // do not come out brighter.
    cairo_stroke(cr);
}

}  // namespace

// Picks the scene by exact name. The source colour, and in some scenes the line width, stay
// changed on the context afterwards.
void drawBackdrop(cairo_t* cr, const std::string& name, int w, int h, StableRandom& random) {
    if (name == "table") {
        wall(cr, w, h * 0.3, rgb(250, 232, 196), rgb(240, 214, 170), true);
        planks(cr, w, h * 0.3, h, rgb(196, 138, 84), 6, random);
    } else if (name == "kitchen") {
        tiles(cr, w, h * 0.36, rgb(190, 226, 236));
        planks(cr, w, h * 0.36, h, rgb(214, 164, 108), 5, random);
    } else if (name == "garden") {
        skyAndGround(cr, w, h, rgb(142, 202, 246), rgb(214, 238, 252), 0.3, rgb(124, 186, 84),
                     rgb(96, 150, 60), random);
        for (int i = 0; i < 4; ++i) {
            // Bands start at 0.42, 0.57, 0.72 and 0.87 of the height, all below the ground's
            // lowest edge at 0.29.
            double y = h * (0.42 + i * 0.15);
            cairo_set_source_rgba(cr, 0.45, 0.29, 0.16, 0.55);
            cairo_rectangle(cr, 0, y, w, h * 0.07);
            cairo_fill(cr);
        }
    } else if (name == "meadow") {
        skyAndGround(cr, w, h, rgb(130, 196, 246), rgb(220, 240, 252), 0.32, rgb(150, 206, 96),
                     rgb(90, 160, 62), random);
    } else if (name == "beach") {
        vertical(cr, 0, 0, w, h * 0.3, rgb(120, 196, 248), rgb(206, 236, 252));
        // The sea runs on below the lowest trough of the shore, so no unpainted stripe shows between them.
        vertical(cr, 0, h * 0.3, w, h * 0.15, rgb(40, 150, 200), rgb(90, 190, 214));
        // The shore dips to 0.43 h at most, while the sea above reaches 0.45 h.
        hills(cr, w, h, h * 0.4, h * 0.03, rgb(248, 226, 170), rgb(232, 200, 138), random);
    } else if (name == "forest") {
        skyAndGround(cr, w, h, rgb(150, 206, 222), rgb(210, 236, 226), 0.34, rgb(96, 160, 84),
                     rgb(58, 116, 56), random);
        cairo_set_source_rgba(cr, 0.2, 0.42, 0.26, 0.35);
        for (int i = 0; i < 9; ++i) {
            // Each circle gets its own ninth of the width and shifts by at most 0.6 of it, which
            // spreads them without visible regularity.
            double x = w * (i + random.uniform(0, 0.6)) / 9.0;
            cairo_arc(cr, x, h * 0.3, h * random.uniform(0.08, 0.13), 0, 2 * M_PI);
            cairo_fill(cr);
        }
    } else if (name == "savanna") {
        skyAndGround(cr, w, h, rgb(250, 196, 120), rgb(252, 232, 186), 0.34, rgb(222, 196, 104),
                     rgb(190, 158, 72), random);
    } else if (name == "underwater") {
        vertical(cr, 0, 0, w, h, rgb(60, 170, 220), rgb(16, 80, 150));
        for (int i = 0; i < 6; ++i) {
            // Each beam leans right on its way down and widens from 0.06 w at the top to 0.08 w at
            // the bottom.
            double x = random.uniform(0, w);
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x + w * 0.06, 0);
            cairo_line_to(cr, x + w * 0.16, h);
            cairo_line_to(cr, x + w * 0.08, h);
            cairo_close_path(cr);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.06);
            cairo_fill(cr);
        }
        hills(cr, w, h, h * 0.86, h * 0.04, rgb(236, 214, 160), rgb(206, 180, 120), random);
    } else if (name == "room") {
        wall(cr, w, h * 0.62, rgb(236, 222, 250), rgb(214, 198, 236), true);
        // This strip covers 0.6 h to 0.63 h and so hides the wall's end at 0.62 h; the boards
        // begin right where it stops.
        cairo_set_source_rgb(cr, 0.96, 0.96, 0.96);
        cairo_rectangle(cr, 0, h * 0.6, w, h * 0.03);
        cairo_fill(cr);
        planks(cr, w, h * 0.63, h, rgb(204, 150, 98), 4, random);
    } else if (name == "shelf") {
        wall(cr, w, h, rgb(246, 238, 216), rgb(230, 216, 186), false);
        // Each value is the underside of a board: the board fills the 0.03 h above it and its
        // shadow the 0.035 h below.
        for (double y : {0.36, 0.68, 0.97}) {
            cairo_set_source_rgba(cr, 0, 0, 0, 0.12);
            cairo_rectangle(cr, 0, h * y, w, h * 0.035);
            cairo_fill(cr);
            vertical(cr, 0, h * y - h * 0.03, w, h * 0.03, rgb(190, 130, 80), rgb(150, 96, 56));
        }
    } else if (name == "street") {
        vertical(cr, 0, 0, w, h * 0.4, rgb(146, 200, 240), rgb(220, 238, 250));
        for (int i = 0; i < 10; ++i) {
            double bw = w / 10.0, bh = h * random.uniform(0.12, 0.3);
            double shade = random.uniform(0.7, 0.9);
            cairo_set_source_rgb(cr, shade * 0.85, shade * 0.82, shade);
            // The extra 2 in width closes hairline gaps between neighbours; the extra 2 in height
            // is covered by the pavement painted next.
            cairo_rectangle(cr, i * bw, h * 0.4 - bh, bw + 2, bh + 2);
            cairo_fill(cr);
        }
        vertical(cr, 0, h * 0.4, w, h * 0.12, rgb(200, 196, 190), rgb(180, 176, 170));
        vertical(cr, 0, h * 0.52, w, h * 0.48, rgb(96, 100, 108), rgb(70, 74, 80));
        cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
        for (double x = 40; x < w; x += 260) {
            cairo_rectangle(cr, x, h * 0.76, 150, 16);
            cairo_fill(cr);
        }
    } else if (name == "sky") {
        vertical(cr, 0, 0, w, h, rgb(78, 154, 236), rgb(206, 232, 252));
        glow(cr, w * 0.5, h * 0.8, w * 0.7, rgb(255, 246, 220), 0.5);
        // Painted after the glow, so the land hides the part of the light that falls below its
        // edge.
        hills(cr, w, h, h * 0.64, h * 0.03, rgb(156, 204, 104), rgb(110, 168, 74), random);
    } else if (name == "snow") {
        skyAndGround(cr, w, h, rgb(176, 208, 240), rgb(226, 238, 250), 0.34, rgb(250, 252, 255),
                     rgb(214, 228, 244), random);
    } else if (name == "wardrobe") {
        vertical(cr, 0, 0, w, h, rgb(228, 196, 150), rgb(200, 160, 112));
        cairo_set_line_width(cr, 8);
        for (double x = w / 3.0; x < w; x += w / 3.0) {
            cairo_set_source_rgba(cr, 0.4, 0.24, 0.1, 0.35);
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x, h);
            cairo_stroke(cr);
        }
        // Comes last to cover the lower ends of the vertical lines.
        vertical(cr, 0, h * 0.9, w, h * 0.1, rgb(170, 120, 76), rgb(140, 96, 58));
    } else if (name == "stage") {
        vertical(cr, 0, 0, w, h * 0.7, rgb(150, 28, 44), rgb(100, 14, 30));
        for (double x = 0; x < w; x += 90) {
            cairo_rectangle(cr, x, 0, 40, h * 0.7);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.12);
            cairo_fill(cr);
        }
        planks(cr, w, h * 0.7, h, rgb(190, 132, 76), 3, random);
        // Added after both the curtain and the boards, so the light falls across the joint between
        // them.
        glow(cr, w * 0.5, h * 0.55, w * 0.55, rgb(255, 240, 200), 0.45);
    } else if (name == "stadium") {
        vertical(cr, 0, 0, w, h * 0.22, rgb(120, 186, 240), rgb(200, 228, 250));
        // Starts at 0.18 h, above the sky's end at 0.22 h, so the two overlap and leave no gap.
        vertical(cr, 0, h * 0.18, w, h * 0.1, rgb(200, 70, 60), rgb(160, 50, 46));
        vertical(cr, 0, h * 0.28, w, h * 0.72, rgb(96, 176, 76), rgb(64, 140, 56));
        for (int i = 0; i < 8; ++i) {
            // Even stripes have zero alpha and leave the grass as it is; odd ones lighten it
            // slightly, giving a mown pattern.
            cairo_set_source_rgba(cr, 1, 1, 1, i % 2 ? 0.05 : 0.0);
            cairo_rectangle(cr, i * w / 8.0, h * 0.28, w / 8.0, h * 0.72);
            cairo_fill(cr);
        }
        cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
        cairo_set_line_width(cr, 10);
        cairo_move_to(cr, w / 2.0, h * 0.28);
        cairo_line_to(cr, w / 2.0, h);
        cairo_stroke(cr);
    } else if (name == "night") {
        vertical(cr, 0, 0, w, h, rgb(22, 34, 86), rgb(70, 86, 150));
        hills(cr, w, h, h * 0.84, h * 0.05, rgb(40, 60, 90), rgb(22, 34, 56), random);
    } else {
        // An unknown name is not an error: it gets a plain grey gradient, so the canvas is still
        // filled.
        vertical(cr, 0, 0, w, h, rgb(240, 240, 240), rgb(200, 200, 200));
    }
}

}  // namespace content
