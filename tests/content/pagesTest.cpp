// The pages the game opens are filled from the publisher's table: a part that needs an address is
// shipped only with the address set, and the check refuses a page that would promise a contact or
// show an empty address the publisher has not configured.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "content/db/contentCheck.h"
#include "content/db/pages.h"
#include "contentFixture.h"

namespace {

namespace fs = std::filesystem;
using content::Problem;

constexpr const char* kMail = "help@example.org";

// Loads the tree from disk again on each call, so a change made through the fixture shows in the
// next set. The fault is an EXPECT because a function that returns a value cannot use ASSERT.
// Pages with faults must still pass the reader without a problem, as finding those faults is left
// to checkPages.
content::ContentSet read(const fixture::ContentFixture& f) {
    std::vector<Problem> problems;
    content::ContentSet set = content::readContent(f.contentDir(), "content/", &problems);
    EXPECT_TRUE(problems.empty());
    return set;
}

// Fills both language columns. It looks for the empty row the fixture writes, so it works once per
// fixture: a second call finds no such row and fails the test.
void setMail(fixture::ContentFixture& f) {
    f.replace("publisher.tsv", "SupportEMail\t\t", std::string("SupportEMail\t") + kMail + "\t" + kMail);
}

using fixture::listed;

// The markers stand on lines of their own, and the heading sits inside the block together with the
// sentence, so neither can remain without the other.
const char* const kPage =
    "<h1>Политика</h1>\n"
    "<p>Игра хранит прогресс.</p>\n"
    "<!--if SupportEMail-->\n"
    "<h2>Контакты</h2>\n"
    "<p>Пишите на {{SupportEMail}}.</p>\n"
    "<!--end-->\n"
    "</body>\n";

TEST(Pages, APartThatNeedsTheAddressIsShippedOnlyWithIt) {
    fixture::ContentFixture f;
    // With no address the block goes along with its marker lines and their line breaks, so
    // '</body>' follows the first paragraph directly.
    EXPECT_EQ(content::fillPage(read(f), kPage, "ru"),
              "<h1>Политика</h1>\n<p>Игра хранит прогресс.</p>\n</body>\n");
    setMail(f);
    // With the address set just the two marker lines go, and the heading and the filled sentence
    // stay.
    EXPECT_EQ(content::fillPage(read(f), kPage, "ru"),
              "<h1>Политика</h1>\n<p>Игра хранит прогресс.</p>\n<h2>Контакты</h2>\n<p>Пишите на "
              "help@example.org.</p>\n</body>\n");
    // A block inside a line goes alone, and the page's language picks the column.
    f.replace("publisher.tsv", std::string("\t") + kMail + "\n", "\tпомощь@пример.рф\n");
    // The replaced text ended in a line break, so it matched the last column, the Russian one. The
    // English column keeps the first address, and the two languages now give different results.
    EXPECT_EQ(
        content::fillPage(read(f), "<p>Игра.<!--if SupportEMail--> {{SupportEMail}}<!--end--></p>", "ru"),
        "<p>Игра. помощь@пример.рф</p>");
    EXPECT_EQ(
        content::fillPage(read(f), "<p>Game.<!--if SupportEMail--> {{SupportEMail}}<!--end--></p>", "en"),
        "<p>Game. help@example.org</p>");
    // The language comes from the file name, here the part between the underscore and the
    // extension.
    EXPECT_EQ(content::pageLanguage("docs/privacy_ru.html"), "ru");
    EXPECT_EQ(content::pageLanguage("docs/privacy_en.html"), "en");
}

TEST(Pages, CheckRefusesWhatWouldPromiseOrShowAnEmptyAddress) {
    // A case names the page, whether the address is set, and the line and message to look for. A
    // line of 0 demands that no problem is reported at all.
    struct Case {
        const char* name;
        const char* page;
        bool mailSet;
        int line;            // 0: the page is fine
        const char* expect;  // a part of the message
    };
    // The expected lines fix where a fault is reported: a block never closed at its opening
    // marker, a nested one at the inner marker. A block protects a value just for the key it
    // names, so SupportEMail inside a QuarvitLink block still counts as shown empty.
    const Case cases[] = {
        {"contact in a block", kPage, false, 0, ""},
        {"contact set", "<p>x</p>\n<p>Пишите на {{SupportEMail}}.</p>\n", true, 0, ""},
        {"promise without an address", "<h1>x</h1>\n<p>Вопросы задайте по адресу поддержки.</p>\n", false, 2,
         "promises a contact, but publisher.tsv sets no SupportEMail"},
        {"english promise", "<h2>Contact</h2>\n", false, 1, "promises a contact"},
        {"address shown empty", "<p>x</p>\n<p>{{SupportEMail}}</p>\n", false, 2,
         "{{SupportEMail}} is empty in publisher.tsv"},
        {"address in another key's block", "<!--if QuarvitLink-->{{SupportEMail}}<!--end-->\n", false, 1,
         "{{SupportEMail}} is empty"},
        {"unknown key", "<p>{{SupportMail}}</p>\n", true, 1, "{{SupportMail}} names no key"},
        {"unknown block key", "<!--if Mail-->x<!--end-->\n", true, 1, "depends on Mail, which no text table"},
        {"block never closed", "<p>x</p>\n<!--if SupportEMail-->\n<p>y</p>\n", true, 2, "never closed"},
        {"end without a block", "<p>x</p>\n<!--end-->\n", true, 2, "closes no block"},
        {"nested blocks", "<!--if SupportEMail-->\n<!--if QuarvitLink-->\n<!--end-->\n", true, 2,
         "blocks do not nest"},
        {"unclosed key", "<p>{{SupportEMail</p>\n", true, 1, "'{{' is not closed"},
    };
    for (const auto& c : cases) {
        // A new fixture per case keeps an address set for one case from reaching the next.
        fixture::ContentFixture f;
        if (c.mailSet) setMail(f);
        f.write("pages/privacy_ru.html", c.page);
        const auto problems = content::checkPages(read(f));
        if (c.line == 0) {
            EXPECT_EQ(listed(problems), "") << c.name;
            continue;
        }
        // One problem with the right file, line and message is enough; others may stand beside it,
        // since a single line can break two rules. The failure message lists them all.
        bool found = false;
        for (const auto& p : problems)
            found = found || (p.at.file == "content/pages/privacy_ru.html" && p.at.line == c.line &&
                              p.message.find(c.expect) != std::string::npos);
        EXPECT_TRUE(found) << c.name << ": expected '" << c.expect << "' at line " << c.line << ", got:\n"
                           << listed(problems);
    }
}

// The whole check reports a page's fault, also after the publisher's table alone has changed.
TEST(Pages, APromiseIsFoundWhenThePublisherTableChanges) {
    fixture::ContentFixture f;
    setMail(f);
    f.write("pages/privacy_ru.html", "<p>Пишите в поддержку: {{SupportEMail}}</p>\n");
    content::ContentSet set = read(f);
    auto known = [](const std::string& cp) { return fixture::pictures().count(cp) > 0; };
    // The page has no problem while the address is set, so what is found below comes from the
    // changed table.
    EXPECT_EQ(listed(content::checkContent(set, known)), "");
    std::vector<Problem> problems;
    // Replaces the publisher table in the set from the given text; the file on disk keeps its
    // address. The page itself is not read again.
    ASSERT_TRUE(content::readContentFile(set, "publisher.tsv", "SupportEMail\t\t\n", &problems));
    // Names publisher.tsv as the changed file, yet the faults expected are in a page: a change to
    // this table has to bring the pages back into the check.
    const std::string found = listed(content::checkContentAfter(set, "publisher.tsv", known));
    EXPECT_NE(found.find("content/pages/privacy_ru.html:1: {{SupportEMail}} is empty"), std::string::npos)
        << found;
    // The same line breaks two rules: it shows an empty value and its wording promises a contact.
    EXPECT_NE(found.find("content/pages/privacy_ru.html:1: the page promises a contact"), std::string::npos)
        << found;
}

// The shipped pages, as built: filled in, no marker or blank line left, and true on the desktop:
// where the data stays and how it goes, the files beside the database, what analytics sends.
TEST(Pages, BuiltPagesAreFilledInAndSayWhereTheDataStays) {
    // Pairs a page with phrases it must contain word for word. The two privacy pages share the
    // paths and file names and differ in the sentence about the days since the first start, so
    // rewording that sentence on a page means changing it here too.
    const std::pair<const char*, std::vector<const char*>> pages[] = {
        {"privacy_ru.html",
         {"~/.local/share/zorvel", "rm -r", "apt remove", "gameProfile.json", "reminders.json",
          "owedCoins.json", "сколько дней прошло с первого запуска"}},
        {"privacy_en.html",
         {"~/.local/share/zorvel", "rm -r", "apt remove", "gameProfile.json", "reminders.json",
          "owedCoins.json", "how many days have passed since the game was first started"}},
        {"terms_ru.html", {"~/.local/share/zorvel"}},
        {"terms_en.html", {"~/.local/share/zorvel"}},
    };
    for (const auto& [name, parts] : pages) {
        std::ifstream in(fs::path(ZORVEL_ASSETS_DIR) / "docs" / name, std::ios::binary);
        // Needs the built assets. A page that cannot be opened ends the test, and the pages after
        // it are not looked at.
        ASSERT_TRUE(in) << name;
        // The extra parentheses around the first iterator keep the compiler from taking this line
        // for a function declaration.
        const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(html.find("{{"), std::string::npos) << name;
        EXPECT_EQ(html.find("<!--"), std::string::npos) << name;
        EXPECT_EQ(html.find("\n\n"), std::string::npos) << name;
        for (const char* part : parts) EXPECT_NE(html.find(part), std::string::npos) << name << ": " << part;
    }
}

}  // namespace
