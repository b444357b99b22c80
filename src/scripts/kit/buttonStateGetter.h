#pragma once
// Turns the player's sound and music flags into the states that their switches are built with.

namespace zorvel {

struct ButtonStateGetter {
    // 1 (on picture) for flag 1, 2 (off picture) for flag 0, 0 for anything else.
    int getSoundButtonState(int flag) const;
    int getMusicButtonState(int flag) const;
};

const ButtonStateGetter& buttonStateGetter();

}  // namespace zorvel
