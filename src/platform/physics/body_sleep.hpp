// Putting a dynamic body to rest at once, as Bullet does by itself after a body has been still
// for two seconds. A body at rest feels neither gravity nor the water and costs nothing to
// simulate; it wakes when something moving hits it, when it is pushed (an impulse, a force, a
// set velocity), when Rigidbody::wake() is called or when it is moved by its transform. Two bodies
// put to rest while touching have no contact between them yet: taking one away does not wake
// the other, so wake what stood on it.
#pragma once

namespace st {

class Rigidbody;

/// Puts `body` to rest now, its velocities zeroed; its body is made first if it is new. Does
/// nothing for a body that is not dynamic, or before the Rigidbody's creation call.
void put_to_sleep(Rigidbody& body);

}  // namespace st
