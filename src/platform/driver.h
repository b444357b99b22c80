#pragma once
// The headless driver's building blocks: command-line splitting, finding what a player could tap,
// the tree dump, and the built-in commands it installs on an App.

#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/display.h"

namespace engine {

// Splits a script line into words. "double quotes" keep spaces in one word; a word that starts
// with { or [ takes the rest of the line (a JSON record).
std::vector<std::string> splitCommandLine(const std::string& line);

// The topmost node under `root` that is shown on screen and whose name (or, with byText, text)
// equals `key`; null when there is none.
Node* findShown(Group& root, const std::string& key, bool byText);

// The centre of a node's rectangle in content coordinates.
Point contentCentre(const Node& node);

// The display tree under `root` as JSON (kind, name, geometry, text, image, children).
std::string treeJson(const Node& root);

// Installs advance, tap, drag, tapName, tapText, back, clock, goto, overlay, hideOverlay,
// expectScene, expectText, dump, stats, screenshot, echo and help.
void installBuiltinDriverCommands(App& app);

}  // namespace engine
