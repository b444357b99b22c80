/*
 * Gives every services test a private folder of resources, a fixed clock and random seed, and fake
 * SDKs in place of the real ones. SetUp writes the files first, then configures a device and
 * installs the fakes; TearDown drops the game's own service objects before it takes the SDKs away.
 * useDevice can be called again within a test to change platform, and it rebuilds whatever the
 * game derived from the old one.
 */
#include "servicesFixture.h"

#include <unistd.h>

#include <fstream>

#include "common/atlasDescription.h"
#include "platform/sdk/adMediation.h"
#include "platform/system.h"
#include "scripts/ads/ads.h"
#include "scripts/core/gv.h"
#include "scripts/core/translations.h"
#include "scripts/services/analyticsEvents.h"
#include "scripts/services/gameNetwork.h"

namespace services_test {

// Stored as texts.json for the translations. The reminder tests compare against the "ru" texts, so
// the two must stay in step.
const char* const kFixtureTexts = R"({
  "AdsKeyAndroid": {"en": "android-ads-key", "ru": "android-ads-key"},
  "AdsKeyIOS": {"en": "ios-ads-key", "ru": "ios-ads-key"},
  "AnalyticsKeyAndroid": {"en": "android-analytics-key", "ru": "android-analytics-key"},
  "AnalyticsKeyIOS": {"en": "ios-analytics-key", "ru": "ios-analytics-key"},
  "PromoGame2": {"en": "Second Game", "ru": "Вторая игра"},
  "NotificationText1": {"en": "one", "ru": "один"},
  "NotificationText2": {"en": "two", "ru": "два"},
  "NotificationText3": {"en": "three", "ru": "три"},
  "NotificationText4": {"en": "four", "ru": "четыре"},
  "NotificationText5": {"en": "five", "ru": "пять"},
  "NotificationText6": {"en": "six", "ru": "шесть"},
  "NotificationText7": {"en": "seven", "ru": "семь"},
  "HouseAdClose": {"en": "Close", "ru": "Закрыть"},
  "HouseAdRewarded": {"en": "Video", "ru": "Видео"},
  "GameServicesAchievement3": {"en": "100 words", "ru": "100 слов"}
})";

// One list for all SDKs, which makes the order between them visible. It outlives a single test, so
// SetUp empties it.
std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

namespace {

void writeFile(const std::filesystem::path& file, const std::string& content) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

}  // namespace

void ServicesTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    // A slash, as in the names of parameterised tests, would split the folder name into nested
    // directories.
    for (char& c : name)
        if (c == '/') c = '_';
    // The process id keeps test programs running at the same time out of each other's folders.
    root_ =
        std::filesystem::temp_directory_path() / ("zorvel-services-" + std::to_string(getpid()) + "-" + name);
    std::filesystem::remove_all(root_);
    // The game-wide values load every atlas; empty ones are enough here.
    for (const auto& bucket : atlas::bucketNames())
        for (const auto& atlasName : atlas::atlasNames()) {
            writeFile(root_ / "resources" / atlas::descriptionPath(bucket, atlasName), atlas::toJson({}));
            writeFile(root_ / "resources" / atlas::imagePath(bucket, atlasName), "not drawn");
        }
    writeFile(root_ / "resources" / "texts.json", kFixtureTexts);

    journal().clear();
    engine::sys().setWallClock(kT0);
    engine::sys().random().seed(7);
    // Must follow the writing of the files, because rebuilding the game-wide values loads the
    // atlases.
    useDevice(Device{});
    zorvel::resetTranslations();
    zorvel::resetAds();
    zorvel::resetAnalyticsEvents();
    engine::sdk::setAdMediation(fakeAds);
    engine::sdk::setAnalyticsSdk(fakeAnalytics);
    engine::sdk::setPlayGames(fakePlayGames);
    engine::sdk::setGameCenter(fakeGameCenter);
}

void ServicesTest::TearDown() {
    zorvel::resetAds();
    zorvel::resetAnalyticsEvents();
    zorvel::resetGameNetworks();
    zorvel::rebuildGv();
    engine::sdk::setAdMediation(nullptr);
    engine::sdk::setAnalyticsSdk(nullptr);
    engine::sdk::setPlayGames(nullptr);
    engine::sdk::setGameCenter(nullptr);
    engine::sdk::setLocalNotifications(nullptr);
    // Hands the clock back, so the fixed time does not leak into later tests.
    engine::sys().setWallClock(std::nullopt);
    std::error_code ec;
    // The overload with an error code does not throw, so a file that cannot be deleted will not
    // fail the test.
    std::filesystem::remove_all(root_, ec);
}

void ServicesTest::useDevice(const Device& device) {
    engine::System::Config c;
    c.platform = device.platform;
    c.model = device.model;
    c.environment = "device";
    c.pixelWidth = device.pixelWidth;
    c.pixelHeight = device.pixelHeight;
    c.safeAreaPixels.top = device.safeTopPixels;
    c.dpi = device.dpi;
    c.resourceDir = root_ / "resources";
    c.documentsDir = root_ / "documents";
    c.headless = true;
    // The configuration has to be in place before the next two calls, which build the wrapper and
    // the game-wide values from it.
    engine::sys().configure(c);
    zorvel::resetGameNetworks();
    zorvel::rebuildGv();
}

}  // namespace services_test
