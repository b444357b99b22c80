// The screenshot tour as a test: tests/tour/tour.txt played through the game binary at each of
// the tour's screen sizes into tour/<size>/ of the build tree, with its contact sheet, as
// `make tour` writes it. Every picture the script names must come out at the screen's size and
// show something (not one flat colour), each is named after the screen a dump finds on show when
// it is taken (NN_<screen>[_more].png), and together they show every screen the game registers.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "../support/childWait.h"
#include "../support/gameProcess.h"
#include "../support/levelPlayer.h"
#include "../support/screenList.h"

namespace {

namespace fs = std::filesystem;

const fs::path kScript = fs::path(ZORVEL_SOURCE_DIR) / "tests" / "tour" / "tour.txt";

struct Line {
    int number = 0;
    std::string text;
};

std::vector<Line> scriptLines() {
    std::ifstream in(kScript);
    std::vector<Line> out;
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) {
        const auto first = text.find_first_not_of(" \t\r");
        if (first == std::string::npos || text[first] == '#') continue;
        const auto last = text.find_last_not_of(" \t\r");
        out.push_back({n, text.substr(first, last - first + 1)});
    }
    return out;
}

// The screen a picture is named after: the part of "NN_<screen>[_more].png" after the number.
std::string screenOfFile(const std::string& file) {
    const std::string stem = fs::path(file).stem().string();
    const auto from = stem.find('_');
    if (from == std::string::npos) return "";
    const auto to = stem.find('_', from + 1);
    return stem.substr(from + 1, to == std::string::npos ? std::string::npos : to - from - 1);
}

// Runs a program to its end; its exit status, or -1 when it could not run, was killed or hung.
int runProgram(std::vector<std::string> args) {
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    const zorvel_test::ChildEnd end = zorvel_test::waitForChild(pid);
    if (!end.inTime) ADD_FAILURE() << args[0] << ": " << end.describe();
    return end.inTime && WIFEXITED(end.status) ? WEXITSTATUS(end.status) : -1;
}

// What a picture holds, from every fourth pixel of every fourth row.
struct Look {
    int width = 0, height = 0;
    size_t colours = 0;      // distinct colours seen
    double commonShare = 1;  // the share of the commonest colour
    std::string error;
};

Look lookAt(const fs::path& file) {
    Look look;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        look.error = IMG_GetError();
        return look;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) {
        look.error = SDL_GetError();
        return look;
    }
    look.width = s->w;
    look.height = s->h;
    std::vector<Uint32> samples;
    for (int y = 0; y < s->h; y += 4) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; x += 4) samples.push_back(row[x] | 0xff000000u);
    }
    SDL_FreeSurface(s);
    std::sort(samples.begin(), samples.end());
    size_t most = 0;
    for (size_t i = 0; i < samples.size();) {
        size_t j = i;
        while (j < samples.size() && samples[j] == samples[i]) ++j;
        most = std::max(most, j - i);
        ++look.colours;
        i = j;
    }
    look.commonShare = samples.empty() ? 1 : static_cast<double>(most) / static_cast<double>(samples.size());
    return look;
}

// A picture that shows a screen: the game's screens all carry pictures, text and shading, so a
// picture of a handful of colours, or one that is nearly all one colour, is a blank one.
constexpr size_t kFewestColours = 256;
constexpr double kMostOfOneColour = 0.9;

class Tour : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        ASSERT_EQ(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, IMG_INIT_PNG);
        data = fs::temp_directory_path() / ("zorvel-tour-" + std::to_string(::getpid()) + "-" + GetParam());
        fs::remove_all(data);
        fs::create_directories(data);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(data, ec);
        IMG_Quit();
    }
    fs::path data;
};

