/*
 * Draws the loose pictures with cairo and writes them out, and also supplies the font list and the
 * logo's letters. pictureSpecs pairs a path and a pixel size with a drawing function, and
 * buildPicture makes a surface of that size, runs the function on it and saves the result. The
 * drawing functions place things by fractions of the width and height, and paint from back to
 * front. The logo's letters are shared state: readLogoText has to succeed before the launch
 * pictures or the arcade machine are drawn, because both take their text from logoText.
 */
#include "content/art/pictures.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "content/art/draw.h"
#include "content/art/frames.h"
#include "content/art/mascot.h"
#include "content/common/contentCommon.h"

namespace art {

namespace {

// Soft round spots of light scattered over a background.
void bokeh(cairo_t* cr, double w, double h, Rgb c, int count, unsigned seed, double alpha) {
    // A fixed seed makes a rebuild scatter the spots in the same places. Each spot takes four
    // draws in a fixed order (x, y, radius, strength), so one more draw in the loop would move the
    // spots that follow.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < count; ++i) {
        // The radius runs from 2 % to 9 % of the width, about 22 to 97 px on a 1080 px background.
        // Only the centre is kept inside the picture, so spots near an edge are cut by it.
        double x = u(rng) * w, y = u(rng) * h, r = (0.02 + 0.07 * u(rng)) * w;
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        fillRadial(cr, x, y, r, c, c, alpha * (0.3 + 0.7 * u(rng)));
        // cairo_arc joins a new arc to the current point with a line, so a path left over from
        // this spot would tie it to the next one.
        cairo_new_path(cr);
    }
}

// The base of the leaf sits at (x, y) and its tip lies `len` away in the direction of `angle`.
// Working in turned coordinates lets the outline be two mirrored curves over the x axis. The
// control points reach 0.3 of the length to each side, but the curves themselves only about 0.21.
void leaf(cairo_t* cr, double x, double y, double len, double angle, Rgb c) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, len * 0.3, -len * 0.3, len * 0.8, -len * 0.25, len, 0);
    cairo_curve_to(cr, len * 0.8, len * 0.25, len * 0.3, len * 0.3, 0, 0);
    cairo_close_path(cr);
    fillVertical(cr, -len * 0.3, len * 0.3, lighter(c, 0.25), darker(c, 0.15));
    // The path is not part of what cairo_save keeps, so the outline must be dropped here or the
    // midrib's stroke would trace it too.
    cairo_new_path(cr);
    cairo_move_to(cr, len * 0.05, 0);
    cairo_line_to(cr, len * 0.9, 0);
    setColor(cr, darker(c, 0.35), 0.6);
    cairo_set_line_width(cr, len * 0.025);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A band of jungle leaves along the top (down = false) or bottom edge.
void foliage(cairo_t* cr, double w, double h, bool bottom, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    const Rgb greens[3] = {rgb(40, 140, 60), rgb(70, 170, 60), rgb(30, 110, 70)};
    for (int layer = 0; layer < 3; ++layer)
        for (int i = 0; i < 26; ++i) {
            // The length follows the width alone, 12 % to 22 % of it, so callers can change `h` to
            // move the band without resizing its leaves.
            double x = u(rng) * w, len = w * (0.12 + 0.1 * u(rng));
            // The bases lie in the quarter of `h` next to the chosen edge. The tips may reach well
            // beyond it.
            double y = bottom ? h - u(rng) * h * 0.25 : u(rng) * h * 0.25;
            // Since y grows downwards, -pi/2 points up from the bottom edge and pi/2 points down
            // from the top. The random part turns a leaf by up to 0.9 radians either way.
            double a = bottom ? -M_PI / 2 + (u(rng) - 0.5) * 1.8 : M_PI / 2 + (u(rng) - 0.5) * 1.8;
            // Later layers lie in front and are shorter, at 1, 0.8 and 0.6 of the drawn length.
            // Adding the layer to the index gives leaf `i` another green in each layer.
            leaf(cr, x, y, len * (1 - layer * 0.2), a, greens[(i + layer) % 3]);
        }
}

