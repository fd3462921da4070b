// The fields of overlay records as values: whole-field conversions that say whether they
// succeeded, since a record with a field that does not convert is treated differently from
// one whose field reads 0.
#pragma once

#include <cstdint>

namespace maps {

// True for a field that holds nothing: the split leaves empty fields blank or zero.
bool FieldEmpty(const char* field);

// A decimal real filling the whole field: an optional sign, digits with at most one decimal
// point (at least one digit), an optional exponent. False, with value 0, for anything else and
// for a value whose size lies beyond the range of a double, too large or too small.
bool FieldReal(const char* field, double& value);

// A decimal integer filling the whole field: an optional sign and digits, within 32 bits.
// False, with value 0, for anything else.
bool FieldInteger(const char* field, int32_t& value);

}  // namespace maps
