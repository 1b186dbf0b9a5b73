// Passwords and secrets: Argon2id hashes (libsodium) for what players type,
// random tokens for sessions and reset links, of which only a hash is stored.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <semaphore>
#include <string>
#include <unordered_map>

namespace server {

struct Argon2Cost {
    unsigned long long operations;
    size_t memoryBytes;
};
// libsodium's interactive cost: about 64 MiB and a few tens of milliseconds.
Argon2Cost interactiveCost();
// The smallest cost libsodium allows; for tests only.
Argon2Cost minimalCost();

// False only when libsodium cannot start.
bool startCrypto();

// Empty on failure (out of memory).
std::string hashPassword(const std::string& password, const Argon2Cost& cost);
bool verifyPassword(const std::string& hash, const std::string& password);

// 32 random bytes as 64 hexadecimal digits.
std::string randomToken();
// What is stored of a token: its BLAKE2b hash in hexadecimal.
std::string tokenHash(const std::string& token);

// Checks passwords against stored hashes, remembering (in memory only, under a
// key made at start) which password matched which hash, so that a player's
// repeated score posts cost one Argon2id run, not one each. At most a few
// Argon2id runs go at once, so a flood of wrong passwords cannot take all
// the memory.
class PasswordChecker {
public:
    PasswordChecker();
    bool check(int64_t userId, const std::string& storedHash, const std::string& password);

private:
    std::string fingerprint(int64_t userId, const std::string& storedHash, const std::string& password) const;

    unsigned char key_[32];
    std::mutex mutex_;
    std::unordered_map<int64_t, std::string> verified_;
    std::counting_semaphore<2> running_{2};
};

} // namespace server
