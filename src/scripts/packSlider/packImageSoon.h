#pragma once
// The cover of the carousel's last page, which announces packs still to come.

#include "platform/display.h"

namespace zorvel {

class packImageSoon {
public:
    struct Options {};
    explicit packImageSoon(Options options = {});
    // The cover, centred on its picture; the owner sets its size.
    engine::GroupPtr getImgGroup() const { return group_; }
    void deleteSelf();

private:
    engine::GroupPtr group_;
};

}  // namespace zorvel
