/*
 * Asks for the player's age on a keypad and lets the player go on only with an age above zero.
 * Taps and typed keys meet in the same key objects, whose handlers change `digits_` and then
 * redraw the field from it. OK turns the digits into a number, stores it, locks the keypad and
 * after a short pause starts the services and opens the main scene. A press that can't be taken
 * goes to `refuse`, which shakes the field and changes no digits. The delayed actions are tied to
 * the scene's lifetime.
 */
#include "scenes/overlay/selectAge.h"

#include <iterator>
#include <string>

#include "scripts/core/atlases.h"
#include "scripts/core/colors.h"
#include "scripts/core/daudio.h"
#include "scripts/core/f.h"
#include "scripts/core/gv.h"
#include "scripts/core/translations.h"
#include "scripts/data/storedSetting.h"
#include "scripts/dialogs/dialogVeil.h"
#include "scripts/dialogs/gateFrame.h"
#include "scripts/kit/oneFrameButton.h"
#include "scripts/services/initServices.h"

namespace zorvel {

// The digits come in the order typed: 1 then 2 gives 12, a lone 7 gives 7, and 0 then 7 also gives
// 7. An empty list gives 0, which the caller takes as no age. Digits after the second are ignored.
int calcPlayerAge(const std::vector<int>& digits) {
    if (digits.size() >= 2) return 10 * digits[0] + digits[1];
    if (digits.size() == 1) return digits[0];
    return 0;
}

namespace {

constexpr double kFrameW = gateFrame::kFrameW;
// Limits the field to 99 and matches `calcPlayerAge`, which reads two digits; a longer field would
// need both changed.
constexpr size_t kMaxDigits = 2;
constexpr double kPauseBeforeMenuMs = 500;
// A refused key shakes the age field: these offsets (of the frame's width), one every 35 ms.
constexpr double kShake[] = {0.03, -0.03, 0.022, -0.022, 0.012, -0.012, 0};
constexpr double kShakeStepMs = 35;

class selectAge : public engine::Scene {
public:
    void create(engine::Group& view, const engine::Params&) override {
        const GameValues& values = gv();
        newDialogVeil(view);

        // "images/age_zorvel.png" is 800 x 560.
        gate_ = std::make_unique<gateFrame>(view, gateFrame::Options{.pictureFile = "images/age_zorvel.png",
                                                                     .pictureAspect = 560.0 / 800.0,
                                                                     .frameTop = 0.89,
                                                                     .heightRatio = 1.4,
                                                                     .pictureName = "agePicture"});
        engine::Group* group = &gate_->group();
        const double pictureH = gate_->pictureBottom();

        auto title = engine::newEmbossedText(group, {.text = translations().get("InputAge"),
                                                     .font = values.carterOne,
                                                     .fontSize = 0.08 * kFrameW,
                                                     .align = engine::TextAlign::Center,
                                                     .color = colConv(colors().textColor)});
        // From here down each item is placed from the lower edge of the one above, so a taller
        // title or panel moves all that follows.
        title->y = pictureH + 0.04 * kFrameW + title->height / 2;
        title->name = "ageTitle";

        // The age field.
        const double panelW = 0.7 * kFrameW;
        const double panelH = menuH("age_panel", panelW);
        auto panel =
            newSprite(group, values.menuSpritesSprSheet, "age_panel", panelW, panelH, values.menuSpriteInfo);
        panel->y = title->y + title->height / 2 + 0.03 * kFrameW + panelH / 2;
        panel->name = "agePanel";
        digitsText_ = engine::newText(group, {.text = "",
                                              .font = values.carterOne,
                                              .fontSize = 0.6 * panelH,
                                              .align = engine::TextAlign::Center,
                                              .color = colConv(colors().wordCellSelection)});
        // Shares the panel's centre; `refuse` has to move both sideways together to keep the
        // digits inside the field.
        digitsText_->y = panel->y;
        digitsText_->name = "ageText";
        panel_ = panel;

        // The keypad: 1 to 9 in three rows, then erase, 0 and OK.
        const double keyW = 0.21 * kFrameW;
        const double keyH = menuH("age_cell", keyW);
        const double gapX = 0.06 * kFrameW, gapY = 0.025 * kFrameW;
        // The centre of the top row: the panel's lower edge, a gap, then half a key.
        const double firstRow = panel->y + panelH / 2 + 0.05 * kFrameW + keyH / 2;
        for (int i = 0; i < 12; ++i) {
            // Index 10, the zero key, falls in row 3 and column 1, the middle of the last row.
            const int row = i / 3, col = i % 3;
            std::unique_ptr<oneFrameButton> key = newKey(i, keyW, keyH);
            // Columns 0, 1 and 2 become -1, 0 and 1, so the keypad is centred: the key centres lie
            // at -0.27, 0 and 0.27 of the frame's width.
            key->getImgGroup()->x = (col - 1) * (keyW + gapX);
            key->getImgGroup()->y = firstRow + row * (keyH + gapY);
            group->insert(key->getImgGroup());
            // The order matters: `pressKey` finds a key by its index in this vector.
            keys_.push_back(std::move(key));
        }
        // Comes last, when the title, the field and all the keys are in the group.
        gate_->fitOnScreen();
    }
    void show(engine::Phase phase, const engine::Params&) override {
        if (phase == engine::Phase::Did) setKeysEnabled(true);
    }
    void hide(engine::Phase phase) override {
        if (phase == engine::Phase::Did) setKeysEnabled(false);
    }
    void destroy() override {
        setKeysEnabled(false);
        for (auto& k : keys_) k->deleteSelf();
        keys_.clear();
    }
    // The only way on is a valid age.
    bool backBtnFunc() override { return true; }
    // The desktop's digits (on the number row or the keypad) and Backspace press the keypad's keys.
    bool keyFunc(const std::string& keyName) override {
        std::string name = keyName;
        // The prefix is seven characters long, so "Keypad 7" becomes "7" and is then treated like
        // the number row.
        if (name.rfind("Keypad ", 0) == 0) name = name.substr(7);
        if (name == "Backspace") return pressKey(kEraseKey);
        if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
            const int digit = name[0] - '0';
            // Key 7 is at index 6, as the keypad starts at 1; 0 has a place of its own after the
            // erase key.
            return pressKey(digit == 0 ? kZeroKey : digit - 1);
        }
        // Any other key is reported as not handled.
        return false;
    }
    // Enter presses OK.
    bool defaultBtnFunc() override { return pressKey(kOkKey); }

