// The kit's test screen, drawn from the shipped asset tree at two resolution buckets: every
// control (pressed and at rest) and the nine-part frame in both piece sets. The screenshots land in
// KIT_SCREEN_DIR for a person to look at; the test also reads them back to check that the frames'
// pieces join without a gap.

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <memory>

#include "platform/app.h"
#include "platform/audio.h"
#include "platform/core_testing.h"
#include "platform/input.h"
#include "platform/scenes.h"
#include "scripts/borders/border9Part.h"
#include "scripts/buttons/switch/switch.h"
#include "scripts/buttons/twoFrame/button.h"
#include "scripts/core/colors.h"
#include "scripts/core/f.h"
#include "scripts/core/gv.h"
#include "scripts/core/translations.h"
#include "scripts/kit/buttonStateGetter.h"
#include "scripts/kit/oneFrameButton.h"

using namespace zorvel;

namespace {
// The seam check looks for exactly this colour in the screenshot, so a border piece that contained
// it on the checked line would be reported as a gap.
const ColorComponents kBackground{30, 30, 46};

// Where the two frames of the screen lie, in content units, for the seam check.
struct FramePlace {
    // x and y are the frame's centre; w and h are its outer size.
    double x, y, w, h, borderW;
};

// Builds the screen into `view`; keeps the components alive for as long as the scene lives.
class KitTestScreen : public engine::Scene {
public:
    // Static because the engine owns the scene object: create fills these in, and the test reads
    // them later without access to the instance.
    static inline FramePlace dialogFrame{}, tutorialFrame{};

    void create(engine::Group& view, const engine::Params&) override {
        GameValues& v = gv();
        auto bg = engine::newRect(&view, v.HW, v.HH, v.W, v.H);
        bg->fill = colConv(kBackground);

        // The dialog frame with a title and a standard dialog button.
        const double side = v.sideStep;
        // The places depend on the screen's size in content units, so they are computed here and
        // not fixed in advance.
        dialogFrame = {v.HW, v.H * 0.2, v.W - 2 * side, v.H * 0.28, v.W * 0.09};
        addFrame(view, dialogFrame, "dialog_box_1", "dialog_box_2", colors().borderFill, *v.dialogSpriteInfo,
                 v.dialogSpritesSprSheet);
        addText(view, translations().get("SelectLevel"), v.HW, dialogFrame.y - dialogFrame.h * 0.22, 20,
                colors().textColor);
        // The two buttons stand 0.55 of their width to either side of the centre. Their centres
        // are then 1.1 widths apart, which leaves a gap of a tenth of a width between them.
        double bw = v.W * 0.34;
        addOneFrame(view, v.HW - bw * 0.55, dialogFrame.y + dialogFrame.h * 0.17, bw,
                    translations().get("Menu"), false);
        addOneFrame(view, v.HW + bw * 0.55, dialogFrame.y + dialogFrame.h * 0.17, bw,
                    translations().get("Exit"), true);

        // The tutorial bubble.
        tutorialFrame = {v.HW, v.H * 0.5, v.W * 0.8, v.H * 0.2, v.W * 0.07};
        addFrame(view, tutorialFrame, "tutorial_box_1", "tutorial_box_2", colors().borderHelpMessage,
                 *v.tutorialSpriteInfo, v.tutorialSpritesSprSheet);
        addText(view, translations().get("HelpText1"), v.HW, tutorialFrame.y, 13, colors().borderShadow,
                tutorialFrame.w - 2 * tutorialFrame.borderW);

        // Two-picture buttons at rest and pressed, and the music and sound switches on and off.
        double playW = v.W * 0.4, playH = f().getSpriteH(*v.menuSpriteInfo, "play_idle", playW);
        addTwoFrame(view, v.W * 0.27, v.H * 0.7, playW, playH, false);
        addTwoFrame(view, v.W * 0.73, v.H * 0.7, playW, playH, true);
        double s = v.W * 0.16;
        // The four switches differ only in picture and initial state; the state getter turns the
        // settings values 1 and 0 into the state that the switch expects.
        addSwitch(view, v.W * 0.2, v.H * 0.86, s, "music", buttonStateGetter().getMusicButtonState(1));
        addSwitch(view, v.W * 0.4, v.H * 0.86, s, "music", buttonStateGetter().getMusicButtonState(0));
        addSwitch(view, v.W * 0.6, v.H * 0.86, s, "sound", buttonStateGetter().getSoundButtonState(1));
        addSwitch(view, v.W * 0.8, v.H * 0.86, s, "sound", buttonStateGetter().getSoundButtonState(0));
    }

