/*
 * Works out proportional sizes for display objects and atlas frames, the running number of a level
 * across packs, and whether the network answers. The plain-object setters and the frame helpers
 * rest on getNewW and getNewH, which hold the guard against dividing by zero, while groups go
 * through scaleGroupTo. One instance is made on first use and lives until resetF, after which a
 * reference taken earlier from f() is no longer valid.
 */
#include "scripts/core/f.h"

#include <charconv>
#include <memory>

#include "scripts/core/translations.h"

namespace zorvel {

namespace {
std::unique_ptr<F>& instance() {
    static std::unique_ptr<F> module;
    return module;
}

// A group has no size of its own: it is resized through its scale, from its children's bounds.
void scaleGroupTo(engine::Node& object, double factor) {
    object.xScale *= factor;
    object.yScale *= factor;
}
}  // namespace

F& f() {
    auto& m = instance();
    if (!m) m = std::make_unique<F>();
    return *m;
}

void resetF() {
    instance().reset();
}

double F::getNewW(double width, double height, double newHeight) const {
    return height == 0 ? 0 : width * newHeight / height;
}

double F::getNewH(double width, double height, double newWidth) const {
    return width == 0 ? 0 : newWidth * height / width;
}

void F::setDONW(engine::Node& object, double newHeight) const {
    if (object.kind() == engine::NodeKind::Group) {
        // The local bounds leave out the group's own scale, so it is multiplied in. Local height
        // 200 at yScale 0.5 shows 100; asking for 150 multiplies both scales by 1.5, giving yScale
        // 0.75. A group showing zero height keeps its scale.
        double shown = object.localBounds().height * object.yScale;
        if (shown != 0) scaleGroupTo(object, newHeight / shown);
        return;
    }
    // The width comes first because the ratio needs the old height.
    object.width = getNewW(object.width, object.height, newHeight);
    object.height = newHeight;
}

void F::setDONH(engine::Node& object, double newWidth) const {
    if (object.kind() == engine::NodeKind::Group) {
        double shown = object.localBounds().width * object.xScale;
        if (shown != 0) scaleGroupTo(object, newWidth / shown);
        return;
    }
    object.height = getNewH(object.width, object.height, newWidth);
    object.width = newWidth;
}

SpriteSize F::getSpriteWH(const atlas::Description& description, const std::string& frameName) const {
    auto rect = description.frame(frameName);
    if (!rect) return {};
    return {static_cast<double>(rect->width), static_cast<double>(rect->height)};
}

double F::getSpriteW(const atlas::Description& description, const std::string& frameName,
                     double newHeight) const {
    SpriteSize s = getSpriteWH(description, frameName);
    return getNewW(s.width, s.height, newHeight);
}

double F::getSpriteH(const atlas::Description& description, const std::string& frameName,
                     double newWidth) const {
    SpriteSize s = getSpriteWH(description, frameName);
    return getNewH(s.width, s.height, newWidth);
}

int F::calcAbsLevelNumber(std::optional<int> pack, std::optional<int> level,
                          const std::vector<int>& levelsAtPack) const {
    int sum = 0;
    // With packs of 10, 20 and 30 levels, pack 3 level 4 gives 10 + 20 + 4 = 34. A missing pack
    // makes this -1, so the loop adds nothing.
    int before = pack.value_or(0) - 1;
    for (int p = 0; p < before && p < static_cast<int>(levelsAtPack.size()); ++p) sum += levelsAtPack[p];
    return sum + level.value_or(0);
}

bool F::checkNetworkConnection() const {
    if (simulatedConnection) return *simulatedConnection;
    std::string host = probeHost;
    int port = probePort;
    if (host.empty()) {
        host = translations().get(kProbeHostKey);
        if (host.empty()) host = kDefaultProbeHost;
    }
    // The port is settled apart from the host, so either can be overridden alone. The table's text
    // counts only if all of it parses as a positive number; empty text or "80x" gives the default.
    if (port <= 0) {
        const std::string& text = translations().get(kProbePortKey);
        int parsed = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        port = (ec == std::errc() && end == text.data() + text.size() && parsed > 0) ? parsed
                                                                                     : kDefaultProbePort;
    }
    return engine::System::tcpProbe(host, port, kProbeTimeoutMs);
}

}  // namespace zorvel
