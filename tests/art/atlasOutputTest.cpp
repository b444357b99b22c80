// Checks the built atlases: names, numbering, sizes per bucket, margins, spacing and cover pieces.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "common/atlasDescription.h"
#include "content/art/atlasBuilder.h"
#include "content/common/contentCommon.h"

namespace {

const std::filesystem::path kAssets = ZORVEL_ASSETS_DIR;

// Reads one atlas description. A parse failure is recorded as a test failure but does not stop the
// test: the caller gets an empty description, so it has to check a frame before using it.
atlas::Description load(const std::string& bucket, const std::string& name) {
    std::ifstream in(kAssets / atlas::descriptionPath(bucket, name));
    std::stringstream s;
    s << in.rdbuf();
    std::string error;
    auto d = atlas::fromJson(s.str(), &error);
    EXPECT_TRUE(d) << bucket << "/" << name << ": " << error;
    return d.value_or(atlas::Description{});
}

// What one atlas must look like. `sheets` is indexed like `atlas::bucketNames()`, and a width of 0
// switches off only the expected size, not the other checks.
struct AtlasRow {
    std::string name;
    int frames;
    std::vector<art::Size> sheets;  // smallest bucket first; 0 x 0: free
};
// Rows are compared with `atlas::atlasNames()` by position, so a new atlas has to be inserted here
// at the same place. The 240 frames of `packs_sprites` are 8 packs of 5 rows by 6 columns.
const std::vector<AtlasRow> kRegistry = {
    {"game_sprites", 42, {{398, 325}, {962, 511}, {1904, 1008}}},
    {"menu_sprites", 30, {{477, 320}, {1005, 557}, {1935, 1108}}},
    {"dialog_sprites", 23, {{486, 488}, {1005, 907}, {1964, 1787}}},
    {"packs_sprites", 240, {{0, 0}, {0, 0}, {0, 0}}},
    {"packs_whole_sprites", 8, {{431, 404}, {848, 794}, {1685, 1574}}},
    {"tutorial_sprites", 8, {{166, 64}, {315, 116}, {612, 225}}},
    {"promo_sprites", 4, {{274, 70}, {530, 134}, {1042, 262}}},
    {"animations_sprites", 13, {{46, 384}, {86, 719}, {2024, 111}}},
    {"themes_sprites", 32, {{448, 444}, {803, 927}, {1722, 1630}}},
};

TEST(AtlasOutput, RegistryCountsAndSheetSizes) {
    // Fatal on purpose: the loop below indexes both lists with the same number.
    ASSERT_EQ(atlas::atlasNames().size(), kRegistry.size());
    for (size_t a = 0; a < kRegistry.size(); ++a) {
        EXPECT_EQ(atlas::atlasNames()[a], kRegistry[a].name);
        for (size_t b = 0; b < 3; ++b) {
            const auto& bucket = atlas::bucketNames()[b];
            auto d = load(bucket, kRegistry[a].name);
            EXPECT_EQ(d.sheet.frames.size(), size_t(kRegistry[a].frames))
                << kRegistry[a].name << " " << bucket;
            // The list of rectangles and the index of names have to agree in length, or some frame
            // could not be reached by its name.
            EXPECT_EQ(d.frameIndex.size(), size_t(kRegistry[a].frames));
            if (kRegistry[a].sheets[b].width) {
                EXPECT_EQ(d.sheet.sheetContentWidth, kRegistry[a].sheets[b].width)
                    << kRegistry[a].name << " " << bucket;
                EXPECT_EQ(d.sheet.sheetContentHeight, kRegistry[a].sheets[b].height)
                    << kRegistry[a].name << " " << bucket;
            }
            std::string error;
            // Compares the real image with its description, which catches a sheet and a
            // description that come from different packings. The surface belongs to the test and
            // is destroyed in each round.
            cairo_surface_t* img =
                content::readPng(kAssets / atlas::imagePath(bucket, kRegistry[a].name), &error);
            ASSERT_TRUE(img) << error;
            EXPECT_EQ(cairo_image_surface_get_width(img), d.sheet.sheetContentWidth);
            EXPECT_EQ(cairo_image_surface_get_height(img), d.sheet.sheetContentHeight);
            cairo_surface_destroy(img);
        }
    }
}

TEST(AtlasOutput, NumberingFollowsNameOrderAndMatchesAcrossBuckets) {
    for (const auto& name : atlas::atlasNames()) {
        auto big = load("1536_2048", name);
        std::vector<std::pair<int, std::string>> byNumber;
        // The index goes from name to number, so the pairs are turned round to sort by number.
        for (const auto& [n, k] : big.frameIndex) byNumber.emplace_back(k, n);
        std::sort(byNumber.begin(), byNumber.end());
        for (size_t i = 0; i < byNumber.size(); ++i) {
            // Numbers have to run from 1 without a gap or a repeat: 1, 2, 2 fails at the third
            // entry, where 3 is expected.
            EXPECT_EQ(byNumber[i].first, int(i) + 1) << name;
            if (i) {
                // Checking neighbours is enough, since an ordering that holds for each adjacent
                // pair holds for the whole list.
                EXPECT_TRUE(atlas::frameNameLess(byNumber[i - 1].second, byNumber[i].second))
                    << byNumber[i].second;
            }
        }
        // Equal indexes let one frame number mean the same picture in whichever bucket is loaded.
        for (const auto& bucket : {"480_800", "720_1280"})
            EXPECT_EQ(load(bucket, name).frameIndex, big.frameIndex) << name;
    }
}

TEST(AtlasOutput, NamedEdgeCases) {
    auto themes = load("1536_2048", "themes_sprites");
    // Digits in names are ordered by value: as plain text "theme10" would come before "theme9",
    // but here it has to follow it.
    EXPECT_EQ(themes.frameNumber("theme10"), 27);
    EXPECT_EQ(themes.frameNumber("theme9"), 26);
    EXPECT_EQ(themes.frameNumber("arrow"), 1);
    // The same frame name has a different number in another atlas, so a number means nothing
    // without its atlas.
    EXPECT_EQ(load("1536_2048", "game_sprites").frameNumber("arrow"), 4);
    EXPECT_FALSE(themes.frameNumber("no_such_frame"));
    // An odd size shows the rounding: half of 91 is 45.5, which may end up as 46 in one direction
    // and 45 in the other, and a quarter is 22.75, here 23.
    const std::map<std::string, std::pair<int, int>> corner = {
        {"1536_2048", {91, 91}}, {"720_1280", {46, 45}}, {"480_800", {23, 23}}};
    for (const auto& [bucket, wh] : corner) {
        auto r = load(bucket, "dialog_sprites").frame("dialog_box_1");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->width, wh.first) << bucket;
        EXPECT_EQ(r->height, wh.second) << bucket;
    }
}

