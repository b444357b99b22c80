/*
 * Gives the content tools their shared services: digests, whole-file writes, a cached emoji
 * install, image encoding and decoding, and the parsing of stress marks. Both image writers encode
 * into memory and hand the bytes to writeFileAtomically, which goes through a temporary sibling
 * and a rename. Emoji lookups pass through emojiAssetsDir, whose cache folder takes its name from
 * a digest of the package's pin and is filled under a directory lock. Failures come back as false,
 * null or an empty optional, with the reason stored through an error pointer that may be null.
 * Mistakes in stress marks are collected as sentences in the result instead.
 */
#include "content/common/contentCommon.h"

#include <fcntl.h>
#include <sys/file.h>

#include <jpeglib.h>
#include <openssl/evp.h>
#include <unistd.h>
#include <webp/decode.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

namespace content {

namespace {

// The failure paths here report through this function rather than through *error, because callers
// such as emojiExists pass null.
void setError(std::string* error, const std::string& why) {
    if (error) *error = why;
}

std::optional<std::string> readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    // Only a broken read counts as failure. For an empty file the << above sets the fail bit of s,
    // not of in, so the result is an empty string and not a missing value.
    if (in.bad()) return std::nullopt;
    return s.str();
}

// A name for a temporary sibling that no concurrent writer (another build, another thread) picks too.
fs::path temporarySibling(const fs::path& file) {
    // The process id separates builds and the counter separates threads: in process 812 the first
    // two names for a.png are a.png.tmp812_0 and a.png.tmp812_1.
    static std::atomic<unsigned> counter{0};
    // It stays in the destination's own folder, because a rename cannot cross file systems.
    return file.parent_path() /
           (file.filename().string() + ".tmp" + std::to_string(getpid()) + "_" + std::to_string(counter++));
}

// Moves a finished temporary file over its destination, or removes it and explains why not.
bool commitTemporary(const fs::path& tmp, const fs::path& file, std::string* error) {
    std::error_code ec;
    // On POSIX this replaces an existing destination in one step, so a reader opens either the old
    // file or the new one.
    fs::rename(tmp, file, ec);
    if (ec) {
        fs::remove(tmp, ec);
        setError(error, "cannot move " + tmp.string() + " to " + file.string());
        return false;
    }
    return true;
}

// The high half of each byte comes first: 0x3f gives digit 3 and then digit 15, which reads "3f".
std::string hexOf(const unsigned char* bytes, unsigned length) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned i = 0; i < length; ++i) {
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 15]);
    }
    return out;
}

// Incremental SHA-256 over several pieces, so that file lists hash without concatenating them.
class Sha256 {
public:
    Sha256() : ctx_(EVP_MD_CTX_new(), EVP_MD_CTX_free) {
        EVP_DigestInit_ex(ctx_.get(), EVP_sha256(), nullptr);
    }
    void add(const std::string& bytes) { EVP_DigestUpdate(ctx_.get(), bytes.data(), bytes.size()); }
    // Each piece is prefixed by its length so that ("ab","c") and ("a","bc") differ.
    void addField(const std::string& bytes) {
        // "ab" goes in as "2:ab", so ("ab","c") hashes "2:ab1:c" while ("a","bc") hashes
        // "1:a2:bc".
        add(std::to_string(bytes.size()) + ":");
        add(bytes);
    }
    // Finishes the context, so it may be called once, after the last add.
    std::string hex() {
        unsigned char out[EVP_MAX_MD_SIZE];
        unsigned length = 0;
        EVP_DigestFinal_ex(ctx_.get(), out, &length);
        return hexOf(out, length);
    }

private:
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx_;
};

}  // namespace

// The plain SHA-256 of the bytes as 64 lower-case hex digits, with no length prefix.
std::string digestBytes(const std::string& bytes) {
    Sha256 sha;
    sha.add(bytes);
    return sha.hex();
}

