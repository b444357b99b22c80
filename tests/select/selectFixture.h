#pragma once
// What the selection tests stand on: the play tests' headless app over the built asset tree and
// a fresh working copy of the shipped database, the real selection scenes, and stand-ins that
// note how they were asked for in place of every other screen these scenes lead to.

#include <string>
#include <vector>

#include "../play/playFixture.h"

namespace select_test {

class SelectTest : public play_test::PlayTest {
protected:
    void SetUp() override { bootSelect(1080, 1920); }
    void bootSelect(int pixelWidth, int pixelHeight);

    // Marks levels 1 to `completed` of a pack completed and the next one current, and the pack
    // open (or completed when every level is).
    void progress(int pack, int completed);
    // Every pack and level completed; nothing is current.
    void completeEverything();
    int levelsOf(int pack);
    int packCount();

    // The centre of a named node on the screen, in content units.
    engine::Point centreOf(const std::string& name);
    engine::Node* node(const std::string& name);
    // A finger dragged horizontally across the screen's middle by `dx` content units over `ms`.
    void swipe(double dx, double ms = 300);
};

}  // namespace select_test
