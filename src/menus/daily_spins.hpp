#pragma once
// The daily refill of prize wheel spins: two the very first time, then one on each new day
// of the month.

#include <string>

#include "common/component.hpp"

namespace skv {

class same_day_or_not : public Component {
  public:
    // Days since 1970-01-01 of a local date.
    static int day_number(int year, int month, int day);

    void on_start() override;
    // Runs the check (on_start does, once per load of its scene).
    void check();

  private:
    std::string date;
};

}  // namespace skv
