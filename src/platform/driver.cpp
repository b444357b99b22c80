/*
 * Lets a text script operate and inspect the running game. A line is split into words, and each
 * command registered here takes the words after its name, appends what it prints to an output
 * string and returns an empty string on success or a message on failure. Commands that tap a node
 * look it up among the shown nodes, take the centre of its bounds, check that something there
 * takes touches and send the tap through the normal touch routing. Time passes only where a
 * command advances the app clock, so a script decides when tweens and timers move on.
 */
#include "platform/driver.h"
#include "platform/numberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/input.h"
#include "platform/render.h"
#include "platform/scenes.h"
#include "platform/system.h"
#include "platform/timeline.h"

namespace engine {

// Words are separated by white space, double quotes keep spaces inside a word, and a JSON value
// takes the rest of the line. The line goto menu {"level": 3} gives goto, menu and {"level": 3}. A
// blank line gives no words.
std::vector<std::string> splitCommandLine(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        // Only a bracket at the start of a word begins JSON; in a{b it is an ordinary character.
        // The value is not split at its spaces or quotes, so it has to be the last argument.
        if (line[i] == '{' || line[i] == '[') {
            // The character at i is not white space, so the search finds at least that one and the
            // length is 1 or more.
            size_t end = line.find_last_not_of(" \t\r\n");
            words.push_back(line.substr(i, end + 1 - i));
            break;
        }
        std::string word;
        // There are no escapes inside quotes: the next quote ends the word. Two quotes in a row
        // give an empty word, which still counts as an argument.
        if (line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"') word += line[i++];
            ++i;  // the closing quote (or the end)
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) word += line[i++];
        }
        words.push_back(word);
    }
    return words;
}

