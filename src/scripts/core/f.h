#pragma once
// The utilities that screens and components share: list helpers (lists count from 1 where a
// position is returned), proportional sizing, atlas frame sizes, the absolute level number and the
// network reachability probe.

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/atlasDescription.h"
#include "platform/display.h"
#include "platform/system.h"

namespace zorvel {

// A cell of a list of rows, both from 1; 0 and 0 when there is none.
struct GridPosition {
    int row = 0;
    int column = 0;
    bool operator==(const GridPosition&) const = default;
};

// A frame's size in pixels of the chosen bucket.
struct SpriteSize {
    double width = 0;
    double height = 0;
    bool operator==(const SpriteSize&) const = default;
};

// Where the reachability probe connects: a public web server that answers on port 80 unless the
// text table's service keys name another.
inline constexpr const char* kProbeHostKey = "NetworkProbeHost";
inline constexpr const char* kProbePortKey = "NetworkProbePort";
inline constexpr const char* kDefaultProbeHost = "connectivitycheck.gstatic.com";
inline constexpr int kDefaultProbePort = 80;
inline constexpr int kProbeTimeoutMs = 2000;

// The utilities module.
class F {
public:
    // Shuffles in place with the game's one random source: for i from the length down to 2, swap
    // element i with a uniformly drawn element j of 1..i.
    template <typename T>
    void array1Dim_shuffle(std::vector<T>& list) const {
        for (int i = static_cast<int>(list.size()); i >= 2; --i) {
            int j = engine::sys().random().nextInt(1, i);
            std::swap(list[i - 1], list[j - 1]);
        }
    }

    template <typename T>
    std::vector<T> array1Dim_copy(const std::vector<T>& list) const {
        return list;
    }

    // The largest element, never below 0: the search starts from 0, so an empty list or a list
    // of negatives gives 0.
    template <typename T>
    T array1Dim_findMaxValue(const std::vector<T>& list) const {
        T best{};
        for (const T& v : list)
            if (v > best) best = v;
        return best;
    }

    // The smallest element; nothing for an empty list.
    template <typename T>
    std::optional<T> array1Dim_findMinValue(const std::vector<T>& list) const {
        if (list.empty()) return std::nullopt;
        return *std::min_element(list.begin(), list.end());
    }

    // Sorts `keys` ascending and moves `companions` the same way; equal keys keep their order. A
    // companion list of another length than the keys is left as it is.
    template <typename K, typename C>
    void array1Dim_sortMinToMax(std::vector<K>& keys, std::vector<C>& companions) const {
        sortWithCompanions(keys, companions, [](const K& a, const K& b) { return a < b; });
    }

    // The same, descending; equal keys keep their order.
    template <typename K, typename C>
    void array1Dim_sortMaxToMin(std::vector<K>& keys, std::vector<C>& companions) const {
        sortWithCompanions(keys, companions, [](const K& a, const K& b) { return b < a; });
    }

    template <typename T>
    void array2Dim_delete(std::vector<std::vector<T>>& grid) const {
        for (auto& row : grid) row.clear();
        grid.clear();
    }

    // The first cell equal to `value`, row by row, each row left to right.
    template <typename T, typename V>
    GridPosition array2Dim_findFirstValue(const std::vector<std::vector<T>>& grid, const V& value) const {
        for (size_t r = 0; r < grid.size(); ++r)
            for (size_t c = 0; c < grid[r].size(); ++c)
                if (grid[r][c] == value) return {static_cast<int>(r) + 1, static_cast<int>(c) + 1};
        return {};
    }

    // width x newHeight / height (0 for a zero height).
    double getNewW(double width, double height, double newHeight) const;
    // newWidth x height / width (0 for a zero width).
    double getNewH(double width, double height, double newWidth) const;
    // Gives the object height `newHeight` and the width in proportion (a group by its scale).
    void setDONW(engine::Node& object, double newHeight) const;
    // Gives the object width `newWidth` and the height in proportion (a group by its scale).
    void setDONH(engine::Node& object, double newWidth) const;

    // A frame's pixel size from its atlas description; 0 x 0 for a name the atlas lacks.
    SpriteSize getSpriteWH(const atlas::Description& description, const std::string& frameName) const;
    double getSpriteW(const atlas::Description& description, const std::string& frameName,
                      double newHeight) const;
    double getSpriteH(const atlas::Description& description, const std::string& frameName,
                      double newWidth) const;

    // The level's number across all packs: the levels of packs 1 to pack - 1 plus `level`; a
    // missing pack or level counts as 0 (the daily puzzle gets 0).
    int calcAbsLevelNumber(std::optional<int> pack, std::optional<int> level,
                           const std::vector<int>& levelsAtPack) const;

    // True when a TCP connection to the probe host can be opened within 2 s; the connection is
    // closed at once. Blocks the game's thread while it runs.
    bool checkNetworkConnection() const;

    // Settings of the probe; empty host / zero port: the text table's service keys, else the
    // defaults above.
    std::string probeHost;
    int probePort = 0;
    // Set, the probe is not made and this is its answer: the desktop's stand-in for a phone put
    // into flight mode or back on its network (the driver's `network down|up`).
    std::optional<bool> simulatedConnection;

private:
    template <typename K, typename C, typename Less>
    static void sortWithCompanions(std::vector<K>& keys, std::vector<C>& companions, Less less) {
        std::vector<size_t> order(keys.size());
        std::iota(order.begin(), order.end(), size_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return less(keys[a], keys[b]); });
        keys = permuted(keys, order);
        if (companions.size() == order.size()) companions = permuted(companions, order);
    }
    template <typename T>
    static std::vector<T> permuted(const std::vector<T>& list, const std::vector<size_t>& order) {
        std::vector<T> out;
        out.reserve(order.size());
        for (size_t i : order) out.push_back(list[i]);
        return out;
    }
};

// The shared module, made on first use.
F& f();
// Starts the module afresh (tests).
void resetF();

}  // namespace zorvel
