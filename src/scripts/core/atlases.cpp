/*
 * Loads atlas descriptions with their image sheets and makes pictures by frame name. `loadAtlases`
 * walks the list of atlas names and the slot table side by side, and `loadAtlas` reads one entry.
 * Each sheet is stored with a pointer to its own description, against which `newSprite` later
 * looks names up, so pictures show only once their sheet is loaded.
 */
#include "scripts/core/atlases.h"

#include "platform/files.h"

namespace zorvel {

namespace {
// Turns a missing file into AtlasLoadError, so absent and broken files reach the caller as one
// error type.
std::filesystem::path requireAtlasFile(const std::string& relative) {
    try {
        return engine::requireAsset(relative);
    } catch (const engine::MissingAssetError& e) {
        throw AtlasLoadError(e.what());
    }
}

// The registry's atlas fields of the game-wide values, in loading order.
struct AtlasSlot {
    const atlas::Description* GameValues::*info;
    GameValues::Sheet GameValues::*sheet;
};
// The order matters: entry i receives the atlas named at index i of `atlasNames()`, so swapped
// lines would put one atlas into another's fields.
const AtlasSlot kSlots[] = {
    {&GameValues::gameSpriteInfo, &GameValues::gameSpritesSprSheet},
    {&GameValues::menuSpriteInfo, &GameValues::menuSpritesSprSheet},
    {&GameValues::dialogSpriteInfo, &GameValues::dialogSpritesSprSheet},
    {&GameValues::packsSpriteInfo, &GameValues::packsSpritesSprSheet},
    {&GameValues::packsWholeSpriteInfo, &GameValues::packsWholeSpritesSprSheet},
    {&GameValues::tutorialSpriteInfo, &GameValues::tutorialSpritesSprSheet},
    {&GameValues::promoSpriteInfo, &GameValues::promoSpritesSprSheet},
    {&GameValues::animationsSpriteInfo, &GameValues::animationsSpritesSprSheet},
    {&GameValues::themesInfo, &GameValues::themesSprSheet},
};
}  // namespace

std::shared_ptr<const engine::ImageSheet> loadAtlas(const std::string& bucket, const std::string& atlasName) {
    std::string descriptionFile = atlas::descriptionPath(bucket, atlasName);
    std::filesystem::path full = requireAtlasFile(descriptionFile);
    const auto text = engine::readWholeFile(full);
    std::string error = text ? "" : "cannot be read";
    auto description = text ? atlas::fromJson(*text, &error) : std::nullopt;
    if (!description) throw AtlasLoadError("broken atlas description " + full.string() + ": " + error);

    std::string imageFile = atlas::imagePath(bucket, atlasName);
    // Called for its throw alone: a missing image stops the load before a sheet is made for it.
    requireAtlasFile(imageFile);
    return std::make_shared<const engine::ImageSheet>(imageFile, std::move(*description));
}

void loadAtlases(GameValues& values) {
    const auto& names = atlas::atlasNames();
    static_assert(std::size(kSlots) == 9);
    for (size_t i = 0; i < names.size() && i < std::size(kSlots); ++i) {
        auto sheet = loadAtlas(values.bucket, names[i]);
        values.*(kSlots[i].sheet) = sheet;
        // Points to the description held by the sheet stored just above, so the two fields must be
        // replaced together.
        values.*(kSlots[i].info) = &sheet->description();
    }
}

const atlas::Sheet& getSheet(const atlas::Description& description) {
    return description.sheet;
}

std::optional<int> getFrameIndex(const atlas::Description& description, const std::string& name) {
    return description.frameNumber(name);
}

std::shared_ptr<engine::Image> newSprite(engine::Group* parent,
                                         const std::shared_ptr<const engine::ImageSheet>& sheet,
                                         const std::string& frameName, double width, double height,
                                         const atlas::Description* info) {
    if (!info && sheet) info = &sheet->description();
    // Frame numbers start at 1, so 0 marks an unknown name. The range test below also turns away a
    // number from `info` that this sheet does not have.
    int frame = info ? getFrameIndex(*info, frameName).value_or(0) : 0;
    if (sheet && frame >= 1 && frame <= sheet->frameCount())
        return engine::newImage(parent, sheet, frame, width, height);
    // The engine's factory refuses an unknown frame; a frameless image keeps the layout intact.
    auto image = std::make_shared<engine::Image>();
    image->sheet = sheet;
    image->width = width;
    image->height = height;
    if (parent) parent->insert(image);
    return image;
}

}  // namespace zorvel
