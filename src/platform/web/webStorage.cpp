#include <emscripten.h>

#include "platform/durability.h"

namespace engine {

// The page (zorvel-page.js) copies the data folder into IndexedDB; requests made while a copy
// is under way are joined into one more copy after it, so none is lost and none piles up.
void storageWritten() {
    EM_ASM({
        if (Module.persistData) Module.persistData();
    });
}

bool writeAheadLogAvailable() {
    return false;
}

}  // namespace engine
