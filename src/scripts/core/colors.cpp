/*
 * Keeps one shared colour table and scales 0-255 components to fractions, to which `colConv` adds
 * full opacity.
 */
#include "scripts/core/colors.h"

namespace zorvel {

const Colors& colors() {
    static const Colors table;
    return table;
}

ColorComponents colConvArr(const ColorComponents& color) {
    ColorComponents out{};
    // 51 gives 0.2.
    for (size_t i = 0; i < out.size(); ++i) out[i] = color[i] > 0 ? color[i] / 255.0 : 0.0;
    return out;
}

engine::Color colConv(const ColorComponents& color) {
    ColorComponents c = colConvArr(color);
    return {c[0], c[1], c[2], 1};
}

}  // namespace zorvel
