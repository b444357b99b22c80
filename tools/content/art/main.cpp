// zorvel-art: draws every atlas, picture, font and sound of the asset tree. Results are cached by a
// digest of everything they depend on, and the asset tree only ever receives a complete set.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "content/art/atlasBuilder.h"
#include "content/art/contactSheet.h"
#include "content/art/draw.h"
#include "content/art/music.h"
#include "content/art/pictures.h"
#include "content/art/sounds.h"
#include "content/common/contentCommon.h"

namespace fs = std::filesystem;

namespace {

// Bumped when the output layout changes without the program's bytes changing.
constexpr const char* kFormat = "zorvel-art 1";

struct Options {
    content::ToolPaths paths;
    fs::path contactSheets;
    int jobs = 0;
    bool force = false;
};

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "zorvel-art: %s\n", why.c_str());
    std::exit(1);
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs jobs on a few threads; the first failure is kept.
class Jobs {
public:
    void add(std::function<bool(std::string*)> job) { jobs_.push_back(std::move(job)); }
    bool run(int threads, std::string* error) {
        std::atomic<size_t> next{0};
        std::mutex m;
        bool ok = true;
        auto worker = [&] {
            for (size_t i; (i = next++) < jobs_.size();) {
                std::string e;
                if (!jobs_[i](&e)) {
                    std::lock_guard<std::mutex> lock(m);
                    if (ok && error) *error = e;
                    ok = false;
                }
            }
        };
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; ++t) pool.emplace_back(worker);
        for (auto& t : pool) t.join();
        return ok;
    }

private:
    std::vector<std::function<bool(std::string*)>> jobs_;
};

// Everything the art depends on: the tool's own sources (so the debug and release builds of the
// same code share one cache entry), the emoji pin and the font files.
std::string inputKey(const Options& o) {
    const fs::path& src = o.paths.sourceDir;
    std::vector<fs::path> inputs = {src / "tools/content/third_party/package-lock.json",
                                    src / "src/common/atlasDescription.h",
                                    src / "src/common/atlasDescription.cpp"};
    for (const char* dir : {"tools/content/art", "tools/content/common", "content/music"})
        for (const auto& e : fs::directory_iterator(src / dir))
            if (e.is_regular_file()) inputs.push_back(e.path());
    std::string material = std::string(kFormat) + content::digestFiles(inputs, src) + art::logoText();
    for (const auto& f : art::fontSources()) material += f.file + content::digestBytes(readAll(f.system));
    // The soundfont by name and size: reading all of its 140 MB on every run would cost more than
    // the cached run itself.
    std::error_code ec;
    material += std::string(art::kSoundFont) + std::to_string(fs::file_size(art::kSoundFont, ec));
    return content::digestBytes(material).substr(0, 24);
}

// Keeps the few newest complete entries (other checkouts or branches may still want them) and
// drops staging folders that a killed run left behind long ago. Never touches a run in progress.
void pruneCache(const fs::path& cache, const fs::path& keep) {
    std::error_code ec;
    std::vector<std::pair<fs::file_time_type, fs::path>> entries;
    const auto now = fs::file_time_type::clock::now();
    for (const auto& e : fs::directory_iterator(cache, ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("art-", 0) != 0 || e.path() == keep) continue;
        if (name.find(".tmp") != std::string::npos) {
            if (now - fs::last_write_time(e.path(), ec) > std::chrono::hours(6)) fs::remove_all(e.path(), ec);
        } else if (fs::exists(e.path() / ".manifest")) {
            entries.emplace_back(fs::last_write_time(e.path() / ".manifest", ec), e.path());
        }
    }
    std::sort(entries.rbegin(), entries.rend());
    for (size_t i = 3; i < entries.size(); ++i) fs::remove_all(entries[i].second, ec);
}

