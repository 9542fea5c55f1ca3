#pragma once
// Single DES in CBC mode with PKCS#7 padding, through OpenSSL 3's EVP
// interface. Single DES lives in OpenSSL's "legacy" provider, which is loaded
// (with "default") on first use. Key and IV are 8 bytes each.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace eng::DesCbc {

inline constexpr std::size_t kBlockSize = 8;
inline constexpr std::size_t kKeySize = 8;

// Replaces out with the ciphertext (plain.size() rounded up to the next
// multiple of 8, always at least one padding byte). False with a message in
// error when the cipher is unavailable or the key/IV sizes are wrong.
bool Encrypt(std::span<const std::uint8_t> plain, std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
             std::vector<std::uint8_t>& out, std::string& error);
// Replaces out with the plaintext. False when the length is not a positive
// multiple of 8 or the padding does not check (wrong key, damaged data).
bool Decrypt(std::span<const std::uint8_t> cipher, std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
             std::vector<std::uint8_t>& out, std::string& error);

// True when the provider and cipher could be loaded.
bool Available();

}  // namespace eng::DesCbc
