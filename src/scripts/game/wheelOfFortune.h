#pragma once
// The daily puzzle's wheel of themes: a drum of eight theme pictures under a pointer that spins
// in 45-degree steps, slows down when asked and halts with the drawn theme under the pointer.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/timeline.h"

namespace zorvel {

// A frame of the themes atlas `width` wide in its own proportions, named by the frame, on top of
// `parent`; the daily screens draw their pictures with it.
std::shared_ptr<engine::Image> newThemesFrame(engine::Group* parent, const std::string& name, double width);

class wheelOfFortune {
public:
    struct Options {
        double maxW = 0;
        double maxH = 0;
        int themeId = 0;  // the drawn theme; it sits at position 1
    };
    static constexpr int kPositions = 8;
    static constexpr double kStepDegrees = 45;
    static constexpr double kTickMs = 50;
    // The drum halts only within this many degrees of the pointer.
    static constexpr double kHaltWindow = 10;

    explicit wheelOfFortune(Options options);
    ~wheelOfFortune();
    wheelOfFortune(const wheelOfFortune&) = delete;
    wheelOfFortune& operator=(const wheelOfFortune&) = delete;

    // Starts spinning; `callback` is called once, when the drum has halted. A wheel that is
    // already spinning or has halted ignores a second call.
    void roll(std::function<void()> callback);
    // Asks the drum to slow down and halt on the drawn theme.
    void stop();
    engine::GroupPtr getImgGroup() const { return group_; }
    // Cancels the spin's tweens and timer and removes the wheel.
    void deleteSelf();

    // The theme ids by position (element 0 is position 1, the drawn theme).
    const std::vector<int>& themeIds() const { return ids_; }
    // The drum's angle folded into [0, 360): 0 puts position 1 under the pointer.
    double drumAngle() const;
    const engine::GroupPtr& drum() const { return drum_; }
    double drumSide() const { return side_; }
    int ticksPerStep() const { return k_; }
    bool spinning() const { return timer_ != 0; }
    bool halted() const { return halted_; }

private:
    void drawPositions(int themeId);
    void tick();
    void startStep();

    std::vector<int> ids_;
    double side_ = 0;
    engine::GroupPtr group_, drum_;
    int k_ = 3;
    int count_ = 0;
    bool stopFlag_ = false;
    bool halted_ = false;
    engine::TimerId timer_ = 0;
    engine::TweenId stepTween_ = 0;
    double stepTarget_ = 0;
    std::function<void()> callback_;
    engine::Lifetime lifetime_;
};

}  // namespace zorvel