    void addDigits(int d) {
        // A third digit is refused and the two already typed stay as they are. A leading 0 is
        // accepted and takes up one of the two places.
        if (digits_.size() >= kMaxDigits) return refuse();
        digits_.push_back(d);
        collectDigitsText();
    }
    void removeDigits() {
        // Erasing an empty field does nothing and is not refused.
        if (!digits_.empty()) digits_.pop_back();
        collectDigitsText();
    }
    void collectDigitsText() {
        std::string s;
        for (int d : digits_) s += std::to_string(d);
        digitsText_->setText(s);
    }
    void checkAgeAndDoAction() {
        const int age = calcPlayerAge(digits_);
        // Catches an empty field as well as 0 and 00, so the ages that pass are 1 to 99.
        if (age == 0) return refuse();
        // Set for the running game and stored as well, both before `initServices` is called in the
        // delayed step below.
        gv().playerAge = age;
        storeSetting("playerAge", age);
        // Keeps the digits from being changed, and OK from being pressed again, during the pause.
        setKeysEnabled(false);
        // The callback captures nothing of the scene, so it can hide this overlay and still go on
        // to the services and the main scene.
        engine::timeline().after(
            kPauseBeforeMenuMs,
            [] {
                engine::scenes().hideOverlay();
                initServices();
                engine::scenes().gotoScene("mainScene", {.params = {{"allLevelsComplete", false}}});
            },
            &lifetime());
    }

private:
    // A key the field will not take (a third digit, OK on no age): the field shakes and the refusal
    // is heard, so a child sees that the press was felt and not taken.
    void refuse() {
        daudio().play(daudio().refuse);
        auto& tl = engine::timeline();
        // Stops a shake still running, so that two timers don't move the field at once when
        // refusals come quickly.
        tl.cancelTimer(shakeTimer_);
        // The first of the seven offsets is set directly below, so the timer is asked for six
        // firings, 6 * 35 = 210 ms in all. The count follows the table's length.
        shakeTimer_ = tl.timer({.delay = kShakeStepMs,
                                .count = static_cast<int>(std::size(kShake)) - 1,
                                .onFire =
                                    [this](int firing) {
                                        const double dx = kShake[firing] * kFrameW;
                                        // Set outright and not added to the old position, so
                                        // repeated shakes can't make the field drift from its
                                        // resting place at 0.
                                        panel_->x = dx;
                                        digitsText_->x = dx;
                                    },
                                .owner = &lifetime()});
        panel_->x = digitsText_->x = kShake[0] * kFrameW;
    }

