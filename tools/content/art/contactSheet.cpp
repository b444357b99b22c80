#include "content/art/contactSheet.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "common/atlasDescription.h"
#include "content/art/frames.h"
#include "content/art/pictures.h"
#include "content/common/contentCommon.h"

namespace art {

namespace {
void checkerboard(cairo_t* cr, double w, double h, double cell) {
    cairo_set_source_rgb(cr, 0.82, 0.82, 0.85);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.95);
    for (int y = 0; y * cell < h; ++y)
        for (int x = (y % 2); x * cell < w; x += 2) cairo_rectangle(cr, x * cell, y * cell, cell, cell);
    cairo_fill(cr);
}

cairo_surface_t* readImage(const std::filesystem::path& p, std::string* error) {
    if (p.extension() == ".jpg") return content::readJpeg(p, error);
    return content::readPng(p, error);
}
}  // namespace

bool writeContactSheets(const std::filesystem::path& assets, const std::filesystem::path& out,
                        std::string* error) {
    for (const auto& spec : atlasSpecs())
        for (const auto& b : buckets()) {
            cairo_surface_t* img = content::readPng(assets / atlas::imagePath(b.name, spec.name), error);
            if (!img) return false;
            std::ifstream in(assets / atlas::descriptionPath(b.name, spec.name));
            std::stringstream text;
            text << in.rdbuf();
            auto d = atlas::fromJson(text.str(), error);
            if (!d) {
                cairo_surface_destroy(img);
                return false;
            }
            const int W = d->sheet.sheetContentWidth, H = d->sheet.sheetContentHeight;
            const double zoom = std::max(1.0, 900.0 / std::max(W, H));
            cairo_surface_t* sheet =
                cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(W * zoom), int(H * zoom) + 40);
            cairo_t* cr = cairo_create(sheet);
            checkerboard(cr, W * zoom, H * zoom + 40, 16);
            cairo_save(cr);
            cairo_translate(cr, 0, 40);
            cairo_scale(cr, zoom, zoom);
            cairo_set_source_surface(cr, img, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
            for (const auto& [name, n] : d->frameIndex) {
                const auto& r = d->sheet.frames[n - 1];
                cairo_rectangle(cr, r.x * zoom + 0.5, 40 + r.y * zoom + 0.5, r.width * zoom - 1,
                                r.height * zoom - 1);
                cairo_set_source_rgba(cr, 0.9, 0.1, 0.4, 0.6);
                cairo_set_line_width(cr, 1);
                cairo_stroke(cr);
                cairo_set_font_size(cr, std::clamp(r.width * zoom / 10, 7.0, 12.0));
                cairo_move_to(cr, r.x * zoom + 2, 40 + r.y * zoom + 10);
                cairo_set_source_rgba(cr, 0.1, 0.1, 0.3, 0.85);
                cairo_show_text(cr, (std::to_string(n) + " " + name).c_str());
            }
            cairo_set_font_size(cr, 18);
            cairo_move_to(cr, 8, 26);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_show_text(
                cr, (spec.name + "  " + b.name + "  " + std::to_string(W) + "x" + std::to_string(H)).c_str());
            cairo_destroy(cr);
            bool ok = content::writePng(sheet, out / (spec.name + "_" + b.name + ".png"), error);
            cairo_surface_destroy(sheet);
            cairo_surface_destroy(img);
            if (!ok) return false;
        }
    // All pictures in a grid of equal cells.
    const auto& pics = pictureSpecs();
    const int cols = 6, cell = 300, rows = static_cast<int>((pics.size() + cols - 1) / cols);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cols * cell, rows * (cell + 24));
    cairo_t* cr = cairo_create(sheet);
    checkerboard(cr, cols * cell, rows * (cell + 24), 16);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    for (size_t i = 0; i < pics.size(); ++i) {
        cairo_surface_t* img = readImage(assets / pics[i].path, error);
        if (!img) {
            cairo_destroy(cr);
            cairo_surface_destroy(sheet);
            return false;
        }
        const double w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
        const double s = std::min((cell - 10) / w, (cell - 10) / h);
        const double x = (i % cols) * cell + (cell - w * s) / 2,
                     y = (i / cols) * (cell + 24) + (cell - h * s) / 2;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, s, s);
        cairo_set_source_surface(cr, img, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_set_font_size(cr, 11);
        cairo_move_to(cr, (i % cols) * cell + 4, (i / cols) * (cell + 24) + cell + 14);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_show_text(cr, pics[i].path.c_str());
        cairo_surface_destroy(img);
    }
    cairo_destroy(cr);
    bool ok = content::writePng(sheet, out / "pictures.png", error);
    cairo_surface_destroy(sheet);
    return ok;
}

}  // namespace art
