// The content check on a small valid fixture broken in one place per case: each kind of problem is
// found, and named with the file and line an author has to fix.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "content/db/contentCheck.h"
#include "contentFixture.h"

namespace {

namespace fs = std::filesystem;
using content::Problem;

using fixture::check;

using fixture::listed;

// Starts from a small content tree that has no problems, breaks it in one place and looks for the
// report this must cause. Each test builds its own ContentFixture on disk, edits files through it,
// and turns the problems from check() into text with listed(). The BrokenCase table drives two
// tests: one reads the whole tree again after the edit, the other feeds only the edited file's
// text over a set read before it. This first test is the ground for the rest, because a problem in
// the untouched fixture would show up in every later report.
TEST(ContentCheck, FixtureIsClean) {
    fixture::ContentFixture f;
    EXPECT_EQ(listed(check(f)), "");
}

// One row of the table: an edit to a fixture file, and the message, file and line that must come
// out of it. The fields are filled by position, so their order is part of the table. reportedIn is
// needed where a rule about a whole pack or theme is broken from another file: an edit in
// levels/pack2.tsv can be reported at the pack's line in packs.tsv.
struct BrokenCase {
    const char* name;
    const char* file;
    const char* from;                  // text replaced ...
    const char* to;                    // ... by this; an empty `from` appends `to`
    const char* expect;                // a part of the message
    // The text is looked up after the edit, so it has to be on the line as it reads then: the row
    // that turns кот into Кот looks for "Кот". As the first match counts, a row that adds a second
    // line for a word needs text found only on the new line, such as "animal pet".
    const char* lineContains;          // the reported line is the first one containing this ("" for line 0)
    const char* reportedIn = nullptr;  // the file the problem is reported in, when not `file`
};

// Carries only the parameter. The content tree is built inside each test body, so an edit made for
// one row cannot reach another.
class BrokenContent : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenContent, IsReportedWithFileAndLine) {
    const BrokenCase& c = GetParam();
    fixture::ContentFixture f;
    // An empty `from` marks a row that adds lines at the end of the file instead of changing one.
    if (std::string(c.from).empty())
        f.append(c.file, c.to);
    else
        f.replace(c.file, c.from, c.to);
    std::vector<Problem> problems = check(f);
    std::string reported = c.reportedIn ? c.reportedIn : c.file;
    int line = std::string(c.lineContains).empty() ? 0 : f.lineOf(reported, c.lineContains);
    bool found = false;
    // Message, file and line must all match on the same problem. Other problems are allowed beside
    // it, since one edit can break several rules at once.
    for (const auto& p : problems)
        found = found || (p.message.find(c.expect) != std::string::npos &&
                          p.at.file == "content/" + reported && p.at.line == line);
    EXPECT_TRUE(found) << "expected '" << c.expect << "' at content/" << reported << ":" << line << ", got:\n"
                       << listed(problems);
}

// The same break read as that one file's text over the clean content (as the fuzzer feeds it):
// the same problem at the same place, and the checks that read that file alone find it.
TEST_P(BrokenContent, IsFoundTheSameWhenTheFileIsReadAlone) {
    const BrokenCase& c = GetParam();
    fixture::ContentFixture f;
    std::vector<Problem> problems;
    // The set has to be read before the edit below. The assertion then makes sure that whatever is
    // reported later comes from the edit alone.
    content::ContentSet set = content::readContent(f.contentDir(), "content/", &problems);
    ASSERT_EQ(listed(problems), "");
    if (std::string(c.from).empty())
        f.append(c.file, c.to);
    else
        f.replace(c.file, c.from, c.to);
    // Binary mode hands over the bytes as they are on disk, with no change of line ends.
    std::ifstream in(f.contentDir() / c.file, std::ios::binary);
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function instead of a string.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Puts the new text of this one file into the set that holds the rest of the content, and adds
    // what the reading itself finds to problems, which is empty up to here.
    ASSERT_TRUE(content::readContentFile(set, c.file, text, &problems));
    // Keeps the problems of the reading apart before those of the checks are added, because the
    // comparison at the end joins them with a full check instead.
    const std::vector<Problem> read = problems;
    // Answers from the fixture's own list of pictures, so no emoji package is needed to tell a
    // known picture from an unknown one.
    auto known = [](const std::string& cp) { return fixture::pictures().count(cp) > 0; };
    // A break may be noticed while the file is read, like an absent column, or only by a check
    // across files, so the search below runs over both lists together.
    std::vector<Problem> more = content::checkContentAfter(set, c.file, known);
    problems.insert(problems.end(), more.begin(), more.end());
    std::string reported = c.reportedIn ? c.reportedIn : c.file;
    int line = std::string(c.lineContains).empty() ? 0 : f.lineOf(reported, c.lineContains);
    bool found = false;
    for (const auto& p : problems)
        found = found || (p.message.find(c.expect) != std::string::npos &&
                          p.at.file == "content/" + reported && p.at.line == line);
    EXPECT_TRUE(found) << "expected '" << c.expect << "' at content/" << reported << ":" << line << ", got:\n"
                       << listed(problems);
    // The lists of packs and themes also say which other files a whole read opens.
    const std::string file = c.file;
    // For the other files, reading one text over the set must end in the same state as reading the
    // whole tree. The two lists are compared as text, so the order of the problems has to agree as
    // well.
    if (file != "packs.tsv" && file != "themes.tsv") {
        EXPECT_EQ(listed(read) + listed(content::checkContent(set, known)), listed(check(f)))
            << "the same set as a whole read gives";
    }
}

