/*
 * Writes a small content tree into a fresh temporary directory, lets a test change files in it,
 * and runs the reader and the check over the result. The constructor creates the tree through
 * write, replace and append load a whole file and store it again, and the destructor deletes the
 * directory. Nothing is cached between calls: check reads the tree from disk when called, so a
 * test must make its edits first.
 */
#include "contentFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "content/db/contentCheck.h"

namespace fixture {

namespace fs = std::filesystem;

// These are exactly the ten pictures the constructor's lexicon uses. check passes this set as the
// test for a known picture, so a lexicon row with another code point counts as unknown.
const std::set<std::string>& pictures() {
    static const std::set<std::string> cps = {"1f34e",     "1f350", "1f34c", "1f34b", "1f404",
                                              "2708-fe0f", "1f408", "1f415", "1f955", "1f455"};
    return cps;
}

namespace {

// A file that does not exist reads as an empty string, so append on a new name creates that file.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeAll(const fs::path& file, const std::string& text) {
    // An ofstream does not create directories, so levels/, themes/ and pages/ have to exist before
    // the stream opens.
    fs::create_directories(file.parent_path());
    // The stream is a temporary: it is flushed and closed at the end of this statement, so a read
    // that follows sees the full text.
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace

ContentFixture::ContentFixture() {
    std::random_device rd;
    // Two random draws go into the name to keep tests that run at the same time out of each
    // other's directories.
    root_ =
        fs::temp_directory_path() / ("zorvel-content-fixture-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(root_ / "content");
    write("lexicon.tsv",
          "# word\tslogs\tpicture\ttopics\tsize\n"
          "яблоко\t+я*бло*ко\t1f34e\tfruit\tsmall\n"
          "груша\tгр+у*ша\t1f350\tfruit\tsmall\n"
          "банан\tба*н+ан\t1f34c\tfruit\tsmall\n"
          "лимон\tли*м+он\t1f34b\tfruit\tsmall\n"
          "корова\tко*р+о*ва\t1f404\tanimal\tlarge\n"
          "самолёт\tса*мо*лёт\t2708-fe0f\ttransport air\tlarge\n"
          "кот\tкот\t1f408\tanimal\tmedium\n"
          "собака\tсо*б+а*ка\t1f415\tanimal\tmedium\n"
          "морковь\tмор*к+овь\t1f955\tfruit\tsmall\n"
          "портфель\tпорт|ф+ель\t1f455\tclothes\tmedium\n");
    write("packs.tsv", "1\tФрукты\tfruit\n2\tЖивотные\tanimals\n");
    write("levels/pack1.tsv",
          "# level\tcaption\tbackdrop\twords\n"
          "1\tПервый\ttable\tгруша банан яблоко\n"
          "2\tВторой\tgarden\tлимон морковь яблоко груша\n");
    write("levels/pack2.tsv", "1\tФерма\tmeadow\tкорова собака самолёт\n");
    std::string themes = "# themes\n";
    // Each theme gets a row in themes.tsv and a word file of the same number: id 3 gives the row
    // 'Тема 3' and themes/3.txt. All eight share the same ten words.
    for (int id = 1; id <= 8; ++id) {
        themes += std::to_string(id) + "\tТема " + std::to_string(id) + "\tОписание темы.\n";
        std::string words;
        for (const char* w : {"кошка\tк+о*шка", "собака\tсо*б+а*ка", "лошадь\tл+о*шадь", "корова\tко*р+о*ва",
                              "белый медведь\tб+е*лый мед*в+едь", "лиса\tли*с+а", "волк\tволк",
                              "заяц\tз+а*яц", "ёж\tёж", "сова\tсо*в+а"})
            words += std::string(w) + "\n";
        write("themes/" + std::to_string(id) + ".txt", words);
    }
    write("themes.tsv", themes);
    std::string texts = "# texts\n", publisher = "# publisher\n";
    for (const auto& key : content::requiredTextKeys()) {
        // Address keys go to publisher.tsv with both columns empty, the rest to texts.tsv with a
        // text per language. PrivacyPolicyLink, TermsLink and LicenseLink match 'Link' but still
        // go to texts.tsv. Tests that fill in SupportEMail search for its empty row, so its two
        // tabs must stay.
        bool isAddress = key.find("Link") != std::string::npos || key.find("Key") != std::string::npos ||
                         key == "VK-Group" || key == "FB-Group" || key == "SupportEMail";
        if (isAddress && key != "PrivacyPolicyLink" && key != "TermsLink" && key != "LicenseLink")
            publisher += key + "\t\t\n";
        else
            texts += key + "\tText " + key + "\tТекст " + key + "\n";
    }
    write("texts.tsv", texts);
    write("publisher.tsv", publisher);
    write("phrases.txt", "Отлично!\nМолодец!\n");
    std::string settings;
    for (const auto& key : content::requiredSettings())
        settings += key + "\t" + (key == "versionDB" ? "24" : key == "coins" ? "100" : "0") + "\n";
    write("settings.tsv", settings);
    write("conflicts.tsv", "кот собака\n");
    write("pages/privacy_ru.html", "<html></html>\n");
}

ContentFixture::~ContentFixture() {
    // With an error code, remove_all reports a failed deletion there instead of throwing out of
    // the destructor.
    std::error_code ec;
    fs::remove_all(root_, ec);
}

void ContentFixture::replace(const std::string& file, const std::string& from, const std::string& to) {
    fs::path path = contentDir() / file;
    std::string text = readAll(path);
    size_t at = text.find(from);
    // A failed assertion returns from this method alone: the file stays as it was and the test
    // body runs on, already marked as failed.
    ASSERT_NE(at, std::string::npos) << from << " not in " << file;
    text.replace(at, from.size(), to);
    writeAll(path, text);
}

void ContentFixture::append(const std::string& file, const std::string& text) {
    writeAll(contentDir() / file, readAll(contentDir() / file) + text);
}

void ContentFixture::write(const std::string& file, const std::string& text) {
    writeAll(contentDir() / file, text);
}

// Lines are compared without their line break, so a text that spans two lines is not found and
// gives 0, as does a missing file.
int ContentFixture::lineOf(const std::string& file, const std::string& text) const {
    std::istringstream in(readAll(contentDir() / file));
    std::string line;
    for (int n = 1; std::getline(in, line); ++n)
        if (line.find(text) != std::string::npos) return n;
    return 0;
}

std::vector<content::Problem> check(const ContentFixture& f) {
    std::vector<content::Problem> problems;
    content::ContentSet set = content::readContent(f.contentDir(), "content/", &problems);
    // The check runs even when the reader has reported problems, on whatever content could be
    // read.
    std::vector<content::Problem> more =
        content::checkContent(set, [](const std::string& cp) { return pictures().count(cp) > 0; });
    problems.insert(problems.end(), more.begin(), more.end());
    return problems;
}

std::string listed(const std::vector<content::Problem>& problems) {
    std::string text;
    for (const auto& p : problems) text += content::formatProblem(p) + "\n";
    return text;
}

}  // namespace fixture
