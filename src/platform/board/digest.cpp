/*
 * Computes SHA-256 as lowercase hex and makes random tokens with OpenSSL, and compares secrets
 * with CRYPTO_memcmp after a length check.
 */
#include "digest.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace zk::board {

namespace {

std::string Hex(const unsigned char* p, size_t n) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(n * 2);
  for (size_t k = 0; k < n; ++k) {
    // Each byte becomes two digits, high nibble first: 0xAF gives "af".
    out += kDigits[p[k] >> 4];
    out += kDigits[p[k] & 15];
  }
  return out;
}

}  // namespace

std::string Sha256Hex(const std::string& bytes) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), md, &n, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 is not available");
  return Hex(md, n);
}

std::string RandomToken() {
  unsigned char b[16];
  // 16 random bytes become a 32-character token.
  if (RAND_bytes(b, sizeof b) != 1) throw std::runtime_error("no random numbers");
  return Hex(b, sizeof b);
}

bool SameSecret(const std::string& a, const std::string& b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace zk::board
