/*
 * Wraps the engine's silent audio and keeps a log of plays by file name. Both load calls pass
 * through one helper that ties the returned handle's address to its file; a play looks that
 * address up, logs the name, then forwards the call. A sound therefore has to be loaded through
 * this same object to be logged by name.
 */
#pragma once
// The silent backend, remembering the file of every sound it was asked to play: how a test sees
// that a control played its sound.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace testsupport {

class RecordingAudio : public engine::Audio {
public:
    RecordingAudio() : inner_(engine::makeSilentAudio()) {}
    engine::SoundHandle loadSound(const std::string& file) override {
        return remember(inner_->loadSound(file), file);
    }
    engine::SoundHandle loadStream(const std::string& file) override {
        return remember(inner_->loadStream(file), file);
    }
    int play(const engine::SoundHandle& sound, const engine::PlayOptions& options) override {
        auto it = files_.find(sound.get());
        // Logged before the backend is asked, so the entry stands whatever it returns. A handle
        // with no entry, such as a null one, is logged as "?".
        played.push_back(it == files_.end() ? "?" : it->second);
        return inner_->play(sound, options);
    }
    void setVolume(double volume, int channel) override { inner_->setVolume(volume, channel); }
    double getVolume(int channel) const override { return inner_->getVolume(channel); }
    void pause(int channel) override { inner_->pause(channel); }
    void resume(int channel) override { inner_->resume(channel); }
    void stop(int channel) override { inner_->stop(channel); }
    bool isChannelPlaying(int channel) const override { return inner_->isChannelPlaying(channel); }
    bool isChannelPaused(int channel) const override { return inner_->isChannelPaused(channel); }
    double duration(const engine::SoundHandle& sound) const override { return inner_->duration(sound); }
    void setAmbientMix(bool ambient) override { inner_->setAmbientMix(ambient); }
    void update() override { inner_->update(); }
    bool silent() const override { return true; }

    // "sounds/tap.mp3" and so on, in order.
    std::vector<std::string> played;

private:
    engine::SoundHandle remember(engine::SoundHandle h, const std::string& file) {
        // A null handle gets no entry. The key is a bare address that keeps nothing alive, so a
        // later load returning the same address replaces the name.
        if (h) files_[h.get()] = file;
        return h;
    }
    std::unique_ptr<engine::Audio> inner_;
    std::map<const void*, std::string> files_;
};

}  // namespace testsupport
