/*
 * Wraps libsodium for the server's secrets: Argon2id password hashes in libsodium's string form,
 * random hexadecimal tokens, and unkeyed BLAKE2b hashes of those tokens for storage. startCrypto
 * must succeed before any other call here. PasswordChecker sits in front of verifyPassword. It
 * remembers a keyed fingerprint of each user's last matching password, so later checks skip
 * Argon2id. It also lets at most two Argon2id verifications run at once.
 */
#include "server/passwords.h"

#include <sodium.h>

namespace server {
namespace {

// Once this many users are remembered, the whole map is dropped; the only cost is one extra
// Argon2id run on each user's next check.
constexpr size_t RememberedLimit = 200000;

std::string hex(const unsigned char* bytes, size_t size)
{
    // sodium_bin2hex writes a terminating NUL, so the buffer is one byte longer than the digits;
    // pop_back then removes it, leaving 64 digits for 32 bytes.
    std::string text(size * 2 + 1, '\0');
    sodium_bin2hex(text.data(), text.size(), bytes, size);
    text.pop_back();
    return text;
}

} // namespace

Argon2Cost interactiveCost()
{
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

Argon2Cost minimalCost()
{
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

bool startCrypto()
{
    return sodium_init() >= 0;
}

std::string hashPassword(const std::string& password, const Argon2Cost& cost)
{
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, password.data(), password.size(), cost.operations, cost.memoryBytes,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    return hash;
}

bool verifyPassword(const std::string& hash, const std::string& password)
{
    // crypto_pwhash_str_verify reads a NUL-terminated string that must fit in
    // crypto_pwhash_STRBYTES, so a longer stored hash is refused before it is read.
    if (hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string randomToken()
{
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    return hex(bytes, sizeof bytes);
}

std::string tokenHash(const std::string& token)
{
    unsigned char digest[32];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                       nullptr, 0);
    return hex(digest, sizeof digest);
}

PasswordChecker::PasswordChecker()
{
    randombytes_buf(key_, sizeof key_);
}

std::string PasswordChecker::fingerprint(int64_t userId, const std::string& storedHash,
                                         const std::string& password) const
{
    // The stored hash is part of it, so a changed password forgets the old one.
    crypto_generichash_state state;
    // The key is made afresh at construction, so fingerprints change with every start of the
    // server.
    crypto_generichash_init(&state, key_, sizeof key_, 32);
    // The hash's length goes in before the hash, fixing where the hash ends and the password
    // begins, so two different hash and password pairs cannot feed the same bytes.
    std::string id = std::to_string(userId) + '\n' + std::to_string(storedHash.size()) + '\n';
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(id.data()), id.size());
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(storedHash.data()), storedHash.size());
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(password.data()), password.size());
    unsigned char digest[32];
    crypto_generichash_final(&state, digest, sizeof digest);
    return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

bool PasswordChecker::check(int64_t userId, const std::string& storedHash, const std::string& password)
{
    std::string print = fingerprint(userId, storedHash, password);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto found = verified_.find(userId);
        // sodium_memcmp compares in constant time; a hit returns without running Argon2id.
        if (found != verified_.end() && sodium_memcmp(found->second.data(), print.data(), print.size()) == 0)
            return true;
    }
    // Allows two verifications at once; any further caller waits here until one finishes.
    running_.acquire();
    bool matches = verifyPassword(storedHash, password);
    running_.release();
    if (matches) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (verified_.size() >= RememberedLimit)
            verified_.clear();
        verified_[userId] = print;
    }
    return matches;
}

} // namespace server
