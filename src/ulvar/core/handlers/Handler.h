#pragma once
// The kit's callback holder is the runtime's: the framework below the kit needs it too.
#include "runtime/core/Handler.h"

namespace ulvar {
using Handler = rt::Handler;
using rt::Args;
}  // namespace ulvar
