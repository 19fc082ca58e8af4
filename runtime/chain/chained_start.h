// Recognises a chained start from the argument text, names its hand-over file and drops the
// chain's suffix from the text. Pure functions over text; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace chain {

// The suffix that a chained start's argument text ends with: the tag, three free characters
// and ".tmp".
inline constexpr std::string_view chain_tag = "(unique-tag:=/@*$+-)chain";
inline constexpr std::size_t chain_suffix_length = 32;
inline constexpr std::size_t handover_name_length = 12;

bool is_chained_start(std::string_view argument_text);

// The hand-over file's name (the last 12 characters) on a chained start, nullopt otherwise.
std::optional<std::string> handover_file_name(std::string_view argument_text);

// Drops the chain's 32 characters and, when any characters remain, the one before them
// (the space that joined them). Only for a chained start's text.
void drop_chain_suffix(std::string& argument_text);

}  // namespace chain
