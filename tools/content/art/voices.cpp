#include "content/art/voices.h"

#include <espeak-ng/speak_lib.h>
#include <mpg123.h>
#include <samplerate.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "common/voicePath.h"
#include "content/art/sounds.h"
#include "content/common/contentCommon.h"

namespace art {

namespace {

// Bump when the way lines are said or processed changes, so cached voice files are made again.
constexpr const char* kVoiceStyle = "voice-1";
// A calm pace for children who are learning to read; the synthesiser's own default is 175.
constexpr int kWordsPerMinute = 135;
constexpr int kVoiceKbps = 64;

// libespeak-ng keeps one global state: every use goes through this lock.
std::mutex& synthLock() {
    static std::mutex m;
    return m;
}

struct Synth {
    int sampleRate = 0;
    std::string version, dataPath, error;
    std::vector<short>* sink = nullptr;
};

int collect(short* wav, int count, espeak_EVENT* events);

// Started once, on first use, under synthLock().
Synth& synth() {
    static Synth s = [] {
        Synth made;
        made.sampleRate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (made.sampleRate <= 0) {
            made.error = "espeak-ng cannot start (Debian package espeak-ng-data)";
            return made;
        }
        const char* path = nullptr;
        made.version = espeak_Info(&path);
        made.dataPath = path ? path : "";
        if (espeak_SetVoiceByName("ru") != EE_OK) made.error = "espeak-ng has no Russian voice";
        espeak_SetParameter(espeakRATE, kWordsPerMinute, 0);
        espeak_SetSynthCallback(collect);
        return made;
    }();
    return s;
}

int collect(short* wav, int count, espeak_EVENT*) {
    std::vector<short>* sink = synth().sink;
    if (wav && sink) sink->insert(sink->end(), wav, wav + count);
    return 0;
}

// The vowel letters of Russian, as UTF-8 strings.
const char* const kVowelLetters[] = {"а", "о", "у", "ы", "э", "е", "ё", "и", "ю", "я"};
const char* const kCapitalVowels[] = {"А", "О", "У", "Ы", "Э", "Е", "Ё", "И", "Ю", "Я"};

std::vector<std::string> letters(const std::string& utf8) {
    std::vector<std::string> out;
    for (size_t i = 0; i < utf8.size();) {
        size_t n = (utf8[i] & 0x80) == 0      ? 1
                   : (utf8[i] & 0xE0) == 0xC0 ? 2
                   : (utf8[i] & 0xF0) == 0xE0 ? 3
                                              : 4;
        out.push_back(utf8.substr(i, n));
        i += n;
    }
    return out;
}

// The vowel letters of a text in order, in lower case.
std::vector<std::string> vowelLetters(const std::string& text) {
    std::vector<std::string> vowels;
    for (const auto& l : letters(text))
        for (int i = 0; i < 10; ++i)
            if (l == kVowelLetters[i] || l == kCapitalVowels[i]) vowels.push_back(kVowelLetters[i]);
    return vowels;
}

std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    size_t start = 0;
    for (size_t space; (space = text.find(' ', start)) != std::string::npos; start = space + 1)
        words.push_back(text.substr(start, space - start));
    words.push_back(text.substr(start));
    return words;
}

bool isVowelPhoneme(char c) {
    return std::strchr("aAeEiIoOuUyYV@8", c) != nullptr;
}

// A phoneme string cut into its vowels and what lies between them. "@-" is the short glide the
// voice puts into a cluster before r ("гру"), not a vowel of the word.
struct PhonemeSplit {
    std::vector<std::string> between;  // between.size() == vowels.size() + 1
    std::vector<std::string> vowels;
    std::optional<int> stressed;
};

PhonemeSplit splitPhonemes(const std::string& p) {
    PhonemeSplit s;
    s.between.emplace_back();
    bool stressNext = false;
    for (size_t i = 0; i < p.size();) {
        if (p[i] == '@' && i + 1 < p.size() && p[i + 1] == '-') {
            s.between.back() += "@-";
            i += 2;
        } else if (isVowelPhoneme(p[i])) {
            size_t j = i + 1;
            while (j < p.size() && (p[j] == '#' || (p[j] >= '0' && p[j] <= '9'))) ++j;
            if (stressNext && !s.stressed) s.stressed = static_cast<int>(s.vowels.size());
            stressNext = false;
            s.vowels.push_back(p.substr(i, j - i));
            s.between.emplace_back();
            i = j;
        } else {
            if (p[i] == '\'') stressNext = true;
            s.between.back() += p[i];
            ++i;
        }
    }
    return s;
}

// The synthesiser's phonemes for plain text, as `espeak-ng -x` prints them.
std::string textPhonemes(const std::string& text) {
    std::string out;
    const void* cursor = text.c_str();
    while (cursor) {
        const char* p = espeak_TextToPhonemes(&cursor, espeakCHARS_UTF8, 0);
        if (p) out += p;
    }
    out.erase(std::remove(out.begin(), out.end(), ' '), out.end());
    return out;
}

// The full sound of a vowel letter under stress, and the reduced sound a Russian speaker gives it
// elsewhere (before the stress "V" for о and а, after it "@"; е and я become "I").
std::string fullVowel(const std::string& letter) {
    if (letter == "а" || letter == "я") return "A";
    if (letter == "о" || letter == "ё") return "o";
    if (letter == "у" || letter == "ю") return "u";
    if (letter == "ы") return "y";
    if (letter == "и") return "i";
    return "e";
}

std::string reducedVowel(const std::string& letter, bool beforeStress) {
    if (letter == "о" || letter == "а") return beforeStress ? "V" : "@";
    if (letter == "е" || letter == "я" || letter == "э") return "I";
    return fullVowel(letter);
}

// A syllable alone is said as a teacher says it: stressed, its vowel full, even where the
// dictionary knows it as an unstressed little word ("но", "на").
std::string syllablePhonemes(const std::string& text, bool* changed) {
    std::string p = textPhonemes(text);
    PhonemeSplit s = splitPhonemes(p);
    const std::vector<std::string> vowels = vowelLetters(text);
    if (s.vowels.size() != 1 || vowels.size() != 1 || s.stressed == 0) return p;
    for (auto& b : s.between) b.erase(std::remove(b.begin(), b.end(), '\''), b.end());
    *changed = true;
    return s.between[0] + "'" + fullVowel(vowels[0]) + s.between[1];
}

// One word's phonemes with the stress on vowel `want`: the synthesiser's own when it agrees, else
// with the stress moved and the two vowels changed.
std::string wordPhonemes(const std::string& word, int want, bool* changed) {
    std::string p = textPhonemes(word);
    PhonemeSplit s = splitPhonemes(p);
    const std::vector<std::string> vowels = vowelLetters(word);
    if (want < 0 || s.vowels.size() != vowels.size() || want >= static_cast<int>(vowels.size()) ||
        s.stressed == want)
        return p;
    for (auto& b : s.between) b.erase(std::remove(b.begin(), b.end(), '\''), b.end());
    if (s.stressed) s.vowels[*s.stressed] = reducedVowel(vowels[*s.stressed], *s.stressed < want);
    s.vowels[want] = "'" + fullVowel(vowels[want]);
    std::string out = s.between[0];
    for (size_t i = 0; i < s.vowels.size(); ++i) out += s.vowels[i] + s.between[i + 1];
    *changed = true;
    return out;
}

// Phonemes with the stress where the content puts it; `asPhonemes` tells whether they differ from
// what the synthesiser says of the plain text, and so must be given to it as phonemes.
std::string phonemesFor(const VoiceLine& line, bool* asPhonemes) {
    *asPhonemes = false;
    if (!line.word) return syllablePhonemes(line.text, asPhonemes);
    const std::vector<std::string> words = wordsOf(line.text);
    std::string joined;
    for (size_t i = 0; i < words.size(); ++i) {
        const int want = i < line.stressedVowels.size() ? line.stressedVowels[i] : -1;
        joined += (i ? " " : "") + wordPhonemes(words[i], want, asPhonemes);
    }
    return *asPhonemes ? joined : textPhonemes(line.text);
}

}  // namespace

