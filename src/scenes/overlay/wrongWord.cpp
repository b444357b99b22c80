/*
 * Builds a shared message dialog from a picture name and a callback that looks up its translated
 * text.
 */
#include "scenes/overlay/wrongWord.h"

#include "scripts/core/translations.h"
#include "scripts/dialogs/messageDialog.h"

namespace zorvel {

std::unique_ptr<engine::Scene> newWrongWord() {
    return std::make_unique<messageDialog>(
        "dlg_img_correct_word_but", [](const engine::Params&) { return translations().get("WrongWord"); });
}

}  // namespace zorvel
