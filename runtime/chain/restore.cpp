#include "runtime/chain/restore.h"

#include <unistd.h>

#include <optional>
#include <string>

#include "platform/runtime.h"
#include "runtime/chain/apply_records.h"
#include "runtime/chain/chained_start.h"
#include "runtime/chain/handover_file.h"
#include "runtime/chain/handover_reader.h"

namespace chain {

namespace {

bool error_pending() { return pending_error.load() != 0; }

void raise_if(std::int32_t error) {
  if (error != 0) raise_error(error);
}

// A folder that cannot be entered, an empty one among them, leaves the directory as it was.
void enter_folder(const std::optional<std::string>& folder) {
  if (!folder || folder->empty()) return;
  if (folder->find('\0') != std::string::npos) return;  // the system would enter a shorter name
  (void)::chdir(folder->c_str());
}

}  // namespace

void restore_from_handover(std::string& argument_text) {
  const std::optional<std::string> name = handover_file_name(argument_text);
  if (!name) return;

  std::optional<std::string> folder;
  if (!error_pending()) {
    opened_handover opened = open_handover(*name);
    raise_if(opened.error);
    if (opened.file.is_open()) {
      if (!error_pending()) {
        handover_bytes content = read_handover(opened.file);
        raise_if(content.error);
        if (!error_pending()) {
          handover_reader in(content.bytes);
          folder = in.read_folder();
          // Each record is applied as it is read; a failed screen change stops the reading and,
          // being pending, keeps the file in place.
          raise_if(apply_screen_state(in));
        }
      }
      opened.file.close();  // even with an error pending: no descriptor outlives this call
      if (!error_pending()) raise_if(delete_handover(*name));
    }
  }
  enter_folder(folder);
  drop_chain_suffix(argument_text);
}

}  // namespace chain
