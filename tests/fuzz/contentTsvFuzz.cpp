// The content tool's readers: any bytes in any one source file (the first byte picks which, the
// rest is its text) are read into the content set or reported as problems with a file and line,
// and the check then runs over whatever was read. Lines that are not UTF-8 never get through.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/utf8.h"
#include "content/db/contentCheck.h"
#include "content/db/contentSources.h"
#include "fuzzCheck.h"

namespace {
namespace fs = std::filesystem;

const char* const kSources[] = {"lexicon.tsv",  "packs.tsv",    "levels/pack1.tsv", "themes.tsv",
                                "themes/1.txt", "texts.tsv",    "publisher.tsv",    "phrases.txt",
                                "settings.tsv", "conflicts.tsv"};

// A copy of the shipped content to change one file of at a time.
const fs::path& contentCopy() {
    static const fs::path dir = [] {
        auto d = fs::temp_directory_path() / ("zorvel-fuzz-content-" + std::to_string(getpid()));
        fs::remove_all(d);
        fs::copy(fs::path(ZORVEL_SOURCE_DIR) / "content", d, fs::copy_options::recursive);
        return d;
    }();
    return dir;
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeAll(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const fs::path file = contentCopy() / kSources[data[0] % std::size(kSources)];
    const std::string shipped = readAll(file);
    writeAll(file, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    std::vector<content::Problem> problems;
    const content::ContentSet set = content::readContent(contentCopy(), "content/", &problems);
    for (const auto& t : set.texts)
        FUZZ_REQUIRE(utf8::valid(t.key) && utf8::valid(t.en) && utf8::valid(t.ru),
                     "a text that is not UTF-8");
    for (const auto& w : set.lexicon)
        FUZZ_REQUIRE(utf8::valid(w.word) && utf8::valid(w.slogs), "a word that is not UTF-8");
    for (const auto& p : content::checkContent(set, [](const std::string&) { return true; }))
        FUZZ_REQUIRE(!p.message.empty(), "a problem without a message");
    writeAll(file, shipped);
    return 0;
}
