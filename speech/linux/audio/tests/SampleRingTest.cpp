/*
 * Checks that a ring of five samples returns them in the order written when a write wraps past its
 * end, and that it takes no more once full.
 */
#include "speech/japanese/audio/SampleRing.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

TEST(SampleRing, KeepsOrderAcrossTheWrapAndNeverOverfills) {
  SampleRing ring(5);
  std::vector<std::int16_t> in(7);
  std::iota(in.begin(), in.end(), std::int16_t{1});
  EXPECT_EQ(ring.Write(in.data(), 3), 3u);  // 1 2 3
  std::int16_t out[8] = {};
  EXPECT_EQ(ring.Read(out, 2), 2u);             // 1 2
  EXPECT_EQ(ring.Write(in.data() + 3, 4), 4u);  // 3 | 4 5 6 7, wrapped
  EXPECT_EQ(ring.Write(in.data(), 1), 0u);      // full
  // Asks for more than is held: the count returned is what was there.
  EXPECT_EQ(ring.Read(out, 8), 5u);
  EXPECT_EQ(std::vector<std::int16_t>(out, out + 5),
            (std::vector<std::int16_t>{3, 4, 5, 6, 7}));
  EXPECT_TRUE(ring.Empty());
}

}  // namespace