void backgroundStandart(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, rgb(120, 214, 200), rgb(28, 120, 120));
    cairo_new_path(cr);
    bokeh(cr, w, h, rgb(255, 255, 220), 40, 1, 0.12);
    // Big soft leaves in the corners, out of focus so they never fight with the tiles.
    cairo_push_group(cr);
    // Even leaves grow from the left edge and odd ones from the right, their bases stepping down
    // from 0.1 to 0.94 of the height.
    for (int i = 0; i < 8; ++i) {
        leaf(cr, (i % 2) * w, h * (0.1 + 0.12 * i), w * 0.45, (i % 2 ? M_PI - 0.4 : 0.4) + (i % 3) * 0.2,
             rgb(30, 130, 90));
    }
    // The leaves are painted as one finished layer. Giving each leaf its own transparency instead
    // would let overlapping leaves show through one another.
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.35);
}

void backgroundDaily(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, rgb(60, 50, 120), rgb(130, 110, 190));
    cairo_new_path(cr);
    // Place, size and opacity come from this one generator, so changing the number of draws per
    // star rearranges the whole sky.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < 140; ++i) {
        double x = u(rng) * w, y = u(rng) * h, r = w * (0.002 + 0.006 * u(rng));
        star(cr, x, y, r * 2.2, r * 0.8, 4);
        setColor(cr, rgb(255, 250, 210), 0.4 + 0.5 * u(rng));
        cairo_fill(cr);
    }
    bokeh(cr, w, h, rgb(200, 180, 255), 30, 3, 0.12);
}

void menuBackground(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, rgb(255, 226, 160), rgb(250, 170, 90));
    cairo_new_path(cr);
    // Sunburst behind the mascot.
    for (int i = 0; i < 24; ++i) {
        // Rays start every 15 degrees and are 7.5 degrees wide, so the gaps are as wide as the
        // rays. The radius `h` carries them past the corners: at 1080 x 1920 the farthest corner
        // is about 1484 px from the centre.
        double a0 = i * M_PI / 12;
        cairo_move_to(cr, w / 2, h * 0.72);
        cairo_arc(cr, w / 2, h * 0.72, h, a0, a0 + M_PI / 24);
        cairo_close_path(cr);
    }
    // The rays are gathered in one path and filled once, which gives them an even tint.
    setColor(cr, pal::white, 0.12);
    cairo_fill(cr);
    // The ground comes after the rays so that it covers their lower part.
    cairo_rectangle(cr, 0, h * 0.86, w, h * 0.14);
    fillVertical(cr, h * 0.86, h, rgb(120, 190, 70), rgb(60, 130, 40));
    cairo_new_path(cr);
    // Passing 0.35 of the height keeps the leaf bases in the top 168 px of a 1920 px picture, a
    // quarter of 672.
    foliage(cr, w, h * 0.35, false, 11);
}

void shelf(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, rgb(250, 200, 130), rgb(240, 180, 110));
    cairo_new_path(cr);
    // The board runs 10 px past both sides, so its rounded ends and their outline fall outside the
    // picture and the shelf seems to go on.
    roundedRect(cr, -10, h * 0.55, w + 20, h * 0.28, 8);
    fillVertical(cr, h * 0.55, h * 0.83, rgb(200, 130, 70), rgb(130, 70, 30));
    strokeWith(cr, rgb(90, 45, 20), 4);
    cairo_new_path(cr);
    for (int i = 0; i < 6; ++i) {  // wood grain
        cairo_move_to(cr, 0, h * (0.6 + 0.035 * i));
        cairo_curve_to(cr, w * 0.3, h * (0.58 + 0.035 * i), w * 0.7, h * (0.63 + 0.035 * i), w,
                       h * (0.6 + 0.035 * i));
        setColor(cr, rgb(90, 45, 20), 0.25);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    cairo_rectangle(cr, 0, h * 0.83, w, h * 0.17);
    fillVertical(cr, h * 0.83, h, rgb(170, 110, 60), rgb(240, 180, 110), 0.5);
    cairo_new_path(cr);
    // Each bracket is a triangle with its point at the board's lower edge, widening to 40 px at
    // the picture's bottom. That width is in pixels and does not scale with the picture.
    for (double x : {0.12, 0.88}) {
        cairo_move_to(cr, w * x, h * 0.83);
        cairo_line_to(cr, w * x + 20, h);
        cairo_line_to(cr, w * x - 20, h);
        cairo_close_path(cr);
        setColor(cr, rgb(110, 60, 25));
        cairo_fill(cr);
    }
}

