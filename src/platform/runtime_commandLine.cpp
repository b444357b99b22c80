// The game's command line: window size, headless driver, platform posing, directories, seed.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <type_traits>

#include "platform/app.h"
#include "platform/numberText.h"

namespace engine {

namespace {
// Succeeds only if the whole string is a number: "12px" fails because reading stops before the
// end. On failure `out` may already have changed, since from_chars stores the 12 before the end
// check, so callers must go by the result.
template <typename T>
bool parseNumber(const std::string& s, T& out) {
    if (s.empty()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        double v = 0;
        if (!parseDecimal(s, v)) return false;
        out = static_cast<T>(v);
        return true;
    } else {
        // from_chars takes no leading space or plus sign, and a minus only for signed types. A
        // value too large for T comes back as an error instead of wrapping.
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && end == s.data() + s.size();
    }
}

// Splits "a<sep>b<sep>c" into its parts, keeping empty ones so that "1,,2" is caught.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // Pushed even when empty, so "1080x" gives two parts, the second empty, and an empty string
    // gives one empty part. The callers' count and number checks then refuse them.
    parts.push_back(cur);
    return parts;
}

// "1080x1920" gives w = 1080 and h = 1920. The outputs are written as they are read: "1080x0"
// returns false with both already set, so a false result must end in an error.
bool parseScreen(const std::string& v, int& w, int& h) {
    auto parts = split(v, 'x');
    if (parts.size() != 2) return false;
    return parseNumber(parts[0], w) && parseNumber(parts[1], h) && w > 0 && h > 0 && w <= 16384 && h <= 16384;
}

// Insets are plain pixel counts: "nan" and "inf" (which the number reader takes) are refused.
bool parseSafeArea(const std::string& v, SafeArea& a) {
    auto parts = split(v, ',');
    if (parts.size() != 2 && parts.size() != 4) return false;
    // With two values, left and right keep these zeros; three values were refused above.
    double vals[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!parseNumber(parts[i], vals[i]) || !std::isfinite(vals[i]) || vals[i] < 0 || vals[i] > 16384)
            return false;
    }
    // Filled by position in the order typed (top, bottom, left, right), so it relies on the member
    // order of SafeArea. Reached only once every part has passed, so a refused text leaves `a` as
    // it was.
    a = {vals[0], vals[1], vals[2], vals[3]};
    return true;
}
// The options game modules read from AppOptions::extra; any other name is a mistake.
struct GameOption {
    const char* name;
    const char* help;
};
// Read by both the help text and the parser, so a new row is listed and accepted at once. Names go
// without dashes, and a built-in option of the same name would win because its branch is tested
// first.
constexpr GameOption kGameOptions[] = {
    {"level",
     "  --level PACK,LEVEL     open that pack level after the start (\"continue\": the one in play)\n"},
    {"ads",
     "  --ads house            the house adverts, for exercising the advert flows (none by default)\n"},
};
}  // namespace

// Exactly half is still accepted: on a height of 1920, top and bottom may add up to 960. Dividing
// by 2.0 keeps the half pixel of an odd size.
bool safeAreaFits(const SafeArea& insets, int pixelWidth, int pixelHeight) {
    // At least half the screen stays clear each way, or nothing below the insets can be reached.
    return insets.top + insets.bottom <= pixelHeight / 2.0 && insets.left + insets.right <= pixelWidth / 2.0;
}

std::string commandLineHelp() {
    std::string help =
        "usage: zorvel [options]\n"
        "  --screen WxH           window size in pixels (default: a phone shape that fits the desktop)\n"
        "  --safe-area T,B[,L,R]  simulated safe-area insets in pixels\n"
        "  --platform NAME        pose as \"android\", \"ios\" or another platform\n"
        "  --environment NAME     \"device\" (default) or \"simulator\"\n"
        "  --version-code N       the Android version code to report\n"
        "  --data-dir DIR         the player's data directory\n"
        "  --resources DIR        the asset tree\n"
        "  --seed N               seed of the random source\n"
        "  --clock SECONDS        pin the wall clock (seconds since 1970) from the start\n"
        "  --headless --script F  run the script F without a window and without sound (- reads stdin)\n"
        "  --help                 this text\n";
    // Each help text must end with its own newline, as nothing is put between them.
    for (const GameOption& option : kGameOptions) help += option.help;
    help +=
        "\nThe player's progress, coins and settings live in $XDG_DATA_HOME/zorvel (~/.local/share/zorvel\n"
        "when XDG_DATA_HOME is not set); quit the game and delete that directory to start afresh.\n"
        "The game's own files are found beside the program (assets/) or in ../share/zorvel.\n";
    return help;
}

