// A hidden pyramid of the "find 4 pyramids" mission, tagged "pyramid": a HiddenShape with the
// pyramids' hiding places in downtown, a star dodecahedron over its tip, and gone 2.5 s after
// its collection at the soonest.
#pragma once
#include "missions/find/hidden_shape.hpp"

namespace st {

class FindShapeAndCollect final : public HiddenShape {
    ST_COMPONENT(FindShapeAndCollect)
public:
    static const HiddenShapeKind pyramids;
    FindShapeAndCollect() : HiddenShape(pyramids) {}
};

}  // namespace st
