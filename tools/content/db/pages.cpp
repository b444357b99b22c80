/*
 * Turns page text with conditional blocks and key placeholders into the text to ship, and reports
 * the mistakes such a page can hold. Filling and checking both start from the same parse, which
 * cuts the page into pieces and blocks by byte offsets into the unchanged text. Filling then drops
 * blocks whose key is empty, and in a second pass removes the remaining markers and puts in the
 * values. Checking alters nothing: it turns offsets into line numbers and returns a list of
 * problems. Filling reports no faults, so a malformed page is noticed only by the check.
 */
#include "content/db/pages.h"

#include <fstream>
#include <iterator>
#include <set>

#include "content/db/syllables.h"

namespace content {

namespace fs = std::filesystem;

namespace {

// The trailing space belongs to the marker; whatever follows it up to the close marker is the key,
// so a second space would become part of the key.
constexpr std::string_view kIfOpen = "<!--if ";
constexpr std::string_view kClose = "-->";
constexpr std::string_view kEnd = "<!--end-->";
// The key that holds the publisher's support address.
const std::string kContactKey = "SupportEMail";

// The first entry wins when a key occurs twice. The pointer leads into content.texts, so it holds
// only while that vector is unchanged.
const TextEntry* findText(const ContentSet& content, const std::string& key) {
    for (const auto& t : content.texts)
        if (t.key == key) return &t;
    return nullptr;
}

// An undefined key and a defined but empty one both give an empty string; callers that must tell
// them apart ask findText. Every language but "ru" reads the English column.
std::string valueOf(const ContentSet& content, const std::string& key, const std::string& language) {
    const TextEntry* t = findText(content, key);
    if (!t) return {};
    return language == "ru" ? t->ru : t->en;
}

int lineAt(const std::string& text, size_t offset) {
    int line = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) line += text[i] == '\n';
    return line;
}

// One piece of a page: plain text, or the inside of a block with the key it depends on.
struct Piece {
    size_t begin = 0, end = 0;  // offsets into the page
    std::string condition;      // "" outside any block
};

// Pieces leave the markers out, while blocks include them. Blocks come out in page order and never
// overlap, which fillPage relies on when it copies the text between them.
struct Parsed {
    std::vector<Piece> pieces;
    std::vector<std::pair<size_t, std::string>> faults;  // offset, message
    // The whole extent of each block with its markers, to drop when its key is empty.
    std::vector<Piece> blocks;
};

// Example: "ab", an 11-byte opening marker for K, "cd", the 10-byte end marker and "e" give the
// pieces 0-2, 13-15 (condition K) and 25-26, and one block 2-25.
Parsed parse(const std::string& html) {
    Parsed out;
    size_t at = 0;
    std::string open;  // the key of the block we are in
    size_t openAt = 0;
    while (true) {
        const size_t nextIf = html.find(kIfOpen, at);
        const size_t nextEnd = html.find(kEnd, at);
        // npos is the largest size_t, so the minimum is the nearer marker, and is npos only when
        // neither is left.
        const size_t next = std::min(nextIf, nextEnd);
        out.pieces.push_back({at, next == std::string::npos ? html.size() : next, open});
        if (next == std::string::npos) break;
        if (next == nextIf) {
            const size_t close = html.find(kClose, next + kIfOpen.size());
            if (close == std::string::npos) {
                out.faults.push_back({next, "'<!--if' is not closed by '-->'"});
                break;
            }
            const std::string key = html.substr(next + kIfOpen.size(), close - next - kIfOpen.size());
            if (!open.empty())
                out.faults.push_back(
                    {next, "'<!--if " + key + "-->' inside the block of " + open + ": blocks do not nest"});
            // After a nested opening the inner key takes over and the outer block is forgotten:
            // the next end marker closes the inner one, and a second end marker is reported as
            // closing nothing.
            open = key;
            openAt = next;
            at = close + kClose.size();
        } else {
            if (open.empty()) {
                out.faults.push_back({next, "'<!--end-->' closes no block"});
            } else {
                out.blocks.push_back({openAt, next + kEnd.size(), open});
                open.clear();
            }
            at = next + kEnd.size();
        }
    }
    if (!open.empty())
        out.faults.push_back({openAt, "the block of " + open + " is never closed by '<!--end-->'"});
    return out;
}

// The words of a text in lower case, tags left out.
std::vector<std::string> wordsOf(const std::string& html) {
    std::u32string text;
    if (!decodeUtf8(html, &text)) return {};
    bool inTag = false;
    std::u32string word;
    std::vector<std::u32string> all;
    for (char32_t c : text) {
        if (c == U'<') inTag = true;
        if (c == U'>') {
            inTag = false;
            continue;
        }
        // A tag does not end the word being collected, so a word with some letters in bold is
        // still read whole.
        if (inTag) continue;
        if (c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
        if (c >= U'А' && c <= U'Я') c = c - U'А' + U'а';
        // Ё lies outside the range А-Я in Unicode and needs its own step. Lowering must come
        // before the letter test, as isRussianLetter knows only small letters.
        if (c == U'Ё') c = U'ё';
        const bool letter = (c >= U'a' && c <= U'z') || isRussianLetter(c);
        if (letter) {
            word.push_back(c);
        } else if (!word.empty()) {
            all.push_back(std::move(word));
            // A moved-from string has an unspecified value, so it is cleared before the next word.
            word.clear();
        }
    }
    if (!word.empty()) all.push_back(word);
    std::vector<std::string> words;
    for (const auto& w : all) words.push_back(encodeUtf8(w));
    return words;
}

// Words that promise the player someone to write to.
bool promisesContact(const std::string& html) {
    // Whole words are compared, so each inflected form needs its own entry: "support" does not
    // match "supported". Entries must be in lower case, as wordsOf returns them.
    static const std::set<std::string> promises = {"поддержка", "поддержки", "поддержку", "поддержкой",
                                                   "контакт",   "контакты",  "напишите",  "пишите",
                                                   "свяжитесь", "связаться", "contact",   "support"};
    for (const auto& w : wordsOf(html))
        if (promises.count(w)) return true;
    return false;
}

// Binary mode keeps the bytes as stored. A file that cannot be opened reads as empty text.
std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

// A name that is nothing but "_ru" before its extension counts as English, since something must
// precede the suffix.
std::string pageLanguage(const fs::path& page) {
    const std::string stem = page.stem().string();
    return stem.size() > 3 && stem.compare(stem.size() - 3, 3, "_ru") == 0 ? "ru" : "en";
}

// Only blocks that parse has paired can be dropped; an unclosed one keeps its inside even when its
// key is empty.
std::string fillPage(const ContentSet& content, const std::string& html, const std::string& language) {
    const Parsed parsed = parse(html);
    // Blocks of empty keys go with the line they stand on, so no blank line is left behind.
    std::string kept;
    size_t at = 0;
    for (const auto& block : parsed.blocks) {
        if (!valueOf(content, block.condition, language).empty()) continue;
        size_t begin = block.begin, end = block.end;
        const size_t lineStart = html.rfind('\n', begin == 0 ? 0 : begin - 1);
        const size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
        // Only spaces and tabs may precede the block, and the line break must follow it directly.
        // With a line starting at 10 and a block at 12-40, begin moves back to 10 and end to 41,
        // taking indentation and line break along.
        const bool aloneOnLine =
            html.find_first_not_of(" \t", from) == begin && (end == html.size() || html[end] == '\n');
        if (aloneOnLine) {
            begin = from;
            if (end < html.size()) ++end;
        }
        kept += html.substr(at, begin - at);
        at = end;
    }
    kept += html.substr(at);
    // The markers of the blocks kept go, their insides stay.
    std::string out;
    // A marker alone on its line goes with its line break.
    auto skipMarker = [&](size_t after) {
        const bool lineStart = out.empty() || out.back() == '\n';
        return lineStart && after < kept.size() && kept[after] == '\n' ? after + 1 : after;
    };
    for (size_t i = 0; i < kept.size();) {
        if (kept.compare(i, kIfOpen.size(), kIfOpen) == 0) {
            const size_t close = kept.find(kClose, i);
            if (close != std::string::npos) {
                i = skipMarker(close + kClose.size());
                continue;
            }
        }
        if (kept.compare(i, kEnd.size(), kEnd) == 0) {
            i = skipMarker(i + kEnd.size());
            continue;
        }
        if (kept.compare(i, 2, "{{") == 0) {
            const size_t close = kept.find("}}", i + 2);
            if (close != std::string::npos) {
                // The value goes straight to the output and is not scanned again, so markers or
                // placeholders inside a value stay as text. An undefined key leaves nothing.
                out += valueOf(content, kept.substr(i + 2, close - i - 2), language);
                i = close + 2;
                continue;
            }
        }
        // Ordinary text lands here, and so does an opening marker or placeholder that is never
        // closed: it is copied as it stands.
        out += kept[i++];
    }
    return out;
}

std::vector<Problem> checkPages(const ContentSet& content) {
    std::vector<Problem> out;
    for (const auto& page : content.pages) {
        const std::string html = fileText(page);
        const std::string language = pageLanguage(page);
        const std::string shown = content.display + "pages/" + page.filename().string();
        auto report = [&](size_t offset, const std::string& message) {
            out.push_back({{shown, lineAt(html, offset)}, message});
        };
        const Parsed parsed = parse(html);
        for (const auto& [offset, message] : parsed.faults) report(offset, message);
        for (const auto& block : parsed.blocks)
            if (!findText(content, block.condition))
                report(block.begin,
                       "the block depends on " + block.condition + ", which no text table defines");
        // Looked up in the page's own language, so an address set for one language does not cover
        // pages in the other.
        const bool contactSet = !valueOf(content, kContactKey, language).empty();
        for (const auto& piece : parsed.pieces) {
            const std::string text = html.substr(piece.begin, piece.end - piece.begin);
            for (size_t at = text.find("{{"); at != std::string::npos; at = text.find("{{", at + 2)) {
                const size_t close = text.find("}}", at + 2);
                if (close == std::string::npos) {
                    report(piece.begin + at, "'{{' is not closed by '}}'");
                    break;
                }
                const std::string key = text.substr(at + 2, close - at - 2);
                if (!findText(content, key))
                    report(piece.begin + at, "{{" + key + "}} names no key of texts.tsv or publisher.tsv");
                else if (valueOf(content, key, language).empty() && piece.condition != key)
                    report(piece.begin + at, "{{" + key +
                                                 "}} is empty in publisher.tsv: put it inside <!--if " + key +
                                                 "--> ... <!--end-->, so the page leaves it out");
            }
            // Text in the contact key's own block may promise a contact, because it ships only
            // when the address is set.
            if (contactSet || piece.condition == kContactKey) continue;
            for (size_t from = 0; from < text.size();) {
                // Going line by line lets the report name the line of the promise. The last line
                // may lack a break, so the end is capped at the text size, and stepping past it
                // ends the loop.
                const size_t to = std::min(text.find('\n', from), text.size());
                if (promisesContact(text.substr(from, to - from)))
                    report(piece.begin + from, "the page promises a contact, but publisher.tsv sets no " +
                                                   kContactKey + ": put it inside <!--if " + kContactKey +
                                                   "--> ... <!--end-->");
                from = to + 1;
            }
        }
    }
    return out;
}

}  // namespace content
