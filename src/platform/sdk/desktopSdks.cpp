/*
 * Puts the desktop implementations behind the SDK seams and gives the app's driver three text
 * commands to steer them. Setup fills the shared local profile and installs each SDK object, then
 * registers the commands and finally a back-key handler. The commands and the key handler keep no
 * SDK pointer of their own: each looks up the installed object when it runs, so a later
 * replacement is respected. A command handler returns an empty string on success or a message
 * saying what was wrong, and writes to its output argument only when it has something to print.
 */
#include "platform/sdk/desktopSdks.h"

#include <nlohmann/json.hpp>

#include "platform/sdk/adMediation.h"
#include "platform/sdk/analyticsFileSink.h"
#include "platform/sdk/analyticsSdk.h"
#include "platform/sdk/gameCenter.h"
#include "platform/sdk/gameServicesScreens.h"
#include "platform/sdk/localGameCenter.h"
#include "platform/sdk/localNotifications.h"
#include "platform/sdk/localPlayGames.h"
#include "platform/sdk/localReminderService.h"
#include "platform/sdk/playGames.h"

namespace engine::sdk {

namespace {

// Only observes the house adverts; the ad-mediation seam holds the owning pointer. Once another
// SDK replaces them there and no other owner is left, lock() yields null. The holder is allocated
// once and never freed, so no destructor runs for it at exit.
std::weak_ptr<HouseAds>& installedHouseAds() {
    static auto* h = new std::weak_ptr<HouseAds>;
    return *h;
}

// Matching is exact and case-sensitive; an empty result makes adsCommand answer with its usage
// text.
std::optional<AdType> adTypeNamed(const std::string& name) {
    if (name == "banner") return AdType::Banner;
    if (name == "interstitial") return AdType::Interstitial;
    if (name == "rewarded") return AdType::Rewarded;
    return std::nullopt;
}

const char* adTypeName(AdType type) {
    switch (type) {
        case AdType::Banner:
            return "banner";
        case AdType::Interstitial:
            return "interstitial";
        case AdType::Rewarded:
            return "rewarded";
    }
    return "";
}

std::string adsCommand(const std::vector<std::string>& args, std::string& output) {
    std::shared_ptr<HouseAds> house = houseAds();
    if (!house) return "ads: the house adverts are not installed (start the game with --ads house)";
    if (args.size() == 1 && args[0] == "state") {
        nlohmann::json state = {{"initialised", house->initialised()},
                                {"bannerShown", house->bannerShown()},
                                {"lastPlacement", house->lastPlacement()},
                                {"secondsLeft", house->secondsLeft()}};
        // Indexing the missing "available" key creates a nested object, giving one boolean per
        // kind under "banner", "interstitial" and "rewarded".
        for (AdType t : {AdType::Banner, AdType::Interstitial, AdType::Rewarded})
            state["available"][adTypeName(t)] = house->available(t);
        state["shown"] = house->shownFullScreen() ? adTypeName(*house->shownFullScreen()) : "";
        output = state.dump() + "\n";
        return "";
    }
    // Needs exactly two words: "ads rewarded" alone leaves the type empty and gets the usage text,
    // just as an unknown kind does.
    const auto type = args.size() == 2 ? adTypeNamed(args[0]) : std::nullopt;
    if (!type)
        return "ads: want \"ads banner|interstitial|rewarded available|unavailable\", "
               "\"ads rewarded|interstitial watch|close\" or \"ads state\"";
    const std::string& what = args[1];
    if (what == "available" || what == "unavailable") {
        house->setAvailable(*type, what == "available");
        return "";
    }
    // A banner has nothing to watch or close, so "ads banner watch" falls through to the
    // unknown-action message.
    if ((what == "watch" || what == "close") && *type != AdType::Banner) {
        const bool watch = what == "watch";
        // An empty optional equals no type, so this holds only when the advert on screen is of the
        // named kind. With an interstitial up, "ads rewarded close" leaves it alone and sets the
        // outcome of the next clip.
        if (house->shownFullScreen() == *type) {
            watch ? house->watchShown() : house->closeShown();
        } else if (*type == AdType::Rewarded) {
            // No clip on screen: the next one goes this way.
            house->setNextOutcome(watch ? HouseAds::Outcome::Watch : HouseAds::Outcome::Close);
        } else {
            return "ads: no interstitial is shown";
        }
        return "";
    }
    return "ads: unknown action \"" + what + "\"";
}

std::string gameServicesCommand(const std::vector<std::string>& args, std::string& output) {
    LocalGameProfile& profile = localGameProfile();
    // With no arguments this is empty, matches no branch and ends at the usage text.
    const std::string what = args.empty() ? "" : args[0];
    if (what == "signin" && args.size() == 2 && (args[1] == "works" || args[1] == "fails")) {
        // Changes only whether signing in works; the current signed-in state is not touched here.
        profile.signInWorks = args[1] == "works";
        return "";
    }
    if (what == "signout" && args.size() == 1) {
        profile.setSignedIn(false);
        return "";
    }
    if (what == "close" && args.size() == 1) {
        gameServicesScreens().close();
        return "";
    }
    if (what == "state" && args.size() == 1) {
        nlohmann::json state = {{"signedIn", profile.signedIn()},
                                {"signInWorks", profile.signInWorks},
                                {"screen", gameServicesScreens().openScreen()},
                                {"banner", gameServicesScreens().bannerShown()}};
        const auto best = profile.highScore(profile.leaderboardId);
        // Without a stored score this is JSON null, which a script can tell apart from a score of
        // 0.
        state["highScore"] = best ? nlohmann::json(*best) : nlohmann::json();
        for (const ProfileAchievement& a : profile.achievements())
            state["achievements"][a.id] = profile.isUnlocked(a.id);
        output = state.dump() + "\n";
        return "";
    }
    return "gameservices: want \"gameservices signin works|fails\", \"gameservices signout\", "
           "\"gameservices close\" or \"gameservices state\"";
}

std::string remindersCommand(const std::vector<std::string>& args, std::string& output) {
    if (!args.empty()) return "reminders: takes no arguments";
    // The seam may hold some other implementation, which has no schedule to list; the cast is then
    // null.
    auto* service = dynamic_cast<LocalReminderService*>(&localNotifications());
    if (!service) return "reminders: the local schedule is not installed";
    auto list = [](const std::vector<ScheduledReminder>& reminders) {
        // Starts as an explicit array so that an empty list prints as [] and not null.
        nlohmann::json out = nlohmann::json::array();
        for (const ScheduledReminder& r : reminders)
            out.push_back({{"fireAt", r.fireAt}, {"alert", r.alert}});
        return out;
    };
    // The replace handler matters for alert texts: by default dump() throws on invalid UTF-8.
    output =
        nlohmann::json{{"scheduled", list(service->scheduled())}, {"delivered", list(service->delivered())}}
            .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
        "\n";
    return "";
}

// On a phone the SDK's full-screen views sit in front of the game and take the back key, which
// closes them; it must not fall through to the scene beneath (the main menu would quit).
bool backKeyClosesSdkScreen(const KeyEvent& e) {
    // Reacts to the press alone; the release of the same key is reported as not handled.
    if (e.keyName != "back" || e.phase != KeyPhase::Down) return false;
    // The game-services screen goes before an advert, and one press closes just one of them.
    if (!gameServicesScreens().openScreen().empty()) {
        gameServicesScreens().close();
        return true;
    }
    if (std::shared_ptr<HouseAds> house = houseAds(); house && house->shownFullScreen()) {
        house->closeShown();
        return true;
    }
    return false;
}

}  // namespace

bool houseAdsWantedBy(const AppOptions& options) {
    auto it = options.extra.find("ads");
    return it != options.extra.end() && it->second == "house";
}

// The returned pointer shares ownership, so the adverts stay alive while a caller uses them, even
// if the seam is given another SDK meanwhile.
std::shared_ptr<HouseAds> houseAds() {
    return installedHouseAds().lock();
}

void installDesktopSdks(const DesktopSdkSetup& setup) {
    setSdkTexts(setup.texts);

    if (setup.houseAds) {
        auto house = std::make_shared<HouseAds>();
        installedHouseAds() = house;
        setAdMediation(house);
    } else {
        // Cleared explicitly, so houseAds() answers null even if someone still holds the earlier
        // object.
        installedHouseAds().reset();
        setAdMediation(std::make_shared<NoAdverts>());
    }

    setAnalyticsSdk(std::make_shared<AnalyticsFileSink>());

    LocalGameProfile& profile = localGameProfile();
    // The "gameservices state" command looks up its high score under this id.
    profile.leaderboardId = setup.leaderboardId;
    profile.setAchievements(setup.achievements);
    setPlayGames(std::make_shared<LocalPlayGames>());
    setGameCenter(std::make_shared<LocalGameCenter>());

    setLocalNotifications(std::make_shared<LocalReminderService>());
    addSdkDriverCommands();
    // Installed before the game's own key handler, so it is asked first.
    app().onKey(backKeyClosesSdkScreen);
}

// Registers handlers only and installs no SDK, so "ads" answers with an error until house adverts
// are in place.
void addSdkDriverCommands() {
    app().addDriverCommand(
        "ads", adsCommand,
        "ads banner|interstitial|rewarded available|unavailable; ads rewarded|interstitial "
        "watch|close (the shown advert, else the next clip); ads state");
    app().addDriverCommand("gameservices", gameServicesCommand,
                           "gameservices signin works|fails; gameservices signout; gameservices close; "
                           "gameservices state");
    app().addDriverCommand("reminders", remindersCommand,
                           "reminders: the stored schedule and the delivered reminders");
}

}  // namespace engine::sdk
