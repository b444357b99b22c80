#include "scripts/core/creditedCoins.h"

#include <map>
#include <memory>

namespace zorvel {

namespace {

struct Listener {
    std::weak_ptr<void> alive;  // the screen's lifetime
    std::function<void(int)> onCredit;
};

std::map<const engine::Scene*, Listener>& listeners() {
    static std::map<const engine::Scene*, Listener> all;
    return all;
}

}  // namespace

void listenForCreditedCoins(engine::Scene& screen, std::function<void(int coins)> onCredit) {
    auto& all = listeners();
    // Screens come and go all game long: the gone ones' entries go with the next listener.
    std::erase_if(all, [](const auto& entry) { return entry.second.alive.expired(); });
    all[&screen] = {screen.lifetime().token(), std::move(onCredit)};
}

bool announceCreditedCoins(const engine::Scene* screen, int coins) {
    auto& all = listeners();
    auto it = all.find(screen);
    // A screen destroyed since, or another one built where it was, does not hear it.
    if (it == all.end() || it->second.alive.expired() || !it->second.onCredit) return false;
    auto onCredit = it->second.onCredit;
    onCredit(coins);
    return true;
}

}  // namespace zorvel
