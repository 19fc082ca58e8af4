// stb_image's implementation from the same header that the system library is built from,
// compiled into the fuzzer so that coverage guidance reaches inside the fallback decoder.
// Fuzz builds only; the runtime links the system library.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
