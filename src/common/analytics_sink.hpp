#pragma once
// Where analytics events go beside the ad network: a log the platform keeps.

#include <string>
#include <string_view>

namespace skv {

class AnalyticsSink {
  public:
    virtual ~AnalyticsSink() = default;
    // Records one event; false when it could not be kept (problem() then says why).
    virtual bool append(std::string_view name, double real_seconds) = 0;
    virtual const std::string& problem() const = 0;
};

}  // namespace skv