std::string digestFiles(const std::vector<fs::path>& files, const fs::path& root) {
    std::vector<std::pair<std::string, fs::path>> named;
    // Names are taken relative to the root, so the same tree checked out in another place gives
    // the same key.
    for (const auto& f : files) named.emplace_back(fs::relative(f, root).generic_string(), f);
    // Sorting by name makes the digest independent of the order in which the caller lists the
    // files.
    std::sort(named.begin(), named.end());
    Sha256 sha;
    for (const auto& [name, file] : named) {
        sha.addField(name);
        auto bytes = readFile(file);
        // A missing file hashes differently from an empty one, so deleting an input changes the key.
        sha.addField(bytes ? "+" + *bytes : std::string("-"));
    }
    return sha.hex();
}

bool writeFileAtomically(const fs::path& file, const std::string& bytes, std::string* error) {
    std::error_code ec;
    // A failure here is not reported on the spot: opening the temporary file below then fails and
    // carries the message.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    fs::path tmp = temporarySibling(file);
    {
        // The inner block makes the stream close before the rename, so the file is moved only once
        // its content has been handed over.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            setError(error, "cannot write " + tmp.string());
            return false;
        }
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Buffered bytes reach the system only now, so a full disk shows up in the test below and
        // not unnoticed in the destructor.
        out.flush();
        if (!out) {
            out.close();
            fs::remove(tmp, ec);
            setError(error, "cannot write " + tmp.string());
            return false;
        }
    }
    return commitTemporary(tmp, file, error);
}

// ---- Emoji package ----

namespace {
// Serves as the folder name below node_modules as well as in messages, so it must match the
// package that the pinned package.json asks for.
const char* kEmojiPackage = "@lobehub/fluent-emoji-3d";

// The cache folder of one exact lock file: a changed pin installs afresh beside the old one.
std::optional<fs::path> emojiInstallDir(const ToolPaths& paths, std::string* error) {
    fs::path third = paths.sourceDir / "tools/content/third_party";
    auto lock = readFile(third / "package-lock.json");
    auto manifest = readFile(third / "package.json");
    if (!lock || !manifest) {
        setError(error, "the emoji package's pin is missing: " + (third / "package-lock.json").string());
        return std::nullopt;
    }
    // Both files enter the digest, so an edit to either one leads to a new folder. The first 16
    // hex digits carry 64 bits of it.
    return paths.cacheDir / ("npm-" + digestBytes(*manifest + *lock).substr(0, 16));
}
}  // namespace

