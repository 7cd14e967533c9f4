#include "scenes/house_ad_view.hpp"

namespace skv {

OpTable HouseAdView::ops() const {
    static constexpr OpEntry table[] = {
        op<&HouseAdView::close>("close"),
        op<&HouseAdView::open_promo>("open_promo"),
    };
    return table;
}

}  // namespace skv
