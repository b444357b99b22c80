#include <emscripten.h>

#include "platform/assetArrival.h"

namespace engine {

// The page (page.js) knows which files come later and fetches one the first time it is asked
// for, writing it into the asset tree: 0 here, 1 coming, 2 unavailable.
Arrival askForAsset(const std::string& file) {
    const int state = EM_ASM_INT(
        {
            if (!Module.zorvelAsset) return 0;
            return Module.zorvelAsset(UTF8ToString($0), true);
        },
        file.c_str());
    if (state == 1) return Arrival::Coming;
    if (state == 2) return Arrival::Unavailable;
    return Arrival::Here;
}

bool comesLater(const std::string& file) {
    return EM_ASM_INT(
               {
                   if (!Module.zorvelAsset) return 0;
                   return Module.zorvelAsset(UTF8ToString($0), false);
               },
               file.c_str()) != 0;
}

}  // namespace engine