// The main menu's mascot. The menu lays the moving eyes over him (0.175 of this picture's width
// wide, 0.34 of its height above its middle, drifting 0.15 of their width left and 0.35 of their
// height down), so the head leaves eye whites without pupils right under that drift.
void mascotPicture(cairo_t* cr, double w, double h) {
    // The eyes' height follows from their width by the 30 to 199 proportion. At a width of 1080
    // they are 189 px wide and about 28.5 px high.
    const double eyesW = w * 0.175, eyesH = eyesW * 30 / 199;
    // Half of the drift is applied in each direction (0.075 of 0.15, 0.175 of 0.35), so the whites
    // sit in the middle of the eyes' travel. At 1080 x 1100 this point is about (525.8, 181).
    const double eyesX = w / 2 - eyesW * 0.075, eyesY = h / 2 - h * 0.34 + eyesH * 0.175;
    const double apart = kEyesApart * eyesW / 199, s = h * 0.19;
    FaceStyle face;
    face.pupils = false;
    // `apart` is in pixels of this picture, while the face takes its spread relative to the head,
    // hence the division by 0.72 of the head's size. A change of `s` therefore leaves the whites
    // matched to the menu's eyes.
    face.eyeSpread = apart / (0.72 * s);
    face.eyeWidth = 0.95;
    elephantBody(cr, eyesX, eyesY + s * 0.12, s, true, face);
    emoji(cr, "1f34c", w * 0.26, h * 0.66, h * 0.18, -0.5);
}

void boxes(cairo_t* cr, double w, double h) {
    // A crate is `s` wide and 0.8 `s` high, with (x, y) as its top left corner.
    auto crate = [&](double x, double y, double s) {
        softShadow(
            cr, [&] { cairo_rectangle(cr, x, y, s, s * 0.8); }, 0, s * 0.04, s * 0.05, 0.35);
        roundedRect(cr, x, y, s, s * 0.8, s * 0.04);
        fillVertical(cr, y, y + s * 0.8, rgb(220, 160, 90), rgb(160, 100, 50));
        strokeWith(cr, rgb(90, 50, 20), s * 0.02);
        cairo_new_path(cr);
        // Three lines split the front into four boards of equal height. They share one path with
        // the diagonal brace, so the half-transparent stroke does not darken where they cross.
        for (int i = 1; i < 4; ++i) {
            cairo_move_to(cr, x, y + s * 0.2 * i);
            cairo_line_to(cr, x + s, y + s * 0.2 * i);
        }
        cairo_move_to(cr, x + s * 0.05, y + s * 0.05);
        cairo_line_to(cr, x + s * 0.95, y + s * 0.75);
        setColor(cr, rgb(100, 55, 20), 0.6);
        cairo_set_line_width(cr, s * 0.018);
        cairo_stroke(cr);
    };
    // The fruit and the hand are drawn before the crates, whose fronts hide their lower parts, so
    // they seem to stick out of the top.
    emoji(cr, "1f34c", w * 0.2, h * 0.28, h * 0.3, -0.4);
    emoji(cr, "1f34c", w * 0.3, h * 0.3, h * 0.3, 0.3);
    emoji(cr, "1f34d", w * 0.75, h * 0.22, h * 0.32, 0.1);
    // Position and size are chosen together so that the crates stand on nearly the same floor:
    // 0.36 + 0.8 * 0.78 = 0.984 of the height here, 0.992 and 0.998 for the next two.
    crate(w * 0.02, h * 0.36, h * 0.78);
    crate(w * 0.62, h * 0.4, h * 0.74);
    crate(w * 0.34, h * 0.55, h * 0.56);
    emoji(cr, "1f965", w * 0.5, h * 0.45, h * 0.22);
}

