/*
 * Checks the text hand-over from both ends: the byte count and bounded read for a UTF-16 record,
 * and the encoded message that a reader takes in pieces. EncodeHandOverMessage or the hand-built
 * Header supplies the bytes, ReadAll feeds them to a new HandOverReader, and the tests compare its
 * status, type and text.
 */
#include "ui/HandOver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(HandOver, ByteCountIncludesTheTerminator) {
  EXPECT_EQ(HandOverByteCount(u""), 2u);
  // Five units and the terminator make 6 units, 12 bytes; the Japanese text below has 3 + 1 units,
  // 8 bytes.
  EXPECT_EQ(HandOverByteCount(u"a b c"), 12u);
  EXPECT_EQ(HandOverByteCount(u"日本語"), 8u);
}

TEST(HandOver, TextEndsAtFirstNulOrAfterHalfTheByteCount) {
  const char16_t data[] = {u'a', u'b', u'\0', u'c', u'd', u'e'};
  // Odd counts round down: 3 bytes hold one whole unit, giving "a". With 12 bytes all six units
  // are in range, yet the NUL at index 2 ends the text at "ab".
  struct Case {
    std::uint32_t byteCount;
    std::u16string_view text;
  } cases[] = {
      {0, u""}, {1, u""}, {2, u"a"}, {3, u"a"}, {4, u"ab"}, {12, u"ab"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HandOverText(data, c.byteCount), c.text) << c.byteCount;
  }
  // Without a NUL the byte count is the sole limit: 6 bytes give three units, 5 give two.
  const char16_t noNul[] = {u'x', u'y', u'z'};
  EXPECT_EQ(HandOverText(noNul, 6), u"xyz");
  EXPECT_EQ(HandOverText(noNul, 5), u"xy");
  EXPECT_EQ(HandOverText(nullptr, 100), u"");
}

// `piece` must be above zero, or the loop would not advance. Empty input skips Feed altogether, so
// the reader comes back in its starting state.
HandOverReader ReadAll(const std::vector<std::uint8_t>& bytes,
                       std::size_t piece) {
  HandOverReader reader;
  for (std::size_t i = 0; i < bytes.size(); i += piece) {
    const std::size_t n = std::min(piece, bytes.size() - i);
    reader.Feed(std::span(bytes).subspan(i, n));
  }
  return reader;
}

TEST(HandOver, MessageRoundTripsInPiecesOfAnySize) {
  // The emoji is a surrogate pair, so the text has 12 units and the message 12 + 13 * 2 = 38
  // bytes.
  const std::u16string text = u"三つの 単語 です \U0001F600";
  const std::vector<std::uint8_t> message =
      EncodeHandOverMessage(HAND_OVER_TEXT, text);
  EXPECT_EQ(message.size(), HAND_OVER_HEADER_BYTES + (text.size() + 1) * 2);
  // These sizes cut inside the 12-byte header, exactly at its end, one byte into the first text
  // unit, and not at all.
  for (std::size_t piece : {1u, 5u, 12u, 13u, 1000u}) {
    const HandOverReader reader = ReadAll(message, piece);
    ASSERT_EQ(reader.status(), HandOverReader::Status::Complete) << piece;
    EXPECT_EQ(reader.type(), HAND_OVER_TEXT);
    EXPECT_EQ(reader.text(), text);
  }
  const HandOverReader empty = ReadAll(EncodeHandOverMessage(1, u""), 3);
  EXPECT_EQ(empty.status(), HandOverReader::Status::Complete);
  EXPECT_EQ(empty.text(), u"");
}

TEST(HandOver, OtherTypesArriveForTheReceiverToIgnore) {
  const HandOverReader reader = ReadAll(EncodeHandOverMessage(2, u"x"), 64);
  EXPECT_EQ(reader.status(), HandOverReader::Status::Complete);
  EXPECT_EQ(reader.type(), 2u);
}

// Builds a header alone, so a case can announce a length that no data backs. `magic` needs at
// least 4 characters; both numbers go in lowest byte first, so 10 becomes 0A 00 00 00.
std::vector<std::uint8_t> Header(const char* magic, std::uint32_t type,
                                 std::uint32_t byteCount) {
  std::vector<std::uint8_t> bytes(magic, magic + 4);
  for (std::uint32_t value : {type, byteCount}) {
    for (int shift = 0; shift < 32; shift += 8) {
      bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
  }
  return bytes;
}

TEST(HandOver, MalformedMessagesAreRejected) {
  using Status = HandOverReader::Status;
  std::vector<std::uint8_t> trailing = EncodeHandOverMessage(1, u"ab");
  trailing.push_back(0);
  std::vector<std::uint8_t> oddTail = Header("TLVH", 1, 3);
  // The third byte counts towards the announced length but is only half a unit, so the message
  // completes and its text is "a".
  oddTail.insert(oddTail.end(), {'a', 0, 'b'});
  const struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    Status status;
  } cases[] = {
      {"nothing", {}, Status::NeedMore},
      {"half a header", {'T', 'L', 'V'}, Status::NeedMore},
      {"wrong magic", Header("HTTP", 1, 2), Status::Malformed},
      {"length beyond the maximum",
       Header("TLVH", 1, HAND_OVER_MAX_DATA_BYTES + 1), Status::Malformed},
      {"largest length announced, no data", Header("TLVH", 1, 0xFFFFFFFFu),
       Status::Malformed},
      {"data cut short", Header("TLVH", 1, 10), Status::NeedMore},
      {"bytes after the end", trailing, Status::Malformed},
      {"odd length", oddTail, Status::Complete},
  };
  // Pieces of 7 split the header, so judging it depends on bytes kept from the earlier Feed call.
  for (const Case& c : cases) {
    EXPECT_EQ(ReadAll(c.bytes, 7).status(), c.status) << c.name;
  }
  EXPECT_EQ(ReadAll(oddTail, 7).text(), u"a");
}

TEST(HandOver, OverlongTextIsCutToTheMaximum) {
  // Ten units too many even before the terminator. The encoder must keep one unit less than the
  // maximum holds, so that the terminator still fits.
  const std::u16string huge(HAND_OVER_MAX_DATA_BYTES / 2 + 10, u'あ');
  const std::vector<std::uint8_t> message =
      EncodeHandOverMessage(HAND_OVER_TEXT, huge);
  EXPECT_EQ(message.size(), HAND_OVER_HEADER_BYTES + HAND_OVER_MAX_DATA_BYTES);
  const HandOverReader reader = ReadAll(message, 1 << 20);
  EXPECT_EQ(reader.status(), HandOverReader::Status::Complete);
  EXPECT_EQ(reader.text().size(), HAND_OVER_MAX_DATA_BYTES / 2 - 1);
}

}  // namespace
