# The SQLite seam of the platform layer: the only code that includes sqlite3.h.
add_library(zorvel_database STATIC src/platform/database.cpp)
zorvel_defaults(zorvel_database)
target_link_libraries(zorvel_database PRIVATE SQLite::SQLite3)
set_property(GLOBAL APPEND PROPERTY ZORVEL_GAME_LIBS zorvel_database)