void levelSelectBackground(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, rgb(180, 236, 220), rgb(90, 190, 170));
    cairo_new_path(cr);
    bokeh(cr, w, h, pal::white, 40, 5, 0.1);
}

void upBorder(cairo_t* cr, double w, double h) {
    // The enlarged height spreads the leaf bases over the upper 0.55 of the picture, 165 of 300
    // px, instead of a quarter.
    foliage(cr, w, h * 2.2, false, 21);
}
void downBorder(cairo_t* cr, double w, double h) {
    // The hill's wavy top stays below 0.4 of the height, its highest control point, which is also
    // where the gradient starts. Above it the PNG stays transparent except for the leaves.
    cairo_move_to(cr, 0, h * 0.55);
    cairo_curve_to(cr, w * 0.3, h * 0.4, w * 0.7, h * 0.6, w, h * 0.45);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    fillVertical(cr, h * 0.4, h, rgb(120, 200, 80), rgb(50, 120, 40));
    cairo_new_path(cr);
    foliage(cr, w, h, true, 31);
}

void soonCover(cairo_t* cr, double w, double h) {
    roundedRect(cr, 0, 0, w, h, w * 0.06);
    fillVertical(cr, 0, h, rgb(190, 180, 230), rgb(110, 100, 170));
    cairo_new_path(cr);
    bokeh(cr, w, h, pal::white, 12, 9, 0.15);
    emoji(cr, "1f4e6", w * 0.5, h * 0.62, h * 0.5);
    label(cr, "?", w * 0.5, h * 0.25, h * 0.3, pal::cream, pal::purpleDeep, h * 0.015, "Comfortaa");
}

void arcade(cairo_t* cr, double w, double h) {
    softShadow(
        cr, [&] { cairo_rectangle(cr, w * 0.1, h * 0.95, w * 0.8, h * 0.04); }, 0, 0, 20, 0.4);
    // The outline is symmetric about the middle: each x on the right has its partner at 1 - x on
    // the left. It is widest at 0.68 of the height, where the controls are.
    cairo_move_to(cr, w * 0.15, h * 0.05);
    cairo_line_to(cr, w * 0.85, h * 0.05);
    cairo_line_to(cr, w * 0.85, h * 0.55);
    cairo_line_to(cr, w * 0.95, h * 0.68);
    cairo_line_to(cr, w * 0.88, h * 0.98);
    cairo_line_to(cr, w * 0.12, h * 0.98);
    cairo_line_to(cr, w * 0.05, h * 0.68);
    cairo_line_to(cr, w * 0.15, h * 0.55);
    cairo_close_path(cr);
    fillVertical(cr, 0, h, rgb(120, 110, 220), rgb(60, 40, 140));
    strokeWith(cr, rgb(30, 20, 80), w * 0.015);
    cairo_new_path(cr);
    roundedRect(cr, w * 0.2, h * 0.08, w * 0.6, h * 0.09, 20);
    fillVertical(cr, h * 0.08, h * 0.17, rgb(255, 230, 110), rgb(255, 150, 40));
    cairo_new_path(cr);
    label(cr, logoText(), w * 0.5, h * 0.125, h * 0.05, pal::cream, pal::red, 5, "Cantarell");
    roundedRect(cr, w * 0.22, h * 0.2, w * 0.56, h * 0.3, 24);
    fillVertical(cr, h * 0.2, h * 0.5, rgb(40, 60, 90), rgb(10, 20, 40));
    cairo_new_path(cr);
    emoji(cr, "1f418", w * 0.5, h * 0.33, h * 0.16);
    emoji(cr, "1f34c", w * 0.34, h * 0.44, h * 0.07);
    emoji(cr, "1f34c", w * 0.66, h * 0.44, h * 0.07, 0.6);
    emoji(cr, "1f579", w * 0.35, h * 0.62, h * 0.12);
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, w * (0.58 + i * 0.08), h * 0.63, w * 0.03, 0, 2 * M_PI);
        const Rgb c[3] = {pal::red, pal::banana, pal::green};
        // The highlight's centre lies 0.01 of the height above the button's, 11 px at 1100, so the
        // buttons look lit from above.
        fillRadial(cr, w * (0.58 + i * 0.08), h * 0.62, w * 0.04, lighter(c[i], 0.5), c[i]);
        cairo_new_path(cr);
    }
}

