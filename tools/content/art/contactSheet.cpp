/*
 * Renders PNG sheets for looking over the built art. writeContactSheets() drives the work: for
 * each atlas and bucket it reads the image and description from the assets tree and outlines the
 * frames, then calls writeAssembled() once per bucket, then lays the loose pictures out in a grid.
 * writeAssembled() holds five atlases as LoadedAtlas objects and composes their frames through
 * drawFrame(), moving a running y down one tall sheet. An atlas or loose picture that can't be
 * read, or a sheet that can't be written, ends the run with false, so sheets finished before that
 * stay on disk.
 */
#include "content/art/contactSheet.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include "common/atlasDescription.h"
#include "content/art/draw.h"
#include "content/art/frames.h"
#include "content/art/pictures.h"
#include "content/common/contentCommon.h"

namespace art {

namespace {
// Paints the darker grey over the whole surface, then adds the lighter squares to one path and
// fills them together. Odd rows start one cell in: with cell 16, row 0 has squares at x = 0, 32,
// 64 and row 1 at 16, 48. Squares may run past w and h, where the surface edge cuts them.
void checkerboard(cairo_t* cr, double w, double h, double cell) {
    cairo_set_source_rgb(cr, 0.82, 0.82, 0.85);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.95);
    for (int y = 0; y * cell < h; ++y)
        for (int x = (y % 2); x * cell < w; x += 2) cairo_rectangle(cr, x * cell, y * cell, cell, cell);
    cairo_fill(cr);
}

// An atlas of the built tree, for drawing its frames the way the game puts them together.
struct LoadedAtlas {
    // Owned by this struct and released in the destructor. A copy would make two owners destroy
    // the same surface, so the struct is passed around by unique_ptr or reference.
    cairo_surface_t* image = nullptr;
    atlas::Description d;
    ~LoadedAtlas() {
        if (image) cairo_surface_destroy(image);
    }
};
// Returns null when either the image or the description fails, with `error` handed to the reader
// that failed. If the JSON is the part that fails, the unique_ptr releases the image already read.
std::unique_ptr<LoadedAtlas> loadAtlas(const std::filesystem::path& assets, const std::string& bucket,
                                       const std::string& name, std::string* error) {
    auto a = std::make_unique<LoadedAtlas>();
    a->image = content::readPng(assets / atlas::imagePath(bucket, name), error);
    if (!a->image) return nullptr;
    std::ifstream in(assets / atlas::descriptionPath(bucket, name));
    std::stringstream text;
    // The whole file goes to the parser as one string. A file that didn't open leaves the string
    // empty, so the parser's result is what decides.
    text << in.rdbuf();
    auto d = atlas::fromJson(text.str(), error);
    if (!d) return nullptr;
    a->d = *d;
    return a;
}

// Draws a frame stretched to w x h, centred on (cx, cy) and turned by `degrees`, filtered as the
// game's renderer filters a scaled image.
void drawFrame(cairo_t* cr, const LoadedAtlas& a, const std::string& name, double cx, double cy, double w,
               double h, double degrees = 0, bool mirror = false) {
    // A name the atlas doesn't have draws nothing and reports nothing, so a missing frame shows as
    // a gap on the sheet.
    auto r = a.d.frame(name);
    if (!r) return;
    cairo_save(cr);
    // The origin moves to the frame's centre first, so both the turn and the mirroring happen
    // about that centre. Scaling comes last, which makes w and h run along the frame's own axes:
    // at 90 degrees, w is the height seen on the sheet.
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, degrees * M_PI / 180);
    cairo_scale(cr, (mirror ? -1 : 1) * w / r->width, h / r->height);
    // Without this clip the paint below would also show the frame's neighbours in the atlas.
    cairo_rectangle(cr, -r->width / 2.0, -r->height / 2.0, r->width, r->height);
    cairo_clip(cr);
    // Shifts the atlas so that the frame's centre falls on the origin. A frame at x = 100 and 40
    // wide gets -20 - 100 = -120, which puts atlas column 100 at -20, the clip's left edge.
    cairo_set_source_surface(cr, a.image, -r->width / 2.0 - r->x, -r->height / 2.0 - r->y);
    // Filter and extend belong to the current source pattern, so they must be set after the
    // source. Padding repeats the atlas's border pixels, so a frame touching the border doesn't
    // fade to transparent there.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_restore(cr);
}

