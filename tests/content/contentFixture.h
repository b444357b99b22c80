#pragma once
// A small, valid content tree written into a temporary directory, which a test then breaks in one
// place. Its pictures are a fixed set of code points, so no emoji package is needed to check it.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "content/db/contentCheck.h"

namespace fixture {

// The fixture's valid picture code points.
const std::set<std::string>& pictures();

// A fresh directory holding content/ (lexicon, packs, levels, themes, texts, settings ...).
class ContentFixture {
public:
    ContentFixture();
    ~ContentFixture();
    const std::filesystem::path& root() const { return root_; }  // holds content/
    std::filesystem::path contentDir() const { return root_ / "content"; }

    // Replaces the first occurrence of `from` in a content file; fails the test when absent.
    void replace(const std::string& file, const std::string& from, const std::string& to);
    void append(const std::string& file, const std::string& text);
    void write(const std::string& file, const std::string& text);
    // The 1-based line of the first line containing `text`, or 0.
    int lineOf(const std::string& file, const std::string& text) const;

private:
    std::filesystem::path root_;
};

// Every problem the reader and the check find in the fixture's content, the reader's first.
std::vector<content::Problem> check(const ContentFixture& f);
// The problems as the check prints them, a line each: the message of a failing assertion.
std::string listed(const std::vector<content::Problem>& problems);

}  // namespace fixture
