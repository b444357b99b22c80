/*
 * Creates the picture at the record's size, then copies its position, rotation, alpha and scale
 * onto the image unchanged.
 */
#include "scripts/kit/spriteFrame.h"

#include "scripts/core/atlases.h"

namespace zorvel {

std::shared_ptr<engine::Image> newSpriteFrame(engine::Group& group, const SpriteFrame& fr) {
    auto image = newSprite(&group, fr.ss, fr.name, fr.width, fr.height, fr.info);
    image->x = fr.x;
    image->y = fr.y;
    image->rotation = fr.rotation;
    image->alpha = fr.alpha;
    image->xScale = fr.xScale;
    image->yScale = fr.yScale;
    return image;
}

}  // namespace zorvel
