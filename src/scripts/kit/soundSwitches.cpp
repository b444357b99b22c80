/*
 * Draws three two-state switches in a row and ties each one to a 0 or 1 flag in gv(). A tap runs
 * the matching static toggle, which flips the flag, adjusts the audio and stores the new value.
 * The flags are the shared state: the constructor reads them once to choose each switch's first
 * picture, and the toggles write them. The toggles know nothing of the switch objects, so calling
 * one directly changes the setting without touching a picture.
 */
#include "scripts/kit/soundSwitches.h"

#include "scripts/core/daudio.h"
#include "scripts/core/gv.h"
#include "scripts/data/storedSetting.h"

namespace zorvel {

namespace {
SpriteFrame menuFrame(const std::string& name, double size) {
    const auto& values = gv();
    // Position, rotation, alpha and scale keep their defaults, which puts the picture at the
    // centre of its switch.
    return SpriteFrame{.ss = values.menuSpritesSprSheet,
                       .info = values.menuSpriteInfo,
                       .name = name,
                       .width = size,
                       .height = size};
}
}  // namespace

void soundSwitches::toggleMusic() {
    auto& values = gv();
    // Played on both flips, unlike in toggleSound(), because the music flag is not the one this
    // tap depends on.
    daudio().play(daudio().tap);
    // Any value other than 1 counts as off and becomes 1, so the flag holds only 0 or 1 from here
    // on.
    values.playMusic = values.playMusic == 1 ? 0 : 1;
    if (values.playMusic == 1)
        daudio().playRandomGameMusic();
    else
        daudio().stop(DAudio::kMusicChannel);
    storeSetting("playMusic", values.playMusic);
}

void soundSwitches::toggleSound() {
    auto& values = gv();
    // Flipped before the tap is considered, so that the test below sees the new state: going from
    // 1 to 0 plays nothing here.
    values.playSound = values.playSound == 1 ? 0 : 1;
    // Heard only when the sound has just been switched on.
    if (values.playSound == 1) daudio().play(daudio().tap);
    storeSetting("playSound", values.playSound);
}

void soundSwitches::toggleVoice() {
    auto& values = gv();
    daudio().play(daudio().tap);
    values.playVoice = values.playVoice == 1 ? 0 : 1;
    // Switching the voice off cuts a line that is playing; switching it on starts nothing by
    // itself.
    if (values.playVoice != 1) daudio().stopVoice();
    storeSetting("playVoice", values.playVoice);
}

soundSwitches::soundSwitches(Options o) : group_(engine::newGroup()) {
    const auto& values = gv();
    group_->name = "soundSwitches";
    // The first picture shows the switch on.
    music_ =
        std::make_unique<switchButton>(switchButton::Options{.width = o.size,
                                                             .height = o.size,
                                                             .touchEndedFunc = [] { toggleMusic(); },
                                                             .state = values.playMusic == 1 ? 1 : 2,
                                                             .frame1 = menuFrame("music_idle", o.size),
                                                             .frame2 = menuFrame("music_press", o.size)});
    sound_ =
        std::make_unique<switchButton>(switchButton::Options{.width = o.size,
                                                             .height = o.size,
                                                             .touchEndedFunc =
                                                                 [after = o.afterSoundTap] {
                                                                     toggleSound();
                                                                     if (after) after();
                                                                 },
                                                             .state = values.playSound == 1 ? 1 : 2,
                                                             .frame1 = menuFrame("sound_idle", o.size),
                                                             .frame2 = menuFrame("sound_press", o.size)});
    voice_ =
        std::make_unique<switchButton>(switchButton::Options{.width = o.size,
                                                             .height = o.size,
                                                             .touchEndedFunc = [] { toggleVoice(); },
                                                             .state = values.playVoice == 1 ? 1 : 2,
                                                             .frame1 = menuFrame("voice_idle", o.size),
                                                             .frame2 = menuFrame("voice_press", o.size)});
    auto m = music_->getImgGroup(), s = sound_->getImgGroup(), v = voice_->getImgGroup();
    m->name = "musicSwitch";
    s->name = "soundSwitch";
    v->name = "voiceSwitch";
    // Neighbouring centres are one side plus one gap apart: size 60 and gap 20 give -80, 0 and 80,
    // which leaves 20 between the edges.
    m->x = -(o.gap + o.size);
    s->x = 0;
    v->x = o.gap + o.size;
    group_->insert(m);
    group_->insert(s);
    group_->insert(v);
}

soundSwitches::~soundSwitches() = default;

void soundSwitches::setEnabled(bool enabled) {
    music_->setEnabled(enabled);
    sound_->setEnabled(enabled);
    voice_->setEnabled(enabled);
}

void soundSwitches::deleteSelf() {
    // Touches are stopped on all three before the first one is removed, so none can start a toggle
    // during the teardown.
    setEnabled(false);
    music_->deleteSelf();
    sound_->deleteSelf();
    voice_->deleteSelf();
    group_->removeSelf();
}

}  // namespace zorvel
