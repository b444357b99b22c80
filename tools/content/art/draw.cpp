/*
 * Drawing helpers over cairo: colour mixing, path builders, gradient fills, blurred shadows, and
 * finished pieces such as plates, labels and emoji. The path builders only add to the current
 * path, and fillVertical(), fillRadial() and strokeWith() leave it in place, so several layers can
 * go on one shape and the caller clears it before the next. Larger pieces are built from these:
 * plate() stacks softShadow(), roundedRect(), fillVertical() and gloss(). Emoji images come from a
 * process-wide cache behind a mutex, and setEmojiSource() has to run before the first of them is
 * drawn.
 */
#include "content/art/draw.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <vector>

namespace art {

// Linear blend per channel: t = 0 gives a, t = 1 gives b, and 0.25 between 0.2 and 1.0 gives 0.4.
// t isn't clamped, so values outside 0 to 1 overshoot.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb lighter(Rgb c, double t) {
    return mix(c, pal::white, t);
}
Rgb darker(Rgb c, double t) {
    return mix(c, {0, 0, 0}, t);
}

void setColor(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side so the arcs can't cross: 100 x 30 with radius 40
    // uses 15 and gets round ends. A negative radius becomes 0.
    r = std::max(0.0, std::min({r, w / 2, h / 2}));
    // Starts a separate subpath; otherwise cairo would join the first arc to the current point
    // with a line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// y0 and y1 are positions in user space, not relative to the shape, so callers pass the shape's
// own top and bottom. Outside that span the end colours continue.
void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

void fillRadial(cairo_t* cr, double cx, double cy, double r, Rgb inner, Rgb outer, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, alpha);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

void strokeWith(cairo_t* cr, Rgb c, double width, double alpha) {
    setColor(cr, c, alpha);
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
}

// Blurs an image surface in place with three rounds of box averaging, which together come close to
// a Gaussian. Each round does rows, then columns. It handles one byte per pixel for A8 and treats
// other formats as four.
void blurSurface(cairo_surface_t* s, int radius) {
    if (radius < 1) return;
    // Pending drawing must reach memory before the bytes are read, and cairo must be told at the
    // end that they changed.
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    // Rows can be padded, so they are stepped by stride and not by width times channels.
    const int stride = cairo_image_surface_get_stride(s);
    const bool a8 = cairo_image_surface_get_format(s) == CAIRO_FORMAT_A8;
    const int channels = a8 ? 1 : 4;
    unsigned char* data = cairo_image_surface_get_data(s);
    std::vector<int> line(std::max(w, h) * channels), out(std::max(w, h) * channels);
    auto blurLine = [&](int n) {
        // Running sum over a window of 2 * radius + 1, edges clamped.
        for (int c = 0; c < channels; ++c) {
            long sum = 0;
            // Fills the window around pixel 0, repeating the end pixels for positions outside the
            // line, so borders don't darken.
            for (int i = -radius; i <= radius; ++i) sum += line[std::clamp(i, 0, n - 1) * channels + c];
            for (int i = 0; i < n; ++i) {
                out[i * channels + c] = static_cast<int>(sum / (2 * radius + 1));
                sum += line[std::min(i + radius + 1, n - 1) * channels + c] -
                       line[std::max(i - radius, 0) * channels + c];
            }
        }
    };
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            unsigned char* row = data + y * stride;
            for (int i = 0; i < w * channels; ++i) line[i] = row[i];
            blurLine(w);
            for (int i = 0; i < w * channels; ++i) row[i] = static_cast<unsigned char>(out[i]);
        }
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y)
                for (int c = 0; c < channels; ++c)
                    line[y * channels + c] = data[y * stride + x * channels + c];
            blurLine(h);
            for (int y = 0; y < h; ++y)
                for (int c = 0; c < channels; ++c)
                    data[y * stride + x * channels + c] = static_cast<unsigned char>(out[y * channels + c]);
        }
    }
    cairo_surface_mark_dirty(s);
}

// Draws a blurred, tinted silhouette of the path that `shape` builds. The target must be an image
// surface, since its size is read from it. A path already on `cr` is lost, so call this before
// building the shape itself.
void softShadow(cairo_t* cr, const std::function<void()>& shape, double dx, double dy, double blur,
                double alpha, Rgb color) {
    // Render the shape's mask at device resolution on a surface as big as the target, blur it there.
    cairo_surface_t* target = cairo_get_target(cr);
    const int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    double ux = blur, uy = 0;
    // Blur is given in user units but applied in device pixels: under a scale of 2, a blur of 10
    // becomes 20 and the radius 10.
    cairo_user_to_device_distance(cr, &ux, &uy);
    const int radius = std::max(1, static_cast<int>(std::hypot(ux, uy) / 2));
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* m = cairo_create(mask);
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    cairo_set_matrix(m, &matrix);
    // The path is copied in user coordinates, so shifting the mask's matrix is what moves the
    // shadow by dx, dy.
    cairo_translate(m, dx, dy);
    // The shape builds its path on `cr`; copy that path over to the mask's context.
    cairo_save(cr);
    cairo_new_path(cr);
    shape();
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_new_path(cr);
    cairo_restore(cr);
    cairo_append_path(m, path);
    cairo_path_destroy(path);
    cairo_set_fill_rule(m, cairo_get_fill_rule(cr));
    cairo_set_source_rgba(m, 0, 0, 0, 1);
    cairo_fill(m);
    cairo_destroy(m);
    blurSurface(mask, radius);
    cairo_save(cr);
    // The mask already has device pixels, so the caller's transform must not be applied to it a
    // second time.
    cairo_identity_matrix(cr);
    setColor(cr, color, alpha);
    cairo_mask_surface(cr, mask, 0, 0);
    cairo_restore(cr);
    cairo_surface_destroy(mask);
}

