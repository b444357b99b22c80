#pragma once
// Where the game's files reach lasting storage. On the desktop a database commit is on disk when
// SQLite returns. In a browser page files live in memory and are copied into the browser's
// storage: every finished write asks for that copy at once.

#include <string>

namespace engine {

// A database write was committed; it must reach lasting storage before the player can lose it.
void storageWritten();
// Whether SQLite's write-ahead log (with its shared-memory index) works on this platform's files.
bool writeAheadLogAvailable();

}  // namespace engine
