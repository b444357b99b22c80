#pragma once
// The pack carousel of pack selection: a strip of pages, one per pack and a last one announcing
// packs to come, paged by a swipe or by the arrows. It shows, hides and relabels the arrows and
// the play button for the page that comes to rest.

#include <functional>
#include <memory>
#include <vector>

#include "platform/display.h"
#include "platform/timeline.h"
#include "scripts/data/db.h"

namespace zorvel {

class oneFrameButton;
class packImage;
class packImageSoon;

class packSlider {
public:
    static constexpr double kPageTime = 200;        // ms of a page tween
    static constexpr double kThresholdShare = 0.2;  // of the screen width: a swipe that pages

    struct Options {
        double x = 0;  // the strip's resting left offset
        double W = 0;  // one page
        double H = 0;
        oneFrameButton* playBtn = nullptr;
        std::vector<PackRow> packArr{};
        oneFrameButton* leftArrow = nullptr;
        oneFrameButton* rightArrow = nullptr;
        // Called each time the strip comes to rest on a page.
        std::function<void()> onRest{};
    };
    explicit packSlider(Options options);
    ~packSlider();
    packSlider(const packSlider&) = delete;
    packSlider& operator=(const packSlider&) = delete;

    // The strip of pages, anchored at its left edge.
    engine::GroupPtr getImgGroup() const { return strip_; }
    // The packs' covers; element p - 1 is the cover of page p.
    const std::vector<std::unique_ptr<packImage>>& getPackImages() const { return covers_; }
    int getCurPageNmbr() const { return page_; }

    // "left": the next page; "right": the previous one.
    void slide(const std::string& direction);
    void slideFast(const std::string& direction);
    void slideAtPage(int page);
    // Springs back to the current page.
    void cancelMove();
    void move(double x);
    // The strip has come to rest: clears the motion and sets the arrows and the play button.
    void completeCancel();
    void setArrowsState();

    bool touch(const engine::TouchEvent& event);
    void setEnabled(bool enabled);
    void deleteSelf();

    bool moving() const { return moving_; }
    bool dragging() const { return dragging_; }
    // Where the strip rests when page p is shown.
    double pageX(int page) const { return x0_ - (page - 1) * W_; }

private:
    void addPackState(engine::Group& page, int pageNumber, double side);
    void hideButton(oneFrameButton* b);
    void showButton(oneFrameButton* b, bool shown);

    double x0_ = 0, W_ = 0, H_ = 0, threshold_ = 0;
    int pages_ = 1;
    int page_ = 1;
    bool moving_ = false;
    bool dragging_ = false;
    double dragStripX_ = 0, dragFingerX_ = 0, dragFingerY_ = 0, lastFingerX_ = 0;
    int finger_ = -1;
    std::vector<PackRow> packs_;
    oneFrameButton *playBtn_ = nullptr, *leftArrow_ = nullptr, *rightArrow_ = nullptr;
    std::function<void()> onRest_;
    engine::GroupPtr strip_;
    std::vector<std::unique_ptr<packImage>> covers_;
    std::unique_ptr<packImageSoon> soon_;
    engine::Lifetime lifetime_;
};

}  // namespace zorvel
