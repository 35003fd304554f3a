// SHA-256 through Windows' CNG (bcrypt.dll, Vista and later; Wine has it).
#include <windows.h>
// windows.h first: bcrypt.h needs its types.
#include <bcrypt.h>

#include "speech/japanese/data/Sha256.h"

struct Sha256::State {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;
};

Sha256::Sha256() : state_(std::make_unique<State>()) {
  if (BCryptOpenAlgorithmProvider(&state_->algorithm, BCRYPT_SHA256_ALGORITHM,
                                  nullptr, 0) < 0 ||
      BCryptCreateHash(state_->algorithm, &state_->hash, nullptr, 0, nullptr, 0,
                       0) < 0) {
    state_->hash = nullptr;
  }
}

Sha256::~Sha256() {
  if (state_->hash != nullptr) BCryptDestroyHash(state_->hash);
  if (state_->algorithm != nullptr) {
    BCryptCloseAlgorithmProvider(state_->algorithm, 0);
  }
}

void Sha256::Add(std::string_view bytes) {
  if (state_->hash == nullptr) return;
  // BCryptHashData takes a ULONG length: feed long inputs in parts.
  constexpr std::size_t kPart = 1u << 30;
  while (!bytes.empty()) {
    const std::size_t size = std::min(bytes.size(), kPart);
    BCryptHashData(state_->hash,
                   reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data())),
                   static_cast<ULONG>(size), 0);
    bytes.remove_prefix(size);
  }
}

// A digest of zeros when CNG could not be opened: it matches no record, so
// every checked file is then reported as damaged rather than trusted.
Sha256::Digest Sha256::Finish() {
  Digest digest{};
  if (state_->hash != nullptr) {
    BCryptFinishHash(state_->hash, digest.data(),
                     static_cast<ULONG>(digest.size()), 0);
  }
  return digest;
}
