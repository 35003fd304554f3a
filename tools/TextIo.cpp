/*
 * Converts between encoded bytes and the UTF-16 text used inside the program. Input is first
 * gathered whole by `ReadAllBytes` and then decoded, so a character split between two blocks needs
 * no care. The UTF-8 direction repairs malformed input with U+FFFD, while the UTF-16LE direction
 * passes units through unchanged, lone surrogates included.
 */
#include "tools/TextIo.h"

#include <utf8cpp/utf8.h>

#include <istream>
#include <iterator>
#include <ostream>

#include "common/CharacterClasses.h"

namespace {

constexpr std::size_t kBlockBytes = 1 << 16;

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string result;
  // Validity is tested first because the unchecked conversion below does no checks of its own;
  // only text that fails takes the slower way through a repaired copy.
  if (utf8::is_valid(text.begin(), text.end())) {
    // Straight into the buffer: never more units than bytes.
    result.resize(text.size());
    const char16_t* end =
        utf8::unchecked::utf8to16(text.begin(), text.end(), result.data());
    // Trims the unused tail: three bytes E3 81 82 become one unit, four bytes F0 9F 98 80 become
    // two.
    result.resize(static_cast<std::size_t>(end - result.data()));
    return result;
  }
  std::string valid;
  valid.reserve(text.size());
  utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid),
                        0xFFFD);
  utf8::utf8to16(valid.begin(), valid.end(), std::back_inserter(result));
  return result;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  // utfcpp rejects lone surrogates; replace them first so every unit
  // sequence can be printed.
  std::u16string wellFormed;
  wellFormed.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    const bool high = IsHighSurrogate(unit);
    const bool low = IsLowSurrogate(unit);
    // A high surrogate is kept only with a low one right after it, and `++i` then skips that
    // second half. D83D DE00 stays a pair; D83D 0041 becomes FFFD 0041.
    if (high && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      wellFormed.push_back(unit);
      wellFormed.push_back(text[++i]);
    } else if (high || low) {
      wellFormed.push_back(0xFFFD);
    } else {
      wellFormed.push_back(unit);
    }
  }
  // Straight into the buffer: at most three bytes a unit.
  std::string result(wellFormed.size() * 3, '\0');
  // Unchecked is allowed here because the loop above left only whole pairs. A pair takes four
  // bytes of the six reserved for its two units.
  const char* end = utf8::unchecked::utf16to8(wellFormed.begin(),
                                              wellFormed.end(), result.data());
  result.resize(static_cast<std::size_t>(end - result.data()));
  return result;
}

std::string ReadAllBytes(std::istream& in) {
  std::string bytes;
  std::streambuf* buffer = in.rdbuf();
  if (buffer == nullptr) return bytes;
  for (;;) {
    const std::size_t had = bytes.size();
    bytes.resize(had + kBlockBytes);
    const std::streamsize got = buffer->sgetn(
        bytes.data() + had, static_cast<std::streamsize>(kBlockBytes));
    // Cuts the block back to what arrived. A short read does not end the loop, only one that gives
    // nothing: 70000 bytes may come as 65536, 4464 and 0.
    bytes.resize(had + static_cast<std::size_t>(got > 0 ? got : 0));
    if (got <= 0) return bytes;
  }
}

std::u16string ReadAllText(std::istream& in, TextEncoding encoding) {
  const std::string bytes = ReadAllBytes(in);
  if (encoding == TextEncoding::Utf8) return Utf8ToUtf16(bytes);
  std::u16string units;
  units.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    // The casts to unsigned char stop a byte of 0x80 or more from being sign-extended over the
    // other half. Bytes 42 30 give 0x3042.
    units.push_back(
        static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                              (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  }
  return units;
}

void WriteText(std::ostream& out, std::u16string_view text,
               TextEncoding encoding) {
  if (encoding == TextEncoding::Utf8) {
    out << Utf16ToUtf8(text);
    return;
  }
  std::string bytes(text.size() * 2, '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
