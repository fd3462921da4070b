// Any lines as zone definitions, one after the other, then the zone list. Each line either
// leaves the table as it was or defines one zone: a replaced entry or one more at the end,
// within a day of GMT, found again by its name.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "command_fuzz_support.h"
#include "frame/command/zones.h"

namespace {

using command_fuzz::Require;

bool SameZone(const suntime::TimeZone& a, const suntime::TimeZone& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

void CheckDefinition(const command::ZoneTable& before) {
  const command::ZoneTable& after = command::zoneTable;
  Require(after.zoneCount == before.zoneCount ||
          (after.zoneCount == before.zoneCount + 1 && after.zoneCount <= command::kMaxZones));
  int changed = 0;
  int entry = 0;
  for (int i = 0; i <= after.zoneCount; ++i) {
    if (i > before.zoneCount || !SameZone(before.entries[i], after.entries[i])) {
      ++changed;
      entry = i;
    }
  }
  Require(changed <= 1);
  if (after.zoneCount > before.zoneCount) Require(entry == after.zoneCount);
  if (changed == 0) return;
  Require(entry >= 1);  // GMT never changes
  const suntime::TimeZone& zone = after.entries[entry];
  Require(std::fabs(zone.standardOffset) <= 24 && std::fabs(zone.daylightOffset) <= 24);
  for (const char* c = zone.zoneName; *c != '\0'; ++c) Require(!(*c >= 'a' && *c <= 'z'));
  // the name finds the entry just defined (a name that begins with PCZONE is looked up
  // without that prefix, so it is left out here)
  if (std::strncmp(zone.zoneName, "PCZONE", 6) != 0) {
    Require(command::FindZone(zone.zoneName) == entry);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  command_fuzz::ResetCommand();
  const std::string text(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    const command::ZoneTable before = command::zoneTable;
    command::DefineZone(line.c_str());
    CheckDefinition(before);
    command_fuzz::CheckCommandState();
    start = end + 1;
  }
  command::ShowZones();
  return 0;
}