    void destroy() override {
        oneFrames_.clear();
        twoFrames_.clear();
        switches_.clear();
        frames_.clear();
    }

private:
    // The frame's options hold a plain pointer to info, so the sheet description, owned by the
    // game values here, must stay alive while the frame is in use.
    void addFrame(engine::Group& view, const FramePlace& p, const std::string& corner,
                  const std::string& edge, const ColorComponents& fill, const atlas::Description& info,
                  const std::shared_ptr<const engine::ImageSheet>& sheet) {
        auto o = border9Part::standardPieces(corner, edge);
        o.W = p.w;
        o.H = p.h;
        o.borderW = p.borderW;
        o.ss = sheet;
        o.info = &info;
        o.c.color = colConvArr(fill);
        auto frame = std::make_unique<border9Part>(o);
        // The pieces are laid out around the group's origin, so moving the group puts the centre
        // of the whole frame at p.x, p.y.
        frame->getImgGroup()->x = p.x;
        frame->getImgGroup()->y = p.y;
        view.insert(frame->getImgGroup());
        // The view receives only the group; the component that drives it lives in this list until
        // destroy.
        frames_.push_back(std::move(frame));
    }

    // wrap stays 0 for the title, while the tutorial text passes the inner width between the
    // borders so that its lines stay inside the bubble.
    void addText(engine::Group& view, const std::string& text, double x, double y, double size,
                 const ColorComponents& color, double wrap = 0) {
        engine::newText(&view, {.text = text,
                                .x = x,
                                .y = y,
                                .width = wrap,
                                .font = gv().neSkif,
                                .fontSize = size,
                                .align = engine::TextAlign::Center,
                                .color = colConv(color)});
    }

    // pressed does not press anything: it only selects the name by which the test finds the
    // control and then holds a finger on it.
    void addOneFrame(engine::Group& view, double x, double y, double w, const std::string& label,
                     bool pressed) {
        GameValues& v = gv();
        double h = f().getSpriteH(*v.dialogSpriteInfo, "red_button", w);
        auto b = std::make_unique<oneFrameButton>(oneFrameButton::Options{
            .width = w,
            .height = h,
            .animation = "scaleUp",
            .frame = SpriteFrame{.ss = v.dialogSpritesSprSheet,
                                 .info = v.dialogSpriteInfo,
                                 .name = "red_button",
                                 .width = w,
                                 .height = h},
            .label =
                oneFrameButton::Label{
                    .label = label, .font = v.neSkif, .fontSize = h * 0.45, .fontColor = colors().textColor},
            .name = pressed ? "pressedOneFrame" : "oneFrame"});
        b->getImgGroup()->x = x;
        b->getImgGroup()->y = y;
        view.insert(b->getImgGroup());
        b->setEnabled(true);
        oneFrames_.push_back(std::move(b));
    }

    void addTwoFrame(engine::Group& view, double x, double y, double w, double h, bool pressed) {
        GameValues& v = gv();
        // Both pictures are given the button's full size, so changing from one to the other does
        // not change its extent.
        auto frame = [&](const char* name) {
            return SpriteFrame{
                .ss = v.menuSpritesSprSheet, .info = v.menuSpriteInfo, .name = name, .width = w, .height = h};
        };
        auto b = std::make_unique<button>(button::Options{.width = w,
                                                          .height = h,
                                                          .frame1 = frame("play_idle"),
                                                          .frame2 = frame("play_press"),
                                                          .name = pressed ? "pressedTwoFrame" : "twoFrame"});
        b->getImgGroup()->x = x;
        b->getImgGroup()->y = y;
        view.insert(b->getImgGroup());
        b->setEnabled(true);
        twoFrames_.push_back(std::move(b));
    }

    void addSwitch(engine::Group& view, double x, double y, double size, const std::string& kind, int state) {
        GameValues& v = gv();
        // The picture names are built from kind: "music" uses music_idle and music_press, so the
        // sheet must contain both.
        auto frame = [&](const std::string& name) {
            return SpriteFrame{.ss = v.menuSpritesSprSheet,
                               .info = v.menuSpriteInfo,
                               .name = name,
                               .width = size,
                               .height = size};
        };
        auto s = std::make_unique<switchButton>(switchButton::Options{.width = size,
                                                                      .height = size,
                                                                      .state = state,
                                                                      .frame1 = frame(kind + "_idle"),
                                                                      .frame2 = frame(kind + "_press")});
        s->getImgGroup()->x = x;
        s->getImgGroup()->y = y;
        view.insert(s->getImgGroup());
        s->setEnabled(true);
        switches_.push_back(std::move(s));
    }

    std::vector<std::unique_ptr<oneFrameButton>> oneFrames_;
    std::vector<std::unique_ptr<button>> twoFrames_;
    std::vector<std::unique_ptr<switchButton>> switches_;
    std::vector<std::unique_ptr<border9Part>> frames_;
};

// An RGBA picture read back from a PNG file.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    // The caller must keep x and y inside the picture, as nothing is checked here. Pixels lie row
    // by row, four bytes each, so in a picture 480 wide the pixel (2, 1) starts at byte (480 + 2)
    // * 4 = 1928. Alpha is not compared.
    bool isBackground(int x, int y) const {
        const unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return p[0] == kBackground[0] && p[1] == kBackground[1] && p[2] == kBackground[2];
    }
};

