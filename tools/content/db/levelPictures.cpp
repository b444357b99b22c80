/*
 * Turns emoji files and a finished layout into pictures. art() loads a code point on first use and
 * caches its scaled picture, opacity shape and blurred shadow; shape() hands the shape out for
 * layout, and render() draws from the same cache, so things are drawn with the outlines they were
 * placed by. render() paints the backdrop first, then the things from back to front, each over its
 * own shadow. A load failure does not stop the work: the first message stays in error_ and that
 * thing is not drawn.
 */
#include "content/db/levelPictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/db/backdrop.h"

namespace content {

namespace {

constexpr int kShadowSide = 64;  // shadows are soft, so a small mask is enough
// Three passes of radius 2 spread opacity by 6 cells, which fits in 10. A radius above 3 would
// reach the edge of the mask.
constexpr int kShadowPad = 10;   // room for the blur around the mask

// Three box blurs approximate a gaussian.
void boxBlur(std::vector<float>& v, int w, int h, int radius) {
    std::vector<float> tmp(v.size());
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float s = 0;
                int n = 0;
                for (int k = -radius; k <= radius; ++k)
                    if (x + k >= 0 && x + k < w) s += v[y * w + x + k], ++n;
                // Divides by the cells actually inside, so borders do not darken: with radius 2
                // the first column averages 3 cells, not 5.
                tmp[y * w + x] = s / n;
            }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float s = 0;
                int n = 0;
                for (int k = -radius; k <= radius; ++k)
                    if (y + k >= 0 && y + k < h) s += tmp[(y + k) * w + x], ++n;
                v[y * w + x] = s / n;
            }
    }
}

cairo_surface_t* makeShadow(const ThingShape& shape) {
    const int side = kShadowSide + 2 * kShadowPad;
    std::vector<float> v(side * side, 0.f);
    // Each mask cell averages 4 x 4 = 16 picture pixels. ThingShape::side must stay a multiple of
    // kShadowSide, or the last rows and columns are lost.
    const int step = ThingShape::side / kShadowSide;
    for (int y = 0; y < kShadowSide; ++y)
        for (int x = 0; x < kShadowSide; ++x) {
            float s = 0;
            for (int dy = 0; dy < step; ++dy)
                for (int dx = 0; dx < step; ++dx)
                    s += shape.alpha[(y * step + dy) * ThingShape::side + x * step + dx];
            v[(y + kShadowPad) * side + x + kShadowPad] = s / (step * step);
        }
    boxBlur(v, side, side, 2);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, side, side);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    // Cairo may pad its rows, so they are addressed by stride and not by width.
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            data[y * stride + x] = static_cast<unsigned char>(std::clamp(v[y * side + x], 0.f, 255.f));
    // Cairo has to be told that the pixels were written directly, or it may go on using what it
    // had before.
    cairo_surface_mark_dirty(s);
    return s;
}

}  // namespace

PictureRenderer::~PictureRenderer() {
    for (auto& [_, a] : art_) {
        if (a.picture) cairo_surface_destroy(a.picture);
        if (a.shadow) cairo_surface_destroy(a.shadow);
    }
}

PictureRenderer::Art& PictureRenderer::art(const std::string& codepoint) {
    auto it = art_.find(codepoint);
    if (it != art_.end()) return it->second;
    // The entry goes in before loading, so a code point that failed is not tried again. Map
    // entries do not move when others are added, so references from art() and shape() stay valid
    // as long as the renderer.
    Art& a = art_[codepoint];
    std::string why;
    cairo_surface_t* loaded = codepoint.empty() ? nullptr : loadEmoji(paths_, codepoint, &why);
    a.shape.alpha.assign(ThingShape::side * ThingShape::side, 0);
    if (!loaded) {
        if (error_.empty()) error_ = why.empty() ? "no picture for an unknown word" : why;
        // With all opacity zero this yields the full square with the mark at its centre, so layout
        // can still go on.
        a.shape.measure();
        return a;
    }
    // Every emoji is drawn from a side x side picture, whatever size the package ships.
    a.picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, ThingShape::side, ThingShape::side);
    cairo_t* cr = cairo_create(a.picture);
    // The scale comes from the width alone, so the loaded picture has to be square; one of 512
    // pixels gives 0.5.
    double k = static_cast<double>(ThingShape::side) / cairo_image_surface_get_width(loaded);
    cairo_scale(cr, k, k);
    cairo_set_source_surface(cr, loaded, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(loaded);
    cairo_surface_flush(a.picture);
    const unsigned char* data = cairo_image_surface_get_data(a.picture);
    int stride = cairo_image_surface_get_stride(a.picture);
    // ARGB32 pixels are 32-bit values in the machine's byte order with alpha in the top byte, so
    // the shift works on either order.
    for (int y = 0; y < ThingShape::side; ++y)
        for (int x = 0; x < ThingShape::side; ++x)
            a.shape.alpha[y * ThingShape::side + x] =
                reinterpret_cast<const uint32_t*>(data + y * stride)[x] >> 24;
    a.shape.measure();
    a.shadow = makeShadow(a.shape);
    return a;
}