    static double menuH(const std::string& frame, double width) {
        const GameValues& values = gv();
        // Without sprite data the height equals the width, so the layout still gets a usable size.
        return values.menuSpriteInfo ? f().getSpriteH(*values.menuSpriteInfo, frame, width) : width;
    }

    // Key i of the keypad, row by row: 0 to 8 are the digits 1 to 9, 9 erases, 10 is 0, 11 is OK.
    static constexpr int kEraseKey = 9, kZeroKey = 10, kOkKey = 11;
    std::unique_ptr<oneFrameButton> newKey(int i, double w, double h) {
        const GameValues& values = gv();
        oneFrameButton::Options o{.width = w,
                                  .height = h,
                                  .animation = "scaleUp",
                                  .frame = SpriteFrame{.ss = values.menuSpritesSprSheet,
                                                       .info = values.menuSpriteInfo,
                                                       .name = "age_cell",
                                                       .width = w,
                                                       .height = h}};
        // Fills in the label in `o`, so it has to be called before the options are moved into the
        // key.
        auto label = [&](const std::string& text) {
            o.label = oneFrameButton::Label{.label = text,
                                            .font = values.carterOne,
                                            .fontSize = 0.5 * h,
                                            .fontColor = colors().wordCellSelection};
        };
        if (i == kEraseKey) {
            o.name = "eraseKey";
            o.touchEndedFunc = [this] { removeDigits(); };
        } else if (i == kOkKey) {
            o.name = "okKey";
            label(translations().get("OK"));
            o.touchEndedFunc = [this] { checkAgeAndDoAction(); };
        } else {
            // Index 0 gives digit 1 and index 8 gives digit 9; only index 10 breaks the rule and
            // gives 0.
            const int digit = i == kZeroKey ? 0 : i + 1;
            o.name = "key" + std::to_string(digit);
            label(std::to_string(digit));
            o.touchEndedFunc = [this, digit] { addDigits(digit); };
        }
        auto key = std::make_unique<oneFrameButton>(std::move(o));
        // The arrow is drawn into the key's own group, so it can be added only once the key
        // exists.
        if (i == kEraseKey) {
            const double arrowW = 0.55 * w;
            auto arrow = newSprite(key->getImgGroup().get(), values.menuSpritesSprSheet, "age_arrow", arrowW,
                                   menuH("age_arrow", arrowW), values.menuSpriteInfo);
            arrow->name = "eraseArrow";
        }
        return key;
    }

    void setKeysEnabled(bool enabled) {
        for (auto& k : keys_) k->setEnabled(enabled);
    }

    // A key typed for a key of the keypad: taken while the gate is shown, pressed while the keys
    // take taps.
    bool pressKey(int i) {
        // The list is empty before `create` and after `destroy`; a key typed then presses nothing
        // but still counts as handled.
        if (i >= 0 && static_cast<size_t>(i) < keys_.size()) keys_[static_cast<size_t>(i)]->press();
        return true;
    }

    std::unique_ptr<gateFrame> gate_;
    std::shared_ptr<engine::Text> digitsText_;
    std::shared_ptr<engine::Image> panel_;
    // Kept so that the next refusal can cancel this shake.
    engine::TimerId shakeTimer_{};
    std::vector<std::unique_ptr<oneFrameButton>> keys_;
    // The digits typed so far, first one first, at most `kMaxDigits` of them. The text on the
    // screen is rebuilt from this list after each change.
    std::vector<int> digits_;
};

}  // namespace

std::unique_ptr<engine::Scene> newSelectAge() {
    return std::make_unique<selectAge>();
}

}  // namespace zorvel
