// The pack covers: a drawn backdrop per pack theme with the theme's things from the emoji set.
#include <array>
#include <cmath>
#include <vector>

#include "content/art/draw.h"
#include "content/art/frames.h"

namespace art {

namespace {
// One scene. The drawing loop pairs places[i] with things[i], so places needs at least as many
// entries as things. Spare places would stay empty.
struct Cover {
    Rgb skyTop, skyBottom, ground;
    bool indoor;
    std::vector<std::array<double, 4>> places;  // x, y, size (fractions of height), angle
    std::vector<const char*> things;
};

// The table is built on the first call and kept for the whole run. A pack finds its scene by
// position, so inserting or reordering entries gives other packs a different cover.
const std::vector<Cover>& covers() {
    // Every scene below copies this one layout. The order is also the drawing order: the lower
    // places come first, so a thing higher up is painted over its neighbours wherever they
    // overlap.
    static const std::vector<std::array<double, 4>> layout = {
        {0.2, 0.72, 0.34, -0.15}, {0.5, 0.66, 0.42, 0.0}, {0.8, 0.72, 0.34, 0.15},
        {0.3, 0.36, 0.3, 0.1},    {0.7, 0.34, 0.3, -0.1}, {0.5, 0.2, 0.22, 0.0}};
    static const std::vector<Cover> c = {
        {rgb(140, 220, 255),
         rgb(220, 250, 255),
         rgb(110, 190, 70),
         false,
         layout,
         {"1f34e", "1f349", "1f955", "1f347", "1f352", "1f34b"}},
        {rgb(120, 200, 255),
         rgb(210, 245, 255),
         rgb(120, 200, 80),
         false,
         layout,
         {"1f418", "1f981", "1f992", "1f435", "1f993", "1f99c"}},
        {rgb(255, 226, 180),
         rgb(255, 246, 226),
         rgb(200, 140, 90),
         true,
         layout,
         {"1f373", "1fad6", "1f963", "1f944", "1f52a", "2615"}},
        {rgb(255, 214, 170),
         rgb(255, 240, 220),
         rgb(170, 110, 70),
         true,
         layout,
         {"1f6cb", "1f6cf", "1fa91", "1f5bc", "1f4fa", "1fab4"}},
        {rgb(110, 180, 255),
         rgb(210, 235, 255),
         rgb(130, 130, 140),
         false,
         layout,
         {"1f68c", "1f697", "1f6b2", "2708", "1f682", "1f681"}},
        {rgb(250, 200, 230),
         rgb(255, 235, 245),
         rgb(220, 150, 190),
         true,
         layout,
         {"1f457", "1f455", "1f456", "1f452", "1f9e3", "1f45f"}},
        {rgb(200, 170, 255),
         rgb(240, 230, 255),
         rgb(110, 190, 90),
         false,
         layout,
         {"1f3b8", "26bd", "1f3ba", "1f3c0", "1f941", "1f3be"}},
        {rgb(100, 190, 255),
         rgb(230, 250, 255),
         rgb(80, 170, 70),
         false,
         layout,
         {"1f333", "1f344", "1f33b", "1f98b", "1f332", "1f308"}},
    };
    return c;
}
}  // namespace

// Paints back to front: sky or wall, then floor or landscape, then the things with their shadows,
// then the darkened border. Packs count from 1 and wrap round the table, so with eight scenes pack
// 9 gets the scene of pack 1.
void drawPackCover(cairo_t* cr, int pack, double w, double h) {
    const Cover& c = covers()[(pack - 1) % covers().size()];
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, c.skyTop, c.skyBottom);
    // fillVertical leaves the rectangle as the current path. Without a fresh path the next fill
    // would take in the whole picture again.
    cairo_new_path(cr);
    if (c.indoor) {
        // Wallpaper stripes and a floor.
        for (int i = 0; i < 12; ++i) {
            // The step is w / 12 and the stripe w / 24, so stripes and gaps are equally wide.
            cairo_rectangle(cr, i * w / 12, 0, w / 24, h * 0.7);
            setColor(cr, pal::white, 0.18);
            cairo_fill(cr);
        }
        cairo_rectangle(cr, 0, h * 0.7, w, h * 0.3);
        fillVertical(cr, h * 0.7, h, lighter(c.ground, 0.2), darker(c.ground, 0.2));
        cairo_new_path(cr);
        for (int i = 0; i < 6; ++i) {
            // Each board line leans left by a tenth of the width on its way down. The one with i =
            // 5 starts on the right edge, and the one with i = 0 leaves the picture at once.
            cairo_move_to(cr, i * w / 5, h * 0.7);
            cairo_line_to(cr, i * w / 5 - w * 0.1, h);
            setColor(cr, darker(c.ground, 0.35), 0.4);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
    } else {
        // Sun, clouds, hills.
        cairo_arc(cr, w * 0.85, h * 0.16, h * 0.09, 0, 2 * M_PI);
        fillRadial(cr, w * 0.85, h * 0.16, h * 0.12, rgb(255, 255, 200), rgb(255, 200, 60));
        cairo_new_path(cr);
        for (auto [x, y, s] : {std::array<double, 3>{0.15, 0.14, 1.0}, {0.55, 0.1, 0.8}}) {
            for (int k = 0; k < 3; ++k)
                cairo_arc(cr, w * x + k * h * 0.06 * s, h * y + (k == 1 ? -h * 0.03 : 0), h * 0.05 * s, 0,
                          2 * M_PI);
            // The three puffs form one path and are filled together. Filled one by one, their
            // overlaps would show as brighter patches, because the white is only 85% opaque.
            setColor(cr, pal::white, 0.85);
            cairo_fill(cr);
        }
        cairo_move_to(cr, 0, h * 0.6);
        cairo_curve_to(cr, w * 0.3, h * 0.5, w * 0.6, h * 0.65, w, h * 0.55);
        cairo_line_to(cr, w, h);
        cairo_line_to(cr, 0, h);
        cairo_close_path(cr);
        fillVertical(cr, h * 0.5, h, lighter(c.ground, 0.25), darker(c.ground, 0.15));
        cairo_new_path(cr);
        // The near hill is drawn after the far one and covers its lower part. Both outlines run
        // down through the bottom corners, so no sky shows beneath them.
        cairo_move_to(cr, 0, h * 0.8);
        cairo_curve_to(cr, w * 0.4, h * 0.7, w * 0.7, h * 0.85, w, h * 0.78);
        cairo_line_to(cr, w, h);
        cairo_line_to(cr, 0, h);
        cairo_close_path(cr);
        fillVertical(cr, h * 0.7, h, c.ground, darker(c.ground, 0.25));
        cairo_new_path(cr);
    }
    for (size_t i = 0; i < c.things.size(); ++i) {
        auto p = c.places[i];
        const double s = h * p[2];
        // The shadow is painted before the thing, so it lies underneath. Restoring the matrix does
        // not touch the path already built, so the circle stays squashed to a fifth of its height.
        // For the second place, y 0.66 and size 0.42, it is centred at 0.66 + 0.42 * 0.42 = 0.836
        // of the height.
        softShadow(
            cr,
            [&] {
                cairo_save(cr);
                cairo_translate(cr, w * p[0], h * p[1] + s * 0.42);
                cairo_scale(cr, 1, 0.2);
                cairo_arc(cr, 0, 0, s * 0.38, 0, 2 * M_PI);
                cairo_restore(cr);
            },
            0, 0, s * 0.05, 0.3);
        emoji(cr, c.things[i], w * p[0], h * p[1], s, p[3]);
    }
    // A soft vignette frames the scene.
    cairo_rectangle(cr, 0, 0, w, h);
    // Fully clear out to 0.35 h from the centre, then darkening to 25% black at 0.85 h. Cairo
    // extends a gradient's last colour outwards by default, so corners farther away keep that 25%.
    cairo_pattern_t* v = cairo_pattern_create_radial(w / 2, h / 2, h * 0.35, w / 2, h / 2, h * 0.85);
    cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0, 0.25);
    cairo_set_source(cr, v);
    cairo_fill(cr);
    cairo_pattern_destroy(v);
}

