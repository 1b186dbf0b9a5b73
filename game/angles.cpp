#include "game/angles.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace game {
namespace {

// The tables were always built with pi cut to 3.141592; keeping that factor
// keeps every trajectory the same.
constexpr double DegreeToRadian = 0.01745328888888889;

struct Tables {
    std::array<double, 360> sine{};
    std::array<double, 360> cosine{};
    Tables()
    {
        for (int i = 0; i < 360; ++i) {
            sine[i] = std::sin(i * DegreeToRadian);
            cosine[i] = std::cos(i * DegreeToRadian);
        }
    }
};

const Tables& tables()
{
    static const Tables built;
    return built;
}

} // namespace

int32_t normaliseAngle(int32_t degrees)
{
    int32_t a = degrees % 360;
    return a < 0 ? a + 360 : a;
}

int32_t angleDistance(int32_t a, int32_t b)
{
    int32_t d = std::abs(a - b);
    return d < 360 - d ? d : 360 - d;
}

double sinDegrees(int32_t degrees)
{
    return tables().sine[static_cast<size_t>(normaliseAngle(degrees))];
}

double cosDegrees(int32_t degrees)
{
    return tables().cosine[static_cast<size_t>(normaliseAngle(degrees))];
}

} // namespace game