void caption(cairo_t* cr, double x, double y, const std::string& text) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 13);
    cairo_move_to(cr, x, y);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_show_text(cr, text.c_str());
}

// One bucket's pieces assembled: the progress bar's trunk with each tip and grab frame at its end,
// the tiles in every state with the text colour the game gives them, the nine-part frames turned as
// the frame component turns them, and the stretched plates. Everything at 2x the bucket's pixels
// for 480_800, 1x otherwise, so seams and blur show.
bool writeAssembled(const std::filesystem::path& assets, const std::filesystem::path& out, const Bucket& b,
                    std::string* error) {
    // Each load runs only if the one before it succeeded. A failure therefore leaves the rest
    // null, no later load touches `error`, and the single test of `themes` covers all five.
    auto game = loadAtlas(assets, b.name, "game_sprites", error);
    auto anim = game ? loadAtlas(assets, b.name, "animations_sprites", error) : nullptr;
    auto dialog = anim ? loadAtlas(assets, b.name, "dialog_sprites", error) : nullptr;
    auto tutorial = dialog ? loadAtlas(assets, b.name, "tutorial_sprites", error) : nullptr;
    auto themes = tutorial ? loadAtlas(assets, b.name, "themes_sprites", error) : nullptr;
    if (!themes) return false;
    const double zoom = b.index == 0 ? 2.0 : 1.0;
    const double u = b.scale * zoom;  // largest-bucket pixels to sheet pixels
    // The size is fixed before anything is drawn, so a new row needs enough height here. With u =
    // 1 the sheet is 2240 x 3600.
    const int W = static_cast<int>(2200 * u) + 40, H = static_cast<int>(3400 * u) + 200;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.16, 0.55, 0.55);  // the game background's teal
    cairo_paint(cr);
    double y = 30;
    caption(cr, 10, 18, "assembled " + b.name);
    // Progress bar: the trunk's right end, then the tip frame whose right edge is the trunk's end.
    const double barH = 100 * u, tipW = 50 * u;
    // One line of bar ends. prizeAtlas only borrows from the unique_ptrs above, which outlive the
    // rows.
    struct Row {
        std::string prize;
        const LoadedAtlas* prizeAtlas;
        std::vector<std::string> tips;
    };
    const std::vector<Row> rows = {
        {"banan", game.get(), {"trunk_end_1", "trunk_end_2", "trunk_end_3"}},
        {"banan", game.get(), {"banana_grab_1", "banana_grab_2", "banana_grab_3", "banana_grab_4"}},
        {"flower", game.get(), {"flower_grab_2", "flower_grab_3", "flower_grab_4", "flower_grab_5"}},
        {"clock", themes.get(), {"clock_grab_1", "clock_grab_2", "clock_grab_3", "clock_grab_4"}}};
    for (const auto& row : rows) {
        double x = 10;
        for (const auto& tip : row.tips) {
            // The name's prefix picks the atlas: tips starting with "trunk" come from the game
            // sprites, the grab frames from the animation sprites.
            const LoadedAtlas& ta = tip.rfind("trunk", 0) == 0 ? *game : *anim;
            auto r = ta.d.frame(tip);
            if (!r) continue;
            // Width that keeps the tip's proportions at the bar's height: an 80 x 100 frame with
            // barH = 100 becomes 80 wide.
            const double tw = barH * r->width / r->height;
            const double panel = std::max(tw, tipW) + 220 * u;
            const double end = x + panel - 10;
            // The trunk is drawn at its full 1303-unit length, far longer than a panel. The clip
            // cuts it at the panel's left side so it doesn't cover the tips drawn before it.
            cairo_save(cr);
            cairo_rectangle(cr, x, y - 10 * u, panel, barH + 20 * u);
            cairo_clip(cr);
            // The prize where it stands on the bar (under the tip's own drawing of it).
            if (tip.rfind("trunk", 0) == 0) {
                auto pr = row.prizeAtlas->d.frame(row.prize);
                // The prize's right edge lies 40 units past the bar's end, but the clip stops 10
                // sheet pixels past it, so part of the prize can be cut off.
                const double ph = barH / 1.35, pw = ph * pr->width / pr->height;
                drawFrame(cr, *row.prizeAtlas, row.prize, end + 40 * u - pw / 2, y + barH / 2, pw, ph);
            }
            // The trunk's right edge is end - tw + 2, two sheet pixels into the tip's area. The
            // tip is drawn afterwards and covers the overlap, so no gap opens at the joint.
            drawFrame(cr, *game, "trunk", end - tw - 1303 * u / 2 + 2, y + barH / 2, 1303 * u, barH);
            drawFrame(cr, ta, tip, end - tw / 2, y + barH / 2, tw, barH);
            cairo_restore(cr);
            x += panel + 60 * u;
        }
        y += barH + 30 * u;
    }
    // Tiles: by game type the idle and hint pictures carry the light text, the pressed one the dark.
    const double tileW = 166 * u * 1.4, tileH = 101 * u * 1.4;
    struct TileState {
        std::string frame;
        Rgb text;
    };
    const Rgb cream = rgb(255, 253, 202), dark = rgb(68, 0, 0);
    for (const char* type : {"standart", "dailyPuzzle"}) {
        // The idle and used frames depend on the game type, while both types share the pressed
        // frame.
        const std::vector<TileState> states = {{std::string("syllable_idle_") + type, cream},
                                               {"syllable_press", dark},
                                               {std::string("syllable_used_") + type, cream}};
        double x = 10;
        for (const auto& st : states) {
            drawFrame(cr, *game, st.frame, x + tileW / 2, y + tileH / 2, tileW, tileH);
            cairo_select_font_face(cr, "Open Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
            // Size and face must be set before measuring, because the extents depend on them.
            cairo_set_font_size(cr, tileH * 0.42);
            cairo_text_extents_t e;
            const char* syllable = "\xd0\x9a\xd0\x9e";  // a two-letter Cyrillic syllable
            cairo_text_extents(cr, syllable, &e);
            // Centres the visible ink, not the advance box, by taking off the bearings. With
            // centre 100, width 60 and x_bearing 4, text starts at 66 and its ink runs from 70 to
            // 130.
            cairo_move_to(cr, x + tileW / 2 - e.width / 2 - e.x_bearing,
                          y + tileH / 2 - e.height / 2 - e.y_bearing);
            setColor(cr, st.text);
            cairo_show_text(cr, syllable);
            x += tileW + 20 * u;
        }
        y += tileH + 20 * u;
    }
    // Nine-part frames, turned as the frame component turns them: corners 0, 90, -90, 180; edges
    // 0 (top), 180 (bottom), 270 (left), 90 (right).
    auto ninePart = [&](const LoadedAtlas& a, const std::string& corner, const std::string& edge, Rgb fill,
                        double x, double y0, double fw, double fh) {
        auto cr0 = a.d.frame(corner);
        const double bw = cr0->width;  // thickness in this bucket's pixels
        // The frame is already at the bucket's resolution, so only zoom applies, not u: a 40-pixel
        // corner at zoom 2 gives a border 80 thick.
        const double t = bw * zoom;
        // The fill stops halfway under the border, so no background shows between them and no fill
        // shows outside.
        cairo_rectangle(cr, x + t / 2, y0 + t / 2, fw - t, fh - t);
        setColor(cr, fill);
        cairo_fill(cr);
        const double cx = x + fw / 2, cy = y0 + fh / 2;
        drawFrame(cr, a, edge, cx, y0 + t / 2, fw - t, t, 0);
        drawFrame(cr, a, edge, cx, y0 + fh - t / 2, fw - t, t, 180);
        // The side edges pass their length, fh - t, as the width, because the quarter turn lays
        // the frame's width along the vertical.
        drawFrame(cr, a, edge, x + t / 2, cy, fh - t, t, 270);
        drawFrame(cr, a, edge, x + fw - t / 2, cy, fh - t, t, 90);
        drawFrame(cr, a, corner, x + t / 2, y0 + t / 2, t, t, 0);
        drawFrame(cr, a, corner, x + fw - t / 2, y0 + t / 2, t, t, 90);
        drawFrame(cr, a, corner, x + t / 2, y0 + fh - t / 2, t, t, -90);
        drawFrame(cr, a, corner, x + fw - t / 2, y0 + fh - t / 2, t, t, 180);
    };
    ninePart(*dialog, "dialog_box_1", "dialog_box_2", rgb(28, 156, 155), 10, y, 900 * u, 420 * u);
    ninePart(*tutorial, "tutorial_box_1", "tutorial_box_2", rgb(249, 248, 197), 950 * u, y, 700 * u, 420 * u);
    y += 450 * u;
    // Plates stretched to a width, their middles stretched: the word field and the score display.
    auto plate3 = [&](const std::string& l, const std::string& m, const std::string& r, bool mirrorRight,
                      double x, double y0, double height, double middle) {
        auto lr = game->d.frame(l);
        // Caps keep their proportions, so only the middle stretches: a 50 x 100 cap at height 112
        // is 56 wide. The right cap takes the same width, whatever its own frame measures.
        const double capW = height * lr->width / lr->height;
        drawFrame(cr, *game, l, x + capW / 2, y0 + height / 2, capW, height);
        // One pixel wider than the space between the caps, so it reaches half a pixel under each
        // and hides the seams.
        drawFrame(cr, *game, m, x + capW + middle / 2, y0 + height / 2, middle + 1, height);
        drawFrame(cr, *game, r, x + capW + middle + capW / 2, y0 + height / 2, capW, height, 0, mirrorRight);
    };
    plate3("syllable_fill_1", "syllable_fill_2", "syllable_fill_3", false, 10, y, 117 * u, 900 * u);
    plate3("score_back_1_standart", "score_back_2_standart", "score_back_3_standart", false, 1200 * u, y,
           112 * u, 300 * u);
    y += 140 * u;
    plate3("score_back_1_dailyPuzzle", "score_back_2_dailyPuzzle", "score_back_1_dailyPuzzle", true, 10, y,
           112 * u, 300 * u);
    plate3("banan_count_back_1", "banan_count_back_2", "banan_count_back_1", true, 700 * u, y, 112 * u,
           250 * u);
    y += 140 * u;
    // The moving eyes over level selection's footer and the menu's mascot, at both ends of their drift.
    for (int end = 0; end < 2; ++end) {
        // Pass 0 draws the left copy and pass 1 the right one, 20 sheet pixels apart, each with
        // the eyes at one end of the drift.
        const double pw = 874 * u, ph = 270 * u, px = 10 + end * (pw + 20);
        drawFrame(cr, *game, "level_select_pic", px + pw / 2, y + ph / 2, pw, ph);
        const double ew = pw * 0.25, eh = ew * 30 / 199;
        // The eyes move left by 0.15 of their width between the two copies. With u = 1 they are
        // 218.5 wide, so their offset from the middle goes from about +22 to -11.
        drawFrame(cr, *game, "level_select_eyes", px + pw / 2 + ew * 0.1 - end * ew * 0.15,
                  y + ph / 2 - eh / 2, ew, eh);
    }
    y += 290 * u;
    // If this picture can't be read, its row is left out and the sheet is still written.
    if (cairo_surface_t* menu = content::readPng(assets / "images/mm_zorvel.png", error)) {
        const double mw = 700 * u,
                     mh = mw * cairo_image_surface_get_height(menu) / cairo_image_surface_get_width(menu);
        for (int end = 0; end < 2; ++end) {
            const double mx = 10 + end * (mw + 20);
            cairo_save(cr);
            cairo_translate(cr, mx, y);
            cairo_scale(cr, mw / cairo_image_surface_get_width(menu),
                        mh / cairo_image_surface_get_height(menu));
            cairo_set_source_surface(cr, menu, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            const double ew = mw * 0.175, eh = ew * 30 / 199;
            // Here the drift also has a vertical part: the second copy sits 0.35 of the eyes'
            // height lower as well as further left.
            drawFrame(cr, *game, "level_select_eyes", mx + mw / 2 - end * ew * 0.15,
                      y + mh / 2 - mh * 0.34 + end * eh * 0.35, ew, eh);
        }
        cairo_surface_destroy(menu);
    }
    cairo_destroy(cr);
    // The result is kept so the surface can be released on both success and failure.
    bool ok = content::writePng(sheet, out / ("assembled_" + b.name + ".png"), error);
    cairo_surface_destroy(sheet);
    return ok;
}

// Only the exact extension ".jpg" selects the JPEG reader; anything else, ".jpeg" included, is
// read as PNG.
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
            // Enlarges small atlases until the longer side is 900 and never shrinks: 450 x 300
            // gets zoom 2, while 1800 x 900 stays at 1.
            const double zoom = std::max(1.0, 900.0 / std::max(W, H));
            cairo_surface_t* sheet =
                cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(W * zoom), int(H * zoom) + 40);
            cairo_t* cr = cairo_create(sheet);
            checkerboard(cr, W * zoom, H * zoom + 40, 16);
            cairo_save(cr);
            // The move comes before the scale, so the title band stays 40 sheet pixels high at any
            // zoom. The outlines below add the same 40 by hand, because they are drawn after the
            // restore.
            cairo_translate(cr, 0, 40);
            cairo_scale(cr, zoom, zoom);
            cairo_set_source_surface(cr, img, 0, 0);
            // Nearest keeps the enlarged atlas pixels as hard squares, so single-pixel faults in
            // the art aren't smoothed away.
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
            for (const auto& [name, n] : d->frameIndex) {
                // frameIndex counts from 1 while the frames vector counts from 0. The number
                // printed on the sheet is the 1-based one.
                const auto& r = d->sheet.frames[n - 1];
                // The half-pixel inset keeps a 1-pixel line inside the frame. At zoom 1 a frame at
                // x = 10, width 20, gets lines centred on 10.5 and 29.5, filling columns 10 and
                // 29.
                cairo_rectangle(cr, r.x * zoom + 0.5, 40 + r.y * zoom + 0.5, r.width * zoom - 1,
                                r.height * zoom - 1);
                cairo_set_source_rgba(cr, 0.9, 0.1, 0.4, 0.6);
                cairo_set_line_width(cr, 1);
                cairo_stroke(cr);
                // Text grows with the frame within limits: drawn widths of 50, 100 and 300 give
                // sizes 7, 10 and 12.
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
    for (const auto& b : buckets())
        if (!writeAssembled(assets, out, b, error)) return false;
    // All pictures in a grid of equal cells.
    const auto& pics = pictureSpecs();
    // Rounds the row count up, so a partly filled last row gets its space: 13 pictures make (13 +
    // 5) / 6 = 3 rows.
    const int cols = 6, cell = 300, rows = static_cast<int>((pics.size() + cols - 1) / cols);
    // Each row is 24 taller than its cell, leaving a strip for the picture's path.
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
        // Fits the picture in a 290-pixel square, keeping its proportions. Small pictures are
        // enlarged too: 580 x 290 gets 0.5, 145 x 100 gets 2.
        const double s = std::min((cell - 10) / w, (cell - 10) / h);
        // Column and row come from the index, then the picture is centred in its cell. Index 7 is
        // column 1, row 1, so its cell starts at (300, 324).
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
