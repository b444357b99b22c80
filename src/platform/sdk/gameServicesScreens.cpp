/*
 * Draws the leaderboard, the achievements list and the unlock banner as groups on the SDK layer.
 * Both screens go through newScreen, which closes whichever screen is open, builds the shared
 * frame and returns the group that the caller fills with its rows. So at most one screen is open
 * at a time, and screen_ and open_ are set and cleared together. The banner is independent of the
 * screens: it has its own group and a timer that takes it down.
 */
#include "platform/sdk/gameServicesScreens.h"

#include "platform/sdk/sdkLayer.h"

namespace engine::sdk {

namespace {

const Color kPanel{0.12, 0.2, 0.28, 1};
const Color kRow{0.2, 0.3, 0.4, 1};
const Color kButton{0.95, 0.75, 0.2, 1};
const Color kText{1, 1, 1, 1};
const Color kDim{0.6, 0.65, 0.7, 1};

std::shared_ptr<Text> addText(Group& parent, const std::string& text, double x, double y, double size,
                              TextAlign align, Color color, const std::string& name) {
    TextOptions o;
    o.text = text;
    o.x = x;
    o.y = y;
    o.fontSize = size;
    o.align = align;
    o.color = color;
    auto t = newText(&parent, o);
    t->name = name;
    return t;
}

}  // namespace

GameServicesScreens& gameServicesScreens() {
    // Kept to the very end: its nodes hang on the stage, which must not outlive it.
    static auto* s = new GameServicesScreens;
    return *s;
}

// The banner's timer callback captures this, so its lifetime ends before the groups leave the
// stage.
GameServicesScreens::~GameServicesScreens() {
    bannerTime_.end();
    if (screen_) screen_->removeSelf();
    if (banner_) banner_->removeSelf();
}

// Any name other than "leaderboard" gets the achievements node name, while open_ keeps the name as
// passed. The returned reference is good only until the next close() or newScreen().
Group& GameServicesScreens::newScreen(const std::string& name, const std::string& titleKey) {
    // screen_ is overwritten below, and it is the handle used to take the old group off the layer,
    // so the old screen has to go first.
    close();
    const double w = screenW(), h = screenH();
    screen_ = newGroup(&sdkLayer());
    screen_->name = name == "leaderboard" ? "gameServicesLeaderboard" : "gameServicesAchievements";
    open_ = name;
    newTouchVeil(*screen_, 0.8);
    auto card = newRoundedRect(screen_.get(), w / 2, h / 2, w * 0.9, h * 0.8, 10);
    card->fill = kPanel;
    addText(*screen_, sdkText(titleKey), w / 2, h * 0.16, 20, TextAlign::Center, kText, "gameServicesTitle");

    auto close = newRoundedRect(screen_.get(), w / 2, h * 0.84, w * 0.5, 36, 8);
    close->fill = kButton;
    close->name = "gameServicesClose";
    // The local variable close hides the method, hence this->close(). Only the end of a touch
    // closes the screen, but every phase is claimed.
    close->onTouch = [this](const TouchEvent& e) {
        if (e.phase == TouchPhase::Ended) this->close();
        return true;
    };
    addText(*screen_, sdkText("GameServicesClose"), w / 2, h * 0.84, 16, TextAlign::Center, kPanel,
            "gameServicesCloseText");
    return *screen_;
}

// The local board has a single row with a fixed rank of 1. The optional itself is tested, not its
// value, so a best score of 0 shows "0" and only a missing score shows "-".
void GameServicesScreens::showLeaderboard(std::optional<long long> best) {
    Group& g = newScreen("leaderboard", "GameServicesLeaderboard");
    const double w = screenW(), h = screenH();
    auto row = newRect(&g, w / 2, h * 0.3, w * 0.8, 34);
    row->fill = kRow;
    addText(g, "1", w * 0.14, h * 0.3, 16, TextAlign::Left, kText, "leaderboardRank");
    addText(g, sdkText("GameServicesPlayer"), w * 0.22, h * 0.3, 16, TextAlign::Left, kText,
            "leaderboardPlayer");
    addText(g, best ? std::to_string(*best) : "-", w * 0.86, h * 0.3, 16, TextAlign::Right, kText,
            "leaderboardScore");
}

void GameServicesScreens::showAchievements(const std::vector<AchievementLine>& lines) {
    Group& g = newScreen("achievements", "GameServicesAchievements");
    const double w = screenW(), h = screenH();
    double y = h * 0.26;
    // Rows are 34 high and 40 apart, which leaves a gap of 6. Node names count from 1, so lines[0]
    // becomes "achievementTitle1" and "achievementMark1".
    for (size_t i = 0; i < lines.size(); ++i, y += 40) {
        const std::string n = std::to_string(i + 1);
        auto row = newRect(&g, w / 2, y, w * 0.8, 34);
        row->fill = kRow;
        row->alpha = lines[i].unlocked ? 1 : 0.5;
        addText(g, lines[i].title, w * 0.14, y, 14, TextAlign::Left, lines[i].unlocked ? kText : kDim,
                "achievementTitle" + n);
        // A filled mark for an unlocked achievement, an outline for a locked one.
        auto mark = newRoundedRect(&g, w * 0.84, y, 16, 16, 8);
        mark->name = "achievementMark" + n;
        mark->fill = kButton;
        mark->hasFill = lines[i].unlocked;
        mark->stroke = kButton;
        mark->strokeWidth = 2;
    }
}

void GameServicesScreens::showUnlockBanner(const std::string& title) {
    // A new unlock replaces the banner on show and gets its full time. If the old timer kept
    // running, a second unlock 2000 ms after the first would lose its banner after only 1000 ms.
    bannerTime_.end();
    if (banner_) banner_->removeSelf();
    const double w = screenW();
    banner_ = newGroup(&sdkLayer());
    banner_->name = "gameServicesUnlockBanner";
    // The children are placed around the group's centre: with y at 30, the 48-high strip covers 6
    // to 54.
    banner_->x = w / 2;
    banner_->y = 30;
    auto strip = newRoundedRect(banner_.get(), 0, 0, w * 0.9, 48, 8);
    strip->fill = kPanel;
    addText(*banner_, sdkText("GameServicesUnlocked"), 0, -10, 12, TextAlign::Center, kDim,
            "unlockBannerHeading");
    addText(*banner_, title, 0, 9, 15, TextAlign::Center, kText, "unlockBannerTitle");
    timeline().after(
        kBannerMs,
        [this] {
            if (banner_) banner_->removeSelf();
            // Dropping the pointer is what makes bannerShown() false again.
            banner_.reset();
        },
        &bannerTime_);
}

// Harmless when no screen is open, and leaves the unlock banner alone.
void GameServicesScreens::close() {
    if (screen_) screen_->removeSelf();
    screen_.reset();
    open_.clear();
}

}  // namespace engine::sdk