const ThingShape& PictureRenderer::shape(const std::string& codepoint) {
    return art(codepoint).shape;
}

cairo_surface_t* PictureRenderer::render(const LevelLayout& layout, const std::string& backdrop,
                                         uint64_t seed) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, layout.width, layout.height);
    cairo_t* cr = cairo_create(s);
    // The seed affects only the backdrop; the things come from the layout as they are.
    StableRandom random(seed);
    drawBackdrop(cr, backdrop, layout.width, layout.height, random);

    // Things further down stand in front, as on a table seen from above.
    std::vector<const PlacedThing*> order;
    for (const auto& t : layout.things) order.push_back(&t);
    // Compares the lower edges of the squares: a thing at y 300 with size 400 ends at 700 and is
    // drawn before one at y 500 with size 300, which ends at 800.
    std::stable_sort(order.begin(), order.end(), [](const PlacedThing* a, const PlacedThing* b) {
        return a->y + a->size < b->y + b->size;
    });
    for (const PlacedThing* t : order) {
        Art& a = art(t->picture);
        if (!a.picture) continue;
        // The shadow falls down and to the right, as from a light above the viewer's left shoulder.
        double k = t->size / kShadowSide;
        cairo_save(cr);
        // Moves back by the padding so that mask and picture line up before the offset. For size
        // 640, k is 10: the shadow falls 22.4 pixels right and 38.4 down, and the mask starts 100
        // pixels earlier.
        cairo_translate(cr, t->x + t->size * 0.035 - kShadowPad * k, t->y + t->size * 0.06 - kShadowPad * k);
        cairo_scale(cr, k, k);
        cairo_set_source_rgba(cr, 0.08, 0.06, 0.04, t->sky ? 0.18 : 0.32);
        cairo_mask_surface(cr, a.shadow, 0, 0);
        cairo_restore(cr);

        cairo_save(cr);
        cairo_translate(cr, t->x, t->y);
        cairo_scale(cr, t->size / ThingShape::side, t->size / ThingShape::side);
        cairo_set_source_surface(cr, a.picture, 0, 0);
        // The filter belongs to the current source pattern, so it has to be set after the source.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    return s;
}

cairo_surface_t* PictureRenderer::thumbnail(cairo_surface_t* picture, const LevelLayout& layout, int side) {
    int w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
    int crop = std::min(w, h);
    // Centre the square on the things, so the thumbnail shows as many of them as it can.
    double cx = w / 2.0;
    if (!layout.things.empty()) {
        cx = 0;
        for (const auto& t : layout.things) cx += t.x + t.size / 2;
        cx /= layout.things.size();
    }
    // Keeps the square inside the picture. On 2550 x 1700 the crop is 1700 and left runs from 0 to
    // 850: a centre at 1500 gives 650, one at 600 would give -250 and becomes 0.
    double left = std::clamp(cx - crop / 2.0, 0.0, static_cast<double>(w - crop));
    double top = (h - crop) / 2.0;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, side, side);
    cairo_t* cr = cairo_create(s);
    double k = static_cast<double>(side) / crop;
    cairo_scale(cr, k, k);
    // The offset is in picture pixels because the scale is already in force.
    cairo_set_source_surface(cr, picture, -left, -top);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    return s;
}

}  // namespace content
