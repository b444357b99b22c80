// The shipped theme rules (content/themeRules.tsv) over a small fixture: each kind of rule refuses
// the faults the themes once had, at the line an author fixes, whether the whole content is read or
// only the file that changed; and a rules file that cannot be understood is reported itself.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "content/db/contentCheck.h"
#include "contentFixture.h"

namespace {

namespace fs = std::filesystem;
using content::Problem;

std::string shippedRules() {
    std::ifstream in(fs::path(ZORVEL_SOURCE_DIR) / "content/themeRules.tsv", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool knownPicture(const std::string& cp) {
    return fixture::pictures().count(cp) > 0;
}

using fixture::check;

using fixture::listed;

bool has(const std::vector<Problem>& problems, const std::string& file, int line, const std::string& part) {
    for (const auto& p : problems)
        if (p.at.file == "content/" + file && p.at.line == line && p.message.find(part) != std::string::npos)
            return true;
    return false;
}

// The shipped rules hold for the fixture's themes as they are.
TEST(ThemeRules, ShippedRulesPassOnThemesThatKeepThem) {
    fixture::ContentFixture f;
    f.write("themeRules.tsv", shippedRules());
    EXPECT_EQ(listed(check(f)), "");
}

struct Fault {
    const char* name;
    const char* theme;     // the theme file that gets the words
    const char* words;     // appended to it, as the themes once held them
    const char* reported;  // the word whose line carries the problem
    const char* expect;    // a part of the message
};

class ThemeFault : public testing::TestWithParam<Fault> {};

// The faults the themes had before they were mended: a kitchen knife, a toy and a fisher's tool
// among the weapons of the past, two names of one armour and of one axe, the salmon beside its
// kinds, the Sun and the Moon written as common nouns among the planets.
INSTANTIATE_TEST_SUITE_P(
    Shipped, ThemeFault,
    testing::Values(Fault{"KitchenKnifeAmongWeapons", "themes/7.txt", "нож\tнож\n", "нож",
                          "'нож' does not belong in theme 7: a kitchen tool"},
                    Fault{"ToyAmongWeapons", "themes/7.txt", "рогатка\tро*г+ат*ка\n", "рогатка",
                          "'рогатка' does not belong in theme 7: a child's toy"},
                    Fault{"FishersToolAmongWeapons", "themes/7.txt", "гарпун\tгар*п+ун\n", "гарпун",
                          "'гарпун' does not belong in theme 7"},
                    Fault{"TwoNamesOfOneArmour", "themes/7.txt", "доспехи\tдо*сп+е*хи\nлаты\tл+а*ты\n",
                          "латы", "'латы' names the same thing as 'доспехи'"},
                    Fault{"TwoNamesOfOneAxe", "themes/7.txt", "секира\tсе*к+и*ра\nтопор\tто*п+ор\n", "топор",
                          "'топор' names the same thing as 'секира'"},
                    Fault{"SalmonBesideItsKinds", "themes/5.txt",
                          "лосось\tло*с+ось\nсёмга\tсём*га\nгорбуша\tгор*б+у*ша\n", "лосось",
                          "'лосось' is the general name of 'сёмга'"},
                    Fault{"SunWrittenAsACommonNoun", "themes/8.txt", "солнце\tс+олн*це\n", "солнце",
                          "'солнце' is a name in theme 8, written 'Солнце'"},
                    Fault{"MoonInsideANameWrittenSmall", "themes/8.txt", "полная луна\tп+ол*на*я лу*н+а\n",
                          "полная луна", "'луна' is a name in theme 8, written 'Луна'"}),
    [](const testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

TEST_P(ThemeFault, IsRefusedAtTheWordsLine) {
    const Fault& c = GetParam();
    fixture::ContentFixture f;
    f.write("themeRules.tsv", shippedRules());
    f.append(c.theme, c.words);
    const auto problems = check(f);
    EXPECT_TRUE(has(problems, c.theme, f.lineOf(c.theme, std::string(c.reported) + "\t"), c.expect))
        << listed(problems);
}

// An author who edits one theme file, or the rules alone, meets the same problem.
TEST_P(ThemeFault, IsFoundWhenOnlyTheChangedFileIsReadAgain) {
    const Fault& c = GetParam();
    fixture::ContentFixture f;
    f.write("themeRules.tsv", shippedRules());
    std::vector<Problem> problems;
    content::ContentSet set = content::readContent(f.contentDir(), "content/", &problems);
    ASSERT_EQ(listed(problems), "");
    f.append(c.theme, c.words);
    std::ifstream in(f.contentDir() / c.theme, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(content::readContentFile(set, c.theme, text, &problems));
    const int line = f.lineOf(c.theme, std::string(c.reported) + "\t");
    EXPECT_TRUE(has(content::checkContentAfter(set, c.theme, knownPicture), c.theme, line, c.expect));

    // The theme already holds the words; the rules come in afterwards.
    content::ContentSet without = content::readContent(f.contentDir(), "content/", &problems);
    ASSERT_TRUE(content::readContentFile(without, "themeRules.tsv", "# none yet\n", &problems));
    ASSERT_FALSE(
        has(content::checkContentAfter(without, "themeRules.tsv", knownPicture), c.theme, line, c.expect));
    ASSERT_TRUE(content::readContentFile(without, "themeRules.tsv", shippedRules(), &problems));
    EXPECT_TRUE(
        has(content::checkContentAfter(without, "themeRules.tsv", knownPicture), c.theme, line, c.expect));
}

// A rule the check cannot read is reported on its own line and changes nothing else.
TEST(ThemeRules, MalformedRulesAreReportedWhereTheyStand) {
    struct Case {
        const char* line;
        const char* expect;
    };
    const Case cases[] = {
        {"forbidden\t7\tнож\twhy", "unknown theme rule 'forbidden'"},
        {"refused\t7\tнож", "a refused rule (refused, theme, words, why) needs 4"},
        {"refused\tseven\tнож\twhy", "theme number 'seven' is not a whole number above 0"},
        {"refused\t7\t \twhy", "a refused rule needs its words and why"},
        {"synonyms\tлаты", "a synonyms rule needs at least two words"},
        {"kinds\tлосось сёмга\tгорбуша", "a kinds rule needs one general name"},
        {"kinds\tлосось\t", "a kinds rule needs one general name and at least one kind"},
        {"names\t8\t", "a names rule needs at least one name"},
        {"names\t15\tСолнце", "the rule is for theme 15, which themes.tsv does not list"},
    };
    for (const auto& c : cases) {
        fixture::ContentFixture f;
        f.write("themeRules.tsv", std::string("# rules\n") + c.line + "\n");
        const auto problems = check(f);
        EXPECT_TRUE(has(problems, "themeRules.tsv", 2, c.expect)) << c.line << "\n" << listed(problems);
        EXPECT_EQ(problems.size(), 1u) << c.line << "\n" << listed(problems);
    }
}

}  // namespace
