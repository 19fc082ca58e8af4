// Reading a picture file: only an existing regular file, read whole, then decoded by content.
// Needs decoder_table.h and POSIX files. Any thread (the program thread in practice); blocking
// only on the read of a regular file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/pictures/decode_result.h"

namespace pictures {

struct file_bytes {
  std::unique_ptr<std::uint8_t[]> data;
  std::size_t size = 0;
  byte_span span() const { return {data.get(), size}; }
};

// The whole file, or a refusal: an empty name or one holding a NUL byte, a file that does not
// exist, cannot be opened, is not a regular file (FIFO, device, directory), whose memory cannot
// be had, or whose read fails or comes up short. A relative name is taken from the current
// directory.
struct read_result {
  file_bytes bytes;
  std::string refusal;  // empty on success
};
read_result read_whole_file(const std::string& name);

// read_whole_file, then decode_picture. The file's bytes are released before returning.
decode_result load_picture_file(const std::string& name, const decode_limits& limits = {});

}  // namespace pictures
