/*
 * Maps the operation names for close and open_promo to the view's two press handlers.
 */
#include "scenes/house_ad_view.hpp"
#include "progress/operation_names.hpp"

namespace skv {

OpTable HouseAdView::ops() const {
    static constexpr OpEntry table[] = {
        op<&HouseAdView::close>(ops::close),
        op<&HouseAdView::open_promo>(ops::open_promo),
    };
    return table;
}

}  // namespace skv
