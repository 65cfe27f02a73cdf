/*
 * Makes delays, whose copy and reverse are both new actions built from the stored duration alone.
 */
#include "engine/actions/Delay.h"

namespace engine {

Delay* Delay::create(float duration) {
    return makeAutoreleased<Delay>([&](Delay& a) {
        a.setDuration(duration);
        return true;
    });
}

Delay* Delay::clone() const { return create(duration_); }
Delay* Delay::reverse() const { return create(duration_); }

}  // namespace engine