std::string voicePath(const VoiceLine& line) {
    return common::voicePath(line.text, line.word);
}

std::string voicePhonemes(const VoiceLine& line) {
    std::lock_guard lock(synthLock());
    if (!synth().error.empty()) return "";
    bool asPhonemes = false;
    return phonemesFor(line, &asPhonemes);
}

std::optional<int> stressedVowelOf(const std::string& phonemes) {
    return splitPhonemes(phonemes).stressed;
}

std::string voiceStyleKey() {
    std::lock_guard lock(synthLock());
    const Synth& s = synth();
    std::error_code ec;
    const auto dict = std::filesystem::file_size(std::filesystem::path(s.dataPath) / "ru_dict", ec);
    return std::string(kVoiceStyle) + "|" + s.version + "|" + std::to_string(ec ? 0 : dict) + "|" +
           std::to_string(kWordsPerMinute) + "|" + std::to_string(kVoiceKbps);
}

std::vector<float> renderVoice(const VoiceLine& line, std::string* error) {
    std::vector<short> raw;
    int rate = 0;
    {
        std::lock_guard lock(synthLock());
        Synth& s = synth();
        if (!s.error.empty()) {
            *error = s.error;
            return {};
        }
        bool asPhonemes = false;
        const std::string phonemes = phonemesFor(line, &asPhonemes);
        const std::string input = asPhonemes ? "[[" + phonemes + "]]" : line.text;
        s.sink = &raw;
        const espeak_ERROR e = espeak_Synth(input.c_str(), input.size() + 1, 0, POS_CHARACTER, 0,
                                            espeakCHARS_UTF8 | espeakPHONEMES, nullptr, nullptr);
        espeak_Synchronize();
        s.sink = nullptr;
        rate = s.sampleRate;
        if (e != EE_OK) {
            *error = "espeak-ng could not say " + line.text;
            return {};
        }
    }
    // Up to the game's rate with the best of libsamplerate's converters.
    std::vector<float> in(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) in[i] = raw[i] / 32768.0f;
    const double ratio = double(kSampleRate) / rate;
    std::vector<float> b(static_cast<size_t>(in.size() * ratio) + 16);
    SRC_DATA d{};
    d.data_in = in.data();
    d.input_frames = static_cast<long>(in.size());
    d.data_out = b.data();
    d.output_frames = static_cast<long>(b.size());
    d.src_ratio = ratio;
    if (in.empty() || src_simple(&d, SRC_SINC_BEST_QUALITY, 1) != 0) {
        *error = "the voice for " + line.text + " came out empty";
        return {};
    }
    b.resize(static_cast<size_t>(d.output_frames_gen));

    // Cut the synthesiser's silence: 3 ms before the first sound at 1% of the peak, 30 ms after the
    // last, so the voice follows the tap at once and the tail of the last sound stays whole.
    float peak = 0;
    for (float v : b) peak = std::max(peak, std::fabs(v));
    const float floor = peak * 0.01f;
    size_t first = 0, last = b.size();
    while (first < b.size() && std::fabs(b[first]) < floor) ++first;
    while (last > first && std::fabs(b[last - 1]) < floor) --last;
    first = first > kSampleRate * 3 / 1000 ? first - kSampleRate * 3 / 1000 : 0;
    last = std::min(b.size(), last + kSampleRate * 30 / 1000);
    b = std::vector<float>(b.begin() + static_cast<long>(first), b.begin() + static_cast<long>(last));

    // As loud as the effects (-15 LUFS), the peak held 2 dB under full scale so that the encoded
    // file stays under -1 dBFS.
    peak = 1e-9f;
    for (float v : b) peak = std::max(peak, std::fabs(v));
    const double loudness = integratedLoudness(b);
    double gain = std::isfinite(loudness) ? std::pow(10.0, (-15.0 - loudness) / 20) : 1.0;
    gain = std::min(gain, 0.79 / peak);
    // Raised-cosine ends: 2 ms in, 15 ms out.
    const size_t in2 = std::min(b.size() / 2, size_t(kSampleRate * 2 / 1000));
    const size_t out15 = std::min(b.size() / 2, size_t(kSampleRate * 15 / 1000));
    for (size_t i = 0; i < b.size(); ++i) {
        double g = gain;
        if (i < in2) g *= 0.5 - 0.5 * std::cos(M_PI * i / in2);
        if (b.size() - 1 - i < out15) g *= 0.5 - 0.5 * std::cos(M_PI * (b.size() - 1 - i) / out15);
        b[i] = static_cast<float>(b[i] * g);
    }
    return b;
}

