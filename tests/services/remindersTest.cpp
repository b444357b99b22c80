// Reminders over the desktop's stored schedule: seven replaced on every start and suspension,
// due one to seven days after the last one, and nothing after that.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "platform/sdk/localNotifications.h"
#include "platform/sdk/localReminderService.h"
#include "platform/storage.h"
#include "platform/system.h"
#include "scripts/services/notifications.h"
#include "servicesFixture.h"

namespace services_test {
namespace {

using engine::sdk::LocalReminderService;
using engine::sdk::ScheduledReminder;

// In seconds, the unit of the wall clock and of fireAt.
constexpr std::int64_t kDay = 86400;

// Binary mode keeps the bytes as stored. A missing file gives an empty string, not an error.
std::string readFileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
// These repeat the "ru" column of kFixtureTexts and must change with it. They serve both to
// recognise a Russian reminder and to catch one in an English week.
const std::set<std::string> kRussianTexts = {"один", "два", "три", "четыре", "пять", "шесть", "семь"};

class RemindersTest : public ServicesTest {
protected:
    // The base class runs first because it points the documents folder, where the schedule is
    // stored, at this test's own directory.
    void SetUp() override {
        ServicesTest::SetUp();
        service = std::make_shared<LocalReminderService>();
        engine::sdk::setLocalNotifications(service);
    }
    // The order of the list is kept, so comparing with week also checks that reminders come sorted
    // by time.
    std::vector<std::int64_t> fireTimes(const std::vector<ScheduledReminder>& list) {
        std::vector<std::int64_t> times;
        for (const auto& r : list) times.push_back(r.fireAt);
        return times;
    }
    // The first entry is one full day after the start, not the start itself: week(kT0) runs from
    // kT0 + 86400 to kT0 + 604800.
    static std::vector<std::int64_t> week(std::int64_t from) {
        std::vector<std::int64_t> times;
        for (int i = 1; i <= 7; ++i) times.push_back(from + i * kDay);
        return times;
    }
    std::shared_ptr<LocalReminderService> service;
};

TEST_F(RemindersTest, StartSchedulesSevenDailyRemindersWithTheGamesTexts) {
    zorvel::onApplicationStartServices();
    const auto scheduled = service->scheduled();
    EXPECT_EQ(fireTimes(scheduled), week(kT0));
    for (const auto& r : scheduled) {
        EXPECT_TRUE(kRussianTexts.count(r.alert)) << r.alert;
        EXPECT_EQ(r.sound, "alarm.caf");
        EXPECT_EQ(r.badge, 0);
    }
    EXPECT_TRUE(std::filesystem::exists(root() / "documents" / "reminders.json"));
}

TEST_F(RemindersTest, ComingBackWithinADayDeliversNothingAndMovesTheWeek) {
    zorvel::onApplicationSuspendServices();
    engine::sys().setWallClock(kT0 + 3600);
    zorvel::onApplicationStartServices();
    EXPECT_TRUE(service->delivered().empty());
    EXPECT_EQ(fireTimes(service->scheduled()), week(kT0 + 3600));
    // One second before the first reminder of the moved week falls due, the latest moment at which
    // nothing may have been delivered.
    engine::sys().setWallClock(kT0 + 3600 + kDay - 1);
    zorvel::onApplicationSuspendServices();
    EXPECT_TRUE(service->delivered().empty());
    EXPECT_EQ(fireTimes(service->scheduled()), week(kT0 + 3600 + kDay - 1));
}

TEST_F(RemindersTest, AfterTheLastSuspensionOneComesADayForSevenDaysThenNone) {
    zorvel::onApplicationSuspendServices();
    struct Case {
        std::int64_t elapsed;
        size_t delivered;
    };
    // Both sides of the boundaries are tried: a reminder counts as delivered in the very second it
    // is due. After 3 days and 5 seconds three are delivered and four are left; from day 7 on the
    // count stays at seven.
    for (const Case& c : {Case{kDay - 1, 0}, Case{kDay, 1}, Case{3 * kDay + 5, 3}, Case{7 * kDay - 1, 6},
                          Case{7 * kDay, 7}, Case{8 * kDay, 7}, Case{60 * kDay, 7}}) {
        // Only the clock moves here. A start or a suspension inside the loop would replace the
        // week and delay the deliveries.
        engine::sys().setWallClock(kT0 + c.elapsed);
        EXPECT_EQ(service->delivered().size(), c.delivered) << c.elapsed << " s after";
        EXPECT_EQ(service->scheduled().size(), 7 - c.delivered) << c.elapsed << " s after";
    }
    EXPECT_EQ(fireTimes(service->delivered()), week(kT0));
}

// A player who comes back every few weeks must not grow the schedule file without end.
TEST_F(RemindersTest, OnlyTheLatestDeliveriesAreKept) {
    // Twelve visits with seven deliveries each make 84, well over the 50 that are kept.
    std::int64_t now = kT0;
    for (int visit = 0; visit < 12; ++visit) {
        engine::sys().setWallClock(now);
        zorvel::onApplicationSuspendServices();
        now += 10 * kDay;  // all seven are delivered before the next visit
    }
    // Moves past the last week as well; until then its reminders are still pending.
    engine::sys().setWallClock(now);
    const auto delivered = service->delivered();
    ASSERT_EQ(delivered.size(), 50u);
    // The last suspension was ten days before now and its seventh reminder came seven days later,
    // so the newest delivery is three days old.
    EXPECT_EQ(delivered.back().fireAt, now - 10 * kDay + 7 * kDay) << "the newest stay";
}

TEST_F(RemindersTest, EachTextIsDrawnOnItsOwnInTheAskedLanguage) {
    // Seven even draws from seven texts are all different in about 0.6 percent of weeks (7!/7^7),
    // so five weeks without one repeat would mean the texts are being dealt out.
    bool someWeekRepeats = false;
    for (int run = 0; run < 5; ++run) {
        zorvel::notifications().resetOldAndCreateNewNotifications("en");
        std::set<std::string> distinct;
        for (const auto& r : service->scheduled()) {
            EXPECT_FALSE(kRussianTexts.count(r.alert)) << "wrong language: " << r.alert;
            EXPECT_FALSE(r.alert.empty());
            distinct.insert(r.alert);
        }
        someWeekRepeats = someWeekRepeats || distinct.size() < 7;
    }
    EXPECT_TRUE(someWeekRepeats) << "the texts look dealt out, not drawn one by one";
}

TEST_F(RemindersTest, CancelLeavesNothingScheduled) {
    zorvel::notifications().creteNotifications("ru");
    zorvel::notifications().creteNotifications("ru");
    EXPECT_EQ(service->scheduled().size(), 7u) << "creating again must replace, not add";
    zorvel::notifications().cancelAllNotifications();
    EXPECT_TRUE(service->scheduled().empty());
}

// A schedule damaged between two runs: the next run sets it aside and keeps a fresh week.
TEST_F(RemindersTest, DamagedScheduleFileIsSetAsideAndCountsAsEmpty) {
    const auto file = root() / "documents" / "reminders.json";
    // The first content is not JSON at all; the second parses but is an array where an object is
    // needed. Both must be treated as damage.
    for (const std::string& content : {std::string("{not json"), std::string("[1,2]")}) {
        std::filesystem::create_directories(file.parent_path());
        // Clears the copy made by the previous pass, so each pass finds its own under the same
        // number.
        std::filesystem::remove(file.string() + ".broken-1");
        std::ofstream(file, std::ios::trunc) << content;
        // A new service stands for the next run of the game, as it has nothing but the stored file
        // to go by.
        service = std::make_shared<LocalReminderService>();
        engine::sdk::setLocalNotifications(service);
        EXPECT_TRUE(service->scheduled().empty()) << content;
        EXPECT_EQ(readFileBytes(file.string() + ".broken-1"), content) << "kept for a rescue";
        zorvel::onApplicationStartServices();
        EXPECT_EQ(fireTimes(service->scheduled()), week(kT0)) << content;
    }
    // Entries that do not fit are left out; the file itself is the player's and stays.
    std::ofstream(file, std::ios::trunc) << R"({"scheduled":[{"alert":"no time"},7]})";
    service = std::make_shared<LocalReminderService>();
    engine::sdk::setLocalNotifications(service);
    EXPECT_TRUE(service->scheduled().empty());
    // The copy from the last pass above still holds number 1, so a new one would have been number
    // 2.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".broken-2"));
}

// Replacing the week on a start or a suspension stores the schedule once, not once per reminder;
// a change after that is stored at once.
TEST_F(RemindersTest, EachReplacementOfTheWeekIsOneWrite) {
    int writes = 0;
    // Each "rename" reported by the storage is counted as one finished write. The probe refers to
    // the local counter, so it has to be removed before the test ends.
    engine::setStorageProbe([&](const char* what) { writes += std::string(what) == "rename"; });
    zorvel::onApplicationStartServices();
    EXPECT_EQ(writes, 1) << "the start";
    zorvel::onApplicationSuspendServices();
    EXPECT_EQ(writes, 2) << "the suspension";
    zorvel::notifications().cancelAllNotifications();
    EXPECT_EQ(writes, 3) << "a change on its own";
    zorvel::notifications().cancelAllNotifications();
    EXPECT_EQ(writes, 3) << "nothing left to cancel: nothing to store";
    engine::setStorageProbe({});
    service = std::make_shared<LocalReminderService>();
    EXPECT_TRUE(service->scheduled().empty()) << "what was stored is what the next run reads";
}

}  // namespace
}  // namespace services_test