// Sizes the screens rely on, in the largest bucket.
TEST(AtlasOutput, FrameSizesInLargestBucket) {
    // Each row holds atlas, frame, width and height in pixels. Redrawing one of these frames at
    // another size has to be matched here and in the screens that use it.
    const std::vector<std::tuple<std::string, std::string, int, int>> rows = {
        {"game_sprites", "syllable_idle_standart", 166, 101},
        {"game_sprites", "score_back_2_dailyPuzzle", 3, 112},
        {"game_sprites", "syllable_fill_2", 1020, 117},
        {"game_sprites", "zorvel_button_used", 176, 153},
        {"game_sprites", "banan_count_back_2", 32, 112},
        {"game_sprites", "trunk", 1303, 100},
        {"game_sprites", "trunk_end_3", 50, 100},
        {"game_sprites", "photo_border_2", 26, 26},
        {"game_sprites", "level_cell_border_current", 626, 624},
        {"game_sprites", "level_select_eyes", 199, 30},
        {"menu_sprites", "bananas_press", 498, 475},
        {"menu_sprites", "fb_idle", 161, 441},
        {"menu_sprites", "vk_press", 155, 434},
        {"menu_sprites", "age_arrow", 72, 56},
        {"dialog_sprites", "dlg_img_internet", 439, 217},
        {"dialog_sprites", "present_tape", 399, 487},
        {"dialog_sprites", "red_button", 378, 147},
        {"themes_sprites", "theme13", 331, 294},
        {"themes_sprites", "clock_part6", 262, 311},
        {"themes_sprites", "ray", 164, 1024},
        {"themes_sprites", "dailyPuzzleFlag", 1422, 324},
        {"animations_sprites", "banana_grab_1", 144, 100},
        {"animations_sprites", "clock_grab_4", 147, 100},
        {"animations_sprites", "flower_grab_5", 160, 105},
        {"tutorial_sprites", "zorvel_face", 313, 219},
        {"packs_whole_sprites", "picture_8", 557, 520},
        {"promo_sprites", "promo4", 256, 256}};
    for (const auto& [a, name, w, h] : rows) {
        auto r = load("1536_2048", a).frame(name);
        // Has to be fatal, because the lines below read through the result.
        ASSERT_TRUE(r) << a << " lacks " << name;
        EXPECT_EQ(r->width, w) << name;
        EXPECT_EQ(r->height, h) << name;
    }
}

