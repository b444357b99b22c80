/*
 * Makes throwaway test inputs on disk and reads pixels back for checking. A scratch directory
 * lives as long as its object, and files written into it go with it. The picture writer asks a
 * callback for each pixel, while the sound writers all start from one synthetic sine tone and
 * differ only in how they encode it. Files that cannot be opened or saved raise
 * std::runtime_error, so a test stops there instead of running on missing input.
 */
#include "fixtures.h"

#include <SDL_image.h>
#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <vector>

namespace fixtures {

TempDir::TempDir() {
    std::random_device rd;
    // Two random numbers in the name keep test processes running side by side out of each other's
    // directories.
    path_ = std::filesystem::temp_directory_path() /
            ("zorvel-runtime-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload reports failure instead of throwing; an exception leaving a
    // destructor would end the test program.
    std::filesystem::remove_all(path_, ec);
}

void writePng(const std::string& file, int width, int height,
              const std::function<std::uint32_t(int, int)>& pixel) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA8888);
    if (!s) throw std::runtime_error(SDL_GetError());
    for (int y = 0; y < height; ++y) {
        // Rows are pitch bytes apart, which may be more than width * 4. RGBA8888 is a packed
        // format with red in the top byte of the integer, so the callback's value is stored as it
        // is.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < width; ++x) row[x] = pixel(x, y);
    }
    int rc = IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) throw std::runtime_error(IMG_GetError());
}

namespace {
std::vector<std::int16_t> tone(double ms, int rate) {
    // For example, 100 ms at 22050 Hz gives 2205 samples. The phase advances 0.05 radians per
    // sample whatever the rate, so the pitch follows the rate: about 351 Hz at 44100, half that at
    // 22050.
    std::vector<std::int16_t> samples(static_cast<size_t>(std::lround(ms * rate / 1000.0)));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(8000 * std::sin(i * 0.05));
    return samples;
}

void put32(std::FILE* f, std::uint32_t v) {
    // RIFF numbers are little-endian, so the lowest byte goes first: 4446 (0x115E) is written as
    // 5E 11 00 00.
    for (int i = 0; i < 4; ++i) std::fputc((v >> (8 * i)) & 0xFF, f);
}
void put16(std::FILE* f, std::uint16_t v) {
    std::fputc(v & 0xFF, f);
    std::fputc(v >> 8, f);
}
}  // namespace

void writeWav(const std::string& file, double ms, int rate) {
    auto samples = tone(ms, rate);
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + file);
    std::uint32_t data = static_cast<std::uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of format chunk, 8 of
    // data chunk header, then the samples.
    put32(f, 36 + data);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, 1);  // PCM
    put16(f, 1);  // mono
    put32(f, rate);
    put32(f, rate * 2);
    put16(f, 2);
    put16(f, 16);
    std::fwrite("data", 1, 4, f);
    put32(f, data);
    std::fwrite(samples.data(), 2, samples.size(), f);
    std::fclose(f);
}

void writeMp3(const std::string& file, double ms, int rate) {
    auto samples = tone(ms, rate);
    lame_t lame = lame_init();
    lame_set_in_samplerate(lame, rate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 64);
    if (lame_init_params(lame) < 0) throw std::runtime_error("lame_init_params failed");
    // LAME's worst case is 1.25 bytes per sample plus 7200; the extra 16384 leaves room for the
    // flush, which appends to the same buffer.
    std::vector<unsigned char> out(samples.size() * 5 / 4 + 7200 + 16384);
    int n = lame_encode_buffer(lame, samples.data(), nullptr, static_cast<int>(samples.size()), out.data(),
                               static_cast<int>(out.size()));
    int m = lame_encode_flush(lame, out.data() + n, static_cast<int>(out.size()) - n);
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + file);
    std::fwrite(out.data(), 1, n + m, f);
    // The LAME tag at the start tells decoders the encoder delay and padding.
    std::vector<unsigned char> tag(8192);
    // Fetched only after the flush, when the totals it records are final. It overwrites the
    // placeholder frame at the start of the stream.
    size_t t = lame_get_lametag_frame(lame, tag.data(), tag.size());
    if (t > 0) {
        std::fseek(f, 0, SEEK_SET);
        std::fwrite(tag.data(), 1, t, f);
    }
    std::fclose(f);
    lame_close(lame);
}

void writeOgg(const std::string& file, double ms, int rate) {
    auto samples = tone(ms, rate);
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, rate, 0.3f) != 0)
        throw std::runtime_error("vorbis_encode_init_vbr failed");
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + file);
    ogg_packet header, comm, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comm, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comm);
    ogg_stream_packetin(&os, &code);
    ogg_page og;
    // Flushing forces the three headers out even though they do not fill a page, so audio begins
    // on a fresh page as Vorbis requires.
    while (ogg_stream_flush(&os, &og)) {
        std::fwrite(og.header, 1, og.header_len, f);
        std::fwrite(og.body, 1, og.body_len, f);
    }
    size_t pos = 0;
    bool eos = false;
    while (!eos) {
        // 4410 samples go in as four chunks of 1024, one of 314, then a chunk of 0 that ends the
        // input.
        size_t chunk = std::min<size_t>(1024, samples.size() - pos);
        if (chunk > 0) {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(chunk));
            for (size_t i = 0; i < chunk; ++i) buf[0][i] = samples[pos + i] / 32768.0f;
            vorbis_analysis_wrote(&vd, static_cast<int>(chunk));
            pos += chunk;
        } else {
            // Writing zero samples marks the end of input, letting the encoder release its last
            // blocks and flag the final packet.
            vorbis_analysis_wrote(&vd, 0);
        }
        ogg_packet op;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) {
                    std::fwrite(og.header, 1, og.header_len, f);
                    std::fwrite(og.body, 1, og.body_len, f);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
        if (chunk == 0 && !eos) {
            while (ogg_stream_flush(&os, &og)) {
                std::fwrite(og.header, 1, og.header_len, f);
                std::fwrite(og.body, 1, og.body_len, f);
                if (ogg_page_eos(&og)) eos = true;
            }
            // No input is left after the empty chunk, so the loop must end here even if no page
            // carried the end flag.
            eos = true;
        }
    }
    std::fclose(f);
    // Torn down in reverse of setup: the block and encoder state refer to vi, so it is cleared
    // last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
}

std::uint32_t pixelAt(SDL_Surface* surface, int x, int y) {
    SDL_Surface* one = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA8888, 0);
    std::uint32_t v =
        reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(one->pixels) + y * one->pitch)[x];
    SDL_FreeSurface(one);
    return v;
}

}  // namespace fixtures
