#include "content/art/atlasBuilder.h"

#include <algorithm>

#include "content/common/contentCommon.h"

namespace art {

std::vector<std::string> numberedNames(const AtlasSpec& spec) {
    std::vector<std::string> names;
    for (const auto& f : spec.frames) names.push_back(f.name);
    std::sort(names.begin(), names.end(), atlas::frameNameLess);
    return names;
}

namespace {
const FrameSpec& frameNamed(const AtlasSpec& spec, const std::string& name) {
    return *std::find_if(spec.frames.begin(), spec.frames.end(),
                         [&](const FrameSpec& f) { return f.name == name; });
}
}  // namespace

std::optional<atlas::Description> layoutAtlas(const AtlasSpec& spec, const Bucket& bucket,
                                              std::string* error) {
    const auto names = numberedNames(spec);
    std::vector<Size> sizes;
    for (const auto& n : names) sizes.push_back(frameSize(frameNamed(spec, n), bucket));
    Size wanted = spec.sheetSizes[bucket.index];
    std::vector<atlas::FrameRect> rects;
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
        cairo_scale(fc, double(r.width) / f.width, double(r.height) / f.height);
        FrameCanvas canvas{fc, double(f.width), double(f.height), r.width, r.height, bucket};
        f.draw(canvas);
        cairo_destroy(fc);
        cairo_set_source_surface(cr, s, r.x, r.y);
        cairo_paint(cr);
        cairo_surface_destroy(s);
    }
    cairo_destroy(cr);
    bool ok = content::writePng(sheet, out / atlas::imagePath(bucket.name, spec.name), error) &&
              content::writeFileAtomically(out / atlas::descriptionPath(bucket.name, spec.name),
                                           atlas::toJson(*d), error);
    cairo_surface_destroy(sheet);
    return ok;
}

}  // namespace art
