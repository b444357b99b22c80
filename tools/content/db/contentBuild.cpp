/*
 * Builds the asset tree from the content sources: level pictures with thumbnails, voice files, the
 * database, the text table, pages and licence texts. buildContent first compares a digest of its
 * inputs with the stamp of the last build and stops if they agree and the outputs it looks for
 * exist. Otherwise it lays out the levels, draws pictures on worker threads through a cache, and
 * fills and checks a staging folder. That folder's items move into the tree only if no errors were
 * found, and the stamp comes last. Mistakes in the content go to problems and still return true;
 * false means the build itself failed.
 */
#include "content/db/contentBuild.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "content/db/contentCheck.h"
#include "content/db/pages.h"
#include "content/db/textTable.h"
#include "content/db/voiceLines.h"

namespace content {

namespace fs = std::filesystem;

namespace {

// Bump when the look of the pictures changes, so cached pictures are drawn again.
constexpr const char* kPictureStyle = "level-pictures-9";

// Names a level in messages and in picture keys; the dash keeps pack 1 level 12 ("1-12") apart
// from pack 11 level 2 ("11-2").
std::string levelKey(const LevelSource& lv) {
    return std::to_string(lv.pack) + "-" + std::to_string(lv.level);
}

// A file that cannot be opened reads as empty text, so a missing stamp never equals a build key,
// which is 64 hex digits long.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

std::vector<fs::path> licenceTexts(const fs::path& sourceDir) {
    std::vector<fs::path> files;
    std::error_code ec;
    // With ec given, a missing folder does not throw: the loop has nothing to visit and the list
    // stays empty.
    for (const auto& entry : fs::directory_iterator(sourceDir / "licenses", ec))
        if (entry.is_regular_file() && entry.path().filename() != "README.md") files.push_back(entry.path());
    // Directory order is up to the file system; sorting gives every caller the same list.
    std::sort(files.begin(), files.end());
    return files;
}

namespace {

// error must not be null. A folder that could not be created is reported through the copy, which
// then fails and sets ec anew.
bool copyInto(const fs::path& from, const fs::path& to, std::string* error) {
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) *error = "cannot copy " + from.string() + " to " + to.string() + ": " + ec.message();
    return !ec;
}

// Replaces `target` by `staged` (a file or a directory) with as short a gap as the file system allows.
bool moveIntoPlace(const fs::path& staged, const fs::path& target, std::string* error) {
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    fs::path old = target;
    old += ".old-" + std::to_string(::getpid());
    // A leftover from an earlier process with the same id would stand in the way of the rename.
    fs::remove_all(old, ec);
    // A directory cannot be renamed onto one that has content, so the old one steps aside first;
    // the target is missing only between these two renames.
    if (fs::exists(target)) fs::rename(target, old, ec);
    // Needs both paths on one file system, which holds because the staging folder is made inside
    // the output folder.
    fs::rename(staged, target, ec);
    if (ec) {
        *error = "cannot move " + staged.string() + " into place: " + ec.message();
        return false;
    }
    fs::remove_all(old, ec);
    return true;
}

}  // namespace

// Pack 2 level 7 gives images/pack2/img_2-7.jpg.
std::string levelPicturePath(int pack, int level) {
    return "images/pack" + std::to_string(pack) + "/img_" + std::to_string(pack) + "-" +
           std::to_string(level) + ".jpg";
}

// The folder name must agree with the ones buildContent collects when moving things into place, or
// the thumbnails would stay behind in staging.
std::string levelThumbnailPath(int pack, int level) {
    return "images/pack" + std::to_string(pack) + "_cut/img_" + std::to_string(pack) + "-" +
           std::to_string(level) + ".jpg";
}

LayoutMap layoutAll(const ContentSet& content, PictureRenderer& renderer) {
    LayoutMap layouts;
    // The return type is spelled out so that the lambda hands on a reference; without it each
    // shape would be copied. A failure is not reported here, so callers ask renderer.error()
    // afterwards.
    auto shapeOf = [&](const std::string& cp) -> const ThingShape& { return renderer.shape(cp); };
    for (const auto& lv : content.levels) layouts[{lv.pack, lv.level}] = layoutLevel(content, lv, shapeOf);
    return layouts;
}

// report, problems and error must not be null. Errors already in problems when it is called stop
// the build as well, because the whole list is tested. After true, callers still have to look
// through problems.
bool buildContent(const ContentSet& content, const BuildOptions& options, BuildReport* report,
                  std::vector<Problem>* problems, std::string* error) {
    const fs::path out = options.paths.outputDir;
    std::error_code ec;

    // The whole build's key: every source, the emoji pin, the picture style and the options.
    std::vector<fs::path> inputs = contentFiles(options.contentDir);
    fs::path third = options.paths.sourceDir / "tools/content/third_party";
    inputs.push_back(third / "package-lock.json");
    for (const auto& text : licenceTexts(options.paths.sourceDir)) inputs.push_back(text);
    // The style and voice keys stand for things the listed files do not show, so a change in them
    // also forces a build. The slash keeps quality 85 with side 12 apart from quality 8 with side
    // 512.
    std::string buildKey = digestBytes(digestFiles(inputs, options.paths.sourceDir) + kPictureStyle +
                                       std::to_string(options.jpegQuality) + "/" +
                                       std::to_string(options.thumbnailSide) + art::voiceStyleKey());
    const std::vector<VoiceItem> voices = voiceItems(content);
    fs::path stamp = out / ".zorvel-content.stamp";
    // The stamp alone is not enough: if one of these files has been deleted, the build runs again
    // although no source changed.
    bool outputsThere = fs::exists(out / "zorvel.db") && fs::exists(out / "texts.json");
    for (const auto& lv : content.levels)
        outputsThere = outputsThere && fs::exists(out / levelPicturePath(lv.pack, lv.level)) &&
                       fs::exists(out / levelThumbnailPath(lv.pack, lv.level));
    for (const auto& v : voices) outputsThere = outputsThere && fs::exists(out / art::voicePath(v.line));
    if (outputsThere && readAll(stamp) == buildKey) {
        report->upToDate = true;
        return true;
    }

    PictureRenderer renderer(options.paths);
    LayoutMap layouts = layoutAll(content, renderer);
    // Looked at once all shapes have been asked for, since the renderer keeps its error instead of
    // returning it.
    if (!renderer.error().empty()) {
        *error = renderer.error();
        return false;
    }
    for (const auto& lv : content.levels) {
        const LevelLayout& layout = layouts[{lv.pack, lv.level}];
        if (!layout.complete) {
            problems->push_back(
                {lv.at, "level " + levelKey(lv) + ": its things do not fit the picture apart"});
            // Goes on with the next level, so one run lists the layout problems of all levels.
            continue;
        }
        for (const std::string& fault : sizesOutOfClass(content, layout))
            problems->push_back({lv.at, "level " + levelKey(lv) + ": " + fault});
    }
    // Nothing has been staged yet, so the asset tree and its stamp stay as they are.
    if (hasErrors(*problems)) return true;

    // Private to this run: two builds of one tree at once must not share half-made files.
    fs::path staging = out / (".content-staging-" + std::to_string(::getpid()));
    fs::remove_all(staging, ec);
    fs::create_directories(staging, ec);
    // However the build ends (done, a problem, a failure, an exception), its staging goes.
    struct RemoveWhenDone {
        fs::path dir;
        ~RemoveWhenDone() {
            std::error_code ignored;
            fs::remove_all(dir, ignored);
        }
    } removeStaging{staging};
    fs::path cache = options.paths.cacheDir / "levels";
    fs::create_directories(cache, ec);

    // Per-picture keys: the level's layout inputs and the bytes of its emoji.
    std::vector<std::pair<const LevelSource*, std::string>> jobs;
    std::string emojiDirError;
    auto emojiDir = emojiAssetsDir(options.paths, &emojiDirError);
    if (!emojiDir) {
        *error = emojiDirError;
        return false;
    }
    for (const auto& lv : content.levels) {
        // Whatever decides a picture's look has to enter this key; an input left out would let an
        // outdated picture come from the cache.
        std::string key = std::string(kPictureStyle) + "|" + levelKey(lv) + "|" + lv.backdrop + "|" +
                          std::to_string(options.jpegQuality) + "|" + std::to_string(options.thumbnailSide);
        std::vector<fs::path> art;
        for (const auto& w : lv.words) {
            const LexiconEntry* e = content.findWord(w);
            key += "|" + w + ":" + (e ? e->picture : "") + ":" + (e ? e->slogs : "");
            for (const auto& t : e ? e->topics : std::vector<std::string>{}) key += "," + t;
            // The bytes of the art are hashed as well, so new art under the same name leads to a
            // new key.
            if (e) art.push_back(*emojiDir / (e->picture + ".webp"));
        }
        jobs.push_back({&lv, digestBytes(key + digestFiles(art, *emojiDir))});
    }

    std::atomic<size_t> next{0};
    std::atomic<int> rendered{0}, cached{0};
    std::mutex failMutex;
    std::string failure;
    auto work = [&] {
        // Taking and raising the atomic counter is one step, so each job goes to exactly one
        // worker and quick workers simply take more.
        for (size_t i = next++; i < jobs.size(); i = next++) {
            const LevelSource& lv = *jobs[i].first;
            fs::path picture = cache / (jobs[i].second + ".jpg"),
                     thumb = cache / (jobs[i].second + "_cut.jpg");
            std::string why;
            // Both files must be there, otherwise both are drawn again. writeJpeg renames finished
            // files into place, so one that exists is complete.
            if (!fs::exists(picture) || !fs::exists(thumb)) {
                // at() only reads, whereas operator[] may insert and would be a data race between
                // the workers.
                const LevelLayout& layout = layouts.at({lv.pack, lv.level});
                // The seed comes from the job's key, so the same inputs give the same small
                // details on every run.
                cairo_surface_t* s = renderer.render(layout, lv.backdrop, stableHash(jobs[i].second));
                cairo_surface_t* t = PictureRenderer::thumbnail(s, layout, options.thumbnailSide);
                // The thumbnail is skipped if the picture could not be written, so why keeps the
                // first reason.
                bool ok = writeJpeg(s, picture, options.jpegQuality, &why) &&
                          writeJpeg(t, thumb, options.jpegQuality + 5, &why);
                cairo_surface_destroy(t);
                cairo_surface_destroy(s);
                if (!ok) {
                    // Workers share failure, hence the lock. If several jobs fail the last message
                    // remains, and the other jobs still run.
                    std::lock_guard lock(failMutex);
                    failure = why;
                    continue;
                }
                ++rendered;
            } else {
                ++cached;
            }
            // Copied, not moved, so the cache keeps its files for later builds.
            if (!copyInto(picture, staging / levelPicturePath(lv.pack, lv.level), &why) ||
                !copyInto(thumb, staging / levelThumbnailPath(lv.pack, lv.level), &why)) {
                std::lock_guard lock(failMutex);
                failure = why;
            }
        }
    };
    // Warm the shared art cache on this thread, so the workers only read it.
    for (const auto& lv : content.levels)
        for (const auto& w : lv.words)
            if (const LexiconEntry* e = content.findWord(w)) renderer.shape(e->picture);
    // Zero or less means one thread per processor; hardware_concurrency may itself return 0, so at
    // least one worker is started.
    int threads = options.threads > 0 ? options.threads : std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) pool.emplace_back(work);
    // After the joins no worker is left, so failure can be read without the lock.
    for (auto& t : pool) t.join();
    if (!failure.empty()) {
        *error = failure;
        return false;
    }
    report->rendered = rendered;
    report->fromCache = cached;

