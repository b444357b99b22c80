#pragma once
// Draws the level pictures (a backdrop with the level's things, soft shadows beneath them) and their
// square thumbnails, from the pinned emoji art.

#include <cairo.h>

#include <map>
#include <memory>
#include <string>

#include "content/common/contentCommon.h"
#include "content/db/levelLayout.h"

namespace content {

// Emoji pictures, their shapes and shadows, loaded once per run.
class PictureRenderer {
public:
    explicit PictureRenderer(ToolPaths paths) : paths_(std::move(paths)) {}
    ~PictureRenderer();
    PictureRenderer(const PictureRenderer&) = delete;
    PictureRenderer& operator=(const PictureRenderer&) = delete;

    // The shape of a code point; an empty shape when the picture cannot be loaded (see error()).
    const ThingShape& shape(const std::string& codepoint);
    // The picture of a level from its layout. The caller destroys the surface.
    cairo_surface_t* render(const LevelLayout& layout, const std::string& backdrop, uint64_t seed);
    // A square crop of a level picture around its things, `side` pixels a side.
    static cairo_surface_t* thumbnail(cairo_surface_t* picture, const LevelLayout& layout, int side);

    const std::string& error() const { return error_; }

private:
    struct Art {
        cairo_surface_t* picture = nullptr;
        cairo_surface_t* shadow = nullptr;  // blurred opacity, padded
        ThingShape shape;
    };
    Art& art(const std::string& codepoint);

    ToolPaths paths_;
    std::map<std::string, Art> art_;
    std::string error_;
};

}  // namespace content
