#pragma once
// The music, sound and voice switches of the menus and the pause: each flips its flag of `gv`,
// starts or stops the music, plays the tap that proves the sound is on or silences the voice, and
// stores the flag at once.

#include <functional>
#include <memory>

#include "platform/display.h"
#include "scripts/buttons/switch/switch.h"

namespace zorvel {

class soundSwitches {
public:
    struct Options {
        double size = 0;                        // each switch is a square of this side
        double gap = 0;                         // between neighbours, the row centred on the group's origin
        std::function<void()> afterSoundTap{};  // after the sound switch's flip is stored
    };
    explicit soundSwitches(Options options);
    ~soundSwitches();
    soundSwitches(const soundSwitches&) = delete;
    soundSwitches& operator=(const soundSwitches&) = delete;

    // Music on the left, sound in the middle, the voice on the right.
    engine::GroupPtr getImgGroup() const { return group_; }
    void setEnabled(bool enabled);
    void deleteSelf();

    // The flips themselves, as a tap on each switch runs them.
    static void toggleMusic();
    static void toggleSound();
    static void toggleVoice();

private:
    engine::GroupPtr group_;
    std::unique_ptr<switchButton> music_, sound_, voice_;
};

}  // namespace zorvel
