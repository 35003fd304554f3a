// SHA-256 through nettle.
#include <nettle/sha2.h>

#include "speech/japanese/data/Sha256.h"

struct Sha256::State {
  sha256_ctx context;
};

Sha256::Sha256() : state_(std::make_unique<State>()) {
  sha256_init(&state_->context);
}

// Defaulted here and not in the class, because unique_ptr can delete State only where its
// definition is known.
Sha256::~Sha256() = default;

void Sha256::Add(std::string_view bytes) {
  sha256_update(&state_->context, bytes.size(),
                reinterpret_cast<const std::uint8_t*>(bytes.data()));
}

// sha256_digest also resets the context, so bytes added afterwards begin a new hash.
Sha256::Digest Sha256::Finish() {
  Digest digest{};
  sha256_digest(&state_->context, digest.size(), digest.data());
  return digest;
}