TEST_P(Tour, EveryScreenComesOutWholeAndNamedForWhatItShows) {
    const std::string size = GetParam();
    const int width = std::stoi(size.substr(0, size.find('x')));
    const int height = std::stoi(size.substr(size.find('x') + 1));
    const fs::path out = fs::path(ZORVEL_TOUR_DIR) / size;
    fs::remove_all(out);
    fs::create_directories(out);

    const auto lines = scriptLines();
    ASSERT_FALSE(lines.empty()) << "cannot read " << kScript;

    // The script's own commands, one at a time, with a look at the scenes after each: which
    // screens ever come on show, and what is on show at each picture.
    struct Picture {
        std::string file, current, overlay, previous;
        int line = 0;
    };
    std::vector<Picture> pictures;
    std::set<std::string> onShow;
    {
        zorvel_test::GameProcess game(ZORVEL_GAME_BINARY, data / "data", {"--seed", "7", "--screen", size});
        for (const Line& line : lines) {
            std::string command = line.text;
            std::string file;
            if (command.rfind("screenshot ", 0) == 0) {
                file = command.substr(std::string("screenshot ").size());
                ASSERT_EQ(fs::path(file).filename().string(), file)
                    << "tour.txt:" << line.number << ": a picture's name without a directory";
                command = "screenshot " + (out / file).string();
            }
            try {
                game.run(command);
                const auto screen = zorvel_test::readScreen(game.run("dump"));
                onShow.insert(screen.current);
                onShow.insert(screen.overlay);
                if (!file.empty())
                    pictures.push_back({file, screen.current, screen.overlay, screen.previous, line.number});
            } catch (const zorvel_test::DriverStopped& e) {
                FAIL() << "tour.txt:" << line.number << ": " << line.text << ": " << e.what();
            }
        }
        EXPECT_EQ(game.finish(), 0);
    }

    // A picture shows the screen it is named after. A relay scene (the loading screen) hands on
    // to the next in the same frame and is never on show: its picture is of the scene it handed to.
    std::vector<std::string> files;
    std::set<std::string> shown;
    for (const Picture& p : pictures) {
        const std::string named = screenOfFile(p.file);
        const bool relay = !onShow.count(named) && named == p.previous;
        EXPECT_TRUE(named == p.current || named == p.overlay || relay)
            << "tour.txt:" << p.line << ": " << p.file << " shows " << p.current << " / " << p.overlay
            << " after " << p.previous;
        files.push_back(p.file);
        shown.insert(named);
    }

    ASSERT_EQ(runProgram({ZORVEL_CONTACT_SHEET, (out / "sheet.png").string(),
                          (fs::path(ZORVEL_ASSETS_DIR) / "DroidSansBold.ttf").string(), out.string()}),
              0)
        << "the contact sheet";

    size_t fewestColours = SIZE_MAX;
    double mostOfOne = 0;
    for (const auto& file : files) {
        const Look look = lookAt(out / file);
        fewestColours = std::min(fewestColours, look.colours);
        mostOfOne = std::max(mostOfOne, look.commonShare);
        EXPECT_TRUE(look.error.empty()) << file << ": " << look.error;
        EXPECT_EQ(look.width, width) << file;
        EXPECT_EQ(look.height, height) << file;
        EXPECT_GE(look.colours, kFewestColours) << file << " looks blank";
        EXPECT_LT(look.commonShare, kMostOfOneColour) << file << " looks blank";
    }
    std::printf(
        "%zu pictures at %s: at least %zu colours each (blank below %zu), at most %.0f%% of one colour "
        "(blank from %.0f%%)\n",
        files.size(), size.c_str(), fewestColours, kFewestColours, mostOfOne * 100, kMostOfOneColour * 100);
    std::set<std::string> written;
    for (const auto& entry : fs::directory_iterator(out)) written.insert(entry.path().filename().string());
    std::set<std::string> expected(files.begin(), files.end());
    expected.insert("sheet.png");
    EXPECT_EQ(written, expected) << "the pictures the script names and the sheet, nothing else";

    // The sheet lays the pictures out six to a row, each thumbnail 216 pixels wide.
    const Look sheet = lookAt(out / "sheet.png");
    ASSERT_TRUE(sheet.error.empty()) << sheet.error;
    const int rows = (static_cast<int>(files.size()) + 5) / 6;
    EXPECT_GE(sheet.width, 6 * 216);
    EXPECT_GE(sheet.height, rows * 216 * height / width);
    EXPECT_GE(sheet.colours, kFewestColours);

    std::string missing;
    for (const auto& name : zorvel_test::registeredScreens(ZORVEL_SOURCE_DIR))
        if (!shown.count(name)) missing += " " + name;
    EXPECT_EQ(missing, "") << "screens the game registers that no picture of the tour shows";
}

// The sizes `make tour` writes, from the build's one list of them.
std::vector<std::string> tourSizes() {
    std::vector<std::string> sizes;
    std::istringstream in(ZORVEL_TOUR_SIZES);
    for (std::string size; in >> size;) sizes.push_back(size);
    return sizes;
}

INSTANTIATE_TEST_SUITE_P(Sizes, Tour, ::testing::ValuesIn(tourSizes()),
                         [](const auto& info) { return info.param; });

}  // namespace
