#include "scripts/kit/soundSwitches.h"

#include "scripts/core/daudio.h"
#include "scripts/core/gv.h"
#include "scripts/data/storedSetting.h"

namespace zorvel {

namespace {
SpriteFrame menuFrame(const std::string& name, double size) {
    const auto& values = gv();
    return SpriteFrame{.ss = values.menuSpritesSprSheet,
                       .info = values.menuSpriteInfo,
                       .name = name,
                       .width = size,
                       .height = size};
}
}  // namespace

void soundSwitches::toggleMusic() {
    auto& values = gv();
    daudio().play(daudio().tap);
    values.playMusic = values.playMusic == 1 ? 0 : 1;
    if (values.playMusic == 1)
        daudio().playRandomGameMusic();
    else
        daudio().stop(DAudio::kMusicChannel);
    storeSetting("playMusic", values.playMusic);
}

void soundSwitches::toggleSound() {
    auto& values = gv();
    values.playSound = values.playSound == 1 ? 0 : 1;
    // Heard only when the sound has just been switched on.
    if (values.playSound == 1) daudio().play(daudio().tap);
    storeSetting("playSound", values.playSound);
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
    auto m = music_->getImgGroup(), s = sound_->getImgGroup();
    m->name = "musicSwitch";
    s->name = "soundSwitch";
    m->x = -(o.gap + o.size) / 2;
    s->x = (o.gap + o.size) / 2;
    group_->insert(m);
    group_->insert(s);
}

soundSwitches::~soundSwitches() = default;

void soundSwitches::setEnabled(bool enabled) {
    music_->setEnabled(enabled);
    sound_->setEnabled(enabled);
}

void soundSwitches::deleteSelf() {
    setEnabled(false);
    music_->deleteSelf();
    sound_->deleteSelf();
    group_->removeSelf();
}

}  // namespace zorvel