// Compares each frame with its counterpart in the largest bucket. The tolerance leaves room for
// rounding: a width of 1303 halves to 651.5, so 651 and 652 pass while 650 and 653 fail.
TEST(AtlasOutput, SmallerBucketsAreHalfAndQuarterWithinOnePixel) {
    for (const auto& name : atlas::atlasNames()) {
        auto big = load("1536_2048", name);
        for (auto [bucket, scale] : {std::pair{"720_1280", 0.5}, std::pair{"480_800", 0.25}}) {
            auto d = load(bucket, name);
            for (const auto& [frame, n] : big.frameIndex) {
                // Frame numbers start at 1 and the list at 0. Using the same number for both
                // sheets relies on the numbering being equal across buckets, which the numbering
                // test checks.
                const auto& b = big.sheet.frames[n - 1];
                const auto& s = d.sheet.frames[n - 1];
                EXPECT_LE(std::abs(s.width - b.width * scale), 1.0) << name << " " << frame << " " << bucket;
                EXPECT_LE(std::abs(s.height - b.height * scale), 1.0)
                    << name << " " << frame << " " << bucket;
            }
        }
    }
}

TEST(AtlasOutput, MarginsOfThreeAndSpacingOfFour) {
    for (const auto& name : atlas::atlasNames())
        for (const auto& bucket : atlas::bucketNames()) {
            auto d = load(bucket, name);
            // The minimums start far above any sheet coordinate, so the first frame replaces them.
            int minX = 1 << 30, minY = 1 << 30, maxX = 0, maxY = 0;
            const auto& f = d.sheet.frames;
            for (size_t i = 0; i < f.size(); ++i) {
                minX = std::min(minX, f[i].x);
                minY = std::min(minY, f[i].y);
                maxX = std::max(maxX, f[i].x + f[i].width);
                maxY = std::max(maxY, f[i].y + f[i].height);
                // Starting at i + 1 visits each pair once and keeps a frame from being compared
                // with itself.
                for (size_t j = i + 1; j < f.size(); ++j) {
                    // A gap of 4 along one axis is enough, on whichever side it lies. A frame at x
                    // = 3 that is 10 wide ends at 13, so a neighbour in the same row may start at
                    // 17 but not at 16.
                    const bool apart =
                        f[j].x >= f[i].x + f[i].width + 4 || f[i].x >= f[j].x + f[j].width + 4 ||
                        f[j].y >= f[i].y + f[i].height + 4 || f[i].y >= f[j].y + f[j].height + 4;
                    EXPECT_TRUE(apart) << name << " " << bucket << " frames " << i + 1 << " and " << j + 1;
                }
            }
            // Equality, not a lower bound: the sheet has to be cropped tightly as well. In a sheet
            // 398 wide the rightmost frame must end at 395.
            EXPECT_EQ(minX, 3) << name << " " << bucket;
            EXPECT_EQ(minY, 3) << name << " " << bucket;
            EXPECT_EQ(d.sheet.sheetContentWidth - maxX, 3) << name << " " << bucket;
            EXPECT_EQ(d.sheet.sheetContentHeight - maxY, 3) << name << " " << bucket;
        }
}

// Reads one 32-bit pixel, with alpha in the top byte, then red, green and blue. Rows are stepped
// by the stride in bytes, as cairo may pad them beyond the width. Nothing checks the coordinates,
// so callers must stay inside the image.
uint32_t pixelAt(cairo_surface_t* s, int x, int y) {
    return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                             y * cairo_image_surface_get_stride(s))[x];
}