namespace {
Node* findShownIn(Node& node, const std::string& key, bool byText) {
    // Hidden nodes are dropped with their whole subtree, so a match is something a player could
    // see.
    if (!node.visible || node.alpha <= 0) return nullptr;
    // These two kinds hold children, and the cast to Group depends on this check.
    if (node.kind() == NodeKind::Group || node.kind() == NodeKind::ScrollView) {
        auto& g = static_cast<Group&>(node);
        // Topmost first: the last child is drawn on top.
        for (auto it = g.children().rbegin(); it != g.children().rend(); ++it) {
            if (Node* n = findShownIn(**it, key, byText)) return n;
        }
    }
    // The node itself is tested after its children, so when a group and a node inside it share a
    // name, the inner one is returned.
    bool match =
        byText ? node.kind() == NodeKind::Text && static_cast<Text&>(node).text() == key : node.name == key;
    // The walk has checked nodes from the starting root downwards. This also covers the ancestors
    // above that root and the link to the stage.
    return match && node.shownOnScreen() ? &node : nullptr;
}

// The renderer exists only once something was drawn; until then its caches are empty.
std::string liveStatsJson(App* a) {
    // A null renderer is reported as zeros, so the record has the same keys with or without
    // drawing.
    Renderer* r = a->renderer();
    nlohmann::json j = {{"nodes", Node::liveCount()},
                        {"tweens", timeline().activeTweenCount()},
                        {"timers", timeline().activeTimerCount()},
                        {"imageTextures", r ? r->cachedImageTextures() : 0},
                        {"textTextures", r ? r->cachedTextTextures() : 0},
                        {"textTextureBytes", r ? r->textTextureBytes() : 0},
                        {"bakedPictures", r ? r->bakedPictures() : 0},
                        {"bakesMade", r ? r->bakesMade() : 0}};
    return j.dump();
}

// Every frame is stepped, so a day of game time is the most one command may ask for.
constexpr double kMostMs = 24.0 * 3600 * 1000;

// The deepest nesting of arrays and objects a parameter record may have: scene records are a
// level or two deep, and copying a record recurses once per level.
constexpr int kMostNesting = 32;

// How deeply the arrays and objects of a JSON text nest (brackets inside strings do not count).
int jsonNesting(const std::string& text) {
    // Works on the raw text, so the depth is known before any record is built. {"a":[1,{"b":2}]}
    // gives 3 and {"a":"[["} gives 1. Brackets are not matched by type; broken JSON is left for
    // the parser to reject.
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and expose the brackets behind it.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

// Infinity and NaN are refused here, so the range checks in the commands can rely on ordinary
// comparisons.
bool parseDouble(const std::string& s, double& out) {
    return parseDecimal(s, out) && std::isfinite(out);
}

// Scale, rotation, alpha and visibility appear only when they differ from their defaults, so a
// missing key means the default. Width and height are the node's own fields; for a group they are
// not the bounds of its children.
nlohmann::json nodeJson(const Node& n) {
    // Indexed by the value of NodeKind, so the names must stay in the order of that enum and a new
    // kind needs an entry here.
    static const char* kinds[] = {"group", "image", "rect", "text", "line", "scrollView"};
    nlohmann::json j;
    j["kind"] = kinds[static_cast<int>(n.kind())];
    if (!n.name.empty()) j["name"] = n.name;
    j["x"] = n.x;
    j["y"] = n.y;
    j["width"] = n.width;
    j["height"] = n.height;
    if (n.xScale != 1) j["xScale"] = n.xScale;
    if (n.yScale != 1) j["yScale"] = n.yScale;
    if (n.rotation != 0) j["rotation"] = n.rotation;
    if (n.alpha != 1) j["alpha"] = n.alpha;
    if (!n.visible) j["visible"] = false;
    // Present only for nodes with a handler: false means that the handler is switched off, a
    // missing key that there is none.
    if (n.onTouch) j["touchable"] = n.touchEnabled;
    switch (n.kind()) {
        case NodeKind::Text:
            j["text"] = static_cast<const Text&>(n).text();
            break;
        case NodeKind::Image: {
            const auto& img = static_cast<const Image&>(n);
            if (img.sheet) {
                j["sheet"] = img.sheet->file();
                j["frame"] = img.frame;
            } else {
                j["file"] = img.file;
            }
            break;
        }
        case NodeKind::Group:
        case NodeKind::ScrollView: {
            nlohmann::json children = nlohmann::json::array();
            // Children are listed from bottom to top, the order in which they are drawn.
            for (const auto& c : static_cast<const Group&>(n).children()) children.push_back(nodeJson(*c));
            j["children"] = std::move(children);
            break;
        }
        default:
            break;
    }
    return j;
}

// Both phases carry the same time and place, so the finger is down for 0 ms. Nothing checks here
// whether a node lies at the point.
void tapAt(Point p) {
    double now = timeline().now();
    touches().dispatch(TouchPhase::Began, 0, p, now);
    touches().dispatch(TouchPhase::Ended, 0, p, now);
}

// Returns a usage message when the count is wrong. Callers pass any text that is not empty
// straight on as their own error.
std::string wantArgs(const std::vector<std::string>& args, size_t count, const std::string& usage) {
    return args.size() == count ? "" : "usage: " + usage;
}

// Reads the numbers of a command; "" or what is wrong.
std::string numbers(const std::vector<std::string>& args, std::vector<double>& out) {
    // Cleared first so that positions in the result match positions in the arguments. Reading
    // stops at the first bad word, and callers use the values only when the message is empty.
    out.clear();
    for (const auto& a : args) {
        double v = 0;
        if (!parseDouble(a, v)) return "\"" + a + "\" is not a number";
        out.push_back(v);
    }
    return "";
}

// Where a tap on the node a player would see lands: it must be on screen, and something must take
// touches at its centre (the tap then goes through the same routing as a finger would). "" or
// what is wrong.
std::string shownCentre(const std::string& key, bool byText, Point& centre) {
    Node* n = findShown(stage(), key, byText);
    std::string what = byText ? "text \"" + key + "\"" : "node named \"" + key + "\"";
    if (!n) return "no visible " + what;
    centre = contentCentre(*n);
    // Any node that takes touches at this point is enough, not just the one found. A label inside
    // a button can therefore be tapped by its text, although the button has the handler.
    if (hitTest(stage(), centre).empty()) return "the " + what + " takes no touches";
    return "";
}

// The tap is sent only after both checks in shownCentre have passed, so a failing command leaves
// the game untouched.
std::string tapShown(const std::string& key, bool byText) {
    Point c;
    if (auto e = shownCentre(key, byText, c); !e.empty()) return e;
    tapAt(c);
    return "";
}
}  // namespace

Node* findShown(Group& root, const std::string& key, bool byText) {
    return findShownIn(root, key, byText);
}

// Uses the bounds rather than (x, y), which is the anchor point and may be a corner. A 100 x 40
// node with anchor (0, 0) has its centre at local (50, 20), which is then carried through rotation
// and scale.
Point contentCentre(const Node& node) {
    Rect b = node.localBounds();
    return node.localToContent({b.x + b.width / 2, b.y + b.height / 2});
}

std::string treeJson(const Node& root) {
    return nodeJson(root).dump();
}

// The commands keep a plain pointer to the app, so they must not be run after it is gone. Each one
// checks its arguments before it acts and reports a mistake by its return value.
void installBuiltinDriverCommands(App& app) {
    using Args = std::vector<std::string>;
    App* a = &app;
    app.addDriverCommand(
        "advance",
        [a](const Args& args, std::string&) {
            std::vector<double> v;
            if (auto e = wantArgs(args, 1, "advance MS"); !e.empty()) return e;
            if (auto e = numbers(args, v); !e.empty()) return e;
            if (v[0] < 0) return std::string("cannot advance by a negative time");
            // Exactly one day is still accepted.
            if (v[0] > kMostMs) return std::string("advance takes at most 86400000 ms (a day) at a time");
            a->advance(v[0]);
            return std::string();
        },
        "advance MS: moves the app clock forward in frame steps");
    app.addDriverCommand(
        "tap",
        [](const Args& args, std::string&) {
            std::vector<double> v;
            if (auto e = wantArgs(args, 2, "tap X Y"); !e.empty()) return e;
            if (auto e = numbers(args, v); !e.empty()) return e;
            tapAt({v[0], v[1]});
            return std::string();
        },
        "tap X Y: a finger down and up at content coordinates");
    app.addDriverCommand(
        "drag",
        [a](const Args& args, std::string&) {
            std::vector<double> v;
            if (args.size() != 4 && args.size() != 5) return std::string("usage: drag X1 Y1 X2 Y2 [MS]");
            if (auto e = numbers(args, v); !e.empty()) return e;
            // The fifth number is optional; without it the drag takes 300 ms.
            double ms = v.size() == 5 ? v[4] : 300;
            if (ms < 0) return std::string("a drag cannot take a negative time");
            if (ms > kMostMs) return std::string("a drag takes at most 86400000 ms (a day)");
            const double frame = 1000.0 / 60.0;
            // Rounded up so that no step is longer than a frame at 60 per second: 40 ms is 2.4
            // frames and becomes 3 steps of about 13.3 ms. The minimum of 1 gives a drag of 0 ms
            // one move to its end point.
            int steps = std::max(1, static_cast<int>(std::ceil(ms / frame)));
            touches().dispatch(TouchPhase::Began, 0, {v[0], v[1]}, timeline().now());
            for (int i = 1; i <= steps; ++i) {
                // The clock moves before the finger does, so each move carries a later time than
                // the one before it when the drag takes time.
                a->advance(ms / steps);
                // Runs from 1/steps up to exactly 1. A drag from x 0 to x 90 in 3 steps moves to
                // 30, 60 and 90, so the finger is at the end point before it is lifted.
                double f = static_cast<double>(i) / steps;
                touches().dispatch(TouchPhase::Moved, 0, {v[0] + (v[2] - v[0]) * f, v[1] + (v[3] - v[1]) * f},
                                   timeline().now());
            }
            touches().dispatch(TouchPhase::Ended, 0, {v[2], v[3]}, timeline().now());
            return std::string();
        },
        "drag X1 Y1 X2 Y2 [MS]: a finger moved from one point to another over MS (300) ms");
    app.addDriverCommand(
        "tapName",
        [](const Args& args, std::string&) {
            if (auto e = wantArgs(args, 1, "tapName NAME"); !e.empty()) return e;
            return tapShown(args[0], false);
        },
        "tapName NAME: taps the centre of the topmost visible node with that name");
    app.addDriverCommand(
        "doubleTapName",
        [a](const Args& args, std::string&) {
            std::vector<double> v;
            if (auto e = wantArgs(args, 2, "doubleTapName NAME MS"); !e.empty()) return e;
            // Just the second word is a number; the first is the node's name.
            if (auto e = numbers({args[1]}, v); !e.empty()) return e;
            if (v[0] < 0 || v[0] > kMostMs) return std::string("the taps lie 0 to 86400000 ms apart");
            Point c;
            // The centre is worked out once, before the first tap, because the node may have moved
            // or gone by the second.
            if (auto e = shownCentre(args[0], false, c); !e.empty()) return e;
            // The second tap lands where the first did, whatever the first brought up there.
            tapAt(c);
            // Timers and tweens started by the first tap run during this gap, as they would
            // between two real taps.
            a->advance(v[0]);
            tapAt(c);
            return std::string();
        },
        "doubleTapName NAME MS: taps the centre of the node named NAME, and MS ms later the same point "
        "again");
    app.addDriverCommand(
        "tapText",
        [](const Args& args, std::string&) {
            if (auto e = wantArgs(args, 1, "tapText \"TEXT\""); !e.empty()) return e;
            return tapShown(args[0], true);
        },
        "tapText \"TEXT\": taps the centre of the topmost visible text that reads TEXT");
    app.addDriverCommand(
        "back",
        [a](const Args& args, std::string&) {
            if (auto e = wantArgs(args, 0, "back"); !e.empty()) return e;
            // Press and release follow each other with no time between them, so the clock reads
            // the same for both.
            a->deliverKey({"back", KeyPhase::Down});
            a->deliverKey({"back", KeyPhase::Up});
            return std::string();
        },
        "back: presses and releases the hardware back key");
    app.addDriverCommand(
        "suspend",
        [a](const Args& args, std::string&) {
            if (auto e = wantArgs(args, 0, "suspend"); !e.empty()) return e;
            a->deliverSystemEvent(SystemEvent::ApplicationSuspend);
            return std::string();
        },
        "suspend: sends the system's suspend event, as when the player leaves the game");
    app.addDriverCommand(
        "resume",
        [a](const Args& args, std::string&) {
            if (auto e = wantArgs(args, 0, "resume"); !e.empty()) return e;
            a->deliverSystemEvent(SystemEvent::ApplicationResume);
            return std::string();
        },
        "resume: sends the system's resume event, as when the player comes back");
    app.addDriverCommand(
        "clock",
        [](const Args& args, std::string&) {
            if (auto e = wantArgs(args, 1, "clock SECONDS|real"); !e.empty()) return e;
            if (args[0] == "real") {
                // An empty value releases the pin, so the wall clock follows real time again.
                sys().setWallClock(std::nullopt);
                return std::string();
            }
            std::int64_t s = 0;
            auto [end, ec] = std::from_chars(args[0].data(), args[0].data() + args[0].size(), s);
            // The whole word has to be used up: 12.5 and 12abc stop early and are refused, and a
            // number too large for 64 bits sets the error code. A leading minus is accepted, a
            // plus is not.
            if (ec != std::errc() || end != args[0].data() + args[0].size())
                return "\"" + args[0] + "\" is not a whole number of seconds";
            sys().setWallClock(s);
            return std::string();
        },
        "clock SECONDS|real: pins the wall clock (seconds since 1970) or lets it follow real time");
    // Shared by goto and overlay, which capture a copy of it. It reads the optional second word
    // and returns what is wrong, or an empty string.
    auto params = [](const Args& args, Params& out) -> std::string {
        // Set first so that a command without parameters passes on an empty object rather than
        // null.
        out = Params::object();
        if (args.size() < 2) return "";
        // The depth is checked on the text before parsing, so a record that is too deep is never
        // built or copied.
        if (jsonNesting(args[1]) > kMostNesting)
            return "the parameters nest deeper than " + std::to_string(kMostNesting) + " levels";
        // With exceptions turned off, bad JSON comes back as a discarded value, which the next
        // line turns into a message. Valid JSON such as [1] is refused too, because it is not an
        // object.
        out = Params::parse(args[1], nullptr, false);
        if (out.is_discarded() || !out.is_object()) return "the parameters are not a JSON object: " + args[1];
        return "";
    };
    app.addDriverCommand(
        "goto",
        [params](const Args& args, std::string&) {
            if (args.empty() || args.size() > 2) return std::string("usage: goto SCENE [{JSON}]");
            if (!scenes().hasScene(args[0])) return "no scene named \"" + args[0] + "\"";
            GotoOptions o;
            o.anew = true;
            // The name and the parameters are both checked before the scene changes, so a mistyped
            // command leaves the current screen up.
            if (auto e = params(args, o.params); !e.empty()) return e;
            scenes().gotoScene(args[0], o);
            // A script that puts a screen up at once acts on it at once.
            scenes().endAppearing();
            return std::string();
        },
        "goto SCENE [{JSON}]: goes to a scene at once with a parameter record");
    app.addDriverCommand(
        "overlay",
        [params](const Args& args, std::string&) {
            if (args.empty() || args.size() > 2) return std::string("usage: overlay NAME [{JSON}]");
            // Overlays are looked up among the scenes, so any registered scene name passes this
            // check.
            if (!scenes().hasScene(args[0])) return "no overlay named \"" + args[0] + "\"";
            OverlayOptions o;
            if (auto e = params(args, o.params); !e.empty()) return e;
            scenes().showOverlay(args[0], o);
            // A script that puts a screen up at once acts on it at once.
            scenes().endAppearing();
            return std::string();
        },
        "overlay NAME [{JSON}]: shows an overlay at once with a parameter record");
    app.addDriverCommand(
        "hideOverlay",
        [](const Args& args, std::string&) {
            if (auto e = wantArgs(args, 0, "hideOverlay"); !e.empty()) return e;
            scenes().hideOverlay();
            // A script that puts a screen up at once acts on it at once.
            scenes().endAppearing();
            return std::string();
        },
        "hideOverlay: hides the shown overlay at once");
    app.addDriverCommand(
        "expectScene",
        [](const Args& args, std::string&) {
            if (auto e = wantArgs(args, 2, "expectScene current|previous|overlay NAME"); !e.empty()) return e;
            if (args[0] != "current" && args[0] != "previous" && args[0] != "overlay")
                return "\"" + args[0] + "\" is none of current, previous, overlay";
            std::string name = scenes().getSceneName(args[0]);
            // A dash stands for the empty name, so expectScene overlay - passes when the overlay's
            // name is empty.
            std::string want = args[1] == "-" ? "" : args[1];
            if (name != want) return "the " + args[0] + " scene is \"" + name + "\", not \"" + want + "\"";
            return std::string();
        },
        "expectScene current|previous|overlay NAME: fails unless that scene is NAME (- for none)");
    app.addDriverCommand(
        "expectText",
        [](const Args& args, std::string&) {
            if (auto e = wantArgs(args, 1, "expectText \"TEXT\""); !e.empty()) return e;
            // The text has to match in full, capitals and spaces included; part of a longer text
            // is not enough.
            if (!findShown(stage(), args[0], true)) return "no visible text \"" + args[0] + "\"";
            return std::string();
        },
        "expectText \"TEXT\": fails unless a visible text reads TEXT");
    app.addDriverCommand(
        "dump",
        [a](const Args& args, std::string& out) {
            if (auto e = wantArgs(args, 0, "dump"); !e.empty()) return e;
            out += a->dumpTree();
            out += "\n";
            return std::string();
        },
        "dump: prints the scene names and the display tree as JSON");
    app.addDriverCommand(
        "frameCheck",
        [a](const Args& args, std::string& out) {
            if (auto e = wantArgs(args, 0, "frameCheck"); !e.empty()) return e;
            std::string error;
            // The report is added to the output even when the check fails, so the figures can be
            // read beside the error. The error is returned after the call has had the chance to
            // fill it.
            out += a->compareChangedFrame(error) + "\n";
            return error;
        },
        "frameCheck: draws only what changed since the last frameCheck, as a window does, and a whole "
        "frame beside it with every scaled picture stretched by SDL; prints whether it drew, the share of "
        "the "
        "screen drawn, the pixels that differ and the pictures copied from fitted stretches");
    app.addDriverCommand(
        "bakeCheck",
        [a](const Args& args, std::string& out) {
            if (auto e = wantArgs(args, 0, "bakeCheck"); !e.empty()) return e;
            std::string error;
            // Handled like frameCheck: the figures are printed whether or not an error comes back.
            out += a->compareBakedFrame(error) + "\n";
            return error;
        },
        "bakeCheck: draws a whole frame with each baked group as its one picture and one with its pieces; "
        "prints the baked pictures, the mean difference per channel, the share of pixels off by more than "
        "16 and the largest difference");
    app.addDriverCommand(
        "screenshot",
        [a](const Args& args, std::string&) {
            if (auto e = wantArgs(args, 1, "screenshot FILE.png"); !e.empty()) return e;
            // The result is passed on unchanged, so an empty string from the app means success
            // here as well.
            return a->screenshot(args[0]);
        },
        "screenshot FILE.png: writes what a player would see as a PNG");
    app.addDriverCommand(
        "frameTimes",
        [a](const Args& args, std::string& out) {
            if (auto e = wantArgs(args, 1, "frameTimes COUNT"); !e.empty()) return e;
            int count = 0;
            // std::stoi throws both for a word that is not a number and for a value too large for
            // an int; either one becomes the message below.
            try {
                count = std::stoi(args[0]);
            } catch (const std::exception&) {
                return std::string("frameTimes COUNT: not a number: ") + args[0];
            }
            return a->timeWholeFrames(count, out);
        },
        "frameTimes COUNT: draws COUNT whole frames in the window; prints their median, fastest and slowest "
        "ms");
    app.addDriverCommand(
        "stats",
        [a](const Args& args, std::string& out) {
            if (auto e = wantArgs(args, 0, "stats"); !e.empty()) return e;
            out += liveStatsJson(a) + "\n";
            return std::string();
        },
        "stats: prints the live display nodes, tweens, timers and cached textures as JSON");
    app.addDriverCommand(
        "echo",
        [](const Args& args, std::string& out) {
            // Words are joined by single spaces, so extra spaces between them are lost; quoting
            // the text keeps them. Without arguments an empty line is printed.
            for (size_t i = 0; i < args.size(); ++i) out += (i ? " " : "") + args[i];
            out += "\n";
            return std::string();
        },
        "echo TEXT: prints TEXT (a mark a script's reader waits for)");
    app.addDriverCommand(
        "help",
        [a](const Args&, std::string& out) {
            // Arguments are ignored here rather than refused, so help followed by another word
            // still prints the list.
            out += a->driverHelp();
            return std::string();
        },
        "help: lists the commands");
}

}  // namespace engine
