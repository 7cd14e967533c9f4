#pragma once
// Pairs of axis-aligned boxes that meet, by a sort-and-sweep along x kept sorted between steps.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/math.hpp"

namespace skv {

// Box k of the owner's list is known by its index; the owner tells of boxes added at the end
// and of boxes taken out (those after one taken out move down by one). Each step the owner
// gives every box and hears of every pair of present boxes whose extents meet on all three
// axes. The spans stay sorted from step to step, so an insertion sort puts them right in a
// pass or two, also after boxes come and go; a step allocates nothing once the list has
// been as long before.
class SweepPairs {
  public:
    struct Box {
        Vec3 center, reach;   // reach: half extents
        bool present = true;  // an absent box meets none
    };

    void push_back();
    void erase(size_t k);
    void clear();
    size_t size() const { return spans_.size(); }
    // Box k, kept as the owner last set it.
    Box& box(size_t k) { return boxes_[k]; }

    // found(i, j) hears of each pair once, in sweep order.
    template <class Found>
    void find(Found&& found) {
        bool in_order = added_ == 0;
        for (size_t k = 0; k < spans_.size(); ++k) {
            Span& s = spans_[k];
            const Box& b = boxes_[s.index];
            s.lo = b.center.x - b.reach.x;
            s.hi = b.center.x + b.reach.x;
            s.cy = b.center.y;
            s.cz = b.center.z;
            s.ry = b.reach.y;
            s.rz = b.reach.z;
            s.present = b.present;
            if (k > 0 && s < spans_[k - 1]) in_order = false;
        }
        if (!in_order) sort();
        const size_t n = spans_.size();
        for (size_t a = 0; a < n; ++a) {
            const Span& x = spans_[a];
            if (!x.present) continue;
            for (size_t b = a + 1; b < n && spans_[b].lo <= x.hi; ++b) {
                const Span& y = spans_[b];
                if (!y.present) continue;
                if (std::fabs(y.cy - x.cy) > x.ry + y.ry || std::fabs(y.cz - x.cz) > x.rz + y.rz)
                    continue;
                found(size_t(x.index), size_t(y.index));
            }
        }
    }

  private:
    struct Span {
        float lo = 0, hi = 0;  // along x
        float cy = 0, cz = 0, ry = 0, rz = 0;
        uint32_t index = 0;
        bool present = false;
        bool operator<(const Span& o) const { return lo < o.lo || (lo == o.lo && index < o.index); }
    };
    void sort();

    std::vector<Box> boxes_;   // by index
    std::vector<Span> spans_;  // sorted by lo, then index
    size_t added_ = 0;         // spans pushed since the last sort
};

}  // namespace skv
