/*
 * Draws a text with a line beneath it and runs a callback when a touch ends on the text. The
 * callback sits in a shared pointer that the handler sees only weakly, so deleteSelf() disarms the
 * link by resetting it.
 */
#include "scripts/kit/textLink.h"

namespace zorvel {

textLink::textLink(Options o)
    : group_(engine::newGroup()), onTap_(std::make_shared<std::function<void()>>(std::move(o.onTap))) {
    engine::TextOptions t{.text = o.text,
                          .font = o.font,
                          .fontSize = o.fontSize,
                          .align = engine::TextAlign::Center,
                          .color = colConv(o.color)};
    text_ = o.embossed ? engine::newEmbossedText(group_.get(), t) : engine::newText(group_.get(), t);
    text_->name = o.name;
    const double w = text_->width;
    // Half a unit below the text, so the one-unit line touches its lower edge: a height of 20 puts
    // it at 10.5, covering 10 to 11.
    const double y = text_->height / 2 + 0.5;
    line_ = engine::newLine(group_.get(), {{-w / 2, y}, {w / 2, y}}, 1);
    line_->color = text_->color;

    std::weak_ptr<std::function<void()>> weak = onTap_;
    text_->onTouch = [weak](const engine::TouchEvent& e) {
        if (e.phase != engine::TouchPhase::Ended) return true;
        // Only a touch that ends on the text counts.
        if (!e.target || !e.target->containsContentPoint(e.pos)) return true;
        // The locked pointer keeps the function alive while it runs, even if it calls
        // deleteSelf().
        if (auto tap = weak.lock()) {
            auto keep = tap;
            if (*keep) (*keep)();
        }
        return true;
    };
    text_->touchEnabled = false;
}

void textLink::setEnabled(bool enabled) {
    text_->touchEnabled = enabled;
}

void textLink::deleteSelf() {
    text_->touchEnabled = false;
    onTap_.reset();
    group_->removeSelf();
}

}  // namespace zorvel