// A white sheen on the upper part of a shape, fading to almost nothing at half its height.
void gloss(cairo_t* cr, double x, double y, double w, double h, double r, double alpha) {
    cairo_save(cr);
    roundedRect(cr, x + w * 0.06, y + h * 0.07, w * 0.88, h * 0.42, r * 0.8);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h * 0.5);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.02);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// Layers from back to front: shadow, a full-size rim, the inset face with its gradient, then the
// gloss.
void plate(cairo_t* cr, double x, double y, double w, double h, const Plate& p) {
    const double r = p.radius;
    if (p.shadow > 0)
        softShadow(
            cr, [&] { roundedRect(cr, x, y, w, h, r); }, 0, h * 0.05, std::max(3.0, h * 0.06), p.shadow);
    roundedRect(cr, x, y, w, h, r);
    setColor(cr, p.rim);
    cairo_fill(cr);
    const double inset = p.rimWidth;
    // The face is shortened by a further 0.6 of the rim, making the bottom rim thicker. With h =
    // 100 and rimWidth = 10 it spans 10 to 84, leaving 16 below.
    roundedRect(cr, x + inset, y + inset, w - 2 * inset, h - 2 * inset - inset * 0.6,
                std::max(1.0, r - inset));
    fillVertical(cr, y + inset, y + h - inset, p.top, p.bottom);
    cairo_new_path(cr);
    if (p.gloss) gloss(cr, x + inset, y + inset, w - 2 * inset, h - 2 * inset, std::max(1.0, r - inset));
}

void label(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgb fill, Rgb outline,
           double outlineWidth, const std::string& family) {
    cairo_save(cr);
    cairo_select_font_face(cr, family.c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // Centres the ink box on (cx, cy), so letters with descenders shift the baseline.
    const double x = cx - e.width / 2 - e.x_bearing, y = cy - e.height / 2 - e.y_bearing;
    auto path = [&](double ox, double oy) {
        cairo_new_path(cr);
        cairo_move_to(cr, x + ox, y + oy);
        cairo_text_path(cr, text.c_str());
    };
    // A dark copy slightly lower gives the text depth: at size 50 it sits 3 lower.
    path(0, size * 0.06);
    setColor(cr, darker(outline, 0.4), 0.5);
    cairo_set_line_width(cr, outlineWidth * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    path(0, 0);
    setColor(cr, outline);
    // A stroke straddles the letter's edge, so twice the width leaves outlineWidth visible
    // outside; the fill that follows covers the inner half.
    cairo_set_line_width(cr, outlineWidth * 2);
    cairo_stroke_preserve(cr);
    fillVertical(cr, y + e.y_bearing, y + e.y_bearing + e.height, lighter(fill, 0.35), fill);
    cairo_new_path(cr);
    cairo_restore(cr);
}

namespace {
std::mutex emojiMutex;
content::ToolPaths emojiPaths;
// Keeps ownership of the surfaces, so emoji() only borrows them. Failed loads are stored as null
// and aren't tried again.
std::map<std::string, cairo_surface_t*> emojiCache;
std::string firstEmojiError;

cairo_surface_t* emojiSurface(const std::string& code) {
    // Held during the load as well, so two threads asking for the same code can't both load it.
    std::lock_guard<std::mutex> lock(emojiMutex);
    auto it = emojiCache.find(code);
    if (it != emojiCache.end()) return it->second;
    std::string error;
    cairo_surface_t* s = content::loadEmoji(emojiPaths, code, &error);
    // Only the first failure's message is kept, for emojiError() to report.
    if (!s && firstEmojiError.empty()) firstEmojiError = error;
    emojiCache[code] = s;
    return s;
}
}  // namespace

void setEmojiSource(const content::ToolPaths& paths) {
    emojiPaths = paths;
}
std::string emojiError() {
    std::lock_guard<std::mutex> lock(emojiMutex);
    return firstEmojiError;
}

void emoji(cairo_t* cr, const std::string& codepoint, double cx, double cy, double size, double angle,
           double alpha) {
    cairo_surface_t* s = emojiSurface(codepoint);
    // A missing emoji is skipped without a sign here; callers learn of it through emojiError().
    if (!s) return;
    const double side = cairo_image_surface_get_width(s);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_scale(cr, size / side, size / side);
    cairo_set_source_surface(cr, s, -side / 2, -side / 2);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

// Alternates outer and inner vertices at equal angles: 5 points make 10 vertices 36 degrees apart.
// The first tip points right at angle 0, and up at -pi/2.
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double angle) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double r = i % 2 ? inner : outer, a = angle + i * M_PI / points;
        if (i == 0)
            cairo_move_to(cr, cx + r * cos(a), cy + r * sin(a));
        else
            cairo_line_to(cr, cx + r * cos(a), cy + r * sin(a));
    }
    cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    // Runs from the bottom tip up the left lobe to the notch and back down the right. With s = 100
    // the tip is 35 below cy and the notch 20 above.
    cairo_move_to(cr, cx, cy + s * 0.35);
    cairo_curve_to(cr, cx - s * 0.6, cy - s * 0.05, cx - s * 0.3, cy - s * 0.55, cx, cy - s * 0.2);
    cairo_curve_to(cr, cx + s * 0.3, cy - s * 0.55, cx + s * 0.6, cy - s * 0.05, cx, cy + s * 0.35);
    cairo_close_path(cr);
}

}  // namespace art
