#include "platform/durability.h"

namespace engine {

// SQLite's own sync has already put the commit on disk.
void storageWritten() {}

bool writeAheadLogAvailable() {
    return true;
}

}  // namespace engine
