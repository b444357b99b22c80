#include "content/art/sounds.h"

#include <lame/lame.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>

#include "content/art/music.h"
#include "content/common/contentCommon.h"

namespace art {

namespace {

using Buffer = std::vector<float>;
constexpr double kTau = 2 * M_PI;

Buffer silence(double seconds) {
    return Buffer(static_cast<size_t>(seconds * kSampleRate), 0.0f);
}

// Adds a bell-like tone (a few inharmonic partials, each decaying) starting at `at` seconds.
void bell(Buffer& b, double at, double freq, double decay, double gain, double bright = 0.5) {
    const double partials[4][2] = {
        {1.0, 1.0}, {2.0, 0.5 * bright}, {3.01, 0.25 * bright}, {4.2, 0.15 * bright}};
    const size_t start = static_cast<size_t>(at * kSampleRate);
    for (size_t i = start; i < b.size(); ++i) {
        double t = double(i - start) / kSampleRate;
        // The attack ramps from zero, so only a decayed tail may end the loop.
        double env = std::exp(-t / decay) * std::min(1.0, t * 800);
        if (t > 0.01 && env < 1e-4) break;
        double v = 0;
        for (auto& p : partials)
            v += p[1] * std::sin(kTau * freq * p[0] * t) * std::exp(-t * p[0] / (decay * 2));
        b[i] += static_cast<float>(gain * env * v);
    }
}

// A soft tone with an attack and release (for melodies and pads).
void tone(Buffer& b, double at, double len, double freq, double gain, int shape = 0) {
    const size_t start = static_cast<size_t>(at * kSampleRate), n = static_cast<size_t>(len * kSampleRate);
    for (size_t k = 0; k < n && start + k < b.size(); ++k) {
        double t = double(k) / kSampleRate;
        double env = std::min(1.0, t / 0.01) * std::min(1.0, (len - t) / 0.05) *
                     std::exp(-t * (shape == 2 ? 1.5 : 3.0));
        double ph = kTau * freq * t, v;
        switch (shape) {
            case 1:
                v = 0.6 * std::sin(ph) + 0.3 * std::sin(2 * ph) + 0.15 * std::sin(3 * ph);
                break;  // reed
            case 2:
                v = std::sin(ph + 0.8 * std::sin(2 * ph) * std::exp(-t * 4));
                break;  // electric piano
            default:
                v = std::sin(ph) + 0.2 * std::sin(2 * ph);
                break;
        }
        b[start + k] += static_cast<float>(gain * env * v);
    }
}

// Noise through a one-pole band of a sweeping centre, with an envelope.
void noiseSweep(Buffer& b, double at, double len, double f0, double f1, double gain, unsigned seed,
                double attack = 0.3) {
    std::mt19937 rng(seed);
    std::normal_distribution<double> n(0, 1);
    double low = 0, band = 0;
    const size_t start = static_cast<size_t>(at * kSampleRate),
                 count = static_cast<size_t>(len * kSampleRate);
    for (size_t k = 0; k < count && start + k < b.size(); ++k) {
        double t = double(k) / count;
        double f = f0 * std::pow(f1 / f0, t);
        double g = 2 * std::sin(M_PI * f / kSampleRate);
        // State-variable filter, band-pass output.
        double x = n(rng);
        low += g * band;
        double high = x - low - 0.7 * band;
        band += g * high;
        double env =
            t < attack ? std::sin(M_PI / 2 * t / attack) : std::cos(M_PI / 2 * (t - attack) / (1 - attack));
        b[start + k] += static_cast<float>(gain * env * env * band);
    }
}

// A short pitched knock: a fast attack, an exponential decay and a ramp to zero at its end, so
// that even the tail of a burst never stops on a step.
void click(Buffer& b, double at, double freq, double len, double gain) {
    const size_t start = static_cast<size_t>(at * kSampleRate), n = static_cast<size_t>(len * kSampleRate);
    for (size_t k = 0; k < n && start + k < b.size(); ++k) {
        double t = double(k) / kSampleRate;
        double env =
            std::exp(-t / (len / 5)) * std::min(1.0, t / 0.0004) * std::min(1.0, (len - t) / (len * 0.3));
        b[start + k] +=
            static_cast<float>(gain * env * std::sin(kTau * freq * t * (1 + 0.5 * std::exp(-t * 200))));
    }
}

double note(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

Buffer applause(double seconds) {
    Buffer b = silence(seconds);
    std::mt19937 rng(99);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < static_cast<int>(seconds * 90); ++i) {
        double at = u(rng) * (seconds - 0.05);
        double fade = std::min(1.0, at / 0.3) * std::min(1.0, (seconds - at) / 1.2);
        noiseSweep(b, at, 0.03, 1200 + 1500 * u(rng), 900 + 1200 * u(rng), 0.5 * fade,
                   static_cast<unsigned>(i), 0.05);
    }
    return b;
}

Buffer alarm(double seconds) {
    Buffer b = silence(seconds);
    // The hammer hits two bells in turn, about twelve times a second, in two bursts.
    for (double t = 0; t < seconds - 0.1; t += 1.0 / 12) {
        double inBurst = std::fmod(t, 1.0);
        if (inBurst > 0.75) continue;
        int k = static_cast<int>(t * 12);
        bell(b, t, k % 2 ? 2300 : 2550, 0.12, 0.35, 0.9);
    }
    return b;
}

// A track of the game: its score from content/music/ played through the soundfont. The score is read
// when the list is made (its length is the sound's), and played when the sound is rendered.
SoundSpec track(const std::filesystem::path& sourceDir, int number) {
    const std::string name = "game_music" + std::to_string(number);
    const std::filesystem::path file = sourceDir / "content/music" / (name + ".txt");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    auto score = std::make_shared<Score>();
    std::string why;
    if (!in || !parseScore(text.str(), "content/music/" + name + ".txt", score.get(), &why))
        why = why.empty() ? "cannot read " + file.string() : why;
    return {"sounds/" + name + ".mp3", why.empty() ? score->seconds() : 0.0, true, [score, why] {
                Buffer b;
                std::string error = why;
                if (error.empty()) renderScore(*score, kSoundFont, kSampleRate, &b, &error);
                if (!error.empty()) throw std::runtime_error(error);
                return b;
            }};
}

SoundSpec effect(std::string name, double seconds, std::function<void(Buffer&)> make);

// The cheer at a level's last word: a short rising fanfare over a crowd's brief burst of claps,
// done well inside the pause before the level's end.
SoundSpec cheer() {
    return effect("cheer", 1.4, [](Buffer& b) {
        const int rise[4] = {0, 4, 7, 12};
        for (int i = 0; i < 4; ++i) tone(b, i * 0.09, 0.16, note(rise[i] + 3), 0.22, 1);
        for (int iv : {3, 7, 12, 15}) tone(b, 0.36, 0.7, note(iv), 0.14, 1);
        for (int i = 0; i < 6; ++i) bell(b, 0.36 + i * 0.07, note(27 + (i * 7) % 12), 0.3, 0.1, 0.9);
        const Buffer claps = applause(1.0);
        for (size_t i = 0; i < claps.size() && i + kSampleRate / 4 < b.size(); ++i)
            b[i + kSampleRate / 4] += 0.5f * claps[i];
    });
}

SoundSpec effect(std::string name, double seconds, std::function<void(Buffer&)> make) {
    return {"sounds/" + name + ".mp3", seconds, false, [seconds, make] {
                Buffer b = silence(seconds);
                make(b);
                return b;
            }};
}

}  // namespace

std::vector<SoundSpec> soundSpecs(const std::filesystem::path& sourceDir) {
    std::vector<SoundSpec> s = {
        effect("tap", 0.12,
               [](Buffer& b) {
                   click(b, 0, 900, 0.06, 0.8);
                   click(b, 0.004, 1800, 0.03, 0.3);
               }),
        effect("cell", 0.15,
               [](Buffer& b) {
                   click(b, 0, 1500, 0.07, 0.7);
                   click(b, 0, 2400, 0.05, 0.4);
                   click(b, 0.002, 600, 0.08, 0.3);
               }),
        effect("correct_word", 1.0,
               [](Buffer& b) {
                   int n[4] = {3, 7, 10, 15};
                   for (int i = 0; i < 4; ++i) bell(b, i * 0.08, note(n[i] + 12), 0.35, 0.3, 0.6);
               }),
        effect("break_word", 0.45,
               [](Buffer& b) {
                   for (int i = 0; i < 3; ++i) bell(b, i * 0.09, note(5 - 4 * i), 0.12, 0.35, 0.2);
                   noiseSweep(b, 0.05, 0.35, 1800, 400, 0.3, 5);
               }),
        effect("hint", 0.8,
               [](Buffer& b) {
                   for (int i = 0; i < 6; ++i) bell(b, i * 0.06, note(12 + 2 * i + (i > 2)), 0.2, 0.2, 0.8);
                   noiseSweep(b, 0, 0.6, 4000, 9000, 0.035, 6);
               }),
        effect("long_fly", 1.1, [](Buffer& b) { noiseSweep(b, 0, 1.05, 300, 2500, 0.9, 7, 0.6); }),
        effect("wheel_of_fortune_tick", 0.06,
               [](Buffer& b) {
                   click(b, 0, 2600, 0.03, 0.8);
                   click(b, 0, 1200, 0.04, 0.4);
               }),
        effect("fly", 0.45, [](Buffer& b) { noiseSweep(b, 0, 0.42, 500, 3000, 0.9, 8, 0.5); }),
        effect("fly_card", 0.3,
               [](Buffer& b) {
                   noiseSweep(b, 0, 0.12, 1500, 3500, 0.8, 9, 0.2);
                   noiseSweep(b, 0.12, 0.14, 3000, 1500, 0.6, 10, 0.2);
               }),
        effect("point", 0.25,
               [](Buffer& b) {
                   // A rising blip that dies away well inside the sound.
                   for (size_t i = 0; i < b.size(); ++i) {
                       double t = double(i) / kSampleRate;
                       b[i] += static_cast<float>(0.6 * std::exp(-t * 22) * std::min(1.0, t / 0.002) *
                                                  std::sin(kTau * (500 * t + 2500 * t * t)));
                   }
               }),
        effect("sniff", 0.6,
               [](Buffer& b) {
                   noiseSweep(b, 0, 0.16, 2500, 3500, 0.8, 11, 0.4);
                   noiseSweep(b, 0.24, 0.2, 2500, 3800, 0.9, 12, 0.4);
               }),
        effect("steal", 0.45,
               [](Buffer& b) {
                   noiseSweep(b, 0, 0.25, 800, 3000, 0.7, 13, 0.5);
                   click(b, 0.25, 700, 0.12, 0.7);
                   bell(b, 0.27, note(10), 0.1, 0.25);
               }),
        effect("game_win", 2.0,
               [](Buffer& b) {
                   int n[5] = {3, 7, 10, 15, 19};
                   for (int i = 0; i < 4; ++i) tone(b, i * 0.14, 0.3, note(n[i]), 0.3, 1);
                   for (int iv : {3, 7, 10, 15}) tone(b, 0.6, 1.3, note(iv), 0.18, 1);
                   for (int i = 0; i < 5; ++i) bell(b, 0.6 + i * 0.05, note(n[i] + 12), 0.5, 0.12, 0.7);
               }),
        effect("woosh", 0.7, [](Buffer& b) { noiseSweep(b, 0, 0.68, 250, 4000, 0.9, 14, 0.55); }),
        effect("level_end_tick", 0.1,
               [](Buffer& b) {
                   click(b, 0, 2000, 0.05, 0.7);
                   bell(b, 0, 1760, 0.03, 0.2);
               }),
        effect("level_end_tick1", 0.35,
               [](Buffer& b) {
                   bell(b, 0, 1975, 0.12, 0.4, 0.8);
                   bell(b, 0.07, 2637, 0.15, 0.35, 0.8);
               }),
        {"sounds/applause.mp3", 3.0, false, [] { return applause(3.0); }},
        effect("open_star", 0.9,
               [](Buffer& b) {
                   for (int i = 0; i < 8; ++i) bell(b, i * 0.05, note(24 + (i * 5) % 12), 0.25, 0.15, 1.0);
                   noiseSweep(b, 0, 0.8, 6000, 10000, 0.06, 15);
               }),
        {"sounds/alarm_clock.mp3", 2.0, false, [] { return alarm(2.0); }},
    };
    s.push_back(cheer());
    // A key the age keypad will not take: two soft low knocks, a "no" without a buzzer's sting.
    s.push_back(effect("refuse", 0.3, [](Buffer& b) {
        for (int i = 0; i < 2; ++i) {
            bell(b, i * 0.11, note(-14 - 3 * i), 0.1, 0.5, 0.2);
            click(b, i * 0.11, 300 - 60 * i, 0.05, 0.5);
        }
    }));
    for (int t = 1; t <= 3; ++t) s.push_back(track(sourceDir, t));
    return s;
}

namespace {

// One biquad section in direct form I.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double step(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two stages of the K-weighting curve (a head-shaped high shelf and a low cut), designed for our
// sample rate by the bilinear transform; at 48 kHz they give the reference coefficients exactly.
std::array<Biquad, 2> kWeighting() {
    double K = std::tan(M_PI * 1681.974450955533 / kSampleRate), Q = 0.7071752369554196;
    const double Vh = std::pow(10.0, 3.999843853973347 / 20), Vb = std::pow(Vh, 0.4996667741545416);
    double a0 = 1 + K / Q + K * K;
    Biquad shelf{(Vh + Vb * K / Q + K * K) / a0, 2 * (K * K - Vh) / a0, (Vh - Vb * K / Q + K * K) / a0,
                 2 * (K * K - 1) / a0, (1 - K / Q + K * K) / a0};
    K = std::tan(M_PI * 38.13547087602444 / kSampleRate);
    Q = 0.5003270373238773;
    a0 = 1 + K / Q + K * K;
    Biquad lowCut{1, -2, 1, 2 * (K * K - 1) / a0, (1 - K / Q + K * K) / a0};
    return {shelf, lowCut};
}

// Raised-cosine ramps: from silence at the start and back to silence at the end.
void fadeEnds(Buffer& b, double inSeconds, double outSeconds) {
    const size_t in = std::min(b.size() / 2, static_cast<size_t>(inSeconds * kSampleRate));
    const size_t out = std::min(b.size() / 2, static_cast<size_t>(outSeconds * kSampleRate));
    for (size_t i = 0; i < in; ++i) b[i] *= static_cast<float>(0.5 - 0.5 * std::cos(M_PI * i / in));
    for (size_t i = 0; i < out; ++i)
        b[b.size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(M_PI * i / out));
}

}  // namespace

double integratedLoudness(const std::vector<float>& samples) {
    if (samples.empty()) return -HUGE_VAL;
    auto stages = kWeighting();
    std::vector<double> power(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        const double y = stages[1].step(stages[0].step(samples[i]));
        power[i] = y * y;
    }
    // Mean power of 400 ms blocks every 100 ms; a sound shorter than one block is one block.
    const size_t block = static_cast<size_t>(0.4 * kSampleRate), hop = block / 4;
    std::vector<double> blocks;
    if (power.size() <= block) {
        double sum = 0;
        for (double p : power) sum += p;
        blocks.push_back(sum / power.size());
    } else {
        std::vector<double> prefix(power.size() + 1, 0.0);
        for (size_t i = 0; i < power.size(); ++i) prefix[i + 1] = prefix[i] + power[i];
        for (size_t s = 0; s + block <= power.size(); s += hop)
            blocks.push_back((prefix[s + block] - prefix[s]) / block);
    }
    auto lufs = [](double meanPower) { return -0.691 + 10 * std::log10(std::max(meanPower, 1e-30)); };
    // Two gates: silence (under -70 LUFS), then everything 10 LU below the loudness of the rest.
    auto gatedMean = [&](double gate) {
        double sum = 0;
        int n = 0;
        for (double z : blocks)
            if (lufs(z) > gate) sum += z, ++n;
        return n ? sum / n : 0.0;
    };
    const double relative = lufs(gatedMean(-70.0)) - 10.0;
    const double mean = gatedMean(std::max(-70.0, relative));
    return mean > 0 ? lufs(mean) : -HUGE_VAL;
}

std::vector<float> renderSound(const SoundSpec& s) {
    Buffer b = s.synth();
    // A loop must stay whole at its seam; an effect starts and ends in silence so it never clicks.
    if (!s.music) fadeEnds(b, 0.002, std::clamp(s.seconds * 0.15, 0.01, 0.12));
    // Effects louder than the music; both by perceived loudness, with a ceiling of -1 dBFS.
    double peak = 1e-9;
    for (float v : b) peak = std::max(peak, double(std::fabs(v)));
    const double loudness = integratedLoudness(b);
    double gain = std::isfinite(loudness) ? std::pow(10.0, ((s.music ? -20.0 : -15.0) - loudness) / 20) : 1.0;
    gain = std::min(gain, 0.89 / peak);
    for (float& v : b) v = static_cast<float>(v * gain);
    return b;
}

bool writeSound(const SoundSpec& s, const std::filesystem::path& out, std::string* error) {
    Buffer b;
    try {
        b = renderSound(s);
    } catch (const std::exception& e) {
        if (error) *error = s.path + ": " + e.what();
        return false;
    }
    return writeMp3(b, s.music ? 128 : 96, out / s.path, error);
}

bool writeMp3(const std::vector<float>& b, int kbps, const std::filesystem::path& file, std::string* error) {
    lame_t lame = lame_init();
    lame_set_in_samplerate(lame, kSampleRate);
    lame_set_out_samplerate(lame, kSampleRate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, kbps);
    lame_set_quality(lame, 3);
    // The Info frame carries the encoder delay and padding, so decoders return exactly our samples
    // and a looping track has no gap.
    lame_set_bWriteVbrTag(lame, 1);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        if (error) *error = "libmp3lame refused its settings for " + file.string();
        return false;
    }
    std::string mp3(static_cast<size_t>(1.25 * b.size() + 7200 + 7200), '\0');
    int n = lame_encode_buffer_ieee_float(lame, b.data(), b.data(), static_cast<int>(b.size()),
                                          reinterpret_cast<unsigned char*>(mp3.data()),
                                          static_cast<int>(mp3.size()));
    int tail = n >= 0 ? lame_encode_flush(lame, reinterpret_cast<unsigned char*>(mp3.data()) + n,
                                          static_cast<int>(mp3.size()) - n)
                      : -1;
    // The encoder left room for the Info frame at the start of the stream; fill it in now.
    unsigned char tag[2880];
    const size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof tag);
    lame_close(lame);
    if (n < 0 || tail < 0 || tagSize == 0 || tagSize > static_cast<size_t>(n + tail)) {
        if (error) *error = "libmp3lame could not encode " + file.string();
        return false;
    }
    mp3.resize(static_cast<size_t>(n + tail));
    std::copy(tag, tag + tagSize, mp3.begin());
    return content::writeFileAtomically(file, mp3, error);
}

}  // namespace art
