#pragma once
// The content build: level pictures and thumbnails, "zorvel.db", "texts.json" and the shipped pages,
// into the asset tree. Pictures come from a cache keyed by their inputs, and an unchanged content
// set costs only the time to see that nothing changed.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "content/common/contentCommon.h"
#include "content/db/contentSources.h"
#include "content/db/databaseBuilder.h"
#include "content/db/levelPictures.h"

namespace content {

struct BuildOptions {
    ToolPaths paths;
    std::filesystem::path contentDir;
    int jpegQuality = 80;
    int thumbnailSide = 384;
    int threads = 0;  // 0: one per processor
};

struct BuildReport {
    bool upToDate = false;  // nothing changed since the last build of the same output
    int rendered = 0;       // pictures drawn in this run
    int fromCache = 0;      // pictures taken from the cache
    std::uintmax_t pictureBytes = 0;
    int voicesMade = 0;  // voice files synthesised in this run (the rest came from the cache)
};

// Layouts of every level, measured from the emoji shapes.
LayoutMap layoutAll(const ContentSet& content, PictureRenderer& renderer);

// Builds everything; problems of the finished pictures land in `problems`, a failure in `error`.
bool buildContent(const ContentSet& content, const BuildOptions& options, BuildReport* report,
                  std::vector<Problem>* problems, std::string* error);

// The licence texts of the third-party fonts and pictures (licenses/ of the repository, without its
// README), shipped under docs/licenses/ for the licences page to link to.
std::vector<std::filesystem::path> licenceTexts(const std::filesystem::path& sourceDir);

// File names of a level's picture and thumbnail inside the asset tree.
std::string levelPicturePath(int pack, int level);
std::string levelThumbnailPath(int pack, int level);

}  // namespace content
