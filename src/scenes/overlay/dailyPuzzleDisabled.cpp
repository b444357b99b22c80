#include "scenes/overlay/dailyPuzzleDisabled.h"

#include "scripts/core/gv.h"
#include "scripts/core/translations.h"
#include "scripts/dialogs/messageDialog.h"

namespace zorvel {

std::unique_ptr<engine::Scene> newDailyPuzzleDisabled() {
    return std::make_unique<messageDialog>("dlg_img_not_available", [](const engine::Params& p) {
        // Only the levels completed decide; `dailyPuzzleTime` travels along unused.
        const bool enoughLevels = numberParam(p, "completedLevels") >= gv().completedLevelsToOpenDailyPuzzle;
        return translations().get(enoughLevels ? "DailyPuzzleDisabled" : "DailyPuzzleNotCompleteOnePack");
    });
}

}  // namespace zorvel
