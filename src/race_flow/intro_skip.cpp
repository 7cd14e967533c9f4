/*
 * Turns a touch that began this frame, or a confirm press, into the intro's switch to game play,
 * unless a full-screen ad is up.
 */
#include "race_flow/intro_skip.hpp"

#include "common/world.hpp"
#include "race_flow/ad_wrapper.hpp"
#include "race_flow/intro_switch.hpp"

namespace skv {

void intro_skip::update() {
    const InputState& in = world().input();
    bool tap = in.touch_count() > 0 && in.touch().phase == TouchPhase::began;
    if (!tap && !in.confirm_pressed()) return;
    // A press on a full-screen ad belongs to the ad.
    if (const adsManager* a = adsManager::Instance(world()); a && a->full_screen_showing()) return;
    GameObject* o = intro_gameplay_switcher_obj.get();
    auto* h = o ? o->get_component<handle_intro_and_play>() : nullptr;
    // Without this check a press during the race would log another skip.
    if (!h || !h->intro_showing()) return;
    world().event("intro_skip").text("by", tap ? "touch" : "confirm");
    h->Swtich_play_intro();
}

}  // namespace skv
