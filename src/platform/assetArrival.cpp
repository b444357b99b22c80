#include "platform/assetArrival.h"

namespace engine {

// The installed asset tree is complete: a file missing from it is the error it always was, which
// the code that opens it reports.
Arrival askForAsset(const std::string&) {
    return Arrival::Here;
}

bool comesLater(const std::string&) {
    return false;
}

}  // namespace engine