namespace {
// An exclusive lock on a directory for as long as the object lives (released by the kernel if
// the process dies). Locking the directory itself leaves nothing behind in it.
class InstallLock {
public:
    // Close-on-exec keeps the descriptor out of the npm child; an inherited copy would hold the
    // lock for as long as that child lived.
    explicit InstallLock(const fs::path& directory)
        : fd_(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        // Blocks until the current holder lets go. The lock belongs to this open of the directory,
        // so two threads that each build an InstallLock also exclude each other.
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    ~InstallLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor a second time and release the lock while the other
    // object still counts on it.
    InstallLock(const InstallLock&) = delete;
    InstallLock& operator=(const InstallLock&) = delete;

private:
    int fd_;
};
}  // namespace

// Looks for a finished copy before locking, so the usual call never waits. An install runs in a
// fixed order: lock, look again, stage the two pin files, run npm, write the marker, rename into
// place.
std::optional<fs::path> emojiAssetsDir(const ToolPaths& paths, std::string* error) {
    auto dir = emojiInstallDir(paths, error);
    if (!dir) return std::nullopt;
    fs::path assets = *dir / "node_modules" / kEmojiPackage / "assets";
    // The marker is what makes a folder count as installed; one without it is treated as absent
    // and replaced.
    if (fs::exists(*dir / ".complete") && fs::is_directory(assets)) return assets;

    // The art and the content tools run side by side in one build: only one installs, the other
    // waits for it and then finds the finished copy.
    std::error_code ec;
    fs::create_directories(paths.cacheDir, ec);
    InstallLock lock(paths.cacheDir);
    // Second look, now under the lock: a process that had to wait finds the holder's finished
    // folder here and returns without running npm.
    if (fs::exists(*dir / ".complete") && fs::is_directory(assets)) return assets;

    // Install into a fresh folder and move it into place only when npm succeeded, so a failed or
    // interrupted install never looks like a cached one.
    fs::path staging = fs::absolute(temporarySibling(*dir));
    fs::remove_all(staging, ec);
    fs::create_directories(staging, ec);
    fs::path third = paths.sourceDir / "tools/content/third_party";
    fs::copy_file(third / "package.json", staging / "package.json", ec);
    // Copied only if the first copy worked, since a successful second call would clear ec and hide
    // the first failure.
    if (!ec) fs::copy_file(third / "package-lock.json", staging / "package-lock.json", ec);
    if (ec) {
        setError(error, "cannot prepare the emoji package's cache in " + staging.string());
        fs::remove_all(staging, ec);
        return std::nullopt;
    }
    // Asked separately so that a missing npm gets its own message and is not mistaken for a
    // network failure.
    if (std::system("command -v npm >/dev/null 2>&1") != 0) {
        fs::remove_all(staging, ec);
        setError(error, std::string("npm is missing: it is needed once to install ") + kEmojiPackage +
                            " 1.1.0 into " + dir->string() + " (install Debian's nodejs/npm)");
        return std::nullopt;
    }
    fs::path log = staging / "npm.log";
    // npm ci installs exactly what the lock file lists and fails if package.json disagrees with
    // it; --ignore-scripts keeps packages from running install scripts of their own. Both output
    // streams go to the log that the failure message quotes. The quotes let the path contain
    // spaces.
    std::string command = "cd '" + staging.string() +
                          "' && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error >'" +
                          log.string() + "' 2>&1";
    int rc = std::system(command.c_str());
    fs::path stagedAssets = staging / "node_modules" / kEmojiPackage / "assets";
    if (rc != 0 || !fs::is_directory(stagedAssets)) {
        // Must be read before the staging folder goes, as the log lies inside it. Only the last
        // 600 bytes are quoted: a log of 1000 bytes loses its first 400.
        std::string tail = readFile(log).value_or("");
        if (tail.size() > 600) tail = tail.substr(tail.size() - 600);
        fs::remove_all(staging, ec);
        setError(error, std::string("cannot install the emoji package ") + kEmojiPackage +
                            " 1.1.0 with npm (no network and no cache in " + dir->string() + "?): " + tail);
        return std::nullopt;
    }
    // Written while the folder is still staged, so the marker and the package appear under the
    // final name together.
    std::ofstream(staging / ".complete") << kEmojiPackage << " 1.1.0\n";
    // A directory can be renamed only onto a missing or empty one, so an unfinished leftover has
    // to be cleared first.
    fs::remove_all(*dir, ec);
    fs::rename(staging, *dir, ec);
    if (ec) {
        // Another build may have finished the same install first; its copy is as good as ours.
        fs::remove_all(staging, ec);
        // ec has been overwritten by the clean-up, so the marker alone decides whether there is a
        // usable copy.
        if (!fs::exists(*dir / ".complete")) {
            setError(error, "cannot move the emoji package into " + dir->string());
            return std::nullopt;
        }
    }
    return assets;
}

namespace {
// The set names some pictures with the emoji-presentation selector ("2708-fe0f"); accept either.
fs::path emojiFile(const fs::path& dir, const std::string& codepoint) {
    fs::path plain = dir / (codepoint + ".webp");
    if (fs::exists(plain)) return plain;
    fs::path selected = dir / (codepoint + "-fe0f.webp");
    // For "2708" this tries 2708.webp and then 2708-fe0f.webp. If neither exists the plain name is
    // returned, which callers find missing and loadEmoji quotes in its message.
    return fs::exists(selected) ? selected : plain;
}
}  // namespace

// May start the install on first use. A failed install also answers false, and as no error pointer
// is passed the reason is not available here.
bool emojiExists(const ToolPaths& paths, const std::string& codepoint) {
    auto dir = emojiAssetsDir(paths, nullptr);
    return dir && fs::exists(emojiFile(*dir, codepoint));
}

cairo_surface_t* loadEmoji(const ToolPaths& paths, const std::string& codepoint, std::string* error) {
    auto dir = emojiAssetsDir(paths, error);
    if (!dir) return nullptr;
    fs::path file = emojiFile(*dir, codepoint);
    auto bytes = readFile(file);
    if (!bytes) {
        setError(error, "the emoji package has no picture " + file.filename().string());
        return nullptr;
    }
    int w = 0, h = 0;
    // Gives rows of R, G, B, A bytes with colour not yet multiplied by alpha, in a buffer that has
    // to be released with WebPFree.
    uint8_t* rgba = WebPDecodeRGBA(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), &w, &h);
    if (!rgba) {
        setError(error, "cannot decode " + file.string());
        return nullptr;
    }
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        // Rows are found by cairo's stride, which may be larger than w * 4; the decoded source is
        // packed tightly.
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        const uint8_t* src = rgba + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x) {
            uint32_t a = src[4 * x + 3];
            // Cairo wants colour multiplied by alpha; adding 127 rounds to the nearest value. A
            // channel of 201 at alpha 128 gives (25728 + 127) / 255 = 101, where plain division
            // would give 100. The result never exceeds alpha, as cairo's format demands.
            uint32_t r = (src[4 * x] * a + 127) / 255, g = (src[4 * x + 1] * a + 127) / 255,
                     b = (src[4 * x + 2] * a + 127) / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    // Cairo must be told that the pixels changed behind its back; the flush before the loop is the
    // other half of that contract.
    cairo_surface_mark_dirty(s);
    WebPFree(rgba);
    return s;
}

