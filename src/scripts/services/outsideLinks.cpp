/*
 * Sends addresses to the system's browser or mail screen. An address with a scheme goes out
 * unchanged, while any other is taken as a path below the resource directory and turned into a
 * file address first. Refusals made here are written to stderr and return false; otherwise the
 * result is what the system call returned.
 */
#include "scripts/services/outsideLinks.h"

#include <cctype>
#include <cstdio>
#include <filesystem>

#include "platform/system.h"
#include "scripts/core/gv.h"
#include "scripts/core/translations.h"

namespace zorvel {

namespace {

void refuse(const std::string& what, const char* why) {
    std::fprintf(stderr, "zorvel: %s: %s, nothing opened\n", what.c_str(), why);
}

// "scheme:" at the start, as RFC 3986 spells a scheme.
bool hasScheme(const std::string& address) {
    if (address.empty() || !std::isalpha(static_cast<unsigned char>(address[0]))) return false;
    for (char c : address) {
        if (c == ':') return true;
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    return false;
}

// Percent-encodes everything in a path but the unreserved characters and the slashes.
std::string encodePath(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        // The 0x80 test keeps the bytes of non-ASCII letters encoded even under a locale that
        // counts them as alphanumeric.
        if ((std::isalnum(c) && c < 0x80) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High four bits first, then the low four: a space, 0x20, becomes "%20".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

std::string resourcePageAddress(const std::string& relativePath) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(engine::sys().resourceDir(), ec);
    if (ec) return "";
    // Resolves ".." and symbolic links before the check below, which compares names only. An
    // absolute `relativePath` replaces `base` here and has to pass the same check.
    const fs::path page = fs::weakly_canonical(base / relativePath, ec);
    if (ec || !fs::is_regular_file(page, ec)) return "";
    // The page must lie inside the resource directory.
    const auto rel = page.lexically_relative(base);
    // A page outside `base` gives a relative path starting with "..", and an empty one means that
    // no relative path exists.
    if (rel.empty() || *rel.begin() == "..") return "";
    return "file://" + encodePath(page.string());
}

bool openAddress(const std::string& address, const std::string& what) {
    if (address.empty()) {
        refuse(what, "no address is set");
        return false;
    }
    if (hasScheme(address)) return engine::sys().openURL(address);
    const std::string file = resourcePageAddress(address);
    if (file.empty()) {
        refuse(what, "not a page of the game");
        return false;
    }
    return engine::sys().openURL(file);
}

bool openAddressOfKey(const std::string& key) {
    // The key doubles as the label, so a refusal on stderr tells which text entry to fill in.
    return openAddress(translations().get(key), key);
}

bool openStoreAddress(const std::string& androidKey, const std::string& iosKey) {
    return openAddressOfKey(gv().platform == "android" ? androidKey : iosKey);
}

std::string storeAddress(const std::string& androidKey, const std::string& iosKey) {
    return translations().get(gv().platform == "android" ? androidKey : iosKey);
}

bool openMail(const std::string& to, const std::string& subject, const std::string& what) {
    if (to.empty()) {
        refuse(what, "no address is set");
        return false;
    }
    return engine::sys().showMailComposer(to, subject, "");
}

}  // namespace zorvel
