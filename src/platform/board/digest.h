// Content hashes and secrets (OpenSSL's library).
#pragma once

#include <string>

namespace zk::board {

// SHA-256 of the bytes, as 64 lowercase hexadecimal digits.
std::string Sha256Hex(const std::string& bytes);
// A fresh secret of 128 random bits, as 32 hexadecimal digits.
std::string RandomToken();
// Compares two secrets in a time that does not depend on where they differ.
bool SameSecret(const std::string& a, const std::string& b);

}  // namespace zk::board
