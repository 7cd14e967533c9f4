#pragma once
// The bike's contact handler: pickups, hurdles, traffic hits and health.

#include "ride/contact_flags.hpp"

namespace skv {

class colission : public ContactFlags {};

}  // namespace skv
