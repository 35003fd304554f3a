// The record by which a second start hands its command-line text to the
// running instance, and its byte form on a local stream socket.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The record type (COPYDATASTRUCT::dwData) of a command-line text; the
// receiver ignores every other type.
constexpr std::uint32_t HAND_OVER_TEXT = 1;

// cbData for `text`: its size in bytes with the terminating NUL, (length in
// units + 1) x 2; 2 for an empty text. A text too long to be measured by the
// bounded length rule counts as empty.
std::uint32_t HandOverByteCount(std::u16string_view text);

// The text a record carries: it ends at its first NUL or after
// byteCount / 2 units, whichever comes first. Null data carries nothing.
std::u16string_view HandOverText(const char16_t* data, std::uint32_t byteCount);

// Byte form, all numbers little-endian:
//   4 bytes magic "TLVH", 4 bytes type, 4 bytes cbData, cbData bytes of
//   UTF-16LE text including its terminating NUL.
// The receiver answers one byte, HAND_OVER_ACK, once it has handled the
// record, and closes the connection.
constexpr std::size_t HAND_OVER_HEADER_BYTES = 12;
constexpr std::uint32_t HAND_OVER_MAX_DATA_BYTES = 16u << 20;
constexpr std::uint8_t HAND_OVER_ACK = 0x06;

// The message for `text`. A text whose record would exceed
// HAND_OVER_MAX_DATA_BYTES is cut to the longest text that fits.
std::vector<std::uint8_t> EncodeHandOverMessage(std::uint32_t type,
                                                std::u16string_view text);

// Reads one message from a stream in pieces of any size. Memory for the text
// is reserved only once the header has been checked.
class HandOverReader {
 public:
  enum class Status { NeedMore, Complete, Malformed };

  // Takes the next bytes. Once Complete or Malformed, the status stays; any
  // byte past the end of the message makes it Malformed.
  Status Feed(std::span<const std::uint8_t> bytes);
  Status status() const { return status_; }
  // How many more bytes the message needs (the rest of the header while it
  // is incomplete); 0 once Complete or Malformed.
  std::size_t BytesWanted() const;

  // Valid once Complete.
  std::uint32_t type() const { return type_; }
  std::u16string text() const;

 private:
  Status status_ = Status::NeedMore;
  std::uint8_t header_[HAND_OVER_HEADER_BYTES] = {};
  std::size_t headerFilled_ = 0;
  std::uint32_t type_ = 0;
  std::uint32_t byteCount_ = 0;
  std::vector<std::uint8_t> data_;
};