// Zorvel leaning over the top edge of a frame that starts at `edge` (a fraction of the height),
// his chin just above it and his curled trunk hanging over it in front. The picture ends inside
// the frame, so the whole of him (the trunk's lowest point lies 0.26 of the head's size under the
// edge) stays above the picture's bottom: nothing of him is cut off by its straight edge.
void peeking(cairo_t* cr, double w, double h, double edge, bool waving) {
    // The second limit keeps the trunk's lowest point, 0.26 `s` under the edge, at or above 0.97
    // of the height. With edge 0.838 it allows 0.508 h, so 0.36 h wins. With 0.89 it allows only
    // 0.308 h, about 172 px of 560, and decides the size. `edge` must stay below 0.97.
    const double s = std::min(h * 0.36, h * (0.97 - edge) / 0.26);
    elephantHead(cr, w / 2, h * edge - s, s, {});
    for (int side : {-1, 1}) {
        cairo_save(cr);
        cairo_translate(cr, w / 2 + side * s * 1.05, h * edge);
        // The squeeze applies only while the circle is added to the path. Restoring before the
        // stroke keeps the paw's outline equally thick all round.
        cairo_scale(cr, 1, 0.7);
        cairo_arc(cr, 0, 0, s * 0.28, 0, 2 * M_PI);
        cairo_restore(cr);
        fillVertical(cr, h * edge - s * 0.2, h * edge + s * 0.2, lighter(pal::elephant, 0.3), pal::elephant);
        strokeWith(cr, pal::elephantDeep, s * 0.05);
        cairo_new_path(cr);
    }
    if (waving) emoji(cr, "1f44b", w * 0.85, h * 0.3, s * 0.7, 0.3);
}

// Zorvel cheering at a level's last word, his trunk raised high and stars around it; he pops up
// over the hint button at the screen's right edge, so he is drawn facing left, the trunk and the
// stars towards the screen's middle, the whole of him inside the square.
void cheering(cairo_t* cr, double w, double h) {
    // The mirroring turns x into w - x, so the head given at 0.42 of the width appears at 0.58 and
    // the first star, given at 0.84, at 0.16. It is never undone, which works because buildPicture
    // makes a new context for each picture.
    cairo_translate(cr, w, 0);
    cairo_scale(cr, -1, 1);
    const double s = w * 0.25;
    FaceStyle face;
    face.mood = Mood::Joy;
    face.trunkUp = true;
    face.tilt = -0.1;
    elephantHead(cr, w * 0.42, h * 0.6, s, face);
    for (auto [x, y, size] :
         {std::array<double, 3>{0.84, 0.14, 0.08}, {0.66, 0.08, 0.06}, {0.92, 0.34, 0.05}}) {
        star(cr, w * x, h * y, w * size, w * size * 0.45, 5);
        setColor(cr, pal::banana);
        cairo_fill_preserve(cr);
        strokeWith(cr, rgb(180, 110, 0), w * 0.008);
        cairo_new_path(cr);
    }
}

