/*
 * Reports the shape's ranges, additions, lengths and progress to the inspector; x, y, lastPoint
 * and tangent are left out.
 */
#include "terrain/RoadShape.h"

#include "platform/Inspector.h"

void RoadShape::inspectShape(hh::Inspector& in) {
    in.field("allPoint", allPoint);
    in.field("AddPoint", AddPoint);
    in.field("high_X", high_X);
    in.field("low_X", low_X);
    in.field("high_Y", high_Y);
    in.field("low_Y", low_Y);
    in.field("add_X", add_X);
    in.field("add_Y", add_Y);
    in.field("lastPo_x", lastPo_x);
    in.field("last", last);
}
