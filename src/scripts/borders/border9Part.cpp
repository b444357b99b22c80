/*
 * Builds the frame as the children of one group: a plain rectangle first, then eight atlas
 * pictures laid around the origin. `standardPieces` fills in only frame names, rotations and unit
 * scales, so the caller still sets size, border width, sheet and fill before constructing.
 */
#include "scripts/borders/border9Part.h"

#include "scripts/core/atlases.h"

namespace zorvel {

border9Part::Options border9Part::standardPieces(const std::string& cornerFrame,
                                                 const std::string& edgeFrame) {
    Options o;
    o.t = {edgeFrame, 0, 1, 1};
    o.b = {edgeFrame, 180, 1, 1};
    o.l = {edgeFrame, 270, 1, 1};
    o.r = {edgeFrame, 90, 1, 1};
    o.tl = {cornerFrame, 0, 1, 1};
    o.tr = {cornerFrame, 90, 1, 1};
    o.bl = {cornerFrame, -90, 1, 1};
    o.br = {cornerFrame, 180, 1, 1};
    return o;
}

border9Part::border9Part(const Options& o) : group_(engine::newGroup()) {
    const double h = o.borderW / 2;
    auto piece = [&](const Piece& p, double width, double height, double x, double y) {
        auto image = newSprite(group_.get(), o.ss, p.name, width, height, o.info);
        image->x = x;
        image->y = y;
        image->rotation = p.rotation;
        image->xScale = p.xScale;
        image->yScale = p.yScale;
    };

    // The centre reaches under the inner half of every edge, so no gap shows between them.
    auto centre = engine::newRect(group_.get(), 0, 0, o.W - o.borderW, o.H - o.borderW);
    centre->fill = {o.c.color[0], o.c.color[1], o.c.color[2], 1};

    // The pieces sit half a border inside the outer size, so their outer sides land on it: W = 200
    // and borderW = 20 give edgeX = 90, where a corner covers 80 to 100.
    const double edgeX = o.W / 2 - h;
    const double edgeY = o.H / 2 - h;
    piece(o.t, o.W - o.borderW, o.borderW, 0, -edgeY);
    piece(o.b, o.W - o.borderW, o.borderW, 0, edgeY);
    // Side edges take their length as width, since `standardPieces` turns the flat picture a
    // quarter.
    piece(o.l, o.H - o.borderW, o.borderW, -edgeX, 0);
    piece(o.r, o.H - o.borderW, o.borderW, edgeX, 0);
    piece(o.tl, o.borderW, o.borderW, -edgeX, -edgeY);
    piece(o.tr, o.borderW, o.borderW, edgeX, -edgeY);
    piece(o.bl, o.borderW, o.borderW, -edgeX, edgeY);
    piece(o.br, o.borderW, o.borderW, edgeX, edgeY);
}

}  // namespace zorvel
