// The memory that rewriting takes with a large table whose patterns spread
// over most of the unit range: the reported case of 1,000,000 entries of 19
// units drawn from 50,000, where a bit set per common unit came to 8 GB.
// Measured with the counting operator new; prints its figures.
#include <gtest/gtest.h>

#include <cstdio>
#include <new>
#include <string>

#include "common/testing/CountingAllocator.h"
#include "substitution/ApplySubstitutions.h"
#include "substitution/testing/ReferenceSubstitution.h"
#include "substitution/testing/WideSpreadTable.h"

namespace {

namespace ca = counting_allocator;

constexpr double kMiB = 1024.0 * 1024.0;

class RewritingMemory : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    table_ =
        new SubstitutionTable(MakeWideSpreadTable(1'000'000, 19, 50'000, 1));
  }
  static void TearDownTestSuite() {
    delete table_;
    table_ = nullptr;
  }

  static std::size_t TableBytes() {
    return table_->size() * sizeof(SubstitutionEntry);
  }

  // The most bytes held at once during one call, beyond what was held
  // before it; new fails past `limit` more.
  static std::size_t PeakOf(const std::u16string& text, std::size_t limit,
                            std::u16string& output) {
    output.clear();
    const std::size_t before = ca::CurrentBytes();
    ca::ResetPeak();
    ca::LimitBytes(before + limit);
    try {
      output = ApplySubstitutions(text, *table_);
    } catch (const std::bad_alloc&) {
      ca::LimitBytes(0);
      ADD_FAILURE() << "ran past " << limit / kMiB << " MiB";
      return limit;
    }
    ca::LimitBytes(0);
    return ca::PeakBytes() - before;
  }

  static SubstitutionTable* table_;
};

SubstitutionTable* RewritingMemory::table_ = nullptr;

// A long text first (the call that builds what the rewriting needs), then
// a short one, which must reuse it rather than build it again.
TEST_F(RewritingMemory, StaysWithinTwiceTheTableAndIsBuiltOnce) {
  const std::u16string longText = MakeWideSpreadText(16'384, 50'000, 2);
  std::u16string output;
  const std::size_t first = PeakOf(longText, 4 * TableBytes(), output);
  std::printf("table %.0f MiB; first call (builds) peak %.1f MiB, ",
              TableBytes() / kMiB, first / kMiB);
  EXPECT_LE(first, 2 * TableBytes());

  const std::u16string shortText = longText.substr(0, 48);
  const std::size_t again = PeakOf(shortText, 4 * TableBytes(), output);
  std::printf("next call peak %.1f KiB\n", again / 1024.0);
  // Only the output and its working buffer.
  EXPECT_LE(again, 64 * 1024u);
  EXPECT_EQ(output, ReferenceApplySubstitutions(shortText.c_str(), *table_));
}

}  // namespace
