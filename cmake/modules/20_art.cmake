# The art half of the content tool: the shared content library, the `zorvel-art` program that draws
# every atlas, picture, font and sound into the asset tree, its tests, contact sheets and benchmark.
pkg_check_modules(ART_DEPS REQUIRED IMPORTED_TARGET cairo libwebp libjpeg libpng)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)

# Shared by both content programs (art and database): emoji access, image files, digests, atomic writes.
add_library(zorvel_content_common STATIC tools/content/common/contentCommon.cpp)
zorvel_tool_defaults(zorvel_content_common)
target_link_libraries(zorvel_content_common PUBLIC PkgConfig::ART_DEPS OpenSSL::Crypto zorvel_common)
