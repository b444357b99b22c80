/*
 * Draws one PNG sheet per pack for an author to look over. For a pack it counts the levels to size
 * the sheet, then walks the level list again and fills a grid cell by cell, left to right and top
 * to bottom. A cell takes its finished JPEG from the asset tree, its rings from the stored layout
 * and its text from the level itself. The first picture that cannot be read, or sheet that cannot
 * be written, ends the run, and sheets already written stay.
 */
#include "content/db/contactSheets.h"

#include <cairo.h>

#include <cmath>

#include "content/db/contentCheck.h"

namespace content {

namespace fs = std::filesystem;

bool writeContactSheets(const ContentSet& content, const LayoutMap& layouts, const fs::path& assetsDir,
                        const fs::path& outDir, std::string* error) {
    // The division comes last, so the integer arithmetic keeps the picture's proportions to within
    // a pixel.
    const int cols = 5, cellW = 600, picW = 570, picH = picW * kPictureHeight / kPictureWidth, textH = 96;
    const int cellH = picH + textH + 20;
    for (const auto& pack : content.packs) {
        int count = 0;
        for (const auto& lv : content.levels) count += lv.pack == pack.id ? 1 : 0;
        // Rounds up: 11 levels give (11 + 4) / 5 = 3 rows. A pack without levels gives 0 rows and
        // a sheet of the 70 pixel title strip alone.
        int rows = (count + cols - 1) / cols;
        cairo_surface_t* sheet =
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, cols * cellW, 70 + rows * cellH);
        cairo_t* cr = cairo_create(sheet);
        cairo_set_source_rgb(cr, 0.16, 0.17, 0.2);
        cairo_paint(cr);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 34);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_move_to(cr, 20, 48);
        cairo_show_text(cr, ("Набор " + std::to_string(pack.id) + ": " + pack.name).c_str());
        int index = 0;
        for (const auto& lv : content.levels) {
            if (lv.pack != pack.id) continue;
            // Index 7 is column 2 of row 1, so x = 1200 + 15, the 15 centring a 570 wide picture
            // in its 600 wide cell.
            double x = (index % cols) * cellW + (cellW - picW) / 2.0, y = 70 + (index / cols) * cellH;
            ++index;
            std::string why;
            cairo_surface_t* picture = readJpeg(assetsDir / levelPicturePath(lv.pack, lv.level), &why);
            if (!picture) {
                *error = why;
                cairo_destroy(cr);
                cairo_surface_destroy(sheet);
                return false;
            }
            int pw = cairo_image_surface_get_width(picture), ph = cairo_image_surface_get_height(picture);
            // The scale must hold for the picture only; without the restore below, rings and text
            // would be scaled and shifted too.
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_scale(cr, static_cast<double>(picW) / pw, static_cast<double>(picH) / ph);
            cairo_set_source_surface(cr, picture, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_surface_destroy(picture);
            // Marks where the game will place them, from the stored fractions.
            auto it = layouts.find({lv.pack, lv.level});
            if (it != layouts.end())
                for (const auto& t : it->second.things) {
                    double mx = x + storedFraction(t.markX, it->second.width) * picW;
                    double my = y + storedFraction(t.markY, it->second.height) * picH;
                    cairo_set_line_width(cr, 3);
                    cairo_set_source_rgb(cr, 1, 0.1, 0.4);
                    // Showing text leaves a current point behind, and without a fresh sub-path the
                    // arc would be joined to it by a line.
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, mx, my, 7, 0, 2 * M_PI);
                    cairo_stroke(cr);
                }
            // Words on two lines when they do not fit one.
            std::string words, second;
            for (size_t i = 0; i < lv.words.size(); ++i) {
                // Up to five words stay on the first line. Seven words split into (7 + 1) / 2 = 4
                // above and 3 below.
                std::string& line =
                    i < (lv.words.size() > 5 ? (lv.words.size() + 1) / 2 : lv.words.size()) ? words : second;
                line += (line.empty() ? "" : ", ") + lv.words[i];
            }
            std::string head = std::to_string(lv.pack) + "-" + std::to_string(lv.level) + "  " + lv.name +
                               "  (" + std::to_string(lv.words.size()) + " сл., " +
                               std::to_string(levelTiles(content, lv)) + " пл.)";
            cairo_set_source_rgb(cr, 1, 0.95, 0.7);
            cairo_set_font_size(cr, 22);
            cairo_move_to(cr, x, y + picH + 30);
            cairo_show_text(cr, head.c_str());
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_set_font_size(cr, 19);
            cairo_move_to(cr, x, y + picH + 58);
            cairo_show_text(cr, words.c_str());
            cairo_move_to(cr, x, y + picH + 84);
            cairo_show_text(cr, second.c_str());
        }
        cairo_destroy(cr);
        // The result is kept so that the surface is released on success and on failure alike.
        bool ok = writePng(sheet, outDir / ("pack" + std::to_string(pack.id) + ".png"), error);
        cairo_surface_destroy(sheet);
        if (!ok) return false;
    }
    return true;
}

}  // namespace content
