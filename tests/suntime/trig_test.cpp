// The trigonometry tables, the integer sine, arctangent and root, and the real-valued
// full-circle arctangent and bearing.
#include "suntime/trig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace {

using suntime::trig;
// The reference formulas below use this full-precision pi, not the program's tables.
constexpr double kPi = std::numbers::pi;

// The tables are rebuilt before every test, so no test depends on the order the tests run in.
class TrigTest : public ::testing::Test {
 protected:
  void SetUp() override { suntime::BuildTrigTables(); }
};

// A full turn is 65536 angle units, so a quarter turn is 16384, and a sine of 1.0 is also scaled
// to 16384. 360 / 65536 is exact in binary, which allows an exact comparison for degreesPerUnit.
TEST_F(TrigTest, AngleConstants) {
  EXPECT_DOUBLE_EQ(trig.degToRad, kPi / 180.0);
  EXPECT_DOUBLE_EQ(trig.radToDeg, 180.0 / kPi);
  EXPECT_DOUBLE_EQ(trig.unitsPerDegree, 65536.0 / 360.0);
  EXPECT_EQ(trig.degreesPerUnit, 0.0054931640625);
  EXPECT_EQ(trig.sineScale, 16384.0);
  EXPECT_DOUBLE_EQ(trig.unitsPerRadian, 10430.378350470453);
}

// The 129 rows cover a quarter turn in steps of 128 angle units. sineTable[i] is sin(pi i / 256)
// scaled by 16384, so row 64, at 45 degrees, is 11585. arcTanTable[i] is atan(i / 128) in angle
// units. Row 1 is atan(1 / 128) x 10430.38 = 81.5, stored as 81, and row 128 is 45 degrees, 8192.
TEST_F(TrigTest, TablesHoldTheTellingRows) {
  const struct {
    int i;
    int sine, arcTan;
  } rows[] = {{0, 0, 0},          {1, 201, 81},       {2, 402, 163},
              {3, 603, 244},      {4, 804, 326},      {64, 11585, 4836},
              {126, 16379, 8110}, {127, 16383, 8151}, {128, 16384, 8192}};
  for (const auto& row : rows) {
    EXPECT_EQ(trig.sineTable[row.i], row.sine) << "i = " << row.i;
    EXPECT_EQ(trig.arcTanTable[row.i], row.arcTan) << "i = " << row.i;
  }
}

// Each step is the gap to the next entry, so interpolating needs one lookup. The step at row 128
// is zero, so a quarter turn interpolates without reading past the table.
TEST_F(TrigTest, StepsAreNonNegativeFirstDifferencesEndingInZero) {
  for (int i = 0; i < 128; ++i) {
    EXPECT_EQ(trig.sineStep[i], trig.sineTable[i + 1] - trig.sineTable[i]) << i;
    EXPECT_EQ(trig.arcTanStep[i], trig.arcTanTable[i + 1] - trig.arcTanTable[i]) << i;
    EXPECT_GE(trig.sineStep[i], 0) << i;
    EXPECT_GE(trig.arcTanStep[i], 0) << i;
  }
  EXPECT_EQ(trig.sineStep[128], 0);
  EXPECT_EQ(trig.arcTanStep[128], 0);
}

// 8192 angle units is an eighth of a turn, so its sine is the same 11585 as table row 64.
TEST_F(TrigTest, FixedSinAtTheMarks) {
  const struct {
    int16_t a, expected;
  } cases[] = {{0, 0}, {16384, 16384}, {-16384, -16384}, {8192, 11585}, {-8192, -11585}};
  for (const auto& c : cases) EXPECT_EQ(suntime::FixedSin(c.a), c.expected) << c.a;
}

// The bound allows for half a unit of rounding in each table entry plus the rounding of the
// interpolation.
TEST_F(TrigTest, FixedSinStaysWithinATableUnitOverTheWholeRange) {
  double worst = 0.0;
  for (int a = -16384; a <= 16384; ++a) {
    const double exact = std::sin(a * kPi / 32768.0) * 16384.0;
    worst = std::fmax(worst, std::fabs(suntime::FixedSin(static_cast<int16_t>(a)) - exact));
  }
  EXPECT_LT(worst, 1.2);
}