    // From here on each step may return early on failure, and removeStaging then clears what has
    // been made so far.
    if (!buildVoices(voices, options.paths.cacheDir, staging, &report->voicesMade, error)) return false;
    if (!buildDatabase(content, layouts, staging / "zorvel.db", error)) return false;
    if (!writeFileAtomically(staging / "texts.json", textTableJson(content), error)) return false;
    for (const auto& page : content.pages) {
        std::ifstream in(page, std::ios::binary);
        if (!in) {
            *error = "cannot read " + page.string();
            return false;
        }
        const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::error_code made;
        fs::create_directories(staging / "docs", made);
        // The publisher's values go into the page; what depends on an empty one stays out.
        if (!writeFileAtomically(staging / "docs" / page.filename(),
                                 fillPage(content, html, pageLanguage(page)), error))
            return false;
    }
    for (const auto& text : licenceTexts(options.paths.sourceDir))
        if (!copyInto(text, staging / "docs/licenses" / text.filename(), error)) return false;

    // The checks judge the staged files themselves, so cached pictures are examined along with
    // newly drawn ones.
    std::vector<Problem> pictureProblems = checkPictures(content, staging);
    problems->insert(problems->end(), pictureProblems.begin(), pictureProblems.end());
    std::vector<Problem> voiceProblems = checkVoices(voices, staging);
    problems->insert(problems->end(), voiceProblems.begin(), voiceProblems.end());
    for (const auto& lv : content.levels) {
        // The error code keeps a missing picture from throwing; it just adds nothing to the total.
        std::uintmax_t size = fs::file_size(staging / levelPicturePath(lv.pack, lv.level), ec);
        if (!ec) report->pictureBytes += size;
    }
    // With errors found, the staging folder is dropped on return and the tree keeps its earlier
    // content and stamp.
    if (hasErrors(*problems)) return true;

    // Everything is complete: move it into the asset tree, own directories only (the art tool owns
    // the rest of images/).
    std::set<std::string> dirs;
    for (const auto& p : content.packs) {
        dirs.insert("images/pack" + std::to_string(p.id));
        dirs.insert("images/pack" + std::to_string(p.id) + "_cut");
    }
    // Whole folders are exchanged, so the picture of a level that has left its pack disappears
    // with the old folder.
    for (const auto& d : dirs)
        if (fs::exists(staging / d) && !moveIntoPlace(staging / d, out / d, error)) return false;
    for (const char* item : {"docs", "texts.json", "zorvel.db", "voice"})
        if (fs::exists(staging / item) && !moveIntoPlace(staging / item, out / item, error)) return false;
    fs::remove_all(staging, ec);
    // Comes after the last move, so a build that stops earlier does not record its key as done.
    return writeFileAtomically(stamp, buildKey, error);
}

}  // namespace content
