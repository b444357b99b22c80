/*
 * Goes through a loaded content set and returns what breaks the rules as a list of problems, each
 * with a source position and a message. Nothing is corrected and a broken rule doesn't stop the
 * run: the private checks append to one vector, and checkContent joins them all while
 * checkContentAfter picks those that the changed source can affect. Words are the link between the
 * checks: levels name them, the lexicon gives their syllables and pictures, and difficultyCurve
 * turns the syllable counts into per-pack averages that several rules and the printed report
 * share. checkPictures stands apart, because it measures picture files on disk and so needs an
 * asset tree that is already built.
 */
#include "content/db/contentCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "content/common/contentCommon.h"
#include "content/db/pages.h"
#include "content/db/syllables.h"

namespace content {

namespace fs = std::filesystem;

// The names a level's backdrop may have. The season rule in checkPacksAndLevels compares some of
// them ("snow", "garden", "meadow", "beach", "forest", "savanna") as literals, so renaming one of
// those here must be done there too, or the rule silently stops applying.
const std::vector<std::string>& knownBackdrops() {
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference.
    static const std::vector<std::string> names = {
        "table", "kitchen", "garden", "meadow", "beach",    "forest", "savanna", "underwater", "room",
        "shelf", "street",  "sky",    "snow",   "wardrobe", "stage",  "stadium", "night"};
    return names;
}

// The order carries meaning: sizeRank returns the position in this list, so a new class must be
// inserted where it belongs by size.
const std::vector<std::string>& sizeClasses() {
    static const std::vector<std::string> names = {"tiny", "small", "medium", "large"};
    return names;
}

// Gives 0 for "tiny" up to 3 for "large", and -1 for a name that is not a size class. checkLexicon
// relies on the negative value to spot a bad size.
int sizeRank(const std::string& sizeClass) {
    const auto& names = sizeClasses();
    auto it = std::find(names.begin(), names.end(), sizeClass);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

// This list is applied both ways by checkSettingsAndPhrases: a name missing from settings.tsv is a
// problem, and so is a name in settings.tsv that is missing here. A new setting therefore has to
// be added in both places together.
const std::vector<std::string>& requiredSettings() {
    static const std::vector<std::string> keys = {
        "versionDB",       "starts",         "firstStartTime",   "lastPackPlayed",  "lastLevelPlayed",
        "playSound",       "playMusic",      "playVoice",        "adsShow",         "guessedWords",
        "playerAge",       "policyAndTerms", "firstPlay",        "coins",           "scores",
        "dailyPuzzleTime", "rateDialogCnt",  "rateDialogDenied", "helpWordCredited"};
    return keys;
}

// Builds a new vector on each call, since part of the list is generated. checkTexts uses it in one
// direction: a key listed here must be defined, while a defined key that is not listed raises no
// problem.
std::vector<std::string> requiredTextKeys() {
    std::vector<std::string> keys = {"Play",
                                     "OurGames",
                                     "SOON",
                                     "Continue",
                                     "Resume",
                                     "Banana-one",
                                     "Banana-few",
                                     "Banana-many",
                                     "Double",
                                     "DailyPuzzlSelectTheme",
                                     "Theme",
                                     "DailyPuzzleBtnGo",
                                     "DailyPuzzleBtnStop",
                                     "DailyPuzzleBtnBack",
                                     "DailyPuzzleComplete",
                                     "Menu",
                                     "RePlay",
                                     "SelectLevel",
                                     "DailyPuzzleExit",
                                     "Exit",
                                     "VK-Group",
                                     "FB-Group",
                                     "HelpText1",
                                     "HelpText2",
                                     "HelpText3",
                                     "HelpText4",
                                     "HelpText5",
                                     "HelpText6",
                                     "OK",
                                     "AddCoins-1",
                                     "AddCoins-2",
                                     "AllCellsSelected",
                                     "WrongWord",
                                     "LevelClosed",
                                     "DailyPuzzleDisabled",
                                     "DailyPuzzleNotCompleteOnePack",
                                     "SeeVideo",
                                     "Later",
                                     "ShowRewardedToGetBanana1",
                                     "ShowRewardedToGetBanana2",
                                     "NoAds",
                                     "WelcomeToGame",
                                     "PrivacyAndLicenses",
                                     "Policy",
                                     "Terms",
                                     "Accept",
                                     "PrivacyPolicyLink",
                                     "TermsLink",
                                     "InputAge",
                                     "RateText",
                                     "Rate",
                                     "NoThanks",
                                     "RateLinkAndroid",
                                     "RateLinkIOS",
                                     "AboutText1-1",
                                     "AboutText1-2",
                                     "AboutText2",
                                     "QuarvitLink",
                                     "SupportEMail",
                                     "ProductName",
                                     "CoolGame",
                                     "SetStars",
                                     "License",
                                     "LicenseLink",
                                     "AllLevelsComplete",
                                     "AnotherGames",
                                     "ReturnGame",
                                     "OurGamesLinkAndroid",
                                     "OurGamesLinkIOS",
                                     "AnotherGamesPromo",
                                     "NoInternet",
                                     "AdsKeyAndroid",
                                     "AdsKeyIOS",
                                     "AnalyticsKeyAndroid",
                                     "AnalyticsKeyIOS"};
    // Adds NotificationText1 to NotificationText7.
    for (int n = 1; n <= 7; ++n) keys.push_back("NotificationText" + std::to_string(n));
    // Four keys for each of the four promoted games.
    for (int k = 1; k <= 4; ++k) {
        std::string n = std::to_string(k);
        for (const char* part : {"PromoGame", "PromoGameText", "PromoGameLinkAndroid", "PromoGameLinkIOS"}) {
            // Made a std::string so that == below compares the characters and + joins them; on the
            // bare const char* both would act on pointers.
            std::string p = part;
            // The number goes before "Text" in one key and at the end of the others: for k = 2 the
            // four are PromoGame2, PromoGame2Text, PromoGameLinkAndroid2 and PromoGameLinkIOS2.
            keys.push_back(p == "PromoGameText" ? "PromoGame" + n + "Text" : p + n);
        }
    }
    return keys;
}

// Counts one tile per syllable, taking the pieces of slogs between the "*" cuts, so a word stored
// as "ба*нан" adds 2. A word that is not in the lexicon adds nothing here; checkPacksAndLevels
// reports it by name.
int levelTiles(const ContentSet& content, const LevelSource& level) {
    int tiles = 0;
    for (const auto& w : level.words)
        if (const LexiconEntry* entry = content.findWord(w))
            tiles += static_cast<int>(splitAll(entry->slogs, '*').size());
    return tiles;
}

// Returns one entry per pack in the order of content.packs, even for a pack with no levels.
// checkPacksAndLevels depends on this when it uses the same index for the curve and for
// content.packs.
std::vector<PackDifficulty> difficultyCurve(const ContentSet& content) {
    std::vector<PackDifficulty> curve;
    for (const auto& pack : content.packs) {
        // Tile counts stay in the order of content.levels, because the first and last thirds below
        // are taken by position.
        std::vector<int> tiles;
        for (const auto& lv : content.levels)
            if (lv.pack == pack.id) tiles.push_back(levelTiles(content, lv));
        PackDifficulty d;
        d.pack = pack.id;
        // Words are counted by appearance, not once each: a word used in three levels of the pack
        // weighs three times in both averages.
        int words = 0, syllables = 0, letters = 0;
        for (const auto& lv : content.levels)
            if (lv.pack == pack.id)
                for (const auto& w : lv.words)
                    if (const LexiconEntry* entry = content.findWord(w)) {
                        ++words;
                        syllables += static_cast<int>(splitAll(entry->slogs, '*').size());
                        // The max keeps a negative result of letterCount from lowering the sum.
                        letters += std::max(0, letterCount(w));
                    }
        // A pack without a single known word skips the division by zero and keeps the initial
        // values of PackDifficulty.
        if (words > 0) {
            d.syllablesPerWord = static_cast<double>(syllables) / words;
            d.lettersPerWord = static_cast<double>(letters) / words;
        }
        if (!tiles.empty()) {
            // Mean over the half-open range from..to, with 0 for an empty range.
            auto mean = [&](size_t from, size_t to) {
                double sum = 0;
                for (size_t i = from; i < to; ++i) sum += tiles[i];
                return to > from ? sum / static_cast<double>(to - from) : 0.0;
            };
            // Integer division, but at least one level. Ten levels give a third of 3, so levels
            // 0-2 are compared with 7-9 and the middle four count only in the average. With one
            // level both thirds are that same level and come out equal.
            const size_t third = std::max<size_t>(1, tiles.size() / 3);
            d.average = mean(0, tiles.size());
            d.firstThird = mean(0, third);
            d.lastThird = mean(tiles.size() - third, tiles.size());
        }
        curve.push_back(d);
    }
    return curve;
}

// Prints the same curve that the difficulty rules test, so an author can see the figures behind a
// problem. The columns follow the header line: average, first and last third, then syllables and
// letters a word.
std::string difficultyReport(const ContentSet& content) {
    std::string text =
        "tiles per level: pack  average  (first third -> last third)  syllables, letters a word\n";
    // One buffer reused for each pack; snprintf cuts a line that is too long instead of writing
    // past the end.
    char line[128];
    for (const auto& d : difficultyCurve(content)) {
        std::snprintf(line, sizeof line, "  pack %d  %5.1f  (%4.1f -> %4.1f)  %4.2f  %4.2f\n", d.pack,
                      d.average, d.firstThird, d.lastThird, d.syllablesPerWord, d.lettersPerWord);
        text += line;
    }
    return text;
}

namespace {

// Decodes first, because a Cyrillic letter takes two bytes in UTF-8 and has to be tested as one
// character. Broken UTF-8 gives false, and so does an empty text, which all_of alone would accept.
bool onlyRussianLetters(const std::string& text) {
    std::u32string letters;
    if (!decodeUtf8(text, &letters) || letters.empty()) return false;
    return std::all_of(letters.begin(), letters.end(), isRussianLetter);
}

// A word of a theme: lower-case Russian letters, the first one a capital where Russian writes the word
// with one (countries, planets, «Оскар»). The daily cutter keeps letters as written, so the capital
// shows on the word's first tile exactly as in print.
bool nameLetters(const std::string& text) {
    // The empty test has to come before letters[0] and begin() + 1, which both need at least one
    // letter.
    std::u32string letters;
    if (!decodeUtf8(text, &letters) || letters.empty()) return false;
    const char32_t first = letters[0];
    // Ё is tested by itself because its code point lies outside the run from А to Я.
    const bool capital = (first >= U'А' && first <= U'Я') || first == U'Ё';
    return (capital || isRussianLetter(first)) &&
           std::all_of(letters.begin() + 1, letters.end(), isRussianLetter);
}

// A Russian word in lower case, so that a name's capital (Африка, Оскар) splits like any letter.
std::string lowerRussian(const std::string& text) {
    // Text that does not decode is returned unchanged, so the caller's comparison simply fails on
    // it and no separate error is needed.
    std::u32string letters;
    if (!decodeUtf8(text, &letters)) return text;
    for (char32_t& c : letters) {
        // А to Я and а to я are two runs in the same order, so a fixed offset turns О into о. Ё is
        // outside both runs and gets its own line.
        if (c >= U'А' && c <= U'Я') c = c - U'А' + U'а';
        if (c == U'Ё') c = U'ё';
    }
    return encodeUtf8(letters);
}

// The syllables of one word as its source writes them ("*" cuts, "|" for a cut moved onto the
// border of the word's parts): they join to the word, each has one vowel, and every cut follows the
// school rule unless it is marked "|" where the rule cuts elsewhere.
void checkSyllables(const std::string& wordAsWritten, const std::string& writtenAsIs, const SourceLine& at,
                    std::vector<Problem>* out) {
    // Everything below works on the lower-case copies, while the messages quote the author's own
    // spelling so that it can be found in the source.
    const std::string word = lowerRussian(wordAsWritten);
    const std::string written = lowerRussian(writtenAsIs);
    // Both marks become "*" here because the split into syllables doesn't care which one was used.
    // The text in "written" keeps them apart for the comparison with the school split.
    std::string slogs = written;
    std::replace(slogs.begin(), slogs.end(), '|', '*');
    std::vector<std::string> parts = splitAll(slogs, '*');
    std::string joined;
    for (const auto& p : parts) joined += p;
    // Stops at a mismatch, as the cut positions compared further down mean something only when
    // both splits run over the same letters. For the word "банан", "ба*нан" joins and goes on,
    // while "ба*на" ends here with one problem.
    if (joined != word) {
        out->push_back(
            {at, "syllables '" + writtenAsIs + "' do not join to the word '" + wordAsWritten + "'"});
        return;
    }
    for (const auto& p : parts) {
        // Each faulty syllable gets its own problem and the check goes on, so one entry can report
        // a bad syllable and a bad cut together.
        int vowels = countVowels(p);
        if (vowels != 1)
            out->push_back({at, "syllable '" + p + "' of '" + wordAsWritten + "' has " +
                                    std::to_string(vowels) + " vowels instead of exactly one"});
    }
    // The joined form serves the messages only; the comparison uses the positions collected below.
    std::vector<std::string> schoolParts = schoolSyllables(word);
    std::string school;
    for (const auto& p : schoolParts) school += (school.empty() ? "" : "*") + p;
    // Cuts are byte offsets into the word with the marks left out. In "ба*нан" the cut is at 4,
    // since each letter takes two bytes, and both loops must count the same way for the numbers to
    // meet.
    std::vector<size_t> schoolCuts, cuts;
    std::vector<char> marks;
    size_t position = 0;
    for (size_t i = 0; i + 1 < schoolParts.size(); ++i)
        schoolCuts.push_back(position += schoolParts[i].size());
    // Going byte by byte is enough, because no byte of a multi-byte UTF-8 character can equal "*"
    // or "|". A mark records the current position without advancing it.
    position = 0;
    for (char c : written) {
        if (c == '*' || c == '|') {
            cuts.push_back(position);
            marks.push_back(c);
        } else {
            ++position;
        }
    }
    // A different number of cuts settles the matter at once. It also keeps the loop from running,
    // and so from reading schoolCuts past its end.
    bool differs = cuts.size() != schoolCuts.size();
    // Cuts are compared in pairs by index. With the school cut at 4, a "*" at 6 counts as a
    // difference, a "|" at 6 is accepted as a deliberate move, and a "|" at 4 is reported as a
    // needless mark.
    for (size_t i = 0; !differs && i < cuts.size(); ++i) {
        if (marks[i] == '*' && cuts[i] != schoolCuts[i]) differs = true;
        if (marks[i] == '|' && cuts[i] == schoolCuts[i])
            out->push_back({at, "syllables '" + writtenAsIs + "': the school split '" + school +
                                    "' cuts there too, so the cut needs no '|'"});
    }
    if (differs)
        out->push_back({at, "syllables '" + writtenAsIs + "' differ from the school split '" + school +
                                "' (mark a cut on the border of the word's parts with '|')"});
}

// Tests each entry by itself, apart from the search for duplicates. The caller supplies
// pictureExists, so this code does not need to know where pictures are kept.
void checkLexicon(const ContentSet& content, const std::function<bool(const std::string&)>& pictureExists,
                  std::vector<Problem>* out) {
    // Points into content.lexicon. emplace keeps the first entry of a word, so a third copy is
    // also reported against the line of the first.
    std::map<std::string, const LexiconEntry*> seen;
    for (const auto& e : content.lexicon) {
        if (!onlyRussianLetters(e.word))
            out->push_back({e.at, "word '" + e.word + "' must be lower-case Russian letters only"});
        if (auto [it, fresh] = seen.emplace(e.word, &e); !fresh)
            out->push_back({e.at, "word '" + e.word + "' is already in the lexicon at line " +
                                      std::to_string(it->second->at.line)});
        // When there is no "written" form, the cuts in slogs are checked instead. Those hold no
        // "|" marks unless the source put them there, so a cut that departs from the school split
        // is reported.
        checkSyllables(e.word, e.written.empty() ? e.slogs : e.written, e.at, out);
        // The stress faults already sit in the entry; here they only gain a position and the
        // word's name.
        for (const auto& fault : e.stressFaults)
            out->push_back({e.at, "stress of '" + e.word + "': " + fault});
        // Compares the lexicon word exactly as it stands. The matching test in checkThemes lowers
        // the word first, since a theme word may begin with a capital.
        for (const auto& r : content.refused)
            if (e.word == r.text)
                out->push_back({e.at, "word '" + e.word + "' is refused for children (" + r.at.file + ":" +
                                          std::to_string(r.at.line) + ")"});
        if (sizeRank(e.size) < 0)
            out->push_back(
                {e.at, "size '" + e.size + "' of '" + e.word + "' is none of tiny, small, medium, large"});
        // The empty name is caught first, so pictureExists is never asked about it.
        if (e.picture.empty() || !pictureExists(e.picture))
            out->push_back({e.at, "unknown picture '" + e.picture + "' for '" + e.word + "'"});
    }
}

// Covers the numbering, words, backdrops and pictures of levels, then compares levels with one
// another and packs with their neighbours. Most steps go on after a problem, so one run can list
// several for the same level.
void checkPacksAndLevels(const ContentSet& content, std::vector<Problem>* out) {
    // The id must equal the position plus one. There is no catching up after a gap: ids 1, 3, 4
    // give two problems, 3 where 2 is expected and 4 where 3 is expected.
    for (size_t i = 0; i < content.packs.size(); ++i)
        if (content.packs[i].id != static_cast<int>(i) + 1)
            out->push_back({content.packs[i].at,
                            "pack " + std::to_string(content.packs[i].id) +
                                " out of order: packs are numbered 1, 2, 3 ... without gaps; expected " +
                                std::to_string(i + 1)});
    if (content.packs.empty()) out->push_back({{content.display + "packs.tsv", 0}, "there are no packs"});
    for (const auto& p : content.packs)
        if (p.name.empty()) out->push_back({p.at, "pack " + std::to_string(p.id) + " has no name"});

    // A word and everything its picture could be taken for.
    std::map<std::string, std::set<std::string>> confusable;
    // Only serves to find a conflict that is listed twice; the test on the levels uses
    // "confusable".
    std::map<std::pair<std::string, std::string>, int> listedAt;  // a pair, either way round, and its line
    for (const auto& c : content.conflicts)
        for (const auto& o : c.others) {
            // Stored in both directions, so a lookup works whichever of the two words the level
            // check starts from.
            confusable[c.word].insert(o);
            confusable[o].insert(c.word);
            // The smaller word goes first, so "a, b" on one line and "b, a" on another give the
            // same key and the second is reported.
            auto pair = c.word < o ? std::make_pair(c.word, o) : std::make_pair(o, c.word);
            if (auto [it, fresh] = listedAt.emplace(pair, c.at.line); !fresh)
                out->push_back({c.at, "'" + c.word + "' and '" + o + "' are already listed at line " +
                                          std::to_string(it->second)});
        }

    // Holds the next level number due in each pack, so levels of different packs may be
    // interleaved in the list.
    std::map<int, int> expected;
    for (const auto& p : content.packs) expected[p.id] = 1;
    const auto& backdrops = knownBackdrops();
    for (const auto& lv : content.levels) {
        std::string where = "level " + std::to_string(lv.pack) + "-" + std::to_string(lv.level);
        // A pack id that content.packs lacks has no counter yet, and operator[] creates it as 0,
        // so level 1 of such a pack is reported here as well.
        if (lv.level != expected[lv.pack])
            out->push_back(
                {lv.at, where + " out of order: levels are numbered 1, 2, 3 ... without gaps; expected " +
                            std::to_string(expected[lv.pack])});
        // Continues from the number found, unlike the pack check: levels 1, 2, 4, 5 give one
        // problem, for 4, and 5 is accepted as its successor.
        expected[lv.pack] = lv.level + 1;
        if (lv.name.empty()) out->push_back({lv.at, where + " has no caption"});
        if (std::find(backdrops.begin(), backdrops.end(), lv.backdrop) == backdrops.end())
            out->push_back({lv.at, where + ": unknown backdrop '" + lv.backdrop + "'"});
        int count = static_cast<int>(lv.words.size());
        if (count < ContentLimits::minWords || count > ContentLimits::maxWords)
            out->push_back({lv.at, where + " has " + std::to_string(count) + " words; a level has " +
                                       std::to_string(ContentLimits::minWords) + " to " +
                                       std::to_string(ContentLimits::maxWords)});
        std::set<std::string> words;
        // Maps a picture to the first word of this level that uses it.
        std::map<std::string, std::string> pictures;
        for (const auto& w : lv.words) {
            // A repeated word is reported here alone: the shared-picture test below leaves out the
            // case where both words are the same.
            if (!words.insert(w).second) out->push_back({lv.at, where + ": word '" + w + "' appears twice"});
            const LexiconEntry* entry = content.findWord(w);
            if (!entry) {
                out->push_back({lv.at, where + ": word '" + w + "' is not in the lexicon"});
                // The picture test needs the entry, so an unknown word ends its turn here.
                continue;
            }
            if (auto [it, fresh] = pictures.emplace(entry->picture, w); !fresh && it->second != w)
                out->push_back({lv.at, where + ": '" + w + "' and '" + it->second + "' share one picture"});
        }
        // Taking pairs with w < other visits two different words in one order only and never pairs
        // a word with itself. Words without conflicts get an empty set from operator[], which
        // matches nothing.
        for (const auto& w : lv.words)
            for (const auto& other : lv.words)
                if (w < other && confusable[w].count(other))
                    out->push_back({lv.at, where + ": pictures of '" + w + "' and '" + other +
                                               "' can be taken for one another (conflicts.tsv)"});
        // A picture shows one season: nothing of summer on snow, nothing of snow outdoors in summer.
        const bool snowy = lv.backdrop == "snow";
        // Backdrops in neither group, such as "table", "street" or "sky", carry no season, so
        // things of summer and winter may both appear on them.
        const bool warm = lv.backdrop == "garden" || lv.backdrop == "meadow" || lv.backdrop == "beach" ||
                          lv.backdrop == "forest" || lv.backdrop == "savanna";
        for (const auto& w : lv.words)
            if (const LexiconEntry* entry = content.findWord(w)) {
                // A word is tied to a season only by the topics of its lexicon entry; a word with
                // neither "summer" nor "winter" fits all backdrops.
                auto has = [&](const char* topic) {
                    return std::find(entry->topics.begin(), entry->topics.end(), topic) !=
                           entry->topics.end();
                };
                if ((snowy && has("summer")) || (warm && has("winter")))
                    out->push_back({lv.at, where + ": '" + w + "' is a thing of " +
                                               (snowy ? "summer" : "winter") + " on the " + lv.backdrop +
                                               " backdrop"});
            }
        // The sum leaves out unknown words, so it can rise once they are added to the lexicon.
        int tiles = levelTiles(content, lv);
        if (tiles > ContentLimits::maxTiles)
            out->push_back({lv.at, where + " has " + std::to_string(tiles) + " tiles; at most " +
                                       std::to_string(ContentLimits::maxTiles) + " fit the grid"});
        // The tutorial teaches on word 1 and its bubbles speak of two taps.
        if (lv.pack == 1 && lv.level == 1 && !lv.words.empty()) {
            // An unknown first word gives null and is passed over here, as the loop above has
            // already reported it.
            const LexiconEntry* first = content.findWord(lv.words[0]);
            if (first && splitAll(first->slogs, '*').size() != 2)
                out->push_back({lv.at, "the tutorial level 1-1 needs a first word of two syllables, '" +
                                           lv.words[0] + "' has " +
                                           std::to_string(splitAll(first->slogs, '*').size())});
        }
    }
    // A counter still at its starting 1 means that no level moved it on, so the pack is empty.
    for (const auto& p : content.packs)
        if (expected[p.id] == 1) out->push_back({p.at, "pack " + std::to_string(p.id) + " has no levels"});

    // The lambda lists the conflict's own word followed by the others, so one loop checks both
    // sides against the lexicon. The vector it returns is a temporary that the range-for keeps
    // alive until the loop ends.
    for (const auto& c : content.conflicts)
        for (const std::string& w : [&] {
                 std::vector<std::string> all = c.others;
                 all.insert(all.begin(), c.word);
                 return all;
             }())
            if (!content.findWord(w))
                out->push_back({c.at, "conflicts.tsv names '" + w + "', which is not in the lexicon"});

    // A player who meets the same things twice, or all but one of them, feels the level repeat.
    std::map<std::string, const LevelSource*> captions;
    // Each level's words as a set, made once: every level is compared with every other.
    std::vector<std::set<std::string>> wordSets;
    // wordSets[i] belongs to content.levels[i]; the loops below use one index for both, so no
    // level may be skipped here.
    wordSets.reserve(content.levels.size());
    for (const auto& lv : content.levels) wordSets.emplace_back(lv.words.begin(), lv.words.end());
    for (size_t i = 0; i < content.levels.size(); ++i) {
        const LevelSource& a = content.levels[i];
        std::string where = "level " + std::to_string(a.pack) + "-" + std::to_string(a.level);
        // Levels with an empty caption are left out of the duplicate report, since each has
        // already been reported as having no caption.
        if (auto [it, fresh] = captions.emplace(a.name, &a); !fresh && !a.name.empty())
            out->push_back({a.at, where + ": the caption '" + a.name + "' is already the caption of level " +
                                      std::to_string(it->second->pack) + "-" +
                                      std::to_string(it->second->level)});
        const std::set<std::string>& mine = wordSets[i];
        // Looking back at earlier levels only meets each pair once and places the problem on the
        // later of the two.
        for (size_t j = 0; j < i; ++j) {
            const LevelSource& b = content.levels[j];
            const std::set<std::string>& theirs = wordSets[j];
            // Counts the words that each side has alone. {a, b, c} against {a, b, d} gives 1 and
            // 1, and {a, b} against {a, b, c} gives 0 and 1; both are "differs by one word". 0 and
            // 0 is the same set, whatever the order of the words.
            size_t onlyMine = 0, onlyTheirs = 0;
            for (const auto& w : mine) onlyMine += theirs.count(w) ? 0 : 1;
            for (const auto& w : theirs) onlyTheirs += mine.count(w) ? 0 : 1;
            std::string other = "level " + std::to_string(b.pack) + "-" + std::to_string(b.level);
            if (onlyMine == 0 && onlyTheirs == 0)
                out->push_back({a.at, where + " has the same words as " + other});
            else if (onlyMine <= 1 && onlyTheirs <= 1)
                out->push_back({a.at, where + " differs from " + other + " by one word", true});
        }
    }

    // Each pack is harder than the one before; within a pack the levels grow harder towards its end.
    std::vector<PackDifficulty> curve = difficultyCurve(content);
    // Averages are rounded to tenths before the comparison, and a tie is a problem: 9.96 followed
    // by 10.04 both become 100 tenths, so the second pack is reported as no harder. The first pack
    // has nothing before it and skips this test.
    for (size_t i = 0; i < curve.size(); ++i) {
        const SourceLine& at = content.packs[i].at;
        char figures[64];
        // Compared as printed, to a tenth of a tile.
        if (i > 0 && std::lround(curve[i].average * 10) <= std::lround(curve[i - 1].average * 10)) {
            std::snprintf(figures, sizeof figures, "%.1f tiles a level, pack %d has %.1f", curve[i].average,
                          curve[i - 1].pack, curve[i - 1].average);
            out->push_back({at, "pack " + std::to_string(curve[i].pack) +
                                    " is no harder than the pack before it: " + figures});
        }
        // Equal thirds pass, and so do packs with a single level, where both thirds are that
        // level.
        if (curve[i].lastThird < curve[i].firstThird) {
            std::snprintf(figures, sizeof figures, "%.1f tiles a level at the end, %.1f at the start",
                          curve[i].lastThird, curve[i].firstThird);
            out->push_back({at, "pack " + std::to_string(curve[i].pack) + " grows easier: " + figures, true});
        }
    }
}

// A pack whose levels keep showing the same things feels like one level played again: no word in
// more than a fifth of a pack's levels, no level whose things all come back in a bigger one, and
// few pairs that share three things and differ by at most two each.
void checkVariety(const ContentSet& content, std::vector<Problem>* out) {
    // Names a level as "2-5", pack first, for the messages below.
    auto name = [](const LevelSource& lv) {
        return std::to_string(lv.pack) + "-" + std::to_string(lv.level);
    };
    // Sets are needed here for two reasons: std::includes works on sorted ranges, and a word
    // written twice in a level must count once.
    std::vector<std::set<std::string>> wordSets;
    wordSets.reserve(content.levels.size());
    for (const auto& lv : content.levels) wordSets.emplace_back(lv.words.begin(), lv.words.end());

    // Runs over the levels of all packs, and over both orders of a pair, because the smaller level
    // may stand before or after the bigger one.
    for (size_t i = 0; i < content.levels.size(); ++i)
        for (size_t j = 0; j < content.levels.size(); ++j) {
            const auto& small = wordSets[i];
            const auto& big = wordSets[j];
            // Only a strictly smaller level is tested. Equal sets are left to checkPacksAndLevels,
            // which reports them as the same words, and an empty level would count as part of all
            // others.
            if (i == j || small.empty() || small.size() >= big.size()) continue;
            if (std::includes(big.begin(), big.end(), small.begin(), small.end())) {
                // The problem is placed on whichever level comes later in the list, even when that
                // is the bigger one.
                const LevelSource& later = content.levels[std::max(i, j)];
                out->push_back({later.at, "every word of level " + name(content.levels[i]) +
                                              " is also in level " + name(content.levels[j])});
            }
        }

    for (const auto& pack : content.packs) {
        // Positions in content.levels, which serve for wordSets as well.
        std::vector<size_t> mine;
        std::map<std::string, int> levelsOf;
        for (size_t i = 0; i < content.levels.size(); ++i)
            if (content.levels[i].pack == pack.id) {
                mine.push_back(i);
                for (const auto& w : wordSets[i]) ++levelsOf[w];
            }
        // The larger of a fixed allowance and a share of the pack's levels. The share is an
        // integer division, so a fifth of 23 levels is 4; the fixed allowance keeps small packs
        // from getting a limit of 0 or 1 by division alone.
        const int most = std::max(ContentLimits::wordLevelsAlways,
                                  static_cast<int>(mine.size()) / ContentLimits::wordShareOfLevels);
        for (const auto& [word, count] : levelsOf)
            if (count > most)
                out->push_back({pack.at, "'" + word + "' is in " + std::to_string(count) + " of the " +
                                             std::to_string(mine.size()) + " levels of pack " +
                                             std::to_string(pack.id) + "; at most " + std::to_string(most)});

        // Near pairs are gathered first and judged by their number, since a few of them are
        // allowed.
        std::vector<std::string> near;
        for (size_t a = 0; a < mine.size(); ++a)
            for (size_t b = a + 1; b < mine.size(); ++b) {
                const auto& x = wordSets[mine[a]];
                const auto& y = wordSets[mine[b]];
                size_t shared = 0;
                for (const auto& w : x) shared += y.count(w);
                // "shared" cannot exceed either size, so the unsigned subtractions do not wrap.
                // Levels of 5 and 4 words with 3 in common leave 2 and 1, which is a near pair;
                // with 6 words on one side 3 are left and the pair does not count.
                if (shared >= 3 && x.size() - shared <= 2 && y.size() - shared <= 2)
                    near.push_back(name(content.levels[mine[a]]) + " " + name(content.levels[mine[b]]));
            }
        // Over the limit, the pack gets one problem that lists all its near pairs, including those
        // the limit would have allowed, so the author can choose which to change.
        if (static_cast<int>(near.size()) > ContentLimits::maxNearPairs) {
            std::string pairs;
            for (const auto& p : near) pairs += (pairs.empty() ? "" : ", ") + p;
            out->push_back({pack.at, "pack " + std::to_string(pack.id) + " has " +
                                         std::to_string(near.size()) +
                                         " pairs of levels that share three words and differ by at most two "
                                         "each; at most " +
                                         std::to_string(ContentLimits::maxNearPairs) + ": " + pairs});
        }
    }
}

// The first pack teaches reading by syllables, so its words are the shortest of the game: no more
// syllables or letters a word than the pack after it.
void checkFirstPackEase(const ContentSet& content, std::vector<Problem>* out) {
    // Compares the first two entries by position in content.packs, whatever their ids say. The
    // later packs are not looked at.
    std::vector<PackDifficulty> curve = difficultyCurve(content);
    // With fewer than two packs there is nothing to compare; checkPacksAndLevels reports an empty
    // list.
    if (curve.size() < 2 || content.packs.size() < 2) return;
    const PackDifficulty& first = curve[0];
    const PackDifficulty& second = curve[1];
    // Compared as printed, to a hundredth.
    auto above = [](double a, double b) { return std::lround(a * 100) > std::lround(b * 100); };
    char figures[160];
    // Either measure is enough to raise the problem, and a tie passes: 2.004 and 2.001 syllables
    // both round to 200 hundredths. Both figures are printed even if just one is too high.
    if (above(first.syllablesPerWord, second.syllablesPerWord) ||
        above(first.lettersPerWord, second.lettersPerWord)) {
        std::snprintf(figures, sizeof figures,
                      "%.2f syllables and %.2f letters a word, pack %d has %.2f and %.2f",
                      first.syllablesPerWord, first.lettersPerWord, second.pack, second.syllablesPerWord,
                      second.lettersPerWord);
        out->push_back({content.packs[0].at, "pack " + std::to_string(first.pack) +
                                                 " has longer words than the pack after it: " + figures});
    }
}

// The school split of a theme word, for an author to start from.
std::string formatSchool(const std::string& word) {
    // Splits at the space first, so that each word of a two-word name is cut by itself and the
    // result can be copied next to the entry in the same shape. Capitals are lowered before the
    // split.
    std::string text;
    for (const auto& name : splitAll(word, ' ')) {
        std::string cut;
        for (const auto& p : schoolSyllables(lowerRussian(name))) cut += (cut.empty() ? "" : "*") + p;
        text += (text.empty() ? "" : " ") + cut;
    }
    return text;
}

// Checks the list of themes and then each theme by itself; the same word in two different themes
// is not a problem here.
void checkThemes(const ContentSet& content, std::vector<Problem>* out) {
    if (static_cast<int>(content.themes.size()) < ContentLimits::minThemes)
        out->push_back({{content.display + "themes.tsv", 0},
                        "only " + std::to_string(content.themes.size()) + " themes; at least " +
                            std::to_string(ContentLimits::minThemes) + " are needed"});
    // Same numbering rule as for packs: position plus one, so each theme after a gap is reported
    // too.
    for (size_t i = 0; i < content.themes.size(); ++i) {
        const auto& t = content.themes[i];
        if (t.id != static_cast<int>(i) + 1)
            out->push_back(
                {t.at, "theme " + std::to_string(t.id) + " out of order; expected " + std::to_string(i + 1)});
        // Separate from the order test, because a theme can stand in its right place and still
        // have a number above the last picture.
        if (t.id < 1 || t.id > ContentLimits::themePictures)
            out->push_back({t.at, "theme " + std::to_string(t.id) + " has no picture (themes 1 to " +
                                      std::to_string(ContentLimits::themePictures) + " have one)"});
        if (t.name.empty() || t.description.empty())
            out->push_back({t.at, "theme " + std::to_string(t.id) + " needs a name and a description"});
        if (static_cast<int>(t.words.size()) < ContentLimits::minThemeWords)
            out->push_back({t.at, "theme " + std::to_string(t.id) + " has " + std::to_string(t.words.size()) +
                                      " words; at least " + std::to_string(ContentLimits::minThemeWords) +
                                      " are needed"});
        // Starts empty for each theme and holds the words exactly as written. The last loop of
        // this theme uses it again, once it is full.
        std::set<std::string> seen;
        for (const auto& w : t.words) {
            if (!seen.insert(w.word).second)
                out->push_back({w.at, "theme word '" + w.word + "' appears twice"});
            // The daily puzzle's tiles are the word's syllables, cut as the lexicon cuts.
            if (w.written.empty()) {
                // The message offers the school split, so the author has something to start from
                // and needs to add the stress and correct the cuts.
                out->push_back({w.at, "theme word '" + w.word +
                                          "' has no syllables: write them after a tab, cut as in the lexicon "
                                          "and with the stress marked (" +
                                          formatSchool(w.word) + ")"});
            } else {
                // The syllables of a two-word name are written as two groups with a space between
                // them. The k-th group is checked against the k-th word, so both splits must have
                // the same number of parts before the loop may index them together.
                std::vector<std::string> names = splitAll(w.word, ' ');
                std::vector<std::string> cuts = splitAll(w.written, ' ');
                if (names.size() != cuts.size())
                    out->push_back(
                        {w.at, "syllables '" + w.written + "' do not join to the word '" + w.word + "'"});
                else
                    for (size_t k = 0; k < names.size(); ++k) checkSyllables(names[k], cuts[k], w.at, out);
                for (const auto& fault : w.stressFaults)
                    out->push_back({w.at, "stress of '" + w.word + "': " + fault});
            }
            // Accepts one or two words with at least two letters in all. nameLetters gives false
            // for an empty part, so a stray space that leaves one fails here.
            std::vector<std::string> parts = splitAll(w.word, ' ');
            bool ok = parts.size() <= 2 && letterCount(w.word) >= 2;
            for (const auto& p : parts) ok = ok && nameLetters(p);
            if (!ok)
                out->push_back(
                    {w.at, "theme word '" + w.word +
                               "' must be one word, or two joined by one space, of Russian letters in "
                               "lower case (a name may begin with a capital: Россия, Новая Зеландия)"});
        }
        // Lowered before the comparison, so a capital does not hide a refused word.
        for (const auto& w : t.words)
            for (const auto& r : content.refused)
                if (lowerRussian(w.word) == r.text)
                    out->push_back({w.at, "theme word '" + w.word + "' is refused for children (" +
                                              r.at.file + ":" + std::to_string(r.at.line) + ")"});
        // "медведь" and "бурый медведь" in one theme make the same puzzle word twice.
        for (const auto& w : t.words) {
            // Looks for either half of a two-word entry among the whole entries of the theme. This
            // is a second loop because "seen" must hold all of them: "медведь" is found whether it
            // stands before or after "бурый медведь".
            std::vector<std::string> parts = splitAll(w.word, ' ');
            if (parts.size() == 2)
                for (const auto& p : parts)
                    if (seen.count(p))
                        out->push_back(
                            {w.at, "theme word '" + w.word + "' repeats '" + p + "' of the same theme"});
        }
    }
}

// The rules of themeRules.tsv over every theme's list: words a theme must not hold, two names of
// one thing, a general name beside its kinds, names that keep their capital.
void checkThemeRules(const ContentSet& content, std::vector<Problem>* out) {
    // Messages quote the rule's own file and line next to the theme word, since either of the two
    // may be what has to change.
    const std::string rules = content.display + "themeRules.tsv";
    auto ruleLine = [&](const ThemeRule& rule) { return rules + ":" + std::to_string(rule.at.line); };
    for (const auto& rule : content.themeRules) {
        // Refused and Names rules belong to one theme, and a wrong number would make them match
        // nothing without a word. Synonyms and Kinds rules apply to all themes, so they have no
        // number to check.
        const bool forOneTheme = rule.kind == ThemeRule::Kind::Refused || rule.kind == ThemeRule::Kind::Names;
        if (forOneTheme && std::none_of(content.themes.begin(), content.themes.end(),
                                        [&](const ThemeSource& t) { return t.id == rule.theme; }))
            out->push_back({rule.at, "the rule is for theme " + std::to_string(rule.theme) +
                                         ", which themes.tsv does not list"});
    }
    for (const auto& t : content.themes) {
        // A rule's word meets the entry that reads the same, whatever its capital.
        std::map<std::string, const ThemeWord*> entries;
        // Keyed by the lower-case form with pointers into t.words. When two entries differ only in
        // capitals, emplace keeps the first.
        for (const auto& w : t.words) entries.emplace(lowerRussian(w.word), &w);
        // Returns null when the theme does not hold the word, which for most kinds of rule simply
        // means that there is nothing to report.
        auto entry = [&](const std::string& word) -> const ThemeWord* {
            auto it = entries.find(lowerRussian(word));
            return it == entries.end() ? nullptr : it->second;
        };
        auto quoted = [](const ThemeWord& w) {
            return "'" + w.word + "' (line " + std::to_string(w.at.line) + ")";
        };
        for (const auto& rule : content.themeRules) {
            // A break here leaves the switch, not the loop, so the next rule is still applied to
            // the same theme.
            switch (rule.kind) {
                case ThemeRule::Kind::Refused:
                    if (rule.theme != t.id) break;
                    for (const auto& word : rule.words)
                        if (const ThemeWord* w = entry(word))
                            out->push_back({w->at, "theme word '" + w->word + "' does not belong in theme " +
                                                       std::to_string(t.id) + ": " + rule.why + " (" +
                                                       ruleLine(rule) + ")"});
                    break;
                case ThemeRule::Kind::Synonyms: {
                    // Collects the rule's words that this theme holds; one alone is fine.
                    std::vector<const ThemeWord*> present;
                    for (const auto& word : rule.words)
                        if (const ThemeWord* w = entry(word)) present.push_back(w);
                    // The rule may list its words in another order than the theme does. After
                    // sorting, present[0] is the earliest entry, and each later one is reported
                    // against it, so three names for one thing give two problems.
                    std::sort(present.begin(), present.end(),
                              [](const ThemeWord* a, const ThemeWord* b) { return a->at.line < b->at.line; });
                    for (size_t i = 1; i < present.size(); ++i)
                        out->push_back(
                            {present[i]->at, "theme word '" + present[i]->word +
                                                 "' names the same thing as " + quoted(*present[0]) +
                                                 " of the same theme: keep one (" + ruleLine(rule) + ")"});
                    break;
                }
                case ThemeRule::Kind::Kinds: {
                    // Without the general name in the theme its kinds may stand together freely.
                    // When it is there, each kind present gives a problem on the line of the
                    // general name.
                    const ThemeWord* general = entry(rule.general);
                    if (!general) break;
                    for (const auto& word : rule.words)
                        if (const ThemeWord* kind = entry(word))
                            out->push_back({general->at, "theme word '" + general->word +
                                                             "' is the general name of " + quoted(*kind) +
                                                             " of the same theme: list the kinds or the "
                                                             "general name, not both (" +
                                                             ruleLine(rule) + ")"});
                    break;
                }
                case ThemeRule::Kind::Names:
                    if (rule.theme != t.id) break;
                    // Compares part by part, so a name inside a two-word entry is found too. A
                    // part is reported when it has the same letters as the name but not the same
                    // capitals: with "Марс" in the rule, "марс" is a problem and "Марс" is not.
                    for (const auto& w : t.words)
                        for (const auto& part : splitAll(w.word, ' '))
                            for (const auto& name : rule.words)
                                if (part != name && lowerRussian(part) == lowerRussian(name))
                                    out->push_back({w.at, "theme word '" + w.word + "': '" + part +
                                                              "' is a name in theme " + std::to_string(t.id) +
                                                              ", written '" + name + "' (" + ruleLine(rule) +
                                                              ")"});
                    break;
            }
        }
    }
}

// The game speaks to the player as «ты», in forms that fit a boy and a girl alike: no «вы», «ваш»,
// «нажмите», and no «ты получил», «ты прошла».
std::vector<std::string> addressFaults(const std::string& ru) {
    // Returns one message per fault and leaves the position to the caller, because texts and
    // phrases share this check. Text that does not decode gives no faults.
    std::u32string text;
    if (!decodeUtf8(ru, &text)) return {};
    // Starts with one empty word so that back() is valid from the first character on. A run of
    // spaces or punctuation opens just one new word, and an empty word left at the end matches
    // none of the tests below.
    std::vector<std::u32string> words(1);
    for (char32_t c : text) {
        // Lowered first, so that «ВЫ» in a title is found like «вы».
        if (c >= U'А' && c <= U'Я') c = c - U'А' + U'а';
        if (c == U'Ё') c = U'ё';
        if (isRussianLetter(c))
            words.back().push_back(c);
        else if (!words.back().empty())
            words.emplace_back();
    }
    std::vector<std::string> faults;
    // Asks for at least three letters before the ending, so that short words which merely end
    // alike are left alone: «ите» needs a word of six letters or more, as in «нажмите», and «л»
    // one of four. The size test also keeps the subtraction from going below zero.
    auto endsWith = [](const std::u32string& w, std::u32string_view end) {
        return w.size() > end.size() + 2 && w.compare(w.size() - end.size(), end.size(), end) == 0;
    };
    for (size_t i = 0; i < words.size(); ++i) {
        const std::u32string& w = words[i];
        // rfind with position 0 tests the beginning of the word, so «ваша» and «вашего» are found
        // as well as «ваш».
        if (w == U"вы" || w == U"вас" || w == U"вам" || w == U"вами" || w.rfind(U"ваш", 0) == 0 ||
            endsWith(w, U"ите") || endsWith(w, U"йте"))
            faults.push_back("'" + encodeUtf8(w) + "' speaks to the player as «вы»; the game says «ты»");
        // Looks at the word directly after «ты» only. Punctuation was dropped when the words were
        // made, so a comma between the two makes no difference.
        if (w == U"ты" && i + 1 < words.size() &&
            (endsWith(words[i + 1], U"л") || endsWith(words[i + 1], U"ла")))
            faults.push_back("'ты " + encodeUtf8(words[i + 1]) +
                             "' fits only a boy or only a girl; say it without the past tense");
    }
    return faults;
}

// Needs the whole list of texts in byKey before the last loop can tell which required keys are
// missing.
void checkTexts(const ContentSet& content, std::vector<Problem>* out) {
    std::map<std::string, const TextEntry*> byKey;
    for (const auto& t : content.texts) {
        // The first definition stays in the map, and the message gives its file as well as its
        // line, since the texts may come from more than one source.
        if (auto [it, fresh] = byKey.emplace(t.key, &t); !fresh)
            out->push_back({t.at, "text key " + t.key + " is already defined at " + it->second->at.file +
                                      ":" + std::to_string(it->second->at.line)});
        // Publisher entries may have an empty text in either language; the other entries need
        // both.
        if (!t.publisher && (t.en.empty() || t.ru.empty()))
            out->push_back({t.at, "text key " + t.key + " needs both an en and a ru text"});
    }
    for (const auto& t : content.texts)
        // The age gate's given «ВАШ ВОЗРАСТ» and the consent speak to the grown-up who answers them.
        if (!t.publisher && t.key != "InputAge" && t.key != "PrivacyAndLicenses")
            for (const std::string& fault : addressFaults(t.ru))
                out->push_back({t.at, "text key " + t.key + ": " + fault});
    for (const auto& key : requiredTextKeys())
        if (!byKey.count(key))
            out->push_back({{content.display + "texts.tsv", 0}, "missing text key " + key + " (en and ru)"});
}

// Checks the names of the settings first, then a few starting values, and last the finishing
// phrases.
void checkSettingsAndPhrases(const ContentSet& content, std::vector<Problem>* out) {
    std::map<std::string, const Setting*> byName;
    for (const auto& s : content.settings) {
        // The first row of a repeated setting stays in the map, so the value tests below read that
        // one.
        if (!byName.emplace(s.name, &s).second)
            out->push_back({s.at, "setting " + s.name + " appears twice"});
        const auto& keys = requiredSettings();
        if (std::find(keys.begin(), keys.end(), s.name) == keys.end())
            out->push_back({s.at, "unknown setting " + s.name + " (the game never reads it)"});
    }
    for (const auto& key : requiredSettings())
        if (!byName.count(key))
            out->push_back({{content.display + "settings.tsv", 0}, "missing setting " + key});
    // The fallbacks passed in below are values that satisfy their own test, so a missing setting
    // is reported once as missing and not a second time as wrong.
    auto value = [&](const std::string& key, long long fallback) {
        auto it = byName.find(key);
        return it == byName.end() ? fallback : it->second->value;
    };
    auto at = [&](const std::string& key) {
        auto it = byName.find(key);
        return it == byName.end() ? SourceLine{content.display + "settings.tsv", 0} : it->second->at;
    };
    // The limit is the price of one hint times the number of starting hints; exactly that many
    // coins is enough.
    if (value("coins", ContentLimits::hintPrice * ContentLimits::startHints) <
        ContentLimits::hintPrice * ContentLimits::startHints)
        out->push_back({at("coins"), "the starting coins must buy at least " +
                                         std::to_string(ContentLimits::startHints) + " hints"});
    // These settings must be 0 in the shipped content; anything else, negative values included, is
    // a problem.
    for (const char* zero : {"starts", "policyAndTerms", "playerAge", "rateDialogCnt", "rateDialogDenied",
                             "dailyPuzzleTime", "guessedWords", "firstPlay", "helpWordCredited"})
        if (value(zero, 0) != 0) out->push_back({at(zero), std::string(zero) + " must ship as 0"});
    if (value("versionDB", ContentLimits::minContentVersion) < ContentLimits::minContentVersion)
        out->push_back({at("versionDB"),
                        "versionDB must be at least " + std::to_string(ContentLimits::minContentVersion)});
    // Phrases follow the same rules of address as the texts and have no exceptions.
    for (const auto& phrase : content.phrases)
        for (const std::string& fault : addressFaults(phrase.text))
            out->push_back({phrase.at, "phrase '" + phrase.text + "': " + fault});
    if (content.phrases.empty())
        out->push_back({{content.display + "phrases.txt", 0}, "there are no finishing phrases"});
}

// Every licence text the build ships is named on each licences page, so a player can open it.
void checkLicencePages(const ContentSet& content, std::vector<Problem>* out) {
    // With the error code a missing licenses folder, expected beside the content root, gives an
    // empty listing instead of an exception. There are then no names to look for, and the pages
    // pass.
    std::error_code ec;
    std::vector<std::string> texts;
    for (const auto& entry : fs::directory_iterator(content.root.parent_path() / "licenses", ec))
        if (entry.is_regular_file() && entry.path().filename() != "README.md")
            texts.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order; sorting keeps the problems in the same order from
    // run to run.
    std::sort(texts.begin(), texts.end());
    for (const auto& page : content.pages) {
        // Only pages whose name begins with "licenses" are meant to carry the links.
        if (page.filename().string().rfind("licenses", 0) != 0) continue;
        // A page that cannot be opened reads as empty, so each licence text is then reported as
        // not linked.
        std::ifstream in(page, std::ios::binary);
        std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A plain search for the path in the page's source, so it does not matter how the link
        // around it is written.
        for (const auto& text : texts)
            if (html.find("licenses/" + text) == std::string::npos)
                out->push_back({{content.display + "pages/" + page.filename().string(), 0},
                                "the page does not link the licence text licenses/" + text});
    }
}

}  // namespace

// The full check. Problems come out grouped by check in the order of the calls, not sorted by file
// or line.
std::vector<Problem> checkContent(const ContentSet& content,
                                  const std::function<bool(const std::string&)>& pictureExists) {
    std::vector<Problem> out;
    checkLexicon(content, pictureExists, &out);
    checkPacksAndLevels(content, &out);
    checkVariety(content, &out);
    checkFirstPackEase(content, &out);
    checkThemes(content, &out);
    checkThemeRules(content, &out);
    checkTexts(content, &out);
    checkSettingsAndPhrases(content, &out);
    checkLicencePages(content, &out);
    for (auto& p : checkPages(content)) out.push_back(std::move(p));
    return out;
}

// The quick check after one source has changed. The name is relative to the content folder, with
// forward slashes, as in "levels/...". When a check begins to read another source, that source's
// branch has to call it too, or a change there goes unnoticed until a full check.
std::vector<Problem> checkContentAfter(const ContentSet& content, const std::string& name,
                                       const std::function<bool(const std::string&)>& pictureExists) {
    std::vector<Problem> out;
    // True when the name begins with the given folder.
    auto under = [&name](const char* folder) { return name.rfind(folder, 0) == 0; };
    if (name == "lexicon.tsv") {
        // Syllable counts and pictures come from the lexicon, so the levels and both difficulty
        // rules are checked again. checkVariety is left out because it compares the words of
        // levels and never looks into the lexicon.
        checkLexicon(content, pictureExists, &out);
        checkPacksAndLevels(content, &out);
        checkFirstPackEase(content, &out);
    } else if (name == "packs.tsv" || under("levels/")) {
        // All three read the packs and the words of their levels. The lexicon itself is not tested
        // again, as no entry can have changed.
        checkPacksAndLevels(content, &out);
        checkVariety(content, &out);
        checkFirstPackEase(content, &out);
    } else if (name == "conflicts.tsv") {
        // Conflicts are read by this check alone.
        checkPacksAndLevels(content, &out);
    } else if (name == "themes.tsv" || under("themes/")) {
        // The rules are applied to the theme lists, so a changed list needs both checks, while a
        // changed rules file needs just the second.
        checkThemes(content, &out);
        checkThemeRules(content, &out);
    } else if (name == "themeRules.tsv") {
        checkThemeRules(content, &out);
    } else if (name == "texts.tsv" || name == "publisher.tsv") {
        checkTexts(content, &out);
        // The pages show the publisher's values and promise only what is set.
        for (auto& p : checkPages(content)) out.push_back(std::move(p));
    } else if (name == "settings.tsv" || name == "phrases.txt") {
        checkSettingsAndPhrases(content, &out);
    } else {
        // A name that no branch knows gets the full check, so a new kind of source costs time but
        // is not passed over.
        return checkContent(content, pictureExists);
    }
    return out;
}

// Looks for two files per level and adds up their sizes. Missing and oversized files are reported
// on the level's own source line, the total on the levels as a whole.
std::vector<Problem> checkPictures(const ContentSet& content, const fs::path& assetsDir) {
    std::vector<Problem> out;
    std::uintmax_t total = 0;
    for (const auto& lv : content.levels) {
        // Level 7 of pack 2 is looked for as images/pack2/img_2-7.jpg and
        // images/pack2_cut/img_2-7.jpg. The paths are put together here, so a change in how the
        // assets are named has to be repeated in this function.
        std::string name = "img_" + std::to_string(lv.pack) + "-" + std::to_string(lv.level) + ".jpg";
        for (const std::string& dir : {"images/pack" + std::to_string(lv.pack) + "/",
                                       "images/pack" + std::to_string(lv.pack) + "_cut/"}) {
            fs::path file = assetsDir / (dir + name);
            std::error_code ec;
            // The overload with an error code does not throw for a missing file. It returns the
            // largest possible number instead, so the test of ec has to come before the size is
            // compared or added.
            std::uintmax_t size = fs::file_size(file, ec);
            if (ec) {
                out.push_back({lv.at, "missing picture " + dir + name});
                continue;
            }
            // The limit is tested in bytes, but the message divides by 1024 and rounds down, so a
            // file just over the limit can print the same number as the limit.
            if (size > ContentLimits::maxPictureBytes)
                out.push_back({lv.at, "picture " + dir + name + " is " + std::to_string(size / 1024) +
                                          " KB; at most " +
                                          std::to_string(ContentLimits::maxPictureBytes / 1024)});
            // Oversized files count towards the total too; missing ones have already been skipped.
            total += size;
        }
    }
    // Dividing by 1024 * 1024 and shifting right by 20 give the same unit, so the two numbers in
    // the message can be compared.
    if (total > ContentLimits::maxAllPictureBytes)
        out.push_back({{content.display + "levels", 0},
                       "level pictures take " + std::to_string(total / (1024 * 1024)) + " MB; at most " +
                           std::to_string(ContentLimits::maxAllPictureBytes >> 20)});
    return out;
}

}  // namespace content
