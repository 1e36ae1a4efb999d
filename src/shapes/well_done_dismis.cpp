/*
 * Schedules the destruction of its own object as soon as it starts.
 */
#include "shapes/well_done_dismis.hpp"

#include "platform/scene/scene.hpp"

namespace st {

void WellDoneDismis::visit(FieldVisitor& v) { v.field("text", text); }

void WellDoneDismis::start() {
    text = object().ref();
    scene().destroy_after(text, shown_seconds);
}

}  // namespace st