// One function serves the three launch sizes. They share the proportion 2:3 and every length here
// is a fraction of a side, so they show the same composition.
void launch(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillRadial(cr, w / 2, h * 0.42, h * 0.7, rgb(120, 214, 200), rgb(20, 90, 100));
    cairo_new_path(cr);
    for (int i = 0; i < 20; ++i) {
        double a0 = i * M_PI / 10;
        cairo_move_to(cr, w / 2, h * 0.42);
        cairo_arc(cr, w / 2, h * 0.42, h, a0, a0 + M_PI / 20);
        cairo_close_path(cr);
    }
    setColor(cr, pal::white, 0.08);
    cairo_fill(cr);
    elephantHead(cr, w / 2, h * 0.4, w * 0.24, {});
    label(cr, logoText(), w / 2, h * 0.72, w * 0.15, pal::banana, pal::tealDeep, w * 0.012, "Comfortaa");
    emoji(cr, "1f34c", w * 0.2, h * 0.82, w * 0.14, -0.5);
    emoji(cr, "1f34c", w * 0.8, h * 0.82, w * 0.14, 0.5);
}

void cardBorder(cairo_t* cr, double w, double h) {
    // White so that the tint gives its colour: a rounded frame with a strip for the title below.
    // The theme picture covers the card from 1.5 % of its width inwards, so the card's edge
    // (and its shadow) stays within that margin: only a rim and the title strip show around it.
    const double m = w * 0.006, t = w * 0.035, r = w * 0.06;
    softShadow(
        cr, [&] { roundedRect(cr, m, m, w - 2 * m, h - 2 * m, r); }, 0, m * 0.5, m, 0.4);
    roundedRect(cr, m, m, w - 2 * m, h - 2 * m, r);
    // The window goes into the same path as the card, so that the even-odd rule leaves it as a
    // hole. At 600 x 760 it ends at y = 642, leaving about 114 px below for the title.
    roundedRect(cr, m + t, m + t, w - 2 * (m + t), h * 0.84 - t, r * 0.6);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillVertical(cr, 0, h, pal::white, rgb(225, 225, 225));
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_new_path(cr);
    // The groove's middle lies 0.3 `t` inside the card's edge and its line is 0.2 `t` wide, so it
    // stays within the frame's band, which is `t` wide.
    roundedRect(cr, m + t * 0.3, m + t * 0.3, w - 2 * m - t * 0.6, h - 2 * m - t * 0.6, r * 0.8);
    setColor(cr, rgb(190, 190, 190), 0.8);
    cairo_set_line_width(cr, t * 0.2);
    cairo_stroke(cr);
    // The window stays clear: the card's shadow must not darken the picture shown through it.
    cairo_save(cr);
    // CLEAR erases to full transparency whatever the source colour is. The restore afterwards
    // brings back normal painting.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    roundedRect(cr, m + t, m + t, w - 2 * (m + t), h * 0.84 - t, r * 0.6);
    cairo_fill(cr);
    cairo_restore(cr);
}

void themeCard(cairo_t* cr, double w, double h, int theme) {
    const Rgb bgs[14] = {rgb(160, 220, 120), rgb(140, 220, 150), rgb(130, 190, 250), rgb(250, 210, 150),
                         rgb(140, 210, 250), rgb(250, 190, 190), rgb(200, 200, 210), rgb(70, 60, 140),
                         rgb(110, 200, 240), rgb(255, 200, 120), rgb(240, 180, 220), rgb(170, 210, 250),
                         rgb(200, 120, 120), rgb(210, 170, 250)};
    // Themes are counted from 1 and must not exceed 14. The same number picks the emoji here and
    // the file name in pictureSpecs, so the colours and kThemeFiles must keep one order.
    const Rgb c = bgs[theme - 1];
    cairo_rectangle(cr, 0, 0, w, h);
    fillRadial(cr, w / 2, h * 0.4, h * 0.8, lighter(c, 0.5), darker(c, 0.2));
    cairo_new_path(cr);
    for (int i = 0; i < 16; ++i) {
        double a0 = i * M_PI / 8;
        cairo_move_to(cr, w / 2, h * 0.45);
        cairo_arc(cr, w / 2, h * 0.45, h, a0, a0 + M_PI / 16);
        cairo_close_path(cr);
    }
    setColor(cr, pal::white, 0.12);
    cairo_fill(cr);
    softShadow(
        cr,
        [&] {
            cairo_save(cr);
            cairo_translate(cr, w / 2, h * 0.8);
            // The circle becomes a flat ellipse on the ground, 0.3 of the width to each side but
            // only 0.045 up and down.
            cairo_scale(cr, 1, 0.15);
            cairo_arc(cr, 0, 0, w * 0.3, 0, 2 * M_PI);
            cairo_restore(cr);
        },
        0, 0, w * 0.03, 0.35);
    emoji(cr, themeEmoji(theme), w / 2, h * 0.48, std::min(w, h) * 0.72);
}

