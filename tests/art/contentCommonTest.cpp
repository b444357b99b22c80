// The shared content library: digests, atomic writes, image round trips, and failing loudly.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "content/art/pictures.h"
#include "content/common/contentCommon.h"

namespace {

namespace fs = std::filesystem;

// Exercises the shared content helpers and the art tool through their results: digests, stress
// marks, files on disk, pixels, and the log of the tool run as a separate process. The tests that
// write files do so below scratch(), which empties the named folder on every call, so a test calls
// it once per fresh state and keeps the returned path. The process id in that path keeps two test
// processes running at once out of each other's files. The emoji and tool tests also read the
// source tree at ZORVEL_SOURCE_DIR.
fs::path scratch(const std::string& name) {
    fs::path p = fs::temp_directory_path() / ("zorvel-art-test-" + std::to_string(getpid())) / name;
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

TEST(ContentCommon, DigestsAreStableAndSensitive) {
    // This is the well-known SHA-256 test vector for "abc", so it pins both the algorithm and the
    // lower-case hex form.
    EXPECT_EQ(content::digestBytes("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    fs::path dir = scratch("digest");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before digestFiles reads it.
    std::ofstream(dir / "a") << "one";
    std::ofstream(dir / "b") << "two";
    const auto key = content::digestFiles({dir / "a", dir / "b"}, dir);
    EXPECT_EQ(key, content::digestFiles({dir / "b", dir / "a"}, dir));  // order of the list does not matter
    // The list of names stays the same here, so only the contents of b can change the digest.
    std::ofstream(dir / "b") << "three";
    EXPECT_NE(key, content::digestFiles({dir / "a", dir / "b"}, dir));
    // A listed file that is gone must not give the digest it gave while it existed.
    fs::remove(dir / "b");
    EXPECT_NE(key, content::digestFiles({dir / "a", dir / "b"}, dir));
}

// The stress mark is stripped for every consumer, and its vowel found among the letters of the text
// without cuts; the marks the rules refuse come back as faults.
TEST(ContentCommon, StressMarks) {
    struct Case {
        const char* written;
        const char* syllables;
        // One entry per word, counted in letters of the whole text with the cuts removed but the
        // spaces kept, or -1 where no stress is found. In "Новая Зеландия" the о is letter 1, the
        // space is 5 and the stressed а is 9, hence {1, 9}.
        std::vector<int> stressed;
        const char* fault;  // a part of the one fault expected, or "" for none
    };
    // The refused rows still expect the syllables with the mark stripped. A ё outranks a mark set
    // elsewhere: "с+а*мо*лёт" is a fault, yet the stress stays at 5. In the last row the fault of
    // one word leaves the stress of the other word intact.
    const Case cases[] = {
        {"+я*бло*ко", "я*бло*ко", {0}, ""},
        {"ба*н+ан", "ба*нан", {3}, ""},
        {"порт|ф+ель", "порт|фель", {5}, ""},
        {"Н+о*ва*я Зе*л+ан*ди*я", "Но*ва*я Зе*лан*ди*я", {1, 9}, ""},
        {"кот", "кот", {1}, ""},               // one syllable: its only vowel
        {"са*мо*лёт", "са*мо*лёт", {5}, ""},   // ё is the stress
        {"са*мо*л+ёт", "са*мо*лёт", {5}, ""},  // ... and may carry the mark
        {"ко*ро*ва", "ко*ро*ва", {-1}, "3 syllables and no stress"},
        {"ко*+ро*ва", "ко*ро*ва", {-1}, "no vowel"},
        {"ко*ро*ва+", "ко*ро*ва", {-1}, "no vowel"},
        {"+ко*ро*ва", "ко*ро*ва", {-1}, "no vowel"},
        {"+я*бл+о*ко", "я*бло*ко", {-1}, "more than one stress mark"},
        {"с+а*мо*лёт", "са*мо*лёт", {5}, "has ё"},
        {"б+е*лый мед*ведь", "бе*лый мед*ведь", {1, -1}, "'медведь' has 2 syllables"},
    };
    for (const auto& c : cases) {
        content::StressedSyllables s = content::readStress(c.written);
        EXPECT_EQ(s.syllables, c.syllables) << c.written;
        EXPECT_EQ(s.stressed, c.stressed) << c.written;
        if (std::string(c.fault).empty()) {
            EXPECT_TRUE(s.faults.empty()) << c.written << ": " << (s.faults.empty() ? "" : s.faults[0]);
        } else {
            // An assertion rather than an expectation, because the next line reads faults[0] and
            // would run off an empty list.
            ASSERT_EQ(s.faults.size(), 1u) << c.written;
            EXPECT_NE(s.faults[0].find(c.fault), std::string::npos) << s.faults[0];
        }
    }
}

TEST(ContentCommon, AtomicWriteLeavesNoTemporaryFiles) {
    fs::path dir = scratch("atomic");
    std::string error;
    // The folder "deep" does not exist yet, so the first write has to create it; the second has to
    // replace a file already there.
    ASSERT_TRUE(content::writeFileAtomically(dir / "deep/file.txt", "hello", &error)) << error;
    ASSERT_TRUE(content::writeFileAtomically(dir / "deep/file.txt", "again", &error)) << error;
    std::ifstream in(dir / "deep/file.txt");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "again");
    // Counts the entries of the folder: exactly one means the target alone is left after two
    // writes.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "deep"), fs::directory_iterator()), 1);
    // The kernel does not let ordinary folders be made under /proc, even for root, so this write
    // fails whoever runs the test.
    EXPECT_FALSE(content::writeFileAtomically("/proc/forbidden/file", "x", &error));
    EXPECT_FALSE(error.empty());
}

TEST(ContentCommon, PngAndJpegRoundTrip) {
    fs::path dir = scratch("images");
    // A new ARGB32 surface starts fully transparent. Only columns 0 to 19 of 40 are painted, which
    // leaves an opaque and a transparent half to compare.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 30);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgba(cr, 1, 0, 0, 1);
    cairo_rectangle(cr, 0, 0, 20, 30);
    cairo_fill(cr);
    cairo_destroy(cr);
    std::string error;
    ASSERT_TRUE(content::writePng(s, dir / "a.png", &error)) << error;
    // JPEG has no alpha channel, so the writer needs a colour to put behind transparent pixels,
    // here blue.
    ASSERT_TRUE(content::writeJpeg(s, dir / "a.jpg", 90, 0x0000ff, &error)) << error;
    cairo_surface_t* png = content::readPng(dir / "a.png", &error);
    cairo_surface_t* jpg = content::readJpeg(dir / "a.jpg", &error);
    ASSERT_TRUE(png && jpg) << error;
    EXPECT_EQ(cairo_image_surface_get_width(jpg), 40);
    // The stride is in bytes, so the row offset is added to the byte pointer before the cast; x
    // then counts whole 32-bit pixels.
    auto at = [](cairo_surface_t* img, int x, int y) {
        return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(img) +
                                           y * cairo_image_surface_get_stride(img))[x];
    };
    // PNG is lossless, so the pixel must match exactly: alpha ff, red ff, green and blue 00.
    EXPECT_EQ(at(png, 5, 5), 0xffff0000u);
    // JPEG is lossy, so the colours are held to a threshold. Columns 5 and 35 each lie 15 pixels
    // from the edge at column 20, away from the blur around it.
    EXPECT_GT((at(jpg, 5, 5) >> 16) & 255, 200u);  // red half stays red
    EXPECT_GT(at(jpg, 35, 5) & 255, 200u);         // transparent half became the blue background
    cairo_surface_destroy(png);
    cairo_surface_destroy(jpg);
    cairo_surface_destroy(s);
    std::ofstream(dir / "bad.jpg") << "not a jpeg";
    EXPECT_FALSE(content::readJpeg(dir / "bad.jpg", &error));
    EXPECT_FALSE(content::readPng(dir / "missing.png", &error));
}

TEST(ContentCommon, EmojiFromThePinnedSet) {
    content::ToolPaths paths{ZORVEL_SOURCE_DIR, fs::path(ZORVEL_SOURCE_DIR) / ".cache/content", {}};
    std::string error;
    cairo_surface_t* banana = content::loadEmoji(paths, "1f34c", &error);
    ASSERT_TRUE(banana) << error;
    EXPECT_EQ(cairo_image_surface_get_width(banana), 256);
    cairo_surface_destroy(banana);
    EXPECT_TRUE(content::emojiExists(paths, "2708"));  // stored as 2708-fe0f
    EXPECT_FALSE(content::emojiExists(paths, "zzzz"));
    EXPECT_FALSE(content::loadEmoji(paths, "zzzz", &error));
}

// The logo's letters are the product name of the content's text table, in capitals, Cyrillic
// included; a table without a Russian name is refused rather than drawn blank.
TEST(ArtTool, LogoTextIsTheContentsProductNameInCapitals) {
    struct Case {
        std::string table;
        std::string logo;  // empty: refused
    };
    // The second row has ё in both cases, which lies outside the а to я block and is missed by a
    // plain offset to capitals. The refused rows are an empty Russian cell, an absent column, a
    // key that only begins with ProductName, and bytes that are not UTF-8.
    const std::vector<Case> cases = {
        {"# key\ten\tru\nPlay\tPLAY\tИГРАТЬ\nProductName\tZorvel\tЗорвел\n", "ЗОРВЕЛ"},
        {"ProductName\tYolka\tёлка и Ёж\n", "ЁЛКА И ЁЖ"},
        {"ProductName\tZorvel\t\n", ""},
        {"ProductName\tZorvel\n", ""},
        {"ProductNameX\tZorvel\tЗорвел\n", ""},
        {"ProductName\tZorvel\t\xff\xfe\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const fs::path dir = scratch("logo");
        fs::create_directories(dir / "content");
        std::ofstream(dir / "content/texts.tsv") << c.table;
        std::string error;
        EXPECT_EQ(art::readLogoText(dir, &error), !c.logo.empty()) << error;
        if (c.logo.empty()) {
            EXPECT_NE(error.find("ProductName"), std::string::npos) << error;
        } else {
            // logoText() takes no argument and returns what the successful readLogoText() call
            // just above has stored, so the order of the two matters.
            EXPECT_EQ(art::logoText(), c.logo);
        }
    }
    std::string error;
    EXPECT_FALSE(art::readLogoText(scratch("logo-none"), &error));
    EXPECT_NE(error.find("texts.tsv"), std::string::npos) << error;
}

// A run without its inputs stops with a message naming them and writes no asset tree.
TEST(ArtTool, MissingInputsStopTheRunBeforeAnyOutput) {
    fs::path dir = scratch("tool");
    fs::create_directories(dir / "source");
    const std::string tool = ZORVEL_ART_TOOL;
    // The env text stands before the quoted tool path, so the shell takes "PATH=/nonexistent" as a
    // setting for this one command. Both output streams go to the log, which is read back after
    // the tool has ended.
    auto run = [&](const std::string& env, const fs::path& source) {
        std::string cmd = env + " '" + tool + "' --source '" + source.string() + "' --cache '" +
                          (dir / "cache").string() + "' --out '" + (dir / "out").string() + "' >'" +
                          (dir / "log").string() + "' 2>&1";
        int rc = std::system(cmd.c_str());
        std::ifstream in(dir / "log");
        std::stringstream s;
        s << in.rdbuf();
        return std::pair{rc, s.str()};
    };
    auto [rc, log] = run("", dir / "source");
    EXPECT_NE(rc, 0);
    EXPECT_NE(log.find("package-lock.json"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(dir / "out"));
    // With the pin but no npm and an empty cache, the message names npm.
    fs::create_directories(dir / "source/tools/content/third_party");
    // Both package files are needed to get past the failure of the first run and reach the search
    // for npm.
    for (const char* f : {"package.json", "package-lock.json"})
        fs::copy_file(fs::path(ZORVEL_SOURCE_DIR) / "tools/content/third_party" / f,
                      dir / "source/tools/content/third_party" / f);
    std::tie(rc, log) = run("PATH=/nonexistent", dir / "source");
    EXPECT_NE(rc, 0);
    EXPECT_NE(log.find("npm"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(dir / "out"));
    // The cache folder may have been created, but nothing may be left in it that a later run could
    // take for a finished download.
    EXPECT_FALSE(fs::exists(dir / "cache") &&
                 std::distance(fs::directory_iterator(dir / "cache"), fs::directory_iterator()) > 0);
}

}  // namespace
