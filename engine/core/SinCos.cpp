/*
 * Answers, through radians and the float library, the angles sinCosBy does not reduce itself.
 */
#include "engine/core/SinCos.h"

namespace engine::sincos_detail {

void libraryAnswer(float degrees, float& sinOut, float& cosOut) {
    const float r = degrees * 3.14159265358979323846f / 180.0f;
    sinOut = std::sin(r);
    cosOut = std::cos(r);
}

}  // namespace engine::sincos_detail
