/*
 * Sorts an atlas's frame names, packs the frames' sizes for a bucket in that order, and draws each
 * frame into its packed rectangle. Names, sizes and rectangles run in parallel, so a frame's place
 * in the sorted list gives its number in the description. Layout can be used alone; building
 * starts from it, then draws, extends the frame edges and writes the picture followed by its
 * description.
 */
#include "content/art/atlasBuilder.h"

#include <algorithm>
#include <cstdint>

#include "content/common/contentCommon.h"

namespace art {

std::vector<std::string> numberedNames(const AtlasSpec& spec) {
    std::vector<std::string> names;
    for (const auto& f : spec.frames) names.push_back(f.name);
    std::sort(names.begin(), names.end(), atlas::frameNameLess);
    return names;
}

namespace {
// The search result is used unchecked, so the name must come from this same spec.
const FrameSpec& frameNamed(const AtlasSpec& spec, const std::string& name) {
    return *std::find_if(spec.frames.begin(), spec.frames.end(),
                         [&](const FrameSpec& f) { return f.name == name; });
}
// Repeats every frame's outermost pixels one pixel out into the gap around it. A renderer that scales
// a frame with linear filtering reads half a texel beyond the rectangle; without this it blends in
// the transparent gap, and stretched middles and turned frame pieces show seams at their joins.
void extrudeEdges(cairo_surface_t* sheet, const std::vector<atlas::FrameRect>& frames) {
    cairo_surface_flush(sheet);
    // Cairo gives the stride in bytes and may pad rows, so pixels are addressed by stride / 4, not
    // by the width.
    const int stride = cairo_image_surface_get_stride(sheet) / 4;
    const int W = cairo_image_surface_get_width(sheet), H = cairo_image_surface_get_height(sheet);
    auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(sheet));
    for (const auto& r : frames)
        for (int y = r.y - 1; y <= r.y + r.height; ++y)
            for (int x = r.x - 1; x <= r.x + r.width; ++x) {
                if (x < 0 || y < 0 || x >= W || y >= H) continue;
                if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) continue;
                // Clamping finds the nearest pixel inside the frame. For x = 10 and width 5 the
                // loop runs from 9 to 15: 9 copies from 10, 15 from 14, and a corner of the ring
                // copies the frame's corner pixel. Frames need two free pixels between them for
                // each to have its own ring.
                const int sx = std::clamp(x, r.x, r.x + r.width - 1),
                          sy = std::clamp(y, r.y, r.y + r.height - 1);
                px[y * stride + x] = px[sy * stride + sx];
            }
    cairo_surface_mark_dirty(sheet);
}
}  // namespace

std::optional<atlas::Description> layoutAtlas(const AtlasSpec& spec, const Bucket& bucket,
                                              std::string* error) {
    const auto names = numberedNames(spec);
    std::vector<Size> sizes;
    for (const auto& n : names) sizes.push_back(frameSize(frameNamed(spec, n), bucket));
    Size wanted = spec.sheetSizes[bucket.index];
    std::vector<atlas::FrameRect> rects;
    // A width of zero or less means no fixed sheet size: the packer then picks the size, and this
    // step cannot fail for lack of room.
    if (wanted.width > 0) {
        auto packed = packInto(sizes, wanted);
        if (!packed) {
            if (error)
                *error = spec.name + " does not fit " + std::to_string(wanted.width) + "x" +
                         std::to_string(wanted.height) + " in " + bucket.name;
            return std::nullopt;
        }
        rects = *packed;
    } else {
        auto [size, packed] = packSmallest(sizes);
        wanted = size;
        rects = packed;
    }
    atlas::Description d;
    d.sheet.frames = rects;
    d.sheet.sheetContentWidth = wanted.width;
    d.sheet.sheetContentHeight = wanted.height;
    // Frame numbers start at 1, so the first name gets 1 and its rectangle is frames[0]; drawing
    // subtracts the 1 again.
    for (size_t i = 0; i < names.size(); ++i) d.frameIndex[names[i]] = static_cast<int>(i) + 1;
    return d;
}

bool buildAtlas(const AtlasSpec& spec, const Bucket& bucket, const std::filesystem::path& out,
                std::string* error) {
    auto d = layoutAtlas(spec, bucket, error);
    if (!d) return false;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, d->sheet.sheetContentWidth,
                                                        d->sheet.sheetContentHeight);
    cairo_t* cr = cairo_create(sheet);
    for (const auto& [name, number] : d->frameIndex) {
        const FrameSpec& f = frameNamed(spec, name);
        const atlas::FrameRect& r = d->sheet.frames[number - 1];
        // Each frame is drawn on its own surface, so nothing spills into a neighbour.
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, r.width, r.height);
        cairo_t* fc = cairo_create(s);
        // Frames draw in the spec's own units. One 100 wide with a 50 pixel rectangle is scaled by
        // 0.5; each axis has its own factor so that the drawing fills the rectangle exactly.
        cairo_scale(fc, double(r.width) / f.width, double(r.height) / f.height);
        FrameCanvas canvas{fc, double(f.width), double(f.height), r.width, r.height, bucket};
        f.draw(canvas);
        cairo_destroy(fc);
        cairo_set_source_surface(cr, s, r.x, r.y);
        cairo_paint(cr);
        cairo_surface_destroy(s);
    }
    cairo_destroy(cr);
    // Must follow the drawing of all frames, since it copies finished edge pixels, and come before
    // the picture is written.
    extrudeEdges(sheet, d->sheet.frames);
    // When the picture cannot be written the description is not attempted; when only the
    // description fails, the new picture stays on disk. The sheet is released either way.
    bool ok = content::writePng(sheet, out / atlas::imagePath(bucket.name, spec.name), error) &&
              content::writeFileAtomically(out / atlas::descriptionPath(bucket.name, spec.name),
                                           atlas::toJson(*d), error);
    cairo_surface_destroy(sheet);
    return ok;
}

}  // namespace art
