// Fixed-point trigonometry: binary angles and the lookup tables behind the integer sine,
// arctangent and square root.
#pragma once

namespace suntime {

// The angle constants and the four 129-entry tables.
void BuildTrigTables();

}  // namespace suntime