// Each row becomes two tests named after its first field, so names must be unique and hold only
// letters, digits and underscores. Numbers in the messages come from the fixture's words and
// change with them. Pack 1 has levels of 7 and 9 tiles, so 8.0 on average, against 1 + 2 + 2 = 5
// for кот, груша, банан. Its 7 words have 16 syllables and 39 letters, giving 2.29 and 5.57. In
// the row on near pairs, levels 1-2 to 1-5 share яблоко, груша and лимон, which makes 6 pairs, and
// 1-1 with 1-3 is the seventh.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenContent,
    testing::Values(
        BrokenCase{"SyllablesDoNotJoin", "lexicon.tsv", "ко*р+о*ва", "ко*р+о*ба", "do not join", "корова"},
        BrokenCase{"SyllableWithoutVowel", "lexicon.tsv", "кот\tкот", "кот\tк*от", "has 0 vowels", "кот"},
        BrokenCase{"SyllableWithTwoVowels", "lexicon.tsv", "ко*р+о*ва", "ко*р+ова", "has 2 vowels", "корова"},
        BrokenCase{"NotTheSchoolSplit", "lexicon.tsv", "мор*к+овь", "мо*рк+овь", "school split 'мор*ковь'",
                   "морковь"},
        BrokenCase{"PartCutWhereTheSchoolCutsAnyway", "lexicon.tsv", "порт|ф+ель", "пор|тф+ель",
                   "needs no '|'", "портфель"},
        BrokenCase{"PartCutNotMarked", "lexicon.tsv", "порт|ф+ель", "порт*ф+ель",
                   "differ from the school split 'пор*тфель'", "портфель"},
        // The school split cuts a hard cluster between its letters and leaves an easy pair whole.
        BrokenCase{"HardClusterNotCut", "lexicon.tsv", "", "трактор\tтр+а*ктор\t1f404\ttransport\tlarge\n",
                   "school split 'трак*тор'", "трактор"},
        BrokenCase{"TwoSonorantsNotCut", "lexicon.tsv", "", "волна\tво*лн+а\t1f404\tnature\tlarge\n",
                   "school split 'вол*на'", "волна"},
        BrokenCase{"StressMissing", "lexicon.tsv", "ко*р+о*ва", "ко*ро*ва", "no stress", "корова"},
        BrokenCase{"StressBeforeAConsonant", "lexicon.tsv", "ко*р+о*ва", "ко*+ро*ва", "no vowel", "корова"},
        BrokenCase{"TwoStresses", "lexicon.tsv", "+я*бло*ко", "+я*бл+о*ко", "more than one stress mark",
                   "яблоко"},
        BrokenCase{"StressBesideYo", "lexicon.tsv", "са*мо*лёт", "с+а*мо*лёт", "has ё", "самолёт"},
        BrokenCase{"UnknownSize", "lexicon.tsv", "animal\tlarge", "animal\thuge", "size 'huge' of 'корова'",
                   "корова"},
        BrokenCase{"UnknownPicture", "lexicon.tsv", "1f404", "1f4ff0", "unknown picture", "корова"},
        BrokenCase{"UpperCaseWord", "lexicon.tsv", "кот\tкот", "Кот\tКот", "lower-case", "Кот"},
        BrokenCase{"DuplicateLexiconWord", "lexicon.tsv", "", "кот\tкот\t1f408\tanimal pet\tmedium\n",
                   "already in the lexicon", "animal pet"},
        BrokenCase{"MissingColumn", "lexicon.tsv", "\t1f350\tfruit", "\t1f350", "5 tab-separated columns",
                   "груша"},
        BrokenCase{"LevelUnderThreeWords", "levels/pack2.tsv", "корова собака самолёт", "корова собака",
                   "has 2 words", "Ферма"},
        BrokenCase{"LevelOverEightWords", "levels/pack1.tsv", "лимон морковь яблоко груша",
                   "лимон морковь яблоко груша банан корова кот собака самолёт", "has 9 words", "Второй"},
        BrokenCase{"DuplicateWordInLevel", "levels/pack1.tsv", "груша банан яблоко", "груша банан груша",
                   "'груша' appears twice", "Первый"},
        BrokenCase{"WordNotInLexicon", "levels/pack2.tsv", "корова собака самолёт", "корова собака слон",
                   "'слон' is not in the lexicon", "Ферма"},
        BrokenCase{"LevelNumberGap", "levels/pack1.tsv", "2\tВторой", "3\tВторой", "expected 2", "Второй"},
        BrokenCase{"UnknownBackdrop", "levels/pack2.tsv", "meadow", "moon", "unknown backdrop", "Ферма"},
        BrokenCase{"ConfusablePictures", "levels/pack2.tsv", "корова собака самолёт", "корова кот собака",
                   "can be taken for one another", "Ферма"},
        BrokenCase{"TutorialFirstWordOfThreeSyllables", "levels/pack1.tsv", "груша банан яблоко",
                   "яблоко банан груша", "two syllables", "Первый"},
        BrokenCase{"ConflictWordNotInLexicon", "conflicts.tsv", "кот собака", "кот собака слон",
                   "'слон', which is not in the lexicon", "кот собака"},
        BrokenCase{"ConflictListedTwice", "conflicts.tsv", "", "собака кот\n", "already listed at line",
                   "собака кот"},
        BrokenCase{"LevelWithTheSameWordsAsAnother", "levels/pack2.tsv", "",
                   "2\tСнова\tmeadow\tсобака корова самолёт\n", "has the same words as level 2-1", "Снова"},
        BrokenCase{"LevelOneWordOffAnother", "levels/pack2.tsv", "",
                   "2\tСнова\tmeadow\tкорова собака морковь\n", "differs from level 2-1 by one word",
                   "Снова"},
        BrokenCase{"CaptionTwice", "levels/pack2.tsv", "", "2\tПервый\tmeadow\tкорова морковь лимон\n",
                   "caption 'Первый' is already the caption of level 1-1", "Первый", nullptr},
        BrokenCase{"PackEasierThanTheOneBefore", "levels/pack2.tsv", "корова собака самолёт",
                   "кот груша банан",
                   "pack 2 is no harder than the pack before it: 5.0 tiles a level, pack 1 has 8.0",
                   "Животные", "packs.tsv"},
        BrokenCase{"PackGrowingEasier", "levels/pack2.tsv", "", "2\tЗамыкающий\tmeadow\tкот груша лимон\n",
                   "pack 2 grows easier", "Животные", "packs.tsv"},
        // Variety: a word met in most levels of a pack, a level whose things all come back in a
        // bigger one, and too many levels that are nearly the same.
        BrokenCase{"WordInTooManyLevelsOfItsPack", "levels/pack2.tsv", "",
                   "2\tВторая\tmeadow\tкорова банан лимон\n3\tТретья\tmeadow\tкорова морковь портфель\n",
                   "'корова' is in 3 of the 3 levels of pack 2; at most 2", "Животные", "packs.tsv"},
        BrokenCase{"LevelInsideAnother", "levels/pack2.tsv", "",
                   "2\tБольше\tmeadow\tкорова собака самолёт лимон\n",
                   "every word of level 2-1 is also in level 2-2", "Больше"},
        BrokenCase{"LevelInsideALevelOfAnotherPack", "levels/pack2.tsv", "корова собака самолёт",
                   "корова груша банан яблоко", "every word of level 1-1 is also in level 2-1", "Ферма"},
        BrokenCase{
            "NearPairsOverTheCap", "levels/pack1.tsv", "",
            "3\tТретий\tgarden\tяблоко груша лимон банан\n4\tЧетвёртый\tgarden\tяблоко груша лимон "
            "корова\n5\tПятый\tgarden\tяблоко груша лимон самолёт\n",
            "pack 1 has 7 pairs of levels that share three words and differ by at most two each; at most 6: "
            "1-1 1-3, 1-2 1-3, 1-2 1-4, 1-2 1-5, 1-3 1-4, 1-3 1-5, 1-4 1-5",
            "Фрукты", "packs.tsv"},
        // The first pack is for beginners: its words are no longer than those of the pack after it.
        BrokenCase{"FirstPackWithLongerWords", "levels/pack2.tsv", "корова собака самолёт",
                   "кот груша портфель банан лимон",
                   "pack 1 has longer words than the pack after it: 2.29 syllables and 5.57 letters a word, "
                   "pack 2 has 1.80 and 5.20",
                   "Фрукты", "packs.tsv"},
        BrokenCase{"WinterThingOnAMeadow", "lexicon.tsv", "transport air", "transport air winter",
                   "'самолёт' is a thing of winter on the meadow backdrop", "Ферма", "levels/pack2.tsv"},
        BrokenCase{"PackNumberGap", "packs.tsv", "2\tЖивотные", "3\tЖивотные", "out of order", "Животные"},
        BrokenCase{"ThemeWithNineWords", "themes/3.txt", "сова\tсо*в+а\n", "", "theme 3 has 9 words",
                   "Тема 3", "themes.tsv"},
        BrokenCase{"ThemeWordWithTwoSpaces", "themes/2.txt", "белый медведь", "белый  медведь", "one space",
                   "белый"},
        BrokenCase{"ThemeWordOfThreeWords", "themes/2.txt", "белый медведь", "большой белый медведь",
                   "two joined by one space", "белый"},
        BrokenCase{"ThemeWordWithACapitalInside", "themes/2.txt", "белый медведь", "белый медвеДь",
                   "a capital", "белый"},
        BrokenCase{"ThemeWordWithoutSyllables", "themes/2.txt", "лиса\tли*с+а", "лиса", "has no syllables",
                   "лиса"},
        BrokenCase{"ThemeWordOffTheSchoolSplit", "themes/2.txt", "к+о*шка", "к+ош*ка",
                   "differ from the school split 'ко*шка'", "кошка"},
        BrokenCase{"ThemeWordWithoutStress", "themes/2.txt", "со*в+а", "со*ва", "no stress", "сова"},
        BrokenCase{"ThemeNameStressedInOneWordOnly", "themes/2.txt", "б+е*лый мед*в+едь", "б+е*лый мед*ведь",
                   "'медведь' has 2 syllables and no stress", "белый"},
        BrokenCase{"ThemeWordRepeatingAnother", "themes/2.txt", "белый медведь", "белая сова",
                   "'белая сова' repeats 'сова' of the same theme", "белая"},
        BrokenCase{"MissingTextKey", "texts.tsv", "HelpText3\t", "HelpTextThree\t",
                   "missing text key HelpText3", ""},
        BrokenCase{"MissingRussianText", "texts.tsv", "\tТекст Rate\n", "\t\n", "needs both an en and a ru",
                   "Rate\tText Rate\t"},
        BrokenCase{"TextSpeakingAsVy", "texts.tsv", "\tТекст Rate\n", "\tОцените игру\n",
                   "'оцените' speaks to the player as «вы»", "Rate\tText Rate\t"},
        BrokenCase{"TextWithAGenderedVerb", "texts.tsv", "\tТекст Rate\n", "\tТы прошёл уровень\n",
                   "'ты прошёл' fits only", "Rate\tText Rate\t"},
        BrokenCase{"DuplicateTextKey", "texts.tsv", "", "OK\tOK\tОК\n", "already defined", "OK\tOK\tОК"},
        BrokenCase{"MissingSetting", "settings.tsv", "rateDialogCnt\t0\n", "",
                   "missing setting rateDialogCnt", ""},
        BrokenCase{"TooFewStartingCoins", "settings.tsv", "coins\t100", "coins\t40", "at least 2 hints",
                   "coins"},
        BrokenCase{"ConsentShippedAsGiven", "settings.tsv", "policyAndTerms\t0", "policyAndTerms\t1",
                   "must ship as 0", "policyAndTerms"},
        BrokenCase{"OldContentVersion", "settings.tsv", "versionDB\t24", "versionDB\t23", "at least 24",
                   "versionDB"},
        BrokenCase{"NoPhrases", "phrases.txt", "Отлично!\nМолодец!\n", "# none\n", "no finishing phrases",
                   ""}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// Names keep the capital Russian writes them with; the daily cutter shows it on the first tile.
TEST(ContentCheck, ThemeNamesMayBeginWithACapital) {
    fixture::ContentFixture f;
    // The three names differ in how they are stressed: a mark in each of two words, a mark before
    // a capital vowel, and a capital Ё that needs no mark. The whole report must stay empty, so
    // the capitals may not upset any other rule either.
    f.append("themes/3.txt", "Новая Зеландия\tН+о*ва*я Зе*л+ан*ди*я\nОскар\t+О*скар\nЁлкино\tЁл*ки*но\n");
    EXPECT_EQ(listed(check(f)), "");
}

// The refused words stay out of the themes and the lexicon, whatever the picture.
TEST(ContentCheck, RefusedWordsAreReportedWhereTheyAppear) {
    fixture::ContentFixture f;
    // The refused words are chosen so that one is met in a theme and the other in the lexicon,
    // which proves both places are searched. The expected lines, 7 of themes/1.txt and 3 of
    // lexicon.tsv, are where the fixture keeps these words and move if its lines do.
    f.write("refused.tsv", "# word<TAB>why\nволк\tfrightening\nгруша\tnot a fruit here\n");
    const std::string found = listed(check(f));
    EXPECT_NE(found.find("content/themes/1.txt:7: theme word 'волк' is refused for children"),
              std::string::npos)
        << found;
    EXPECT_NE(found.find("content/lexicon.tsv:3: word 'груша' is refused"), std::string::npos) << found;
}

// A licence text next to the content is shipped, so the licences page must link it.
TEST(ContentCheck, LicenceTextMissingFromTheLicencesPage) {
    fixture::ContentFixture f;
    f.write("pages/licenses_en.html", "<a href=\"licenses/font-a.txt\">Font A</a>\n");
    // The licence texts lie in a folder beside the content folder, not inside it, while the page
    // links them by a path that starts with licenses/.
    fs::create_directories(f.root() / "licenses");
    std::ofstream(f.root() / "licenses/font-a.txt") << "licence a\n";
    // With its only licence text linked, the page gives no problem, so the report further down can
    // be due to font-b.txt alone.
    EXPECT_EQ(listed(check(f)), "");
    std::ofstream(f.root() / "licenses/font-b.txt") << "licence b\n";
    // The whole report is compared, which also proves that the linked font-a.txt is not named. The
    // problem belongs to the page as a whole and therefore carries no line number.
    EXPECT_EQ(
        listed(check(f)),
        "content/pages/licenses_en.html: the page does not link the licence text licenses/font-b.txt\n");
}

// Theme 9 has no card picture: themes.tsv names it, and a missing word file is reported there too.
TEST(ContentCheck, ThemeBeyondThePicturesAndWithoutWordsIsReported) {
    fixture::ContentFixture f;
    // Both themes are appended to the list without a word file. The number 15 does not follow 9,
    // and it is also past the last theme that has a picture.
    f.append("themes.tsv", "9\tДевятая\tОписание.\n15\tЛишняя\tОписание.\n");
    // All three problems must come from a single check, so the reading may not stop at the first
    // word file it cannot open.
    std::string text = listed(check(f));
    EXPECT_NE(text.find("missing file content/themes/9.txt"), std::string::npos) << text;
    EXPECT_NE(text.find("theme 15 out of order"), std::string::npos) << text;
    EXPECT_NE(text.find("theme 15 has no picture"), std::string::npos) << text;
}

TEST(ContentCheck, MissingLevelFileIsReportedAtItsPack) {
    fixture::ContentFixture f;
    // packs.tsv still names pack 2 after this, so the problem is reported at that pack's line and
    // not in a file that does not exist.
    fs::remove(f.contentDir() / "levels/pack2.tsv");
    std::vector<Problem> problems = check(f);
    // Guards the access to problems[0] below, which would be out of range if nothing were
    // reported.
    ASSERT_FALSE(problems.empty());
    // The absent file must be the first problem in the list; others that follow from the empty
    // pack may come after it.
    EXPECT_EQ(content::formatProblem(problems[0]),
              "content/packs.tsv:2: missing file content/levels/pack2.tsv");
}

TEST(ContentCheck, LevelOverTwentyFiveTiles) {
    fixture::ContentFixture f;
    // Six words of five syllables: 30 tiles in a level of a legal word count.
    std::string words;
    // Each entry is a consonant with the vowel а, that is, one whole syllable, so the words built
    // from it can be cut without a fault in the joining.
    const char* letters[] = {"ба", "ва", "да", "жа", "за", "ка"};
    for (const char* l : letters) {
        // For "ба" the word is "абабабаба" and its syllables "а*ба*ба*ба*ба", which makes five
        // tiles. Six such words give 30 tiles, over the limit of 25, while six words are well
        // within the three to eight a level may have.
        std::string word = std::string("а") + l + l + l + l,
                    slogs = std::string("а*") + l + "*" + l + "*" + l + "*" + l;
        // All six words take the same picture and carry no stress mark, so more problems than the
        // number of tiles are reported. That is why the test searches the text instead of
        // comparing all of it.
        f.append("lexicon.tsv", word + "\t" + slogs + "\t1f34e\tfruit\tsmall\n");
        // The first word goes in without a space before it, because the words of a level are
        // separated by single spaces.
        words += (words.empty() ? "" : " ") + word;
    }
    f.append("levels/pack2.tsv", "2\tДлинный\tmeadow\t" + words + "\n");
    std::string text = listed(check(f));
    EXPECT_NE(text.find("content/levels/pack2.tsv:2: level 2-2 has 30 tiles; at most 25"), std::string::npos)
        << text;
    // Two of them share one picture with 'яблоко' — that is reported as well, but 25 exactly is fine.
    EXPECT_NE(text.find("share one picture"), std::string::npos) << text;
}

TEST(ContentCheck, PicturesMissingOrOversized) {
    fixture::ContentFixture f;
    // The set is needed here only for its list of levels, from which checkPictures works out the
    // files to look for.
    std::vector<Problem> ignored;
    content::ContentSet set = content::readContent(f.contentDir(), "content/", &ignored);
    fs::path assets = f.root() / "assets";
    // Makes a file of an exact size, with its folders. The filling is no image, which is enough
    // here: the pictures of pack 2 are made the same way and must pass, so presence and size
    // decide.
    auto put = [&](const std::string& name, size_t bytes) {
        fs::create_directories((assets / name).parent_path());
        std::ofstream(assets / name, std::ios::binary) << std::string(bytes, 'x');
    };
    // Every level has one picture in the pack's folder and one in its _cut folder. Of the six for
    // the fixture's three levels, images/pack1/img_1-2.jpg is left out on purpose.
    for (const char* name :
         {"images/pack1/img_1-1.jpg", "images/pack1_cut/img_1-1.jpg", "images/pack1_cut/img_1-2.jpg",
          "images/pack2/img_2-1.jpg", "images/pack2_cut/img_2-1.jpg"})
        put(name, 1000);
    // Writes the file again one byte over the limit, the smallest size that has to be refused.
    put("images/pack1/img_1-1.jpg", content::ContentLimits::maxPictureBytes + 1);
    std::string text = listed(content::checkPictures(set, assets));
    EXPECT_NE(text.find("content/levels/pack1.tsv:3: missing picture images/pack1/img_1-2.jpg"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("content/levels/pack1.tsv:2: picture images/pack1/img_1-1.jpg is"), std::string::npos)
        << text;
    // Both pictures of level 2-1 exist and are small, so pack 2 may not appear anywhere in the
    // report.
    EXPECT_EQ(text.find("pack2"), std::string::npos) << text;
}

}  // namespace
