/*
 * Holds one picture in a group; after deleteSelf the group is null and a second call does nothing.
 */
#include "scripts/game/bg.h"

namespace zorvel {

bg::bg(Options o) : group_(engine::newGroup()) {
    auto image = engine::newImage(group_.get(), pictureFile(o.gameType), o.W, o.H);
    image->name = "bg";
}

void bg::deleteSelf() {
    if (group_) group_->removeSelf();
    group_.reset();
}

}  // namespace zorvel
