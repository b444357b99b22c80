/*
 * Builds dialog buttons and stacks them in a centred column of equal sizes. The constructor first
 * settles a common label size for entries that set none, then hands each completed entry to
 * newDialogButton. It keeps the buttons so that they can be enabled and deleted together.
 */
#include "scripts/kit/buttonColumn.h"

#include <algorithm>

#include "scripts/core/colors.h"
#include "scripts/core/gv.h"

namespace zorvel {

// Measures once and scales in proportion: size 20 measuring 200 against a limit of 150 gives 15.
// Empty text or a limit of zero or less returns the size unchanged.
double fitFontSize(const std::string& text, const std::string& font, double fontSize, double maxWidth) {
    if (text.empty() || maxWidth <= 0) return fontSize;
    const double width = engine::textMeasurer().measure(text, font, fontSize, 0).width;
    return width > maxWidth ? fontSize * maxWidth / width : fontSize;
}

std::unique_ptr<oneFrameButton> newDialogButton(const DialogButtonOptions& o) {
    const GameValues& values = gv();
    oneFrameButton::Options b{.width = o.width,
                              .height = o.height,
                              .touchEndedFunc = o.onRelease,
                              .animation = "scaleUp",
                              .frame = SpriteFrame{.ss = values.dialogSpritesSprSheet,
                                                   .info = values.dialogSpriteInfo,
                                                   .name = o.picture,
                                                   .width = o.width,
                                                   .height = o.height},
                              .name = o.name};
    if (!o.label.empty()) {
        const std::string font = o.font.empty() ? values.neSkif : o.font;
        const double size = o.fontSize > 0 ? o.fontSize : 0.25 * o.width;
        b.label = oneFrameButton::Label{.label = o.label,
                                        .font = font,
                                        .fontSize = fitFontSize(o.label, font, size, 0.85 * o.width),
                                        .fontColor = colors().textColor};
    }
    return std::make_unique<oneFrameButton>(std::move(b));
}

buttonColumn::buttonColumn(Options o) : group_(engine::newGroup()) {
    const size_t n = o.buttons.size();
    // The empty column is handled apart because n - 1 would wrap around in size_t.
    height_ = n == 0 ? 0 : static_cast<double>(n) * o.height + static_cast<double>(n - 1) * o.gap;
    // One label size for the whole column: the size at which the longest label fits.
    double shared = 0.45 * o.height;
    for (const auto& entry : o.buttons) {
        const std::string font = entry.font.empty() ? gv().neSkif : entry.font;
        // The running size is also the starting size for the next label, so it can only go down
        // from 0.45 of the height.
        shared = std::min(shared, fitFontSize(entry.label, font, shared, 0.85 * o.width));
    }
    // Three buttons 40 high with gaps of 10 make 140, so the centres fall at -50, 0 and 50.
    double y = -height_ / 2 + o.height / 2;
    for (auto& entry : o.buttons) {
        entry.width = o.width;
        entry.height = o.height;
        if (entry.fontSize <= 0) entry.fontSize = shared;
        auto button = newDialogButton(entry);
        button->getImgGroup()->y = y;
        group_->insert(button->getImgGroup());
        buttons_.push_back(std::move(button));
        y += o.height + o.gap;
    }
}

void buttonColumn::setEnabled(bool enabled) {
    for (auto& b : buttons_) b->setEnabled(enabled);
}

void buttonColumn::deleteSelf() {
    for (auto& b : buttons_) {
        b->setEnabled(false);
        b->deleteSelf();
    }
    // After this setEnabled has no buttons left to act on.
    buttons_.clear();
    group_->removeSelf();
}

}  // namespace zorvel
