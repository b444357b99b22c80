#pragma once
// The form the one-button message overlays share: the veil and one simpleMessage 0.8 x the screen
// wide, centred. OK and the back key play `tap` and hide the overlay; the screen below stays as
// it was.

#include <functional>
#include <memory>
#include <string>

#include "platform/scenes.h"
#include "scripts/dialogs/simpleMessage.h"

namespace zorvel {

class messageDialog : public engine::Scene {
public:
    // The message text from the overlay's parameters.
    using TextFor = std::function<std::string(const engine::Params&)>;
    messageDialog(std::string picture, TextFor textFor);

    void create(engine::Group& view, const engine::Params& params) override;
    void destroy() override;
    bool backBtnFunc() override;
    // Enter presses OK.
    bool defaultBtnFunc() override;

    simpleMessage* message() const { return message_.get(); }

private:
    std::string picture_;
    TextFor textFor_;
    std::unique_ptr<simpleMessage> message_;
};

// Closes the overlay `dialog` with the sound `tap`, when it is still the one shown (a late
// callback never hides another dialog that took its place).
void closeDialog(const engine::Scene& dialog);

// A number parameter, 0 when it is missing or not a number.
long long numberParam(const engine::Params& params, const char* key);

}  // namespace zorvel