namespace {
// A leaf of two arcs and a midrib, pointing up, `len` long.
void leaf(cairo_t* cr, double cx, double cy, double len, double angle, Rgb body, Rgb vein) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    // Here h is half the leaf's length and b sets its width. The stem end is at (0, h) and the tip
    // at (0, -h), as y grows downwards; the two curves mirror each other.
    const double h = len / 2, b = len * 0.32;
    cairo_move_to(cr, 0, h);
    cairo_curve_to(cr, -b * 1.3, h * 0.4, -b * 1.1, -h * 0.6, 0, -h);
    cairo_curve_to(cr, b * 1.1, -h * 0.6, b * 1.3, h * 0.4, 0, h);
    cairo_close_path(cr);
    fillVertical(cr, -h, h, lighter(body, 0.25), body);
    strokeWith(cr, darker(body, 0.35), len * 0.04);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h * 1.05);
    cairo_line_to(cr, 0, -h * 0.7);
    setColor(cr, vein, 0.8);
    cairo_set_line_width(cr, len * 0.035);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    for (int side : {-1, 1})
        for (double t : {0.45, 0.0, -0.4}) {
            // Side veins leave the midrib and end 0.3 h nearer the tip: the first runs from 0.45 h
            // to 0.15 h. They reuse the colour, width and round caps set for the midrib.
            cairo_move_to(cr, 0, h * t);
            cairo_line_to(cr, side * b * 0.6, h * (t - 0.3));
            cairo_stroke(cr);
        }
    cairo_restore(cr);
}
}  // namespace

