// The content tool against bytes that are not UTF-8: the readers report the line and leave it
// out, and a build that fails for any reason leaves no staging directory behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "content/db/contentBuild.h"
#include "content/db/contentSources.h"
#include "contentFixture.h"

namespace {

namespace fs = std::filesystem;

TEST(ContentUtf8, LineThatIsNotUtf8IsAProblemAtItsLineAndIsLeftOut) {
    fixture::ContentFixture f;
    f.append("texts.tsv", "brokenKey\tBroken\t\xD0\xBF\xFF\n");
    const int line = f.lineOf("texts.tsv", "brokenKey");
    std::vector<content::Problem> problems;
    const content::ContentSet set = content::readContent(f.contentDir(), "content/", &problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].at.file, "content/texts.tsv");
    EXPECT_EQ(problems[0].at.line, line);
    EXPECT_NE(problems[0].message.find("UTF-8"), std::string::npos) << problems[0].message;
    EXPECT_TRUE(
        std::none_of(set.texts.begin(), set.texts.end(), [](const auto& t) { return t.key == "brokenKey"; }));
}

TEST(ContentUtf8, FailedBuildRemovesItsStaging) {
    fixture::ContentFixture f;
    fs::path cache = f.root() / "cache";
    fs::create_directories(cache);
    for (const auto& entry : fs::directory_iterator(fs::path(ZORVEL_SOURCE_DIR) / ".cache/content"))
        if (entry.path().filename().string().rfind("npm-", 0) == 0)
            fs::create_directory_symlink(entry.path(), cache / entry.path().filename());
    content::ToolPaths paths{ZORVEL_SOURCE_DIR, cache, f.root() / "assets"};
    content::BuildOptions options{paths, f.contentDir()};
    std::vector<content::Problem> problems;
    content::ContentSet set = content::readContent(f.contentDir(), "content/", &problems);
    ASSERT_TRUE(problems.empty());
    // Past the readers (as a set built in memory could be), a text the JSON encoder refuses.
    ASSERT_FALSE(set.texts.empty());
    set.texts[0].ru = "\xFF";
    content::BuildReport report;
    std::string error;
    bool threw = false;
    try {
        content::buildContent(set, options, &report, &problems, &error);
    } catch (const std::exception&) {
        threw = true;
    }
    EXPECT_TRUE(threw || !error.empty()) << "the build did not fail";
    ASSERT_TRUE(fs::exists(paths.outputDir));
    for (const auto& entry : fs::directory_iterator(paths.outputDir))
        EXPECT_EQ(entry.path().filename().string().rfind(".content-staging", 0), std::string::npos)
            << "staging left behind";
}

}  // namespace