// The integer sine from its definition, worked out here without the program's tables: the
// table entry Round(sin(pi i / 256) x 16384) plus the step to the next entry times the 1/256
// fraction, rounded by adding half (128) before the division.
int ReferenceFixedSin(int a) {
  // The sine is odd, so the reference works on the magnitude and restores the sign at the end.
  const int m = a < 0 ? -a : a;
  // Each table row spans 128 angle units, and doubling the angle turns the remainder into 256ths.
  // For a = 300: 2m = 600, so i = 2 and f = 88.
  const int i = (2 * m) / 256;
  const int f = (2 * m) % 256;
  auto entry = [](int k) {
    return static_cast<int>(std::lround(std::sin(static_cast<long double>(kPi) * k / 256) * 16384));
  };
  // At a quarter turn, i = 128, there is no next entry, so the step is zero, matching the tables'
  // last step.
  const int step = i < 128 ? entry(i + 1) - entry(i) : 0;
  // step x f is never negative, so adding 128 before the division rounds to nearest.
  const int r = entry(i) + (step * f + 128) / 256;
  return a < 0 ? -r : r;
}

TEST_F(TrigTest, FixedSinAgreesWithItsDefinitionAtEveryAngle) {
  // worked by hand: a = 64 gives i = 0, f = 128 and (201 x 128 + 128) / 256 = 101 exactly, an
  // angle where the added half decides; a = 192 gives i = 1, f = 128: 201 + 101
  EXPECT_EQ(suntime::FixedSin(64), 101);
  EXPECT_EQ(suntime::FixedSin(192), 302);
  EXPECT_EQ(suntime::FixedSin(-64), -101);
  EXPECT_EQ(suntime::FixedSin(1), 2);  // (201 x 2 + 128) / 256 = 2
  EXPECT_EQ(suntime::FixedSin(128), 201);
  // Every mismatch is counted, but only the first five are reported.
  int wrong = 0;
  for (int a = -16384; a <= 16384; ++a) {
    const int expected = ReferenceFixedSin(a);
    if (suntime::FixedSin(static_cast<int16_t>(a)) != expected && ++wrong <= 5) {
      ADD_FAILURE() << "FixedSin(" << a << ") = " << suntime::FixedSin(static_cast<int16_t>(a))
                    << ", by its definition " << expected;
    }
  }
  EXPECT_EQ(wrong, 0);
}

