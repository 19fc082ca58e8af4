// The screen-state records that a chained start read from its hand-over file, kept for the step
// that applies them to the screen. Needs handover.h. Program thread only.
#pragma once

#include "runtime/chain/handover.h"

namespace chain {

// Empty until a chained start reads records; each chained start replaces what it held.
screen_records& pending_records();

}  // namespace chain