void drawCoverPiece(cairo_t* cr, int pack, int row, int column, double w, double h) {
    // Each pack its own card colour, all of them jungle greens and teals, in two shades laid like a
    // chessboard so that every card reads as one piece.
    static const Rgb kCards[8] = {rgb(46, 150, 90),  rgb(30, 140, 130), rgb(70, 150, 60), rgb(40, 130, 110),
                                  rgb(60, 140, 100), rgb(36, 120, 140), rgb(80, 150, 80), rgb(50, 160, 120)};
    const Rgb base = kCards[(pack - 1) % 8];
    // Cards sharing an edge differ by one in row + column, so their shades differ too: row 1,
    // column 1 gives 2 and is darker, column 2 gives 3 and is lighter.
    const Rgb card = (row + column) % 2 ? lighter(base, 0.2) : darker(base, 0.12);
    // The grout between the cards: deep teal edge to edge, so nothing of the picture shows through.
    cairo_rectangle(cr, 0, 0, w, h);
    setColor(cr, pal::tealDeep);
    cairo_fill(cr);
    const double m = std::min(w, h) * 0.05, r = std::min(w, h) * 0.16;
    roundedRect(cr, m, m, w - 2 * m, h - 2 * m, r);
    fillVertical(cr, m, h - m, lighter(card, 0.2), darker(card, 0.2));
    cairo_new_path(cr);
    roundedRect(cr, m, m, w - 2 * m, h - 2 * m, r);
    strokeWith(cr, darker(card, 0.45), m * 0.5);
    cairo_new_path(cr);
    gloss(cr, m, m, w - 2 * m, h - 2 * m, r, 0.3);
    // A leaf on every card, turned a little differently from its neighbours.
    const double angle = ((row * 7 + column * 5 + pack * 3) % 9 - 4) * 0.12;
    // The remainder less 4 runs from -4 to 4, so the tilt stays within 0.48 radians. Pack 1, row
    // 1, column 1 gives 15 % 9 - 4 = 2, or 0.24; the next column gives -0.24. Steps of 7 and 5 are
    // not multiples of 9, so touching cards never tilt alike.
    leaf(cr, w / 2, h / 2, std::min(w, h) * 0.62, angle, lighter(card, 0.3), darker(card, 0.3));
}

}  // namespace art