// The result stays within -16384..16384. A zero denominator gives a quarter turn with the
// numerator's sign. A negative denominator flips the sign: 1 / -1 gives -8192, not 135 degrees,
// and 0 / -7 gives 0.
TEST_F(TrigTest, FixedArcTanAtTheMarks) {
  const struct {
    int32_t num, den;
    int16_t expected;
  } cases[] = {{1, 1, 8192},   {-5, 5, -8192}, {5, 0, 16384}, {-5, 0, -16384},     {0, 7, 0},
               {1, -1, -8192}, {-3, -3, 8192}, {0, -7, 0},    {1 << 28, 1, 16384}, {1, 1 << 28, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(suntime::FixedArcTan(c.num, c.den), c.expected) << c.num << " / " << c.den;
  }
}

// arctan of the signed ratio, so a negative denominator folds into -90..90 degrees.
double ExactArcTanUnits(int32_t num, int32_t den) {
  // 32768 / pi is the number of angle units in a radian.
  return std::atan(static_cast<double>(num) / den) * 32768.0 / kPi;
}

TEST_F(TrigTest, FixedArcTanStaysWithinTableErrorFromSmallToLargeOperands) {
  uint32_t seed = 7;
  // The fixed seed makes the sample the same on every run.
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  // magnitudes of every size from 0 to 2^29
  auto operand = [&next] { return static_cast<int32_t>(next() >> (next() % 29 + 3)); };
  std::vector<std::pair<int32_t, int32_t>> pairs;
  for (int k = 0; k < 20000; ++k) {
    const int32_t num = operand();
    const int32_t den = operand() + 1;
    // Bits 0 and 1 of k give all four sign combinations in turn. The +1 above keeps the
    // denominator from being zero.
    pairs.push_back({(k & 1) ? -num : num, (k & 2) ? -den : den});
  }
  // operands near 2^28, where doubling the numerator would overflow
  pairs.push_back({(1 << 28) - 1, (1 << 28)});
  pairs.push_back({(1 << 28), (1 << 28) - 12345});
  pairs.push_back({123456789, 268435455});
  pairs.push_back({268435455, 3});
  double worst = 0.0;
  for (auto [num, den] : pairs) {
    const double error = std::fabs(suntime::FixedArcTan(num, den) - ExactArcTanUnits(num, den));
    worst = std::fmax(worst, error);
    ASSERT_LT(error, 1.5) << num << " / " << den;
  }
  // If the largest error stayed below half a unit, the sample would show nothing about the
  // interpolation.
  EXPECT_GT(worst, 0.5);  // the sample did reach the interpolation error
}

// Zero and every negative input give 0. Small inputs show the rounding: 2 gives 1, 3 gives 2, and
// 4 gives 2.
TEST_F(TrigTest, FixedSqrtAtTheMarks) {
  const struct {
    int32_t x;
    int16_t expected;
  } cases[] = {{0, 0},
               {-1, 0},
               {-2147483647, 0},
               {1, 1},
               {2, 1},
               {3, 2},
               {4, 2},
               {268435456, 16384},
               {536870911, 23170}};
  for (const auto& c : cases) EXPECT_EQ(suntime::FixedSqrt(c.x), c.expected) << c.x;
}

TEST_F(TrigTest, FixedSqrtIsWithinOneOfTheRootUpTo2To28) {
  uint32_t seed = 99;
  for (int k = 0; k < 20000; ++k) {
    seed = seed * 1664525u + 1013904223u;
    // The modulus and the +1 keep x in 1..2^28.
    const int32_t x = static_cast<int32_t>((seed >> 4) >> (seed % 28)) % 268435456 + 1;
    EXPECT_LT(std::fabs(suntime::FixedSqrt(x) - std::sqrt(static_cast<double>(x))), 1.0) << x;
  }
}

// The routines as first written down: twenty Newton steps, fifteen scaling rounds. The
// library takes shortcuts that must not change a single result.
int16_t TwentyStepSqrt(int32_t x) {
  if (x <= 0) return 0;
  // Newton's step starts from 8192. For x = 4, r halves each step and reaches 2 at step twelve,
  // where (2 + 4 / 2) / 2 keeps it at 2. For x of at least 1, r never drops below 1, so the
  // division is always defined.
  uint32_t r = 8192;
  for (int round = 0; round < 20; ++round) r = (r + static_cast<uint32_t>(x) / r) / 2;
  return static_cast<int16_t>(r);
}

int16_t FifteenRoundArcTan(int32_t num, int32_t den) {
  int sign = 1;
  // Negating in unsigned arithmetic also handles INT32_MIN, whose magnitude does not fit in
  // int32_t.
  uint32_t n = static_cast<uint32_t>(num), d = static_cast<uint32_t>(den);
  if (num < 0) n = 0u - n, sign = -sign;
  if (den < 0) d = 0u - d, sign = -sign;
  // Swapping keeps the ratio at most 1. The result is then taken from the quarter turn, 16384 - r.
  const bool swapped = n > d;
  if (swapped) std::swap(n, d);
  for (int round = 0; round < 15; ++round) {
    // Each round either doubles n, while n is below 2^30, or halves d. After fifteen rounds n / d
    // approximates the ratio x 32768. So q / 256 is the table row, the ratio x 128, and q % 256 is
    // the fraction of the next step.
    if ((n >> 16) < 0x4000) {
      n <<= 1;
    } else {
      d >>= 1;
    }
  }
  const uint32_t q = n / d;
  const int i = static_cast<int>((q / 256) % 256);
  int32_t r =
      trig.arcTanTable[i] + (trig.arcTanStep[i] * static_cast<int32_t>(q % 256) + 128) / 256;
  if (swapped) r = 16384 - r;
  return static_cast<int16_t>(sign * r);
}

// Every input up to 2^20 is checked, then a million random inputs below 2^29. ASSERT stops at the
// first difference.
TEST_F(TrigTest, FixedSqrtGivesTheResultOfExactlyTwentySteps) {
  for (int32_t x = -3; x < (1 << 20); ++x) {
    ASSERT_EQ(suntime::FixedSqrt(x), TwentyStepSqrt(x)) << x;
  }
  uint32_t seed = 3;
  for (int k = 0; k < 1000000; ++k) {
    seed = seed * 1664525u + 1013904223u;
    const int32_t x = static_cast<int32_t>(seed >> 3);  // below 2^29
    ASSERT_EQ(suntime::FixedSqrt(x), TwentyStepSqrt(x)) << x;
  }
}

TEST_F(TrigTest, FixedArcTanGivesTheResultOfFifteenScalingRounds) {
  uint32_t seed = 5;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int k = 0; k < 1000000; ++k) {
    // Shifts of 0 to 31 bits give operands of every size up to the full 32 bits. 0 / 0 is skipped
    // because it has no angle.
    int32_t num = static_cast<int32_t>(next() >> (next() % 32));
    int32_t den = static_cast<int32_t>(next() >> (next() % 32));
    if (next() & 1) num = -num;
    if (next() & 1) den = -den;
    if (num == 0 && den == 0) continue;
    ASSERT_EQ(suntime::FixedArcTan(num, den), FifteenRoundArcTan(num, den)) << num << " / " << den;
  }
}

