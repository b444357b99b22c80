#pragma once
// The named colours of the interface and their conversion to the 0-1 components the platform
// draws with.

#include <array>

#include "platform/geometry.h"

namespace zorvel {

// Red, green and blue on a 0-255 scale (`black` alone is already on the 0-1 scale).
using ColorComponents = std::array<double, 3>;

// The colour table, shared by every screen.
struct Colors {
    ColorComponents black{0, 0, 0};
    ColorComponents textColor{255, 253, 202};
    ColorComponents bananaText{255, 239, 29};
    ColorComponents borderFill{28, 156, 155};
    ColorComponents borderFillDailyPuzzle{93, 91, 138};
    ColorComponents borderHelpMessage{249, 248, 197};
    ColorComponents borderShadow{0, 79, 98};
    ColorComponents pausePromoBg{27, 48, 44};
    ColorComponents wordCellSelection{68, 0, 0};
    ColorComponents wordCellGuess{27, 152, 152};
    ColorComponents wordPanelText{108, 46, 0};
    ColorComponents notifCircleColor{247, 62, 59};
    // The celebration's confetti, bright on the picture and on the grass.
    std::array<ColorComponents, 5> confetti{
        {{255, 214, 10}, {255, 92, 92}, {72, 196, 255}, {126, 226, 92}, {255, 255, 255}}};
};

const Colors& colors();

// Each component divided by 255; a component of 0 or less gives 0. Opaque.
engine::Color colConv(const ColorComponents& color);
// The same three fractions as a list.
ColorComponents colConvArr(const ColorComponents& color);

}  // namespace zorvel
