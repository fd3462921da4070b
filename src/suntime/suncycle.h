// One cycle of the sun display: wait, find the sun, shade, mark, write the information line,
// present the frame.
#pragma once

namespace suntime {

void SunCycle();

}  // namespace suntime
