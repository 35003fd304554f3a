// A check of an .htsvoice file before HTS Engine loads it. HTS Engine trusts
// the file: one cut short near its end loads as a good voice, and damaged
// data behind an intact header can crash it. So the engine loads only voice
// files it knows, of the size and sha256 it knows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// Empty when `file` is `expectedSize` bytes long with the SHA-256 digest
// `expectedSha256` (lower-case hex); otherwise what is wrong with it:
// "missing", "truncated: N of M bytes", "damaged: ...".
std::string CheckHtsVoiceFile(const std::filesystem::path& file,
                              std::uintmax_t expectedSize,
                              std::string_view expectedSha256);
