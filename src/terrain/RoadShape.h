// The running shape of a road being grown point by point, shared by the level's road generator and
// the test road builder: the band the next point's step and height are drawn from, the step and
// rise last taken, the points made, and where the last one went.
#pragma once

#include <cstdint>

namespace hh {
class Inspector;
}  // namespace hh

struct RoadShape {
    float high_X = 0;
    float low_X = 0;
    float high_Y = 0;
    float low_Y = 0;
    float add_X = 0;
    float add_Y = 0;
    float lastPo_x = 0;
    int32_t allPoint = 0;
    int32_t AddPoint = 0;
    float x = 0;
    float y = 0;
    float lastPoint = 0;
    float tangent = 0;
    float last = 0;

    // The fields scenarios may check.
    void inspectShape(hh::Inspector& in);
};
