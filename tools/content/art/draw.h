#pragma once
// Drawing kit of the art tool: the palette and the cartoon look (gradients, soft shadows, rounded
// shapes, highlights, outlined lettering, emoji stickers) on top of cairo.

#include <cairo.h>

#include <cmath>
#include <functional>
#include <string>

#include "content/common/contentCommon.h"

namespace art {

struct Rgb {
    double r, g, b;
};
constexpr Rgb rgb(int r, int g, int b) {
    return {r / 255.0, g / 255.0, b / 255.0};
}
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighter(Rgb c, double t);  // towards white
Rgb darker(Rgb c, double t);   // towards black

// The game's palette, built around the interface colours the screens use for text and fills.
namespace pal {
constexpr Rgb cream = rgb(255, 253, 202);   // light text of buttons and titles
constexpr Rgb banana = rgb(255, 239, 29);   // coin yellow
constexpr Rgb teal = rgb(28, 156, 155);     // dialog fill
constexpr Rgb tealDeep = rgb(0, 79, 98);    // dark text and outlines
constexpr Rgb bubble = rgb(249, 248, 197);  // tutorial bubble fill
constexpr Rgb maroon = rgb(68, 0, 0);       // dark text of tiles
constexpr Rgb guess = rgb(27, 152, 152);    // guessed tile text
constexpr Rgb brown = rgb(108, 46, 0);      // word panel text
constexpr Rgb red = rgb(247, 62, 59);       // notices and red buttons
constexpr Rgb purple = rgb(93, 91, 138);    // the daily puzzle's colour
constexpr Rgb purpleDeep = rgb(52, 46, 96);
constexpr Rgb green = rgb(96, 186, 62);
constexpr Rgb greenDeep = rgb(38, 110, 40);
constexpr Rgb orange = rgb(255, 152, 38);
constexpr Rgb elephant = rgb(150, 172, 196);  // the mascot's skin
constexpr Rgb elephantDeep = rgb(92, 112, 140);
constexpr Rgb pink = rgb(246, 160, 170);
constexpr Rgb wood = rgb(176, 108, 58);
constexpr Rgb white = rgb(255, 255, 255);
constexpr Rgb ink = rgb(40, 28, 30);
}  // namespace pal

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Fills the current path with a vertical gradient and keeps the path.
void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1.0);
void fillRadial(cairo_t* cr, double cx, double cy, double r, Rgb inner, Rgb outer, double alpha = 1.0);
void strokeWith(cairo_t* cr, Rgb c, double width, double alpha = 1.0);

// Draws `shape` (a function that only builds a path) as a blurred shadow, offset by (dx, dy).
void softShadow(cairo_t* cr, const std::function<void()>& shape, double dx, double dy, double blur,
                double alpha, Rgb color = pal::ink);

// A glossy plate: shadow, gradient body, darker rim and a highlight over the upper half.
struct Plate {
    Rgb top, bottom, rim;
    double radius = 20;
    double rimWidth = 6;
    double shadow = 0.35;
    bool gloss = true;
};
void plate(cairo_t* cr, double x, double y, double w, double h, const Plate& p);
// The highlight alone: a soft white band over the top of a rounded rectangle.
void gloss(cairo_t* cr, double x, double y, double w, double h, double r, double alpha = 0.45);

// Lettering with a dark outline and a soft drop, centred on (cx, cy). `family` is a fontconfig name.
void label(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgb fill, Rgb outline,
           double outlineWidth, const std::string& family = "Comfortaa");

// An emoji sticker from the pinned set, fitted into a square of `size` centred at (cx, cy).
void emoji(cairo_t* cr, const std::string& codepoint, double cx, double cy, double size, double angle = 0,
           double alpha = 1.0);
// Configures where emoji come from; the first failure is kept and reported by the caller.
void setEmojiSource(const content::ToolPaths& paths);
std::string emojiError();

// Box blur of an A8 or ARGB32 image surface, three passes (close to a Gaussian).
void blurSurface(cairo_surface_t* s, int radius);

// Common shapes.
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
          double angle = -M_PI / 2);
void heartPath(cairo_t* cr, double cx, double cy, double size);

}  // namespace art
