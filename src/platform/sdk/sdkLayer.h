#pragma once
// The layer the desktop SDKs draw on: a group on the stage above every scene and overlay, as a
// phone's own advert and game-services screens cover the game. Also the texts those screens show.

#include <functional>
#include <string>

#include "platform/display.h"

namespace engine::sdk {

// The layer, attached to the app's stage and brought to the front.
Group& sdkLayer();
// A full-screen rectangle in the layer that takes every touch, so nothing beneath reacts.
std::shared_ptr<RectShape> newTouchVeil(Group& parent, double alpha);

// The desktop SDKs' own screens take their texts from the game's text table through this.
using TextLookup = std::function<std::string(const std::string& key)>;
void setSdkTexts(TextLookup lookup);
std::string sdkText(const std::string& key);

// The visible screen in content units.
double screenW();
double screenH();

}  // namespace engine::sdk
