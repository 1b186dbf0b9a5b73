// The form the game posts to /r0005.asp: nineteen fields, all but the game id
// encoded, decoded here into the values they carry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace server {

struct ScorePost {
    // As the game sent them: Windows-1252 bytes.
    std::string userName;
    std::string password;
    int64_t gameId = 0;
    int64_t score = 0;         // negative when the game's tamper flag was set
    int64_t bestPlayMs = 0;    // of the game that set the score
    int64_t totalPlayMs = 0;   // every run so far
    int64_t cpuSpeed = 0;      // clock readings in two seconds
    std::string system;        // processor and system description
    int64_t programCrc = 0;    // of the game's own file
    int64_t programLength = 0; // of the game's own file, in bytes
    std::string scoreAndName;  // the score's digits followed by the user name
    int64_t lengthPlusScore = 0;
    std::string computerId;
    int64_t team = 0;
    int64_t storageWords[2] = {0, 0};
};

// Nothing when a field is missing, repeated or not decodable; problem then says
// which.
std::optional<ScorePost> parseScoreForm(const std::string& body, std::string& problem);

} // namespace server
