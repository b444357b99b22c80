/*
 * Maps a sound or music flag to a switch state; both getters share stateOf(), and one stateless
 * object, made on first use, serves all callers.
 */
#include "scripts/kit/buttonStateGetter.h"

namespace zorvel {

namespace {
int stateOf(int flag) {
    return flag == 1 ? 1 : flag == 0 ? 2 : 0;
}
}  // namespace

int ButtonStateGetter::getSoundButtonState(int flag) const {
    return stateOf(flag);
}

int ButtonStateGetter::getMusicButtonState(int flag) const {
    return stateOf(flag);
}

const ButtonStateGetter& buttonStateGetter() {
    static const ButtonStateGetter module;
    return module;
}

}  // namespace zorvel