// The game draws the syllable on the tile at run time: cream on a tile at rest or hinted, dark
// maroon on a selected one. Where the text sits, each tile must keep it readable in every bucket.
TEST(AtlasOutput, TileTextStaysReadable) {
    // Relative luminance, from 0 for black to 1 for white. Channels come in as 0 to 1 and are made
    // linear before they are weighted, because stored sRGB values are not proportional to light.
    auto luminance = [](double r, double g, double b) {
        auto lin = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
    };
    const double cream = luminance(255 / 255.0, 253 / 255.0, 202 / 255.0),
                 maroon = luminance(68 / 255.0, 0, 0);
    // Pairs each tile frame with the luminance of the text drawn on it; a new tile state needs its
    // own row to be covered.
    const std::vector<std::pair<std::string, double>> tiles = {{"syllable_idle_standart", cream},
                                                               {"syllable_idle_dailyPuzzle", cream},
                                                               {"syllable_used_standart", cream},
                                                               {"syllable_used_dailyPuzzle", cream},
                                                               {"syllable_press", maroon}};
    for (const auto& bucket : atlas::bucketNames()) {
        auto d = load(bucket, "game_sprites");
        std::string error;
        cairo_surface_t* img = content::readPng(kAssets / atlas::imagePath(bucket, "game_sprites"), &error);
        ASSERT_TRUE(img) << error;
        for (const auto& [name, text] : tiles) {
            auto r = d.frame(name);
            ASSERT_TRUE(r) << name;
            // The lettering covers the middle of the tile: judge its darkest and lightest spots.
            double worst = 1e9;
            // Takes the middle fifth of the height and the middle half of the width. For a tile of
            // 166 x 101 that is rows 40 to 59 and columns 41 to 123, counted from its corner.
            for (int y = r->y + r->height * 2 / 5; y < r->y + r->height * 3 / 5; ++y)
                for (int x = r->x + r->width / 4; x < r->x + r->width * 3 / 4; ++x) {
                    const uint32_t p = pixelAt(img, x, y);
                    // With full alpha the stored colour is what the player sees; a translucent
                    // pixel would be premultiplied and mixed with whatever lies behind the tile.
                    ASSERT_EQ(p >> 24, 255u) << name << " is see-through under its text";
                    const double l =
                        luminance((p >> 16 & 255) / 255.0, (p >> 8 & 255) / 255.0, (p & 255) / 255.0);
                    // The contrast ratio puts the lighter value on top, so it works for light text
                    // and dark text alike: equal luminance gives 1, black on white 21. Keeping the
                    // minimum lets a single bad pixel decide.
                    worst = std::min(worst, (std::max(l, text) + 0.05) / (std::min(l, text) + 0.05));
                }
            EXPECT_GE(worst, 4.0) << bucket << " " << name;
        }
        cairo_surface_destroy(img);
    }
}

// Stretched middles and turned frame pieces are scaled with linear filtering, which reads just past
// the rectangle: every frame's outermost pixels repeat one pixel out, so no seam shows at a join.
TEST(AtlasOutput, FrameEdgesRepeatIntoTheGap) {
    for (const auto& name : atlas::atlasNames())
        for (const auto& bucket : atlas::bucketNames()) {
            auto d = load(bucket, name);
            std::string error;
            cairo_surface_t* img = content::readPng(kAssets / atlas::imagePath(bucket, name), &error);
            ASSERT_TRUE(img) << error;
            // Mismatches are counted and reported once per sheet, since a failure for each pixel
            // would flood the output.
            int mismatches = 0;
            for (const auto& r : d.sheet.frames) {
                // Top and bottom edges: the pixel just outside has to equal the one just inside.
                // Reading one pixel out stays within the image thanks to the margin of 3, and the
                // gap of 4 has room for the repeated edges of both neighbours.
                for (int x = r.x; x < r.x + r.width; ++x)
                    mismatches += (pixelAt(img, x, r.y - 1) != pixelAt(img, x, r.y)) +
                                  (pixelAt(img, x, r.y + r.height) != pixelAt(img, x, r.y + r.height - 1));
                // Left and right edges in the same way. The four pixels diagonal to the corners
                // belong to neither loop and are not compared.
                for (int y = r.y; y < r.y + r.height; ++y)
                    mismatches += (pixelAt(img, r.x - 1, y) != pixelAt(img, r.x, y)) +
                                  (pixelAt(img, r.x + r.width, y) != pixelAt(img, r.x + r.width - 1, y));
            }
            EXPECT_EQ(mismatches, 0) << name << " " << bucket;
            cairo_surface_destroy(img);
        }
}

