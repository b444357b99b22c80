// The build itself: the same sources give the same database file, an unchanged set rebuilds from
// the cache in no time, and a change reaches the output.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/db/contentBuild.h"
#include "content/db/contentCheck.h"
#include "contentFixture.h"

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

content::ContentSet load(const fixture::ContentFixture& f) {
    std::vector<content::Problem> problems;
    content::ContentSet set = content::readContent(f.contentDir(), "content/", &problems);
    EXPECT_TRUE(problems.empty());
    return set;
}

TEST(ContentBuild, SameSourcesGiveTheSameDatabaseBytes) {
    fixture::ContentFixture f;
    content::ContentSet set = load(f);
    content::LayoutMap layouts;
    for (const auto& lv : set.levels) {
        content::LevelLayout layout;
        layout.width = 1000, layout.height = 500, layout.complete = true;
        for (const auto& w : lv.words) layout.things.push_back({w, "", 0, 0, 100, 333.333, 111.111, false});
        layouts[{lv.pack, lv.level}] = layout;
    }
    std::string error;
    ASSERT_TRUE(content::buildDatabase(set, layouts, f.root() / "a.db", &error)) << error;
    ASSERT_TRUE(content::buildDatabase(set, layouts, f.root() / "b.db", &error)) << error;
    EXPECT_EQ(readAll(f.root() / "a.db"), readAll(f.root() / "b.db"));
    EXPECT_FALSE(fs::exists(f.root() / "a.db.tmp"));
    // Marks are rounded, so float noise never changes the file.
    EXPECT_DOUBLE_EQ(content::storedFraction(333.333, 1000), 0.3333);
    // A level without a layout is an error, and no file appears.
    layouts.erase({2, 1});
    EXPECT_FALSE(content::buildDatabase(set, layouts, f.root() / "c.db", &error));
    EXPECT_FALSE(fs::exists(f.root() / "c.db"));
}

TEST(ContentBuild, CachedRebuildAndChangedContent) {
    fixture::ContentFixture f;
    // A private picture cache, so earlier runs cannot have drawn these pictures; the emoji package
    // comes from the shared cache.
    fs::path cache = f.root() / "cache";
    fs::create_directories(cache);
    for (const auto& entry : fs::directory_iterator(fs::path(ZORVEL_SOURCE_DIR) / ".cache/content"))
        if (entry.path().filename().string().rfind("npm-", 0) == 0)
            fs::create_directory_symlink(entry.path(), cache / entry.path().filename());
    content::ToolPaths paths{ZORVEL_SOURCE_DIR, cache, f.root() / "assets"};
    content::BuildOptions options{paths, f.contentDir()};
    auto build = [&](content::BuildReport* report) {
        content::ContentSet set = load(f);
        std::vector<content::Problem> problems;
        std::string error;
        bool ok = content::buildContent(set, options, report, &problems, &error);
        EXPECT_TRUE(ok) << error;
        EXPECT_TRUE(problems.empty());
    };
    content::BuildReport first, second, third;
    build(&first);
    EXPECT_FALSE(first.upToDate);
    EXPECT_EQ(first.rendered, 3);
    for (const char* item : {"zorvel.db", "texts.json", "docs/privacy_ru.html", "images/pack1/img_1-2.jpg",
                             "images/pack2_cut/img_2-1.jpg", "docs/licenses/font-comfortaa.copyright",
                             "docs/licenses/Apache-2.0.txt"})
        EXPECT_TRUE(fs::exists(paths.outputDir / item)) << item;
    for (const auto& entry : fs::directory_iterator(paths.outputDir))
        EXPECT_EQ(entry.path().filename().string().rfind(".content-staging", 0), std::string::npos)
            << "staging left behind";

    build(&second);
    EXPECT_TRUE(second.upToDate);

    // A new caption changes the database but no picture; a new word redraws only its level.
    std::string dbBefore = readAll(paths.outputDir / "zorvel.db");
    f.replace("levels/pack1.tsv", "Второй\tgarden\tлимон морковь яблоко груша",
              "Другой\tgarden\tлимон морковь банан груша");
    build(&third);
    EXPECT_FALSE(third.upToDate);
    EXPECT_EQ(third.rendered, 1);
    EXPECT_EQ(third.fromCache, 2);
    EXPECT_NE(readAll(paths.outputDir / "zorvel.db"), dbBefore);
}

}  // namespace
