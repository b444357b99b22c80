#pragma once
// What the dialog tests stand on: the play tests' headless game over the built asset tree, with
// the game's real overlays registered over the stand-ins and a stand-in main menu.

#include <map>
#include <string>
#include <vector>

#include "../play/playFixture.h"
#include "platform/display.h"

namespace dialogs_test {

class DialogTest : public play_test::PlayTest {
protected:
    void SetUp() override { bootDialogs(1080, 1920); }
    void bootDialogs(int pixelWidth, int pixelHeight);

    // Opens a pack level that has no tutorial, as the screen the dialogs are shown over.
    void openGame() { startLevel(packLevel(1, 2)); }
    void overlay(const std::string& name, const engine::Params& params = engine::Params::object());
    // The shown overlay's view, or null.
    engine::Group* overlayView() const;
    // How many shown nodes under the stage carry `name`.
    static int countNamed(const std::string& name);
    // The text of the first shown node named `name` under the overlay ("" when none).
    std::string textOf(const std::string& name) const;
    // The frame number an atlas frame name has in the dialog atlas.
    static int dialogFrame(const std::string& name);
    // Replaces some texts of the game's table (the publisher's addresses are empty in the tree);
    // the whole table is read back at the end of the test.
    static void setTexts(const std::map<std::string, std::string>& ruTexts);
    void TearDown() override;
    // Starts the advertising layer over the fake SDK, with a rewarded video loaded or not.
    void startAds(bool videoLoaded);
    // The last address handed to the system.
    static std::string lastURL();
};

}  // namespace dialogs_test