// Returns a picture of width and height 0 when the file cannot be opened or decoded, so the caller
// has to check the size before looking at pixels.
Picture readPng(const std::string& file) {
    Picture pic;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return pic;
    // Choosing the format between the two read calls makes libpng convert whatever the file holds
    // to four bytes per pixel, and the buffer size below depends on that choice.
    image.format = PNG_FORMAT_RGBA;
    pic.rgba.resize(PNG_IMAGE_SIZE(image));
    // The buffer has already been resized here, so an empty picture is returned in place of the
    // half-filled one.
    if (!png_image_finish_read(&image, nullptr, pic.rgba.data(), 0, nullptr)) return {};
    pic.width = static_cast<int>(image.width);
    pic.height = static_cast<int>(image.height);
    return pic;
}

// Pixels showing the background along the middle of a frame's border, all the way round: a
// gap between two pieces shows there.
std::vector<std::string> seamsOf(const Picture& pic, const FramePlace& p, double scale) {
    std::vector<std::string> seams;
    // With a centre at 160, a width of 100 and a border of 20, the inset is 10 and the checked
    // line runs from x = 160 - 50 + 10 = 120 to 160 + 50 - 10 = 200.
    const double inset = p.borderW / 2;
    const double left = p.x - p.w / 2 + inset, right = p.x + p.w / 2 - inset;
    const double top = p.y - p.h / 2 + inset, bottom = p.y + p.h / 2 - inset;
    auto check = [&](double cx, double cy) {
        int px = static_cast<int>(cx * scale), py = static_cast<int>(cy * scale);
        // A point outside the picture counts as a seam too, so a misplaced frame cannot pass
        // unnoticed. The range tests come first because isBackground would otherwise read beyond
        // the buffer.
        if (px < 0 || py < 0 || px >= pic.width || py >= pic.height || pic.isBackground(px, py))
            seams.push_back(std::to_string(px) + "," + std::to_string(py));
    };
    // Steps of 0.25 units are at most one pixel as long as the scale is 4 or less, so no pixel
    // along the line is skipped. Each step checks two opposite sides.
    for (double x = left; x <= right; x += 0.25) check(x, top), check(x, bottom);
    for (double y = top; y <= bottom; y += 0.25) check(left, y), check(right, y);
    return seams;
}
}  // namespace

// The parameter is the screen's width and height in pixels.
class KitScreen : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(KitScreen, DrawsEveryControlAndBothFrameSets) {
    auto [width, height] = GetParam();
    engine::resetCoreForTests();
    engine::AppOptions options;
    options.headless = true;
    options.screenWidth = width;
    options.screenHeight = height;
    options.resourceDir = ZORVEL_ASSETS_DIR;
    options.platform = "linux";
    if (!std::filesystem::exists(std::filesystem::path(ZORVEL_ASSETS_DIR) / "spriteSheets"))
        GTEST_SKIP() << "the asset tree has not been built at " << ZORVEL_ASSETS_DIR;
    engine::app().startHeadless(options);
    // The game values depend on the screen and resources that startHeadless has just set up, and
    // the scene reads both them and the translations in create, so these calls stay between the
    // start and gotoScene.
    rebuildGv();
    resetTranslations();

    engine::scenes().registerScene("kitTestScreen", [] { return std::make_unique<KitTestScreen>(); });
    engine::scenes().gotoScene("kitTestScreen");
    // Lets the app run with the new scene before its controls are looked up by name.
    engine::app().advance(100);
    // Hold a finger on the pressed-looking controls so the screen shows both looks.
    for (const char* name : {"pressedOneFrame", "pressedTwoFrame"}) {
        engine::Node* n = engine::findByName(engine::stage(), name);
        ASSERT_NE(n, nullptr) << name;
        // Each press gets its own finger id and no end of touch is sent, so both controls are
        // still held when the screenshot is taken. Being static, the counter goes on through both
        // screen sizes when they run in one process.
        static int finger = 1;
        engine::touches().dispatch(engine::TouchPhase::Began, finger++, n->localToContent({0, 0}),
                                   engine::timeline().now());
    }
    // Gives the press animation time to run before the picture is taken.
    engine::app().advance(300);

    std::filesystem::create_directories(KIT_SCREEN_DIR);
    // The bucket is part of the file name, so the two runs do not overwrite each other's picture.
    std::string file = std::string(KIT_SCREEN_DIR) + "/kitScreen_" + gv().bucket + ".png";
    ASSERT_EQ(engine::app().screenshot(file), "");

    Picture pic = readPng(file);
    // A failed read gives width 0 and ends the test here, before any pixel is looked up.
    ASSERT_EQ(pic.width, width) << file;
    ASSERT_EQ(pic.height, height);
    double scale = engine::sys().screen().scale;
    // Comparing whole lists instead of their sizes makes a failure print the coordinates of the
    // gaps, which can then be found in the saved picture.
    EXPECT_EQ(seamsOf(pic, KitTestScreen::dialogFrame, scale), std::vector<std::string>{}) << file;
    EXPECT_EQ(seamsOf(pic, KitTestScreen::tutorialFrame, scale), std::vector<std::string>{}) << file;
    engine::app().shutdown();
}

// 480 x 800 picks bucket "480_800"; 1080 x 1920 picks "1536_2048".
INSTANTIATE_TEST_SUITE_P(TwoBuckets, KitScreen,
                         ::testing::Values(std::pair{480, 800}, std::pair{1080, 1920}));
