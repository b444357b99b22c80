#pragma once
// The overlay `about`: who made the game, its version, the support mail, the licences and a rate button.

#include <memory>
#include <string>

#include "platform/scenes.h"

namespace zorvel {

std::unique_ptr<engine::Scene> newAbout();

// The support mail's subject: the product name and, in brackets, the app and database versions,
// the platform, the device model and the system version.
std::string supportMailSubject(long long dbVersion);

// The first about line for a year: the texts of `AboutText1-1`, "-", the year, `AboutText1-2`.
std::string aboutLine(int year);

}  // namespace zorvel
