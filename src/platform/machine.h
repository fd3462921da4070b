// Facts about the machine: the numeric coprocessor and the free memory figures.
#pragma once

#include <cstdint>

namespace platform {

enum class Coprocessor : uint8_t { None = 0, I8087 = 1, I80287 = 2, I80387 = 3 };

Coprocessor CoprocessorType();  // any modern CPU counts as an 80387
int32_t FreeMemoryBytes();
int32_t LargestFreeBlockBytes();

}  // namespace platform
