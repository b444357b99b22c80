#pragma once
// The game's fixed configuration: content area, scaling, frame rate, version and name.

#include <array>
#include <string_view>

namespace zorvel::config {

// Layout is expressed in this content area, scaled uniformly to fit the screen ("letterbox"),
// anchored at the screen's top-left corner ("left", "top"); the surplus strip lies right or below.
inline constexpr int contentWidth = 320;
inline constexpr int contentHeight = 480;
inline constexpr std::string_view scale = "letterbox";
inline constexpr std::string_view xAlign = "left";
inline constexpr std::string_view yAlign = "top";
inline constexpr int fps = 60;
inline constexpr std::string_view version = "1.32";
inline constexpr std::string_view displayName = "Zorvel";
// Whether ten taps on the menu's sound switch open every level: a tester's tool, built into the
// debug and test builds only (the build option ZORVEL_TESTER_UNLOCK).
#ifndef ZORVEL_TESTER_UNLOCK
#define ZORVEL_TESTER_UNLOCK 0
#endif
inline constexpr bool testerUnlock = ZORVEL_TESTER_UNLOCK != 0;
// Requested on iOS for the reminder notifications.
inline constexpr std::array<std::string_view, 3> iosNotificationTypes = {"badge", "sound", "alert"};

}  // namespace zorvel::config
