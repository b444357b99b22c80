#pragma once
// The scenes the things of a level stand in: a table top, a meadow, a shelf, a street ... drawn
// flat and calm so that the things stay the clearest part of the picture. Backdrops draw no
// object a player could take for a word (no sun, no clouds, no trees with a shape to name).

#include <cairo.h>

#include <string>

#include "content/db/levelLayout.h"

namespace content {

// Paints backdrop `name` over the whole w x h area; `random` varies small details per level.
void drawBackdrop(cairo_t* cr, const std::string& name, int w, int h, StableRandom& random);

}  // namespace content
