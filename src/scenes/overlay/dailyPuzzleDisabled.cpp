#include "scenes/overlay/dailyPuzzleDisabled.h"

#include "platform/system.h"
#include "scripts/ads/ads.h"
#include "scripts/core/gv.h"
#include "scripts/core/translations.h"
#include "scripts/dialogs/messageDialog.h"

namespace zorvel {

std::unique_ptr<engine::Scene> newDailyPuzzleDisabled() {
    return std::make_unique<messageDialog>("images/dialogs/clock.png", [](const engine::Params& p) {
        // The reason the menu had: too few levels, today's puzzle already started (the day is
        // stored when the wheel turns, so whether it was solved is not known), else no video to
        // start it with.
        const auto& values = gv();
        const Translations& t = translations();
        if (numberParam(p, "completedLevels") < values.completedLevelsToOpenDailyPuzzle)
            return t.get("DailyPuzzleNotCompleteOnePack");
        const double started = numberParam(p, "dailyPuzzleTime");
        const bool dayPassed = started == 0 || static_cast<double>(engine::sys().nowSeconds()) - started >
                                                   values.dailyPuzzleDeltaTime;
        if (!dayPassed || !ads().offersAdverts()) return t.get("DailyPuzzlePlayedToday");
        return t.get("DailyPuzzleNoVideo");
    });
}

}  // namespace zorvel
