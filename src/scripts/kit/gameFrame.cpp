/*
 * Finds frames by name in the game atlas held by gv(). Drawing throws when the atlas or the frame
 * is missing, so the atlas must be loaded before a picture is made. Measuring a width gives 0
 * without an atlas, so a layout gets no warning from it.
 */
#include "scripts/kit/gameFrame.h"

#include <stdexcept>

#include "scripts/core/atlases.h"
#include "scripts/core/f.h"
#include "scripts/core/gv.h"

namespace zorvel {

std::shared_ptr<engine::Image> newGameFrame(engine::Group* parent, const std::string& frameName, double width,
                                            double height) {
    const auto& values = gv();
    if (!values.gameSpritesSprSheet || !values.gameSpriteInfo)
        throw std::runtime_error("the game atlas is not loaded (frame " + frameName + ")");
    auto index = getFrameIndex(*values.gameSpriteInfo, frameName);
    if (!index) throw std::runtime_error("the game atlas has no frame " + frameName);
    auto image = engine::newImage(parent, values.gameSpritesSprSheet, *index, width, height);
    image->name = frameName;
    return image;
}

double gameFrameWidth(const std::string& frameName, double height) {
    const auto* info = gv().gameSpriteInfo;
    return info ? f().getSpriteW(*info, frameName, height) : 0;
}

}  // namespace zorvel