// The desktop icon: the mascot's head on a rounded teal tile, with a banana, readable from 16 px up.
void appIcon(cairo_t* cr, double w, double h) {
    const double m = w * 0.04, r = w * 0.22;
    roundedRect(cr, m, m, w - 2 * m, h - 2 * m, r);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    fillVertical(cr, m, h - m, lighter(pal::teal, 0.25), darker(pal::teal, 0.25));
    cairo_restore(cr);
    roundedRect(cr, m, m, w - 2 * m, h - 2 * m, r);
    // Below 40 px the outline would be thinner than a pixel, 0.4 px at size 16, so it is held at 1
    // px.
    strokeWith(cr, pal::tealDeep, std::max(1.0, w * 0.025));
    elephantHead(cr, w * 0.5, h * 0.5, w * 0.27);
    // Smaller icons leave the banana out: at 32 px it would measure less than 10 px.
    if (w >= 48) emoji(cr, "1f34c", w * 0.78, h * 0.78, w * 0.3, -0.5);
}

const char* kThemeFiles[14] = {"animal",  "plants",    "countries", "architecture", "sports",
                               "human",   "guns",      "space",     "fish",         "food",
                               "clothes", "transport", "cinema",    "music"};

}  // namespace

// The list is built on the first call and kept for the whole run, so the returned reference stays
// valid. Building it draws nothing.
const std::vector<PictureSpec>& pictureSpecs() {
    static const std::vector<PictureSpec> specs = [] {
        std::vector<PictureSpec> s = {
            {"images/main_background_standart.jpg", 1080, 1920, backgroundStandart},
            {"images/main_background_dailyPuzzle.jpg", 1080, 1920, backgroundDaily},
            {"images/mm_bg.jpg", 1080, 1920, menuBackground},
            {"images/mm_shelf.jpg", 1080, 240, shelf},
            {"images/mm_zorvel.png", 1080, 1100, mascotPicture},
            {"images/boxes.png", 1080, 420, boxes},
            {"images/levelselect_background.jpg", 1080, 1920, levelSelectBackground},
            {"images/up_border.png", 1080, 300, upBorder},
            {"images/down_border.png", 1080, 360, downBorder},
            {"images/packImages/packImageSoon.png", 557, 520, soonCover},
            {"images/arcadeMachine.png", 700, 1100, arcade},
            {"images/welcome_zorvel.png", 800, 620,
             [](cairo_t* cr, double w, double h) { peeking(cr, w, h, 0.838, true); }},
            {"images/age_zorvel.png", 800, 560,
             [](cairo_t* cr, double w, double h) { peeking(cr, w, h, 0.89, false); }},
            {"images/zorvel.png", 800, 900,
             [](cairo_t* cr, double w, double h) { elephantBody(cr, w / 2, h * 0.3, h * 0.25, true); }},
            {"images/dailyPuzzle/border.png", 600, 760, cardBorder},
            {"images/dialogs/locked.png", 894, 353, drawLockedPicture},
            {"images/zorvel_cheer.png", 600, 600, cheering},
            {"images/dialogs/clock.png", 894, 353, drawClockPicture},
            {"Launch.png", 320, 480, launch},
            {"Launch@2x.png", 640, 960, launch},
            {"Launch@3x.png", 960, 1440, launch},
        };
        for (int size : {16, 24, 32, 48, 64, 128, 256, 512})
            s.push_back({"icons/zorvel-" + std::to_string(size) + ".png", size, size, appIcon});
        // `t` is captured by value because the drawing runs long after this loop has ended.
        for (int t = 1; t <= 14; ++t)
            s.push_back({std::string("images/dailyPuzzle/") + kThemeFiles[t - 1] + ".jpg", 582, 638,
                         [t](cairo_t* cr, double w, double h) { themeCard(cr, w, h, t); }});
        return s;
    }();
    return specs;
}

