/*
 * Lists the box's scene settings under their field names.
 */
#include "platform/navigation/nav_mesh_area.hpp"

namespace st {

void NavMeshArea::visit(FieldVisitor& v) {
    v.field("size", size);
    v.field("center", center);
    v.field("area", area);
}

}  // namespace st
