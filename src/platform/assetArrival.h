#pragma once
// Files of the asset tree that come after the start. The desktop has the whole tree from its
// first frame; the web page fetches the level photographs and the music only when the game first
// asks for them, so whatever needs such a file asks for it first and waits while it is on its way.

#include <string>

namespace engine {

enum class Arrival {
    Here,         // can be opened now
    Coming,       // being fetched: ask again later (asking again costs nothing)
    Unavailable,  // cannot come now (offline and never fetched); a later ask tries again
};

// Asks for a resource-relative file of the asset tree (a file the platform does not bring later,
// or an absolute path, is Here: opening it says whether it is there).
Arrival askForAsset(const std::string& file);
// True for a file the platform brings later and does not have yet; nothing is fetched.
bool comesLater(const std::string& file);

}  // namespace engine
