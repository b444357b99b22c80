#pragma once
// The atlases at run time: the nine descriptions of the chosen bucket loaded with their sheets,
// and pictures drawn by atlas and frame name.

#include <memory>
#include <optional>
#include <string>

#include "common/atlasDescription.h"
#include "platform/display.h"
#include "platform/system.h"
#include "scripts/core/gv.h"

namespace zorvel {

// An atlas file that is missing or does not decode; the message names the file. The app's
// start-up reports it like any other missing asset.
class AtlasLoadError : public engine::MissingAssetError {
public:
    using engine::MissingAssetError::MissingAssetError;
};

// Loads the nine atlases of `values.bucket` in registry order into the atlas fields of `values`.
// A missing or broken atlas file stops the start with a message naming the file.
void loadAtlases(GameValues& values);

// One atlas of one bucket: its description read from the asset tree and the sheet made for its
// image. Throws AtlasLoadError naming the file that is missing or broken.
std::shared_ptr<const engine::ImageSheet> loadAtlas(const std::string& bucket, const std::string& atlasName);

// What the platform's image-sheet loader is given for an atlas.
const atlas::Sheet& getSheet(const atlas::Description& description);
// The frame number of a name, or nothing for a name the atlas does not have.
std::optional<int> getFrameIndex(const atlas::Description& description, const std::string& name);

// A picture of the named frame sized width x height in content units, on top of `parent` when
// one is given. The frame is looked up in `info`, or in the sheet's own description when that is
// null. A name the atlas lacks (or no sheet) gives an image of no frame, which draws nothing.
std::shared_ptr<engine::Image> newSprite(engine::Group* parent,
                                         const std::shared_ptr<const engine::ImageSheet>& sheet,
                                         const std::string& frameName, double width, double height,
                                         const atlas::Description* info = nullptr);

}  // namespace zorvel
