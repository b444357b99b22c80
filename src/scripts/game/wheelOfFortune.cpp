#include "scripts/game/wheelOfFortune.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/system.h"
#include "scripts/core/atlases.h"
#include "scripts/core/daudio.h"
#include "scripts/core/f.h"
#include "scripts/core/gv.h"
#include "scripts/data/db.h"

namespace zorvel {

namespace {
constexpr double kDrumShare = 0.85;      // of the smaller side offered
constexpr double kSectorLength = 0.48;   // of the drum's side
constexpr double kPictureShare = 0.4;    // of the sector's width
constexpr double kPictureRadius = 0.31;  // of the drum's side, from the centre to the picture's centre
constexpr double kBaseShare = 0.5, kArrowShare = 0.15, kHubShare = 0.1;
// From this many ticks per step on, a stopping drum halts on the drawn theme.
constexpr int kHaltingTicks = 8;

}  // namespace

std::shared_ptr<engine::Image> newThemesFrame(engine::Group* parent, const std::string& name, double width) {
    const auto& values = gv();
    const double height = values.themesInfo ? f().getSpriteH(*values.themesInfo, name, width) : width;
    auto image = newSprite(parent, values.themesSprSheet, name, width, height, values.themesInfo);
    image->name = name;
    return image;
}

wheelOfFortune::wheelOfFortune(Options o) : group_(engine::newGroup()), drum_(engine::newGroup()) {
    group_->name = "wheelOfFortune";
    drum_->name = "drum";
    // The drum and its theme pictures turn as one picture.
    drum_->baked = true;
    drawPositions(o.themeId);
    auto& random = engine::sys().random();
    const double D = kDrumShare * std::max(0.0, std::min(o.maxW, o.maxH));
    side_ = D;

    auto base = newThemesFrame(group_.get(), "baraban_base", kBaseShare * D);
    base->y = D / 2;
    group_->insert(drum_);
    newThemesFrame(drum_.get(), "baraban", D)->height = D;

    const auto* info = gv().themesInfo;
    const double sectorH = kSectorLength * D;
    const double sectorW = info ? f().getSpriteW(*info, "sector", sectorH) : sectorH;
    for (int i = 1; i <= kPositions; ++i) {
        auto sector = engine::newGroup(drum_.get());
        sector->name = "sector" + std::to_string(i);
        sector->rotation = (i - 1) * kStepDegrees;
        auto shape = newSprite(sector.get(), gv().themesSprSheet, "sector", sectorW, sectorH, info);
        shape->anchorY = 1;
        shape->tint = {random.nextDouble(), random.nextDouble(), random.nextDouble(), 1};
        shape->alpha = 0;
        const std::string picture = "theme" + std::to_string(ids_[static_cast<size_t>(i - 1)]);
        auto image = newThemesFrame(sector.get(), picture, kPictureShare * sectorW);
        image->name = "wheelTheme" + std::to_string(i);
        image->y = -kPictureRadius * D;
    }
    drum_->rotation = random.nextInt(1, 360);

    newThemesFrame(group_.get(), "arrow", kArrowShare * D)->y = -D / 2;
    auto hub = newThemesFrame(group_.get(), "baraban_circle", kHubShare * D);
    hub->height = kHubShare * D;
}

wheelOfFortune::~wheelOfFortune() = default;

// Position 1 is the drawn theme; the others are drawn from the stored themes, none twice. With
// fewer than eight stored themes the drawn ones repeat around the drum instead of drawing for ever.
void wheelOfFortune::drawPositions(int themeId) {
    const auto themes = db().readThemesWithId();
    ids_ = {themeId};
    std::set<int> others;
    for (const auto& [id, name] : themes)
        if (id != themeId) others.insert(id);
    const size_t wanted = std::min<size_t>(kPositions - 1, others.size());
    const int largest = themes.empty() ? 0 : themes.rbegin()->first;
    auto& random = engine::sys().random();
    // Draws are repeated until enough different stored ids turn up; gaps in the numbering only
    // cost extra draws. Ids below 1 are never drawn, so the loop relies on the stored ids starting
    // at 1 or above.
    while (ids_.size() < wanted + 1) {
        const int id = random.nextInt(1, largest);
        if (themes.count(id) && std::find(ids_.begin(), ids_.end(), id) == ids_.end()) ids_.push_back(id);
    }
    // Five different ids a b c d e become a b c d e a b c, so the given theme can also stand at a
    // second position.
    for (size_t i = 0; ids_.size() < kPositions; ++i) ids_.push_back(ids_[i]);
}

double wheelOfFortune::drumAngle() const {
    // fmod keeps the sign, so -30 is brought to 330 and the result lies from 0 up to, but not
    // including, 360.
    const double a = std::fmod(drum_->rotation, 360.0);
    return a < 0 ? a + 360 : a;
}

void wheelOfFortune::roll(std::function<void()> callback) {
    // A wheel that is turning or has halted ignores further calls. A stop made before roll stays
    // in force, and the drum then slows from its first step.
    if (timer_ != 0 || halted_) return;
    callback_ = std::move(callback);
    timer_ = engine::timeline().timer(
        {.delay = kTickMs, .count = 0, .onFire = [this](int) { tick(); }, .owner = &lifetime_});
}

void wheelOfFortune::stop() {
    stopFlag_ = true;
}

void wheelOfFortune::tick() {
    auto& tl = engine::timeline();
    const double a = drumAngle();
    // The window lies on both sides of 0, hence the two tests. The angle is looked at once per
    // tick; at 8 ticks per step the drum moves about 45 / 8 = 5.6 degrees between looks, and a
    // faster drum could jump over the window.
    if (stopFlag_ && k_ >= kHaltingTicks && (a > 360 - kHaltWindow || a < kHaltWindow)) {
        tl.cancelTween(stepTween_);
        tl.cancelTimer(timer_);
        stepTween_ = 0;
        timer_ = 0;
        halted_ = true;
        // The state is settled and the callback moved to a local before it runs, and no member is
        // touched afterwards, so it may call deleteSelf.
        if (auto done = std::move(callback_)) done();
        return;
    }
    if (++count_ >= k_) {
        count_ = 0;
        // Raised before startStep, so the new step lasts exactly as many ticks as pass until the
        // next one.
        if (stopFlag_) ++k_;
        startStep();
    }
}

// Every step turns the drum exactly 45 degrees on from where the last one was headed, whichever
// frame the last one ended on.
void wheelOfFortune::startStep() {
    auto& tl = engine::timeline();
    if (stepTween_ != 0) {
        tl.cancelTween(stepTween_);
        drum_->rotation = stepTarget_;
    }
    // Wrapped before the target is set, so the tween never sees the jump: 370 becomes 10 and the
    // step heads for 55.
    if (drum_->rotation > 360) drum_->rotation -= 360;
    stepTarget_ = drum_->rotation + kStepDegrees;
    stepTween_ = tl.to(drum_, {.time = kTickMs * k_,
                               .rotation = stepTarget_,
                               .onStart = [] { daudio().play(daudio().wheel_of_fortune_tick); },
                               .owner = &lifetime_});
}

void wheelOfFortune::deleteSelf() {
    lifetime_.end();
    auto& tl = engine::timeline();
    tl.cancelTimer(timer_);
    tl.cancelTween(stepTween_);
    timer_ = 0;
    stepTween_ = 0;
    // Dropping the callback means a wheel removed in mid-spin reports no result.
    callback_ = nullptr;
    if (group_) group_->removeSelf();
}

}  // namespace zorvel
