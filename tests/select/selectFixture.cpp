#include "selectFixture.h"

#include "../support/standInScene.h"
#include "platform/app.h"
#include "scenes/selectLevel.h"
#include "scenes/selectPack.h"
#include "scripts/core/gv.h"
#include "scripts/data/db.h"

namespace select_test {

namespace {
const char* const kStandIns[] = {"mainScene", "gameScene", "otherGames", "levelClosed"};
}  // namespace

void SelectTest::bootSelect(int pixelWidth, int pixelHeight) {
    boot(pixelWidth, pixelHeight);
    auto& s = engine::scenes();
    s.registerScene("selectPack", zorvel::newSelectPack);
    s.registerScene("selectLevel", zorvel::newSelectLevel);
    for (const char* name : kStandIns)
        s.registerScene(name, [n = std::string(name)] {
            return std::make_unique<testsupport::StandInScene>(
                n, [](const std::string& who, const engine::Params& params) {
                    asked().push_back({who, params});
                });
        });
}

// Packs count from 1 and the vector from 0; a number outside the list gives 0 levels instead of
// reading past it.
int SelectTest::levelsOf(int pack) {
    const auto counts = zorvel::db().readLevelsAtPack();
    return pack >= 1 && pack <= static_cast<int>(counts.size()) ? counts[pack - 1] : 0;
}

int SelectTest::packCount() {
    return static_cast<int>(zorvel::db().readPackAllString().size());
}

// With 5 of 30, levels 1 to 5 become completed and 6 open. With 30 of 30, no level 31 matches, so
// none is open and the pack itself turns completed.
void SelectTest::progress(int pack, int completed) {
    const int n = levelsOf(pack);
    const std::string p = std::to_string(pack);
    sql("UPDATE level SET completed = CASE WHEN level <= " + std::to_string(completed) +
        " THEN 1 ELSE 0 END, open = CASE WHEN level = " + std::to_string(completed + 1) +
        " THEN 1 ELSE 0 END WHERE pack = " + p);
    if (completed >= n)
        sql("UPDATE pack SET completed = 1, open = 0 WHERE id = " + p);
    else
        sql("UPDATE pack SET completed = 0, open = 1 WHERE id = " + p);
}

void SelectTest::completeEverything() {
    sql("UPDATE level SET completed = 1, open = 0");
    sql("UPDATE pack SET completed = 1, open = 0");
}

engine::Node* SelectTest::node(const std::string& name) {
    return engine::findByName(engine::stage(), name);
}

engine::Point SelectTest::centreOf(const std::string& name) {
    auto* n = node(name);
    if (!n) throw std::runtime_error("no node " + name);
    const auto b = n->localBounds();
    return n->localToContent({b.x + b.width / 2, b.y + b.height / 2});
}

// The path is centred: a dx of -200 runs from 100 right of the middle to 100 left of it.
void SelectTest::swipe(double dx, double ms) {
    const auto& v = zorvel::gv();
    const double x0 = v.HW - dx / 2, y = v.HH;
    run("drag " + std::to_string(x0) + " " + std::to_string(y) + " " + std::to_string(x0 + dx) + " " +
        std::to_string(y) + " " + std::to_string(ms));
}

}  // namespace select_test