// ---- Image files ----

namespace {
// Cairo delivers the PNG in several pieces, so each call appends to the string behind closure.
cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}
}  // namespace

bool writePng(cairo_surface_t* surface, const fs::path& file, std::string* error) {
    std::string bytes;
    cairo_surface_flush(surface);
    // Encoding into memory first means that a failed encoding leaves an existing file untouched.
    if (cairo_surface_write_to_png_stream(surface, appendToString, &bytes) != CAIRO_STATUS_SUCCESS) {
        setError(error, "cannot encode " + file.string() + " as PNG");
        return false;
    }
    return writeFileAtomically(file, bytes, error);
}

bool writeJpeg(cairo_surface_t* surface, const fs::path& file, int quality, std::string* error) {
    return writeJpeg(surface, file, quality, 0xffffff, error);
}

bool writeJpeg(cairo_surface_t* surface, const fs::path& file, int quality, uint32_t background,
               std::string* error) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // In an RGB24 surface the top byte of a pixel is undefined, so it must not be read as alpha;
    // such pixels count as opaque.
    const bool hasAlpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
    // Cairo answers with null data or zero sizes for a surface in an error state or of another
    // kind, so a failed drawing is caught here before libjpeg starts.
    if (!data || w <= 0 || h <= 0) {
        setError(error, "no image to write to " + file.string());
        return false;
    }
    const uint32_t bgR = (background >> 16) & 255, bgG = (background >> 8) & 255, bgB = background & 255;

    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    // Starting from a null pointer and size 0, libjpeg allocates the buffer and enlarges it as
    // needed; it belongs to this function, which frees it after copying.
    jpeg_mem_dest(&cinfo, &out, &outSize);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // The clamp matters to callers that add to a quality: buildContent asks for its setting plus 5
    // for thumbnails, so 98 arrives as 103 and becomes 100.
    jpeg_set_quality(&cinfo, std::clamp(quality, 1, 100), TRUE);
    // Computes Huffman tables for this very image, which costs an extra pass and makes the file
    // smaller without changing a pixel.
    cinfo.optimize_coding = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
    // jpeg_write_scanlines advances next_scanline, and that is what ends the loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        const auto* src = reinterpret_cast<const uint32_t*>(data + cinfo.next_scanline * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t p = src[x];
            // Black at alpha 128 over white gives 0 + 255 * 127 / 255 = 127. As premultiplied
            // colour is at most alpha, the sum stays within 255 and fits the byte.
            uint32_t a = hasAlpha ? p >> 24 : 255;
            // Premultiplied colour over the background: c + bg * (1 - a).
            row[3 * x] = static_cast<unsigned char>(((p >> 16) & 255) + bgR * (255 - a) / 255);
            row[3 * x + 1] = static_cast<unsigned char>(((p >> 8) & 255) + bgG * (255 - a) / 255);
            row[3 * x + 2] = static_cast<unsigned char>((p & 255) + bgB * (255 - a) / 255);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    // out and outSize hold the final buffer and length only after this call.
    jpeg_finish_compress(&cinfo);
    std::string bytes(reinterpret_cast<const char*>(out), outSize);
    jpeg_destroy_compress(&cinfo);
    free(out);
    return writeFileAtomically(file, bytes, error);
}

