// Score forms as the game writes them: every value but the game id through the
// game's own field encoder. Starts from a clean post that every check accepts.
#pragma once

#include "online/computer_id.h"

#include <cstdint>
#include <string>

namespace server_test {

struct GameForm {
    std::string userName = "anna@example.org";
    std::string password = "secret1";
    std::string gameId = "22";
    int32_t score = 1234;
    int32_t bestPlayMs = 150000;
    int32_t totalPlayMs = 400000;
    int32_t cpuSpeed = 5000000;
    std::string system = "CPU INTEL PENTIUM Ver 6.0 Build 0";
    uint32_t crc = 3395655888u;
    uint32_t length = 3;
    int32_t team = 7;
    int32_t words[2] = {-2, 77};
    // Left empty, these follow from the values above as the game makes them.
    std::string scoreAndName;
    std::string lengthPlusScore;

    std::string body() const
    {
        using online::encodeField;
        std::string fa = scoreAndName.empty() ? std::to_string(score) + userName : scoreAndName;
        std::string fb = lengthPlusScore.empty()
                             ? std::to_string(static_cast<int32_t>(length + static_cast<uint32_t>(score)))
                             : lengthPlusScore;
        return "f1=" + encodeField(userName) + "&f2=" + gameId + "&f3=" + encodeField(password) +
               "&f4=" + encodeField(std::to_string(score)) + "&f5=" + encodeField(std::to_string(bestPlayMs)) +
               "&f5b=" + encodeField(std::to_string(totalPlayMs)) + "&f6=" + encodeField(std::to_string(cpuSpeed)) +
               "&f7=" + encodeField(system) + "&f8=" + encodeField(std::to_string(crc)) +
               "&f9=" + encodeField(std::to_string(length)) + "&fa=" + encodeField(fa) + "&fb=" + encodeField(fb) +
               "&fc=" + encodeField("00000001-0002-0003-0000-000000000004") +
               "&fd=" + encodeField(std::to_string(team)) + "&fe=" + encodeField(std::to_string(words[0])) +
               "&ff=" + encodeField(std::to_string(words[1])) + "&fg=&fh=&fi=";
    }
};

} // namespace server_test
