/*
 * Holds the one shared set of records, built on first use.
 */
#include "runtime/chain/chain_state.h"

namespace chain {

screen_records& pending_records() {
  static screen_records records;
  return records;
}

}  // namespace chain
