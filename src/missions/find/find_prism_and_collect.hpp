// A hidden prism of the "find 4 prisms" mission, tagged "prism": a HiddenShape with the prisms'
// hiding places in uptown, gone 3 s after its collection at the soonest.
#pragma once
#include "missions/find/hidden_shape.hpp"

namespace st {

class FindPrismAndCollect final : public HiddenShape {
    ST_COMPONENT(FindPrismAndCollect)
public:
    static const HiddenShapeKind prisms;
    FindPrismAndCollect() : HiddenShape(prisms) {}
};

}  // namespace st