// Expects the arguments without the program's name, which would be refused as unexpected. Nothing
// is thrown for bad input: the first problem lands in `error` and ends the loop. A repeated option
// overwrites the earlier value.
AppOptions parseCommandLine(const std::vector<std::string>& args) {
    AppOptions o;
    auto fail = [&](const std::string& msg) {
        if (o.error.empty()) o.error = msg;
    };
    for (size_t i = 0; i < args.size() && o.error.empty(); ++i) {
        std::string arg = args[i];
        // rfind at position 0 is a prefix test. A bare "--" and single-dash forms such as "-h" are
        // refused here.
        if (arg.rfind("--", 0) != 0 || arg.size() == 2) {
            fail("unexpected argument \"" + arg + "\"");
            break;
        }
        std::string key = arg.substr(2);
        std::optional<std::string> inlineValue;
        // Only the first "=" splits, so "--data-dir=a=b" gives the value "a=b".
        if (auto eq = key.find('='); eq != std::string::npos) {
            inlineValue = key.substr(eq + 1);
            key = key.substr(0, eq);
        }
        if (key == "headless" || key == "help") {
            if (inlineValue) {
                fail("--" + key + " takes no value");
                break;
            }
            (key == "headless" ? o.headless : o.help) = true;
            continue;
        }
        // Every other option takes a value: the rest after "=" or the next argument.
        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
            // Steps past the value so the loop does not read it as an option. A single dash is
            // allowed, which lets "--script -" and "--clock -5" through; a value that starts with
            // "--" needs the "=" form.
            value = args[++i];
        } else if (key == "screen" || key == "script" || key == "platform" || key == "data-dir" ||
                   key == "resources" || key == "seed" || key == "safe-area" || key == "environment" ||
                   key == "version-code" || key == "clock") {
            // Limited to the names listed above, so a mistyped option without a value is reported
            // as unknown instead.
            fail("--" + key + " needs a value");
            break;
        }
        if (key == "screen") {
            if (!parseScreen(value, o.screenWidth, o.screenHeight))
                fail("--screen wants WIDTHxHEIGHT in pixels, e.g. 1080x1920, not \"" + value + "\"");
        } else if (key == "script") {
            o.script = value;
        } else if (key == "platform") {
            o.platform = value;
        } else if (key == "data-dir") {
            o.dataDir = value;
        } else if (key == "resources") {
            o.resourceDir = value;
        } else if (key == "seed") {
            // Unsigned, so "-1" is refused rather than wrapped to a huge seed.
            std::uint64_t s = 0;
            if (!parseNumber(value, s)) fail("--seed wants a whole number, not \"" + value + "\"");
            o.seed = s;
        } else if (key == "safe-area") {
            if (!parseSafeArea(value, o.safeAreaPixels))
                fail("--safe-area wants TOP,BOTTOM or TOP,BOTTOM,LEFT,RIGHT in pixels, not \"" + value +
                     "\"");
        } else if (key == "environment") {
            o.environment = value;
        } else if (key == "version-code") {
            int code = 0;
            // The sign needs its own test because an int parse accepts "-3".
            if (!parseNumber(value, code) || code < 0)
                fail("--version-code wants a whole number, not \"" + value + "\"");
            o.versionCode = code;
        } else if (key == "clock") {
            // Signed, so times before 1970 are accepted.
            std::int64_t s = 0;
            if (!parseNumber(value, s)) fail("--clock wants whole seconds since 1970, not \"" + value + "\"");
            o.clock = s;
        } else if (std::any_of(std::begin(kGameOptions), std::end(kGameOptions),
                               [&key](const GameOption& g) { return key == g.name; })) {
            o.extra[key] = value;
        } else {
            fail("unknown option --" + key);
        }
    }
    // Waits until all options are read, as --safe-area may come before --screen. With 1080x1920,
    // insets of 500,500 take 1000 of the 960 allowed and are refused. Without a positive width
    // there is no size to measure against.
    if (o.error.empty() && o.screenWidth > 0 &&
        !safeAreaFits(o.safeAreaPixels, o.screenWidth, o.screenHeight))
        o.error = "--safe-area leaves less than half of the " + std::to_string(o.screenWidth) + "x" +
                  std::to_string(o.screenHeight) + " screen clear";
    // Together with the next check, this makes --script and --headless valid only as a pair, in
    // either order. An empty "--script=" counts as no script.
    if (o.error.empty() && !o.script.empty() && !o.headless) o.error = "--script runs only with --headless";
    if (o.error.empty() && o.headless && o.script.empty()) o.error = "--headless needs --script FILE";
    return o;
}

}  // namespace engine
