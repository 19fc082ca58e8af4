/*
 * Judges the argument text by its last 32 characters alone; whatever stands before them is the
 * program's own text.
 */
#include "runtime/chain/chained_start.h"

namespace chain {

namespace {

constexpr std::string_view name_ending = ".tmp";
static_assert(chain_tag.size() == 25);
static_assert(chain_tag.size() + 3 + name_ending.size() == chain_suffix_length);

}  // namespace

bool is_chained_start(std::string_view argument_text) {
  if (argument_text.size() < chain_suffix_length) return false;
  const std::string_view suffix = argument_text.substr(argument_text.size() - chain_suffix_length);
  return suffix.ends_with(name_ending) && suffix.starts_with(chain_tag);
}

std::optional<std::string> handover_file_name(std::string_view argument_text) {
  if (!is_chained_start(argument_text)) return std::nullopt;
  // These 12 characters are the tag's closing "chain", the three free ones and ".tmp", so the name
  // overlaps the tag.
  return std::string(argument_text.substr(argument_text.size() - handover_name_length));
}

void drop_chain_suffix(std::string& argument_text) {
  if (argument_text.size() < chain_suffix_length) return;
  std::size_t keep = argument_text.size() - chain_suffix_length;
  // For 40 characters, 40 - 32 = 8 and the joining space goes too, leaving 7.
  if (keep > 0) --keep;
  argument_text.resize(keep);
}

}  // namespace chain
