#pragma once
// The one door from the game to outside addresses: web pages, store pages, the support mail and
// the pages shipped among the resources. Addresses come from the text table; the publisher fills
// some in only before a release, so an empty one must open nothing.

#include <string>

namespace zorvel {

// Hands `address` to the system: one with a scheme ("https://...", "market://...") as it is; a
// page of the asset tree ("docs/terms_ru.html") as the file address of that page. An empty
// address, a file that is not there or a path leaving the resource directory opens nothing and
// writes one line to stderr naming `what`. Returns whether the system was asked.
bool openAddress(const std::string& address, const std::string& what);

// The address held under a text key.
bool openAddressOfKey(const std::string& key);

// The store address of the running platform: `androidKey` on Android, `iosKey` everywhere else.
bool openStoreAddress(const std::string& androidKey, const std::string& iosKey);

// The store address of the running platform as `openStoreAddress` picks it; "" when the publisher
// has set none, and a control leading there is then not shown.
std::string storeAddress(const std::string& androidKey, const std::string& iosKey);

// The system's new-mail screen to `to` with `subject` and an empty body; nothing for an empty
// recipient (one line to stderr naming `what`).
bool openMail(const std::string& to, const std::string& subject, const std::string& what);

// The file address of a page of the resource directory, or "" when it is not there or the path
// leaves the directory.
std::string resourcePageAddress(const std::string& relativePath);

}  // namespace zorvel
