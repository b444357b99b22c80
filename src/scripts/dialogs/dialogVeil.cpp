/*
 * The fill is opaque and the see-through look comes from the object's alpha alone, so fading the
 * veil needs no change of colour.
 */
#include "scripts/dialogs/dialogVeil.h"

#include "scripts/core/colors.h"
#include "scripts/core/gv.h"

namespace zorvel {

std::shared_ptr<engine::RectShape> newDialogVeil(engine::Group& parent) {
    const GameValues& values = gv();
    auto veil = engine::newRect(&parent, values.HW, values.HH, values.W, values.H);
    const auto& black = colors().black;
    veil->fill = {black[0], black[1], black[2], 1};
    veil->alpha = 0.7;
    veil->name = "veil";
    return veil;
}

}  // namespace zorvel
