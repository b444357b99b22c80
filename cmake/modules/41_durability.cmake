# Storage that outlives kills, full disks and a second copy of the game: whole-file writes and
# the data directory's lock beside the database seam, used by the desktop services as well.
target_sources(zorvel_database PRIVATE ${PROJECT_SOURCE_DIR}/src/platform/storage.cpp)
target_link_libraries(zorvel_sdk PUBLIC zorvel_database)
