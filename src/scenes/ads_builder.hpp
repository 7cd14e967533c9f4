#pragma once
// Builds the run's ad wrapper ("adsManager" with its banner view) and ad policy ("AdsManager"
// on the canvas of content/ui/ads_policy.toml), once per run: a scene built while they are
// kept builds neither. And the ad test screen of content/ui/ads_test.toml.

namespace skv {

class World;

void build_ads(World& world);
void build_ads_test(World& world);

}  // namespace skv