cairo_surface_t* readPng(const fs::path& file, std::string* error) {
    if (!fs::exists(file)) {
        setError(error, "no such file: " + file.string());
        return nullptr;
    }
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
    // Cairo reports failure through a surface in an error state, not through null, and that
    // surface still has to be destroyed.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        setError(error, "cannot decode " + file.string() + " as PNG");
        return nullptr;
    }
    return s;
}

namespace {
// libjpeg's default error exit ends the process; a corrupt input must only fail the one call.
struct JpegErrorManager {
    // Has to stay the first member: jpegErrorExit turns libjpeg's pointer to it back into a
    // pointer to the whole struct.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};
// libjpeg does not expect its error exit to return, so this jumps back to the setjmp in
// decodeJpeg.
void jpegErrorExit(j_common_ptr c) {
    std::longjmp(reinterpret_cast<JpegErrorManager*>(c->err)->jump, 1);
}

// Decodes JPEG bytes into a cairo surface; plain C data only between setjmp and longjmp.
cairo_surface_t* decodeJpeg(const unsigned char* bytes, size_t size) {
    jpeg_decompress_struct cinfo{};
    JpegErrorManager jerr{};
    cinfo.err = jpeg_std_error(&jerr.base);
    jerr.base.error_exit = jpegErrorExit;
    // s and row change after setjmp; without volatile their values would be indeterminate after
    // the jump, and the clean-up could miss them or free a wrong pointer.
    cairo_surface_t* volatile s = nullptr;
    unsigned char* volatile row = nullptr;
    // Reached a second time when libjpeg hits an error at any later step. Either pointer may still
    // be null then: the surface is tested and free accepts null.
    if (setjmp(jerr.jump)) {
        jpeg_destroy_decompress(&cinfo);
        if (s) cairo_surface_destroy(s);
        free(row);
        return nullptr;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes, size);
    jpeg_read_header(&cinfo, TRUE);
    // Set after the header is read, which fills in the defaults, and before decompression starts.
    // It guarantees three bytes per pixel, also for a greyscale file, which the row buffer relies
    // on.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    const int w = static_cast<int>(cinfo.output_width);
    s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, static_cast<int>(cinfo.output_height));
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    row = static_cast<unsigned char*>(malloc(static_cast<size_t>(w) * 3));
    while (cinfo.output_scanline < cinfo.output_height) {
        // Taken before the read, because jpeg_read_scanlines moves output_scanline on to the next
        // row.
        int y = static_cast<int>(cinfo.output_scanline);
        JSAMPROW rows[1] = {row};
        jpeg_read_scanlines(&cinfo, rows, 1);
        auto* dst = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x)
            dst[x] =
                0xff000000u | (uint32_t(row[3 * x]) << 16) | (uint32_t(row[3 * x + 1]) << 8) | row[3 * x + 2];
    }
    cairo_surface_mark_dirty(s);
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    free(row);
    return s;
}
}  // namespace

cairo_surface_t* readJpeg(const fs::path& file, std::string* error) {
    auto bytes = readFile(file);
    if (!bytes) {
        setError(error, "no such file: " + file.string());
        return nullptr;
    }
    cairo_surface_t* s = decodeJpeg(reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size());
    if (!s) setError(error, "cannot decode " + file.string() + " as JPEG");
    return s;
}

