/*
 * Schedules the object's own removal once, at start, with timeToLive as the delay.
 */
#include "city/destroy.hpp"

#include "platform/scene/scene.hpp"

namespace st {

void Destroy::visit(FieldVisitor& v) { v.field("timeToLive", timeToLive); }

void Destroy::start() { scene().destroy_after(object().ref(), timeToLive); }

}  // namespace st