bool writeVoice(const VoiceLine& line, const std::filesystem::path& file, std::string* error) {
    std::vector<float> b = renderVoice(line, error);
    if (b.empty()) return false;
    return writeMp3(b, kVoiceKbps, file, error);
}

std::optional<VoiceMeasure> measureVoiceFile(const std::filesystem::path& file, std::string* error) {
    int err = MPG123_OK;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    if (!mh) {
        *error = "libmpg123 cannot start";
        return std::nullopt;
    }
    mpg123_param(mh, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
    mpg123_format_none(mh);
    mpg123_format(mh, kSampleRate, MPG123_MONO, MPG123_ENC_FLOAT_32);
    if (mpg123_open(mh, file.c_str()) != MPG123_OK) {
        mpg123_delete(mh);
        *error = "cannot be decoded";
        return std::nullopt;
    }
    std::vector<float> samples;
    unsigned char buffer[16384];
    size_t done = 0;
    for (;;) {
        err = mpg123_read(mh, buffer, sizeof buffer, &done);
        const float* f = reinterpret_cast<const float*>(buffer);
        samples.insert(samples.end(), f, f + done / sizeof(float));
        if (err != MPG123_OK && err != MPG123_NEW_FORMAT) break;
    }
    long rate = 0;
    int channels = 0, encoding = 0;
    mpg123_getformat(mh, &rate, &channels, &encoding);
    mpg123_close(mh);
    mpg123_delete(mh);
    if (err != MPG123_DONE || rate != kSampleRate || channels != 1) {
        *error = "is not a complete mono MP3 at 44.1 kHz";
        return std::nullopt;
    }
    VoiceMeasure m;
    m.seconds = double(samples.size()) / kSampleRate;
    float peak = 0;
    size_t lead = samples.size();
    for (size_t i = 0; i < samples.size(); ++i) {
        peak = std::max(peak, std::fabs(samples[i]));
        if (lead == samples.size() && std::fabs(samples[i]) > 0.01f) lead = i;
    }
    m.peakDb = peak > 0 ? 20 * std::log10(peak) : -HUGE_VAL;
    m.leadMs = 1000.0 * lead / kSampleRate;
    return m;
}

std::optional<std::string> voiceFileFault(const std::filesystem::path& file, bool word) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return "is missing";
    std::string why;
    auto m = measureVoiceFile(file, &why);
    if (!m) return why;
    char text[96];
    if (m->peakDb < -30) {
        std::snprintf(text, sizeof text, "is silent (peak %.1f dBFS)", m->peakDb);
        return text;
    }
    if (m->peakDb > -1.0) {
        std::snprintf(text, sizeof text, "is clipped (peak %.2f dBFS, at most -1)", m->peakDb);
        return text;
    }
    const double longest = word ? 3.0 : 1.5;
    if (m->seconds > longest) {
        std::snprintf(text, sizeof text, "lasts %.2f s (at most %.1f s)", m->seconds, longest);
        return text;
    }
    if (m->leadMs > 20) {
        std::snprintf(text, sizeof text, "starts after %.0f ms of silence (at most 20 ms)", m->leadMs);
        return text;
    }
    return std::nullopt;
}

}  // namespace art