bool buildPicture(const PictureSpec& p, const std::filesystem::path& out, std::string* error) {
    // The extension alone decides the format. JPEG has no transparency, so those pictures get a
    // surface without alpha.
    const bool jpeg = p.path.size() > 4 && p.path.substr(p.path.size() - 4) == ".jpg";
    cairo_surface_t* s =
        cairo_image_surface_create(jpeg ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, p.width, p.height);
    cairo_t* cr = cairo_create(s);
    if (jpeg) {
        // A new surface starts as zeros, which is black without alpha, so white is laid under
        // whatever the drawing leaves uncovered.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
    }
    p.draw(cr, p.width, p.height);
    cairo_destroy(cr);
    bool ok =
        jpeg ? content::writeJpeg(s, out / p.path, 88, error) : content::writePng(s, out / p.path, error);
    // The surface is freed whether or not the writing succeeded. The context had its own
    // reference, already given up above.
    cairo_surface_destroy(s);
    return ok;
}

const std::vector<FontSource>& fontSources() {
    static const std::vector<FontSource> f = {
        {"9527.ttf", "fonts-comfortaa", "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"},
        {"calibrib.ttf", "fonts-crosextra-carlito", "/usr/share/fonts/truetype/crosextra/Carlito-Bold.ttf"},
        {"DroidSansBold.ttf", "fonts-open-sans", "/usr/share/fonts/truetype/open-sans/OpenSans-Bold.ttf"},
        {"13477.otf", "fonts-cantarell", "/usr/share/fonts/opentype/cantarell/Cantarell-ExtraBold.otf"},
    };
    return f;
}

namespace {
// The string is created on first use and stays empty until readLogoText succeeds.
std::string& logoLetters() {
    static std::string letters;
    return letters;
}
}  // namespace

bool readLogoText(const std::filesystem::path& sourceDir, std::string* error) {
    const std::filesystem::path table = sourceDir / "content/texts.tsv";
    std::ifstream in(table);
    if (!in) {
        if (error) *error = "cannot read " + table.string() + " for the logo's product name";
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        // Searching backwards from position 0 can match only at the line's start. The tab in the
        // pattern keeps out longer keys that merely begin with the same word.
        if (line.rfind("ProductName\t", 0) != 0) continue;
        std::vector<std::string> fields;
        std::stringstream row(line);
        // Empty fields between tabs are kept, so the third column stays at index 2 even if the
        // second is blank.
        for (std::string f; std::getline(row, f, '\t');) fields.push_back(f);
        const std::string name = fields.size() >= 3 ? fields[2] : "";
        // The first matching row decides. If its name is missing, empty or not valid UTF-8, the
        // search stops and the error below is reported.
        if (name.empty() || !g_utf8_validate(name.c_str(), static_cast<gssize>(name.size()), nullptr)) break;
        // Capitals are made by Unicode character, since Cyrillic letters take two bytes each in
        // UTF-8 and a bytewise conversion would not change them. GLib allocates the result, so it
        // is copied before being freed.
        gchar* upper = g_utf8_strup(name.c_str(), static_cast<gssize>(name.size()));
        logoLetters() = upper;
        g_free(upper);
        return true;
    }
    if (error) *error = table.string() + " gives no Russian \"ProductName\" for the logo";
    return false;
}

const std::string& logoText() {
    return logoLetters();
}

}  // namespace art