namespace {

// The code points of UTF-8 text; a malformed byte becomes U+FFFD, which is no vowel.
std::u32string codePoints(const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length. For ё, bytes D1 91, 0xD1 >> 5 is 6, so n is 2; then 0x11
        // << 6 | 0x11 gives 0x451.
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // A stray byte, or a sequence cut off by the end of the text, yields one replacement
        // character and moves on by one byte, so the loop always advances.
        if (n == 0 || i + n > text.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

bool isVowel(char32_t c) {
    return std::u32string_view(U"аеёиоуыэюяАЕЁИОУЫЭЮЯ").find(c) != std::u32string_view::npos;
}

bool isYo(char32_t c) {
    return c == U'ё' || c == U'Ё';
}

// The reverse of codePoints: б, 0x431, becomes 0xC0 | 0x10 and 0x80 | 0x31, the bytes D0 B1.
void appendUtf8(char32_t c, std::string* out) {
    if (c < 0x80) {
        *out += static_cast<char>(c);
    } else if (c < 0x800) {
        *out += static_cast<char>(0xC0 | (c >> 6));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out += static_cast<char>(0xE0 | (c >> 12));
        *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out += static_cast<char>(0xF0 | (c >> 18));
        *out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

// Works through the text word by word, first gathering vowel and mark positions, then choosing the
// stressed vowel and noting faults. One word can gather several faults, and parsing goes on after
// them, so an author sees them all at once.
StressedSyllables readStress(const std::string& written) {
    StressedSyllables result;
    // Going byte by byte is enough, as "+" is ASCII and never occurs inside a longer UTF-8
    // sequence. The cuts stay in.
    for (char c : written)
        if (c != '+') result.syllables += c;
    const std::u32string text = codePoints(written);
    // One word at a time: its vowels, the places of its marks, and where its letters begin in the
    // text without cuts and marks.
    int letters = 0;  // code points of the stripped, uncut text so far
    size_t i = 0;
    // The bound includes the end so that empty text or a trailing space gets one pass with an
    // empty word, which adds nothing.
    while (i <= text.size()) {
        std::vector<int> vowels, marked;
        std::u32string word;
        int yo = -1;
        bool markBeforeOther = false;
        for (; i < text.size() && text[i] != U' '; ++i) {
            const char32_t c = text[i];
            if (c == U'*' || c == U'|') continue;
            if (c == U'+') {
                // Marks are not counted, so letters is already the index the next vowel will get.
                // In "ба*н+ан" the letters б, а, н take 0 to 2 and the mark records 3. A mark at
                // the end or before a cut counts as misplaced.
                if (i + 1 < text.size() && isVowel(text[i + 1]))
                    marked.push_back(letters);
                else
                    markBeforeOther = true;
                continue;
            }
            if (isVowel(c)) vowels.push_back(letters);
            if (isYo(c)) yo = letters;
            word.push_back(c);
            ++letters;
        }
        std::string shown;  // the word as a message quotes it, without cuts and marks
        for (char32_t c : word) appendUtf8(c, &shown);
        int stressed = -1;
        if (markBeforeOther)
            result.faults.push_back("'" + written + "': a '+' stands before a letter that is no vowel in '" +
                                    shown + "'; it goes right before the stressed vowel");
        if (marked.size() > 1)
            result.faults.push_back("'" + written + "': '" + shown +
                                    "' has more than one stress mark; a word has one stressed vowel");
        // A mark right before the ё has recorded the same index as yo and passes; one at any other
        // place is a fault.
        if (yo >= 0 && std::any_of(marked.begin(), marked.end(), [&](int m) { return m != yo; }))
            result.faults.push_back("'" + written + "': '" + shown +
                                    "' has ё, which is always stressed, so it takes no '+'");
        // The ё wins over any mark. Several marks without ё leave -1, and so does a word without
        // vowels, such as "в", which is no fault.
        if (yo >= 0)
            stressed = yo;
        else if (marked.size() == 1)
            stressed = marked[0];
        else if (vowels.size() == 1 && marked.empty())
            stressed = vowels[0];
        else if (vowels.size() > 1 && marked.empty() && !markBeforeOther)
            result.faults.push_back("'" + written + "': '" + shown + "' has " +
                                    std::to_string(vowels.size()) +
                                    " syllables and no stress; put a '+' right before its stressed vowel");
        // Repeated spaces make empty words, which get no entry, so the list stays in step with the
        // real words.
        if (!word.empty() || !marked.empty() || markBeforeOther) result.stressed.push_back(stressed);
        // The space takes an index too: in "Н+о*ва*я Зе*л+ан*ди*я" the first word uses 0 to 4 and
        // the space 5, so З is 6 and the stressed а is 9.
        if (i < text.size()) ++letters;  // the space between words
        ++i;
    }
    return result;
}

}  // namespace content
