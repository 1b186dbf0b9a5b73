/*
 * Keeps one token bucket per action and address. Each bucket holds up to perMinute tokens, refills
 * at perMinute/60 per second, and pays one token per allowed request. For example, at 30 per
 * minute an emptied bucket earns a token every two seconds.
 */
#include "server/rate_limit.h"

#include <algorithm>

namespace server {
namespace {

constexpr size_t BucketLimit = 100000;

} // namespace

bool RateLimiter::allow(const std::string& action, const std::string& address,
                        std::chrono::steady_clock::time_point now)
{
    if (perMinute_ <= 0)
        return true;
    const double capacity = perMinute_;
    const double perSecond = perMinute_ / 60.0;
    std::lock_guard<std::mutex> lock(mutex_);
    // A pruned bucket would be refilled to full on its next request anyway, so forgetting it
    // changes nothing.
    if (buckets_.size() >= BucketLimit) {
        // Forget the buckets that have filled up again; they hold no debt.
        std::erase_if(buckets_, [&](const auto& entry) {
            std::chrono::duration<double> idle = now - entry.second.updated;
            return entry.second.tokens + idle.count() * perSecond >= capacity;
        });
    }
    auto [at, fresh] = buckets_.try_emplace(action + ' ' + address);
    Bucket& bucket = at->second;
    if (fresh) {
        bucket.tokens = capacity;
    } else {
        std::chrono::duration<double> elapsed = now - bucket.updated;
        // A now earlier than the last update adds nothing.
        bucket.tokens = std::min(capacity, bucket.tokens + std::max(0.0, elapsed.count()) * perSecond);
    }
    bucket.updated = now;
    if (bucket.tokens < 1)
        return false;
    bucket.tokens -= 1;
    return true;
}

} // namespace server
