// zorvel-content: checks the content sources and builds the game database, the level pictures and
// their thumbnails, the text table and the shipped pages.
//
//   zorvel-content check  --source ROOT [--cache DIR] [--assets DIR]
//   zorvel-content build  --source ROOT --cache DIR --out DIR
//   zorvel-content sheets --source ROOT --cache DIR --out ASSETS --sheets DIR
//   zorvel-content voices --source ROOT --sheet FILE  (the review sheet of what the voice says)
//   zorvel-content split  WORD ...      (prints the school syllables of each word)

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "content/db/contactSheets.h"
#include "content/db/contentBuild.h"
#include "content/db/contentCheck.h"
#include "content/db/syllables.h"
#include "content/db/voiceLines.h"

namespace fs = std::filesystem;
using namespace content;

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: zorvel-content check  --source ROOT [--cache DIR] [--assets DIR]\n"
                 "       zorvel-content build  --source ROOT --cache DIR --out DIR\n"
                 "       zorvel-content sheets --source ROOT --cache DIR --out ASSETS --sheets DIR\n"
                 "       zorvel-content voices --source ROOT --sheet FILE\n"
                 "       zorvel-content split  WORD ...\n");
    return 2;
}

// Prints every problem once and forgets the warnings; fails when any problem is an error.
int printProblems(std::vector<Problem>* problems) {
    for (const auto& p : *problems) std::fprintf(stderr, "%s\n", formatProblem(p).c_str());
    size_t errors = 0;
    for (const auto& p : *problems) errors += p.warning ? 0 : 1;
    if (errors) std::fprintf(stderr, "%zu content problem(s)\n", errors);
    problems->clear();
    return errors ? 1 : 0;
}

// Reads and checks the sources; the emoji package is asked only about the code points in use.
std::vector<Problem> readAndCheck(const ToolPaths& paths, ContentSet* content) {
    std::vector<Problem> problems;
    *content = readContent(paths.sourceDir / "content", "content/", &problems);
    std::string why;
    auto dir = emojiAssetsDir(paths, &why);
    if (!dir) {
        problems.push_back(
            {{"tools/content/third_party/package.json", 0}, "emoji pictures unavailable: " + why});
        return problems;
    }
    auto exists = [&](const std::string& cp) { return fs::exists(*dir / (cp + ".webp")); };
    std::vector<Problem> more = checkContent(*content, exists);
    problems.insert(problems.end(), more.begin(), more.end());
    return problems;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    std::string command = argv[1];
    if (command == "split") {
        for (int i = 2; i < argc; ++i) {
            std::string joined;
            for (const auto& s : schoolSyllables(argv[i])) joined += (joined.empty() ? "" : "*") + s;
            std::printf("%s\t%s\n", argv[i], joined.c_str());
        }
        return 0;
    }
    std::map<std::string, std::string> args;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strncmp(argv[i], "--", 2) != 0) return usage();
        args[argv[i] + 2] = argv[i + 1];
    }
    if (!args.count("source")) return usage();
    ToolPaths paths;
    paths.sourceDir = args["source"];
    paths.cacheDir = args.count("cache") ? fs::path(args["cache"]) : paths.sourceDir / ".cache/content";
    paths.outputDir = args.count("out") ? fs::path(args["out"]) : fs::path();

    ContentSet content;
    std::vector<Problem> problems = readAndCheck(paths, &content);
    if (command == "check") {
        std::printf("%s", difficultyReport(content).c_str());
        if (args.count("assets")) {
            std::vector<Problem> more = checkPictures(content, args["assets"]);
            problems.insert(problems.end(), more.begin(), more.end());
            more = checkVoices(voiceItems(content), args["assets"]);
            problems.insert(problems.end(), more.begin(), more.end());
        }
        return printProblems(&problems);
    }
    if (command == "voices") {
        if (!args.count("sheet")) return usage();
        std::string error;
        if (!writeFileAtomically(args["sheet"], voiceReviewSheet(content, {1, 2}), &error)) {
            std::fprintf(stderr, "zorvel-content: %s\n", error.c_str());
            return 1;
        }
        std::printf("voice review sheet: %s\n", args["sheet"].c_str());
        return printProblems(&problems);
    }
    if (command == "build" || command == "sheets") {
        if (paths.outputDir.empty()) return usage();
        if (printProblems(&problems) != 0) return 1;
        std::string error;
        if (command == "build") {
            BuildOptions options{paths, paths.sourceDir / "content"};
            BuildReport report;
            if (!buildContent(content, options, &report, &problems, &error)) {
                std::fprintf(stderr, "zorvel-content: %s\n", error.c_str());
                return 1;
            }
            if (printProblems(&problems) != 0) return 1;
        } else {
            // Sheets show the pictures as built; the build must have run first.
            problems = checkPictures(content, paths.outputDir);
            if (printProblems(&problems) != 0) return 1;
            if (!args.count("sheets")) return usage();
            PictureRenderer renderer(paths);
            LayoutMap layouts = layoutAll(content, renderer);
            fs::create_directories(args["sheets"]);
            if (!writeContactSheets(content, layouts, paths.outputDir, args["sheets"], &error)) {
                std::fprintf(stderr, "zorvel-content: %s\n", error.c_str());
                return 1;
            }
        }
        return 0;
    }
    return usage();
}