// The results run from 0 up to 2 pi. Two cases are special: 0, 0 gives pi / 2, and a hair below
// the negative x axis gives an angle just past pi, not just below it.
TEST_F(TrigTest, FullArcTanCoversTheWholeCircle) {
  const struct {
    double y, x, expected;
  } cases[] = {
      {0, 0, kPi / 2},
      {1, 0, kPi / 2},
      {-1, 0, 3 * kPi / 2},
      {0, -1, kPi},
      {0, 1, 0},
      {-0.5, 1, 2 * kPi - std::atan(0.5)},
      {1, 1, kPi / 4},
      {1, -1, 3 * kPi / 4},
      {-1, -1, 5 * kPi / 4},
      {-1e-300, -1, kPi + 1e-300},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(static_cast<double>(suntime::FullArcTan(c.y, c.x)), c.expected)
        << c.y << ", " << c.x;
  }
}

// A bearing is in degrees clockwise from north and lies in 0..360. Going from 170 to -170 crosses
// the date line eastward, so it gives 90. A point a hair west of north may come out near 360, so
// remainder compares the bearings modulo 360, while the range checks still require the result to
// be below 360.
TEST_F(TrigTest, InitialBearingAtTheCompassPoints) {
  const struct {
    double lat1, lon1, lat2, lon2, expected;
  } cases[] = {{0, 0, 0, 10, 90},
               {0, 0, 10, 0, 0},
               {0, 0, -10, 0, 180},
               {0, 10, 0, 0, 270},
               {0, 170, 0, -170, 90},
               {-30, 0, 30, 0, 0},
               // a hair west of north: still a bearing below 360
               {0, 0, 10, -3e-15, 0}};
  for (const auto& c : cases) {
    const double b = suntime::InitialBearing(c.lat1, c.lon1, c.lat2, c.lon2);
    EXPECT_NEAR(std::remainder(b - c.expected, 360.0), 0.0, 1e-9)
        << c.lat1 << "," << c.lon1 << " to " << c.lat2 << "," << c.lon2;
    EXPECT_GE(b, 0.0);
    EXPECT_LT(b, 360.0);
  }
}

TEST_F(TrigTest, InitialBearingAgreesWithTheCourseFormula) {
  const struct {
    double lat1, lon1, lat2, lon2;
  } cases[] = {{51.5, -0.1, 40.7, -74.0},
               {-33.9, 151.2, 35.7, 139.7},
               {10, 20, -40, -100},
               {60, 170, 65, -175},
               {-80, 0, -80, 90}};
  for (const auto& c : cases) {
    const double p1 = c.lat1 * kPi / 180, p2 = c.lat2 * kPi / 180;
    const double d = (c.lon2 - c.lon1) * kPi / 180;
    // This is the standard initial course, shifted from atan2's -180..180 into 0..360 before the
    // comparison.
    double expected =
        std::atan2(std::sin(d) * std::cos(p2),
                   std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(d)) *
        180 / kPi;
    if (expected < 0) expected += 360;
    const double b = suntime::InitialBearing(c.lat1, c.lon1, c.lat2, c.lon2);
    EXPECT_NEAR(b, expected, 1e-9);
    EXPECT_GE(b, 0.0);
    EXPECT_LT(b, 360.0);
  }
}

}  // namespace