std::vector<std::string> listFiles(const fs::path& root) {
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files.push_back(fs::relative(e.path(), root).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

// Draws the whole tree into `dir`.
bool generate(const Options& o, const fs::path& dir, std::string* error) {
    art::setEmojiSource(o.paths);
    Jobs jobs;
    // The biggest jobs first so the threads finish together.
    for (const auto& p : art::pictureSpecs())
        jobs.add([&p, dir](std::string* e) { return art::buildPicture(p, dir, e); });
    for (const auto& spec : art::atlasSpecs())
        for (const auto& b : art::buckets())
            jobs.add([&spec, &b, dir](std::string* e) { return art::buildAtlas(spec, b, dir, e); });
    const std::vector<art::SoundSpec> sounds = art::soundSpecs(o.paths.sourceDir);
    for (const auto& s : sounds) jobs.add([&s, dir](std::string* e) { return art::writeSound(s, dir, e); });
    for (const auto& f : art::fontSources())
        jobs.add([&f, dir](std::string* e) {
            return content::writeFileAtomically(dir / f.file, readAll(f.system), e);
        });
    if (!jobs.run(o.jobs, error)) return false;
    // A sticker that could not be loaded would leave a hole in the art: treat it as a failure.
    if (std::string e = art::emojiError(); !e.empty()) {
        *error = e;
        return false;
    }
    return true;
}

// Copies (hard-links where it can) the cached tree into the asset tree, each file replaced whole.
bool install(const fs::path& cached, const fs::path& out, const std::vector<std::string>& files,
             std::string* error) {
    for (const auto& rel : files) {
        const fs::path src = cached / rel, dst = out / rel;
        std::error_code ec;
        if (fs::exists(dst, ec) && fs::equivalent(src, dst, ec)) continue;
        fs::create_directories(dst.parent_path(), ec);
        const fs::path tmp =
            dst.parent_path() / ("." + dst.filename().string() + ".art" + std::to_string(getpid()));
        fs::remove(tmp, ec);
        fs::create_hard_link(src, tmp, ec);
        if (ec) fs::copy_file(src, tmp, fs::copy_options::overwrite_existing, ec);
        if (!ec) fs::rename(tmp, dst, ec);
        if (ec) {
            fs::remove(tmp, ec);
            *error = "cannot install " + dst.string();
            return false;
        }
    }
    return true;
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) fail("missing value after " + a);
            return argv[++i];
        };
        if (a == "--source")
            o.paths.sourceDir = value();
        else if (a == "--cache")
            o.paths.cacheDir = value();
        else if (a == "--out")
            o.paths.outputDir = value();
        else if (a == "--contact-sheets")
            o.contactSheets = value();
        else if (a == "--jobs")
            o.jobs = std::stoi(value());
        else if (a == "--force")
            o.force = true;
        else
            fail(
                "usage: zorvel-art --source DIR --cache DIR --out DIR [--contact-sheets DIR] [--jobs N] "
                "[--force]");
    }
    if (o.paths.sourceDir.empty() || o.paths.cacheDir.empty() || o.paths.outputDir.empty())
        fail("--source, --cache and --out are required");
    for (fs::path* p : {&o.paths.sourceDir, &o.paths.cacheDir, &o.paths.outputDir, &o.contactSheets})
        if (!p->empty()) *p = fs::absolute(*p);
    if (o.jobs <= 0) o.jobs = std::max(1u, std::thread::hardware_concurrency());
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    Options o = parse(argc, argv);

    // Inputs first: a missing one stops the run before anything is written.
    for (const auto& f : art::fontSources())
        if (!fs::exists(f.system))
            fail("font " + f.system.string() + " is missing: install the Debian package " + f.package);
    std::string error;
    if (!content::emojiAssetsDir(o.paths, &error)) fail(error);
    if (!art::readLogoText(o.paths.sourceDir, &error)) fail(error);

    const std::string key = inputKey(o);
    const fs::path entry = o.paths.cacheDir / ("art-" + key);
    bool fresh = false;
    if (o.force || !fs::exists(entry / ".manifest")) {
        std::error_code ec;
        const fs::path staging = o.paths.cacheDir / ("art-" + key + ".tmp" + std::to_string(getpid()));
        fs::remove_all(staging, ec);
        fs::create_directories(staging, ec);
        if (!generate(o, staging, &error)) {
            fs::remove_all(staging, ec);
            fail(error);
        }
        std::string manifest;
        for (const auto& f : listFiles(staging)) manifest += f + "\n";
        if (!content::writeFileAtomically(staging / ".manifest", manifest, &error)) fail(error);
        fs::remove_all(entry, ec);
        fs::rename(staging, entry, ec);
        if (ec) fail("cannot move " + staging.string() + " into the cache");
        fresh = true;
        pruneCache(o.paths.cacheDir, entry);
    }
    std::vector<std::string> files;
    {
        std::istringstream in(readAll(entry / ".manifest"));
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) files.push_back(line);
    }
    if (!install(entry, o.paths.outputDir, files, &error)) fail(error);
    if (!o.contactSheets.empty() && !art::writeContactSheets(o.paths.outputDir, o.contactSheets, &error))
        fail(error);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("zorvel-art: %zu files %s in %.2f s\n", files.size(), fresh ? "drawn" : "from the cache",
                seconds);
    return 0;
}
