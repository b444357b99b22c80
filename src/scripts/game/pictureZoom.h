#pragma once
// The close-up of a pack level's picture: it grows to the screen's height over the third the
// player touched, pans sideways in a screen-sized view, and a tap on the view ends it at once.

#include <functional>
#include <memory>

#include "platform/display.h"
#include "platform/input.h"
#include "platform/timeline.h"
#include "scripts/game/gameScreen.h"

namespace zorvel {

class PictureZoom {
public:
    struct Fields {
        GameScreen* screen = nullptr;  // the view's parent and the pack level picture's home
        double W = 0;
        double H = 0;
        double adsHeight = 0;
        std::function<void()> onShown;  // the view is up and pans
        std::function<void()> onEnded;  // a tap on the view asks to end the zoom
    };
    enum class Third { left, center, right };
    // The third of the picture a touch at content x picks.
    static Third third(double touchX, double centreX, double baseWidth);

    explicit PictureZoom(Fields fields);
    ~PictureZoom();
    PictureZoom(const PictureZoom&) = delete;
    PictureZoom& operator=(const PictureZoom&) = delete;

    void zoomIn(double touchX);
    // Back at once to the picture's normal scale and centre.
    void zoomOut(double normalScale, engine::Point normalCentre);
    bool zoomed() const { return zoomed_; }
    const std::shared_ptr<engine::ScrollView>& view() const { return view_; }
    void deleteSelf() { lifetime_.end(); }

private:
    Fields f_;
    bool zoomed_ = false;
    std::shared_ptr<engine::ScrollView> view_;
    engine::Lifetime lifetime_;
};

}  // namespace zorvel
