# The SQLite seam of the platform layer: the only code that includes sqlite3.h.
# Where a commit reaches lasting storage: SQLite's own sync on the desktop, the browser's storage
# in the web build.
if(EMSCRIPTEN)
    set(zorvel_durability src/platform/web/webStorage.cpp)
else()
    set(zorvel_durability src/platform/durability.cpp)
endif()
add_library(zorvel_database STATIC src/platform/database.cpp ${zorvel_durability})
zorvel_defaults(zorvel_database)
target_link_libraries(zorvel_database PRIVATE SQLite::SQLite3)
set_property(GLOBAL APPEND PROPERTY ZORVEL_GAME_LIBS zorvel_database)
