#include "scenes/overlay/help5.h"

#include "scripts/core/gv.h"
#include "scripts/kit/helpBubble.h"

namespace zorvel {

std::unique_ptr<engine::Scene> newHelp5() {
    return std::make_unique<helpOverlay>(helpOverlay::Options{
        .bubble = {.W = 0.8, .H = 0.24, .textKey = "HelpText5", .pointer = HelpPointer::up},
        .layer = helpOverlay::Layer::dimListening,
        .back = helpOverlay::Back::close,
        // Its top edge at the picture's centre (`cy`), the pointer up into the picture.
        .place = [](const engine::Params& params, const helpBubble& bubble) {
            const double cy = numberParam(params, "cy", gv().H / 2);
            return engine::Point{gv().W / 2, cy + bubble.height() / 2};
        }});
}

}  // namespace zorvel
