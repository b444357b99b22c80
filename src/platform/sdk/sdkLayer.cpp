/*
 * Creates one group on first use and hands it out again on every later call, putting it back on
 * the current stage and in front each time. Texts pass through a lookup function that has to be
 * installed first.
 */
#include "platform/sdk/sdkLayer.h"

#include "platform/app.h"
#include "platform/system.h"

namespace engine::sdk {

namespace {
TextLookup& lookup() {
    static TextLookup l;
    return l;
}
}  // namespace

Group& sdkLayer() {
    static auto* holder = new GroupPtr;  // kept to the very end, like the stage
    GroupPtr& layer = *holder;
    if (!layer) {
        layer = newGroup();
        layer->name = "sdkLayer";
    }
    Group& stage = app().stage();
    // The group outlives any one stage, so its parent is compared on every call.
    if (layer->parent() != &stage) stage.insert(layer);
    layer->toFront();
    return *layer;
}

std::shared_ptr<RectShape> newTouchVeil(Group& parent, double alpha) {
    auto veil = newRect(&parent, screenW() / 2, screenH() / 2, screenW(), screenH());
    veil->fill = Color{0, 0, 0, 1};
    veil->alpha = alpha;
    veil->onTouch = [](const TouchEvent&) { return true; };
    return veil;
}

void setSdkTexts(TextLookup l) {
    lookup() = std::move(l);
}

std::string sdkText(const std::string& key) {
    // Without a lookup every text is empty; calling an empty std::function would throw.
    return lookup() ? lookup()(key) : std::string();
}

double screenW() {
    return sys().screen().contentWidth;
}
double screenH() {
    return sys().screen().contentHeight;
}

}  // namespace engine::sdk
