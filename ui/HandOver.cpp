/*
 * Turns a text into the byte message one instance sends to another, and puts such a message
 * together again from pieces of any size. EncodeHandOverMessage cuts the text if needed, then
 * writes header and units. On the receiving side Feed fills the header, checks it and collects
 * data until the announced count is reached, while BytesWanted tells how much is still due. The
 * text is read after the status becomes Complete.
 */
#include "ui/HandOver.h"

#include <algorithm>

#include "common/CharacterClasses.h"

namespace {

constexpr std::uint8_t kMagic[4] = {'T', 'L', 'V', 'H'};
constexpr std::size_t kLengthLimit = 2147483647;

// Shifting makes the order independent of the host: 0x0102 goes out as 02 01 00 00.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<std::uint8_t>(value >> shift));
  }
}

std::uint32_t GetU32(const std::uint8_t* bytes) {
  // Widened before shifting, since a byte of 0x80 or more shifted by 24 would not fit a signed
  // int.
  return static_cast<std::uint32_t>(bytes[0]) |
         static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 |
         static_cast<std::uint32_t>(bytes[3]) << 24;
}

}  // namespace

std::uint32_t HandOverByteCount(std::u16string_view text) {
  // The limit also keeps the result within 32 bits: the longest measured text gives 2147483647 * 2
  // = 4294967294.
  const std::size_t units = text.size() >= kLengthLimit ? 0 : text.size();
  return static_cast<std::uint32_t>((units + 1) * 2);
}

std::u16string_view HandOverText(const char16_t* data,
                                 std::uint32_t byteCount) {
  if (data == nullptr) return {};
  // An odd last byte is dropped: 7 bytes hold at most 3 units.
  const std::size_t limit = byteCount / 2;
  std::size_t length = 0;
  while (length < limit && data[length] != u'\0') ++length;
  return {data, length};
}

std::vector<std::uint8_t> EncodeHandOverMessage(std::uint32_t type,
                                                std::u16string_view text) {
  // 16777216 / 2 - 1 = 8388607 units, which leaves room for the NUL.
  constexpr std::size_t kMaxUnits = HAND_OVER_MAX_DATA_BYTES / 2 - 1;
  if (text.size() > kMaxUnits) {
    text = text.substr(0, kMaxUnits);
    // Do not leave half of a surrogate pair at the cut.
    if (!text.empty() && IsHighSurrogate(text.back())) {
      text.remove_suffix(1);
    }
  }
  const std::uint32_t byteCount = HandOverByteCount(text);
  // Starting from the magic (rather than inserting it after reserve) keeps
  // GCC 12's -Wstringop-overflow quiet on 32-bit targets.
  std::vector<std::uint8_t> message(std::begin(kMagic), std::end(kMagic));
  message.reserve(HAND_OVER_HEADER_BYTES + byteCount);
  PutU32(message, type);
  PutU32(message, byteCount);
  for (const char16_t unit : text) {
    message.push_back(static_cast<std::uint8_t>(unit));
    message.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  message.push_back(0);
  message.push_back(0);
  return message;
}

HandOverReader::Status HandOverReader::Feed(
    std::span<const std::uint8_t> bytes) {
  if (status_ != Status::NeedMore) {
    if (!bytes.empty()) status_ = Status::Malformed;
    return status_;
  }
  if (headerFilled_ < HAND_OVER_HEADER_BYTES) {
    // Takes only what the header lacks; the rest of the piece goes on to the data below.
    const std::size_t take =
        std::min(bytes.size(), HAND_OVER_HEADER_BYTES - headerFilled_);
    std::copy_n(bytes.begin(), take, header_ + headerFilled_);
    headerFilled_ += take;
    bytes = bytes.subspan(take);
    if (headerFilled_ < HAND_OVER_HEADER_BYTES) return status_;
    if (!std::equal(std::begin(kMagic), std::end(kMagic), header_)) {
      return status_ = Status::Malformed;
    }
    type_ = GetU32(header_ + 4);
    byteCount_ = GetU32(header_ + 8);
    if (byteCount_ > HAND_OVER_MAX_DATA_BYTES) {
      return status_ = Status::Malformed;
    }
    data_.reserve(byteCount_);
  }
  const std::size_t missing = byteCount_ - data_.size();
  if (bytes.size() > missing) return status_ = Status::Malformed;
  data_.insert(data_.end(), bytes.begin(), bytes.end());
  // A count of 0 completes as soon as the header is in.
  if (data_.size() == byteCount_) status_ = Status::Complete;
  return status_;
}

std::size_t HandOverReader::BytesWanted() const {
  if (status_ != Status::NeedMore) return 0;
  if (headerFilled_ < HAND_OVER_HEADER_BYTES) {
    return HAND_OVER_HEADER_BYTES - headerFilled_;
  }
  return byteCount_ - data_.size();
}

std::u16string HandOverReader::text() const {
  std::u16string units;
  units.reserve(data_.size() / 2);
  for (std::size_t i = 0; i + 1 < data_.size(); i += 2) {
    const char16_t unit = static_cast<char16_t>(data_[i] | data_[i + 1] << 8);
    // Keeps the terminating NUL out of the result.
    if (unit == u'\0') break;
    units.push_back(unit);
  }
  return units;
}