// Laid edge to edge, a pack's 30 cards cover exactly its whole picture, each of them opaque and
// unlike the part of the picture it hides (an opened card must show something new, not the same
// pixels dimmed or shifted).
TEST(AtlasOutput, CoverPiecesTileOverTheirCoverAndHideIt) {
    for (const auto& bucket : atlas::bucketNames()) {
        auto pieces = load(bucket, "packs_sprites");
        auto whole = load(bucket, "packs_whole_sprites");
        std::string error;
        cairo_surface_t* pImg = content::readPng(kAssets / atlas::imagePath(bucket, "packs_sprites"), &error);
        cairo_surface_t* wImg =
            content::readPng(kAssets / atlas::imagePath(bucket, "packs_whole_sprites"), &error);
        // Both images are needed from here on, so a missing one ends the test before any pixel is
        // read.
        ASSERT_TRUE(pImg && wImg) << error;
        auto pixel = [](cairo_surface_t* s, int x, int y) {
            return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                     y * cairo_image_surface_get_stride(s))[x];
        };
        for (int p = 1; p <= 8; ++p) {
            auto cover = whole.frame("picture_" + std::to_string(p));
            ASSERT_TRUE(cover);
            // `y0` and, below, `x0` are the position inside the cover where the next card goes,
            // built up from the sizes of the cards already laid.
            int y0 = 0;
            for (int r = 1; r <= 5; ++r) {
                int x0 = 0, rowH = 0;
                for (int c = 1; c <= 6; ++c) {
                    const std::string name =
                        "pic" + std::to_string(p) + "_" + std::to_string(r) + "_" + std::to_string(c);
                    auto piece = pieces.frame(name);
                    ASSERT_TRUE(piece);
                    // The first card sets the height of its row. The others have to match it,
                    // because `y0` moves down by this one value.
                    if (c == 1) rowH = piece->height;
                    EXPECT_EQ(piece->height, rowH);
                    int seeThrough = 0;
                    double difference = 0;
                    for (int y = 0; y < piece->height; ++y)
                        for (int x = 0; x < piece->width; ++x) {
                            const uint32_t a = pixel(pImg, piece->x + x, piece->y + y);
                            // The pixel of the picture that this card pixel would hide: the
                            // cover's corner in its sheet, plus the card's place, plus the offset
                            // within the card.
                            const uint32_t b = pixel(wImg, cover->x + x0 + x, cover->y + y0 + y);
                            seeThrough += (a >> 24) != 255;
                            // Blue, green and red; alpha is left out because `seeThrough` already
                            // counts it.
                            for (int shift : {0, 8, 16})
                                difference += std::abs(int((a >> shift) & 255) - int((b >> shift) & 255));
                        }
                    EXPECT_EQ(seeThrough, 0) << bucket << " " << name;
                    // The mean difference per colour channel, out of 255, has to exceed 30. If
                    // half of a card differed by 50 and the rest matched, the mean would be 25 and
                    // the card would fail.
                    EXPECT_GT(difference / (3.0 * piece->width * piece->height), 30) << bucket << " " << name;
                    x0 += piece->width;
                }
                // The widths of six cards have to add up to the full width; a card one pixel short
                // would leave a strip of the picture bare.
                EXPECT_EQ(x0, cover->width) << bucket << " pack " << p;
                y0 += rowH;
            }
            // Likewise for the five row heights, which rounding in the smaller buckets could
            // otherwise throw off.
            EXPECT_EQ(y0, cover->height) << bucket << " pack " << p;
        }
        cairo_surface_destroy(pImg);
        cairo_surface_destroy(wImg);
    }
}

// Checks the packer at its exact limit. Three frames of 10, two gaps of 4 and two margins of 3
// need 44 pixels across, and one row needs 10 + 6 = 16 down. That sheet has to succeed, and one a
// single pixel narrower has to give no result instead of squeezing a gap or margin.
TEST(AtlasLayout, PackerKeepsMarginsOnATightSheet) {
    // Three frames that only fit side by side with the minimum spacing.
    auto r = art::packInto({{10, 10}, {10, 10}, {10, 10}}, {3 * 10 + 2 * 4 + 6, 16});
    ASSERT_TRUE(r);
    EXPECT_FALSE(art::packInto({{10, 10}, {10, 10}, {10, 10}}, {3 * 10 + 2 * 4 + 5, 16}));
}

}  // namespace
