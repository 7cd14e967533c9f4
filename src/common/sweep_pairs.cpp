#include "common/sweep_pairs.hpp"

#include <algorithm>
#include <utility>

namespace skv {

void SweepPairs::push_back() {
    Span s;
    s.index = uint32_t(spans_.size());
    spans_.push_back(s);
    boxes_.emplace_back();
    ++added_;
}

void SweepPairs::erase(size_t k) {
    size_t out = 0;
    for (size_t i = 0; i < spans_.size(); ++i) {
        Span s = spans_[i];
        if (s.index == k) continue;
        if (s.index > k) --s.index;
        spans_[out++] = s;
    }
    spans_.resize(out);
    boxes_.erase(boxes_.begin() + std::ptrdiff_t(k));
}

void SweepPairs::clear() {
    spans_.clear();
    boxes_.clear();
    added_ = 0;
}

void SweepPairs::sort() {
    // Many new spans (a scene's load): sorted afresh. Otherwise each span is near its place.
    if (added_ > 16) {
        std::sort(spans_.begin(), spans_.end());
    } else {
        for (size_t k = 1; k < spans_.size(); ++k) {
            if (!(spans_[k] < spans_[k - 1])) continue;
            // The ones above it move up one place each.
            const Span s = spans_[k];
            size_t m = k;
            do {
                spans_[m] = spans_[m - 1];
                --m;
            } while (m > 0 && s < spans_[m - 1]);
            spans_[m] = s;
        }
    }
    added_ = 0;
}

}  // namespace skv
