// load_image_file: the runtime operation that turns a picture file into a new image.
#include <string>

#include "platform/runtime.h"
#include "runtime/pictures/picture_file.h"
#include "runtime/screen/images.h"

namespace pictures {
namespace {

// Returned without raising an error, unlike an illegal mode, which raises one and returns 0.
constexpr std::int32_t failed_load = -1;
constexpr std::int32_t illegal_function_call = 5;

enum class target { image_32, hardware_image, unsupported, illegal };

// Bit 0 of passed says whether mode was given; when it is clear, mode is ignored and the kind of
// the current write page decides.
target target_for(std::int32_t mode, std::uint32_t passed) {
  if ((passed & 1u) == 0) {
    switch (screen::write_page_kind()) {
      case screen::page_kind::rgba32:
        return target::image_32;
      case screen::page_kind::indexed:
        return target::unsupported;  // as a given mode 256
      case screen::page_kind::text:
        return target::illegal;
    }
    // Reached only if the page kind is none of the three cases above.
    return target::illegal;
  }
  switch (mode) {
    case 32:
      return target::image_32;
    case 33:
      return target::hardware_image;
    case 256:
      return target::unsupported;
    default:
      return target::illegal;
  }
}

// A null, empty or negative-length name becomes an empty string, which read_whole_file refuses, so
// the load ends in failed_load.
std::string name_of(const string_descriptor* file_name) {
  if (file_name == nullptr || file_name->text == nullptr || file_name->length <= 0) return {};
  return std::string(file_name->text, static_cast<std::size_t>(file_name->length));
}

}  // namespace
}  // namespace pictures

image_handle load_image_file(string_descriptor* file_name, std::int32_t mode,
                             std::uint32_t passed) {
  using namespace pictures;
  // With an error already pending, nothing is opened and no second error is raised.
  if (pending_error.load() != 0) return 0;

  // The mode is settled before the file is touched, so an illegal mode raises its error even when
  // the file does not exist.
  const target wanted = target_for(mode, passed);
  if (wanted == target::illegal) {
    raise_error(illegal_function_call);
    return 0;
  }
  if (wanted == target::unsupported) return failed_load;

  // The name is only read: the caller still owns (and releases) the string.
  decode_result decoded = load_picture_file(name_of(file_name));
  // The refusal text is dropped here; the caller learns only that the load failed.
  if (!decoded) return failed_load;
  return wanted == target::hardware_image ? screen::add_hardware_image(std::move(decoded.picture))
                                          : screen::add_image_32(std::move(decoded.picture));
}
