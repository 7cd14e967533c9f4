#pragma once
// Three buttons that open the store pages of the maker's other titles.

#include <array>
#include <string>

#include "common/component.hpp"

namespace skv {

class CPLinksManager : public Component {
  public:
    std::array<std::string, 3> links;  // the addresses

    void open_link_1();
    void open_link_2();
    void open_link_3();

    OpTable ops() const override;

  private:
    void open(size_t i);
};

}  // namespace skv
