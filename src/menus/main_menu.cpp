/*
 * Runs the main menu screen. The first update calls start, which shows the menu and sets the music
 * and sound pictures from the saved store; later updates answer the back key. The other methods
 * are offered as operations in the table and work by switching objects on and off. settings_open_
 * and the active button group decide what the back key does. Going on to another screen clears
 * initializer_, so the next update that runs here opens the menu afresh.
 */
#include "menus/main_menu.hpp"

#include "common/animation.hpp"
#include "common/audio_source.hpp"
#include "common/ui_image.hpp"
#include "common/world.hpp"
#include "menus/crossing_bike.hpp"
#include "menus/menu_setup.hpp"
#include "progress/operation_names.hpp"
#include "progress/saved_keys.hpp"
#include "race_flow/ad_policy.hpp"

namespace skv {

namespace {

// An unset handle is skipped, so every caller may pass objects that the scene left out.
void show(const Handle<GameObject>& o, bool on) {
    if (o) o->set_active(on);
}

bool active(const Handle<GameObject>& o) {
    return o && o->active_in_hierarchy();
}

}  // namespace

OpTable menu_start::ops() const {
    // The table is static, so its entries outlive the call that returns them.
    static constexpr OpEntry table[] = {
        op<&menu_start::settings>(ops::settings),
        op<&menu_start::CloseSetting>(ops::CloseSetting),
        op<&menu_start::music>(ops::music),
        op<&menu_start::sound>(ops::sound),
        op<&menu_start::share>(ops::share),
        op<&menu_start::rate>(ops::rate),
        op<&menu_start::more>(ops::more),
        op<&menu_start::fb_like>(ops::fb_like),
        op<&menu_start::move_to_next>(ops::move_to_next),
        op<&menu_start::daily_deals>(ops::daily_deals),
        op<&menu_start::quit>(ops::quit),
        op<&menu_start::quit_yes>(ops::quit_yes),
        op<&menu_start::quit_no>(ops::quit_no),
        op<&menu_start::play_bg>(ops::play_bg),
        op<&menu_start::stop_bg>(ops::stop_bg),
        op<&menu_start::deactivate_bikes>(ops::deactivate_bikes),
        op<&menu_start::activate_bikes>(ops::activate_bikes),
        op<&menu_start::enable_sounds_of_bikes>(ops::enable_sounds_of_bikes),
        op<&menu_start::disable_sounds_of_bikes>(ops::disable_sounds_of_bikes),
    };
    return table;
}

// The back key is still read in the frame that ran start. With the menu's buttons up it closes
// open settings or else asks to quit, and with the quit dialog up it answers no. When neither
// group is active the press is ignored here.
void menu_start::update() {
    if (!initializer_) {
        initializer_ = true;
        start();
    }
    if (!world().input().back_pressed()) return;
    if (active(Start_cat)) {
        if (!settings_open_)
            quit();
        else
            CloseSetting();
    } else if (active(prev_cat)) {
        quit_no();
    }
}

void menu_start::start() {
    show(Start_bg, true);
    show(Start_cat, true);
    settings_open_ = false;
    SavedStore& store = world().store();
    // Nonzero means the music is off, so the off picture is the one shown.
    if (keys::read_int(store, keys::Music) != 0) {
        show(music_on, false);
        show(music_off, true);
    } else {
        show(music_on, true);
        show(music_off, false);
        // Only a menu opened while ist_time holds starts the music here. play_bg leaves a source
        // that is already playing alone, so a second request does not restart the clip.
        if (menu_initializer::ist_time(world())) play_bg();
    }
    bool sound_off_now = keys::read_int(store, keys::Sound) != 0;
    show(sound_on, !sound_off_now);
    show(sound_off, sound_off_now);
    activate_bikes();
}

// Works as a toggle: a press while the panel is open closes it and hides the banner. The play
// button and the share group make way for the panel until CloseSetting brings them back.
void menu_start::settings() {
    click();
    if (settings_open_) {
        CloseSetting();
        hide_banner();
        return;
    }
    settings_open_ = true;
    show(SettingPanel, true);
    show(ShareGrp, false);
    show(PlayBtn, false);
    // The panel slides in; leaving the menu winds the clip back.
    if (settings_panel)
        if (auto* a = settings_panel->get_component<Animation>()) {
            // close_settings_pallet leaves the clip at speed -1, so speed and position are both
            // set again before it plays forward.
            a->set_clip_speed("settings_pallet", 1);
            a->set_normalized_time("settings_pallet", 0);
            a->play("settings_pallet");
        }
}

void menu_start::CloseSetting() {
    click();
    settings_open_ = false;
    show(SettingPanel, false);
    show(ShareGrp, true);
    show(PlayBtn, true);
}

// Flips the saved switch and brings the pictures and the music in line with it. With 1 stored, the
// on picture appears, 0 is saved and the music plays.
void menu_start::music() {
    click();
    SavedStore& store = world().store();
    if (keys::read_int(store, keys::Music) != 0) {
        show(music_on, true);
        show(music_off, false);
        store.set_int(keys::Music, 0);
        play_bg();
    } else {
        show(music_on, false);
        show(music_off, true);
        store.set_int(keys::Music, 1);
        stop_bg();
    }
}

// Besides saving the switch, this enables or disables the bikes' own audio sources, which do not
// read the saved value themselves in this class.
void menu_start::sound() {
    SavedStore& store = world().store();
    if (keys::read_int(store, keys::Sound) != 0) {
        show(sound_on, true);
        show(sound_off, false);
        store.set_int(keys::Sound, 0);
        enable_sounds_of_bikes();
    } else {
        show(sound_on, false);
        show(sound_off, true);
        store.set_int(keys::Sound, 1);
        disable_sounds_of_bikes();
    }
    click();  // heard when the switch turns the sound on
}

void menu_start::share() {
    click();
    world().device().share(kShareTitle, store_page);
}

void menu_start::rate() {
    click();
    world().device().open_url(store_page);
}

void menu_start::more() {
    click();
    world().device().open_url(developer_page);
}

void menu_start::fb_like() {
    click();
    world().device().open_url(social_page);
}

// The shared way out to another screen. A null target opens nothing, but the menu is still hidden
// and reset.
void menu_start::leave(GameObject* to) {
    show(Start_cat, false);
    show(Start_bg, false);
    if (to) to->set_active(true);
    deactivate_bikes();
    close_settings_pallet();
    initializer_ = false;
}

void menu_start::move_to_next() {
    click();
    leave(next_bg.get());
}

void menu_start::daily_deals() {
    click();
    leave(daily_deals_cat.get());
}

// Plays the clip backwards by starting at its end, normalized time 1, with speed -1. The flag is
// cleared before the checks, so it is reset even when there is no panel or animation.
void menu_start::close_settings_pallet() {
    settings_open_ = false;
    if (!settings_panel) return;
    auto* a = settings_panel->get_component<Animation>();
    if (!a) return;
    a->set_normalized_time("settings_pallet", 1);
    a->set_clip_speed("settings_pallet", -1);
    a->play("settings_pallet");
}

// Start_bg stays active behind the dialog with its image faded to alpha 0.03. initializer_ is left
// set, so start does not run again and quit_no has to restore the menu itself.
void menu_start::quit() {
    click();
    show(Start_cat, false);
    tint_background(0.03f);
    deactivate_bikes();
    close_settings_pallet();
    show(prev_bg, true);
    show(prev_cat, true);
    hide_banner();
}

void menu_start::quit_no() {
    click();
    show(prev_bg, false);
    show(prev_cat, false);
    show(Start_cat, true);
    tint_background(1);
    activate_bikes();
    hide_banner();
}

void menu_start::quit_yes() {
    // What was saved reaches the disk before the program ends.
    world().store().flush();
    world().device().quit();
    world().set_quit_requested();
}

void menu_start::tint_background(float alpha) {
    if (!Start_bg) return;
    if (auto* image = Start_bg->get_component<UiImage>()) image->color = {0.5f, 0.5f, 0.5f, alpha};
}

void menu_start::click() {
    // Each press is heard, unless the sound effects are off.
    if (keys::read_int(world().store(), keys::Sound) != 0) return;
    if (auto* a = get_component<AudioSource>()) a->play_one_shot("click");
}

// The lookup by name is repeated on each call until it succeeds, then the handle is reused.
// Without an AdsManager nothing happens.
void menu_start::hide_banner() {
    if (!ads_)
        if (GameObject* o = world().find_any("AdsManager")) ads_ = o->get_component<AdsManager>();
    if (AdsManager* a = ads_.get()) a->hideBanner();
}

void menu_start::play_bg() {
    if (!music_obj) return;
    // The playing check keeps a repeated call from restarting the clip or recording a second
    // event.
    if (auto* a = music_obj->get_component<AudioSource>())
        if (!a->is_playing()) {
            a->play();
            world().event("menu_music").flag("on", true);
        }
}

void menu_start::stop_bg() {
    if (!music_obj) return;
    if (auto* a = music_obj->get_component<AudioSource>())
        if (a->is_playing()) {
            a->stop();
            world().event("menu_music").flag("on", false);
        }
}

// Each bike's audio source ends up disabled here, so a bike is silent until enable_sounds_of_bikes
// runs.
void menu_start::activate_bikes() {
    for (const Handle<GameObject>& b : bikes) {
        if (!b) continue;
        b->set_active(true);
        if (auto* c = b->get_component<set_texture_of_bike_and_deactive_when_anim_complete>())
            c->set_enabled(true);
        if (auto* a = b->get_component<AudioSource>()) a->set_enabled(false);
    }
}

void menu_start::deactivate_bikes() {
    for (const Handle<GameObject>& b : bikes) {
        if (!b) continue;
        // The riding component is stopped and its initialize flag cleared before the object goes
        // inactive; activate_bikes only enables the component again and leaves that flag alone.
        if (auto* c = b->get_component<set_texture_of_bike_and_deactive_when_anim_complete>()) {
            c->set_enabled(false);
            c->initialize = false;
            c->not_to_invoke();
        }
        b->set_active(false);
    }
}

void menu_start::set_bike_sounds(bool on) {
    for (const Handle<GameObject>& b : bikes)
        if (b)
            if (auto* a = b->get_component<AudioSource>()) a->set_enabled(on);
}

void menu_start::enable_sounds_of_bikes() {
    set_bike_sounds(true);
}

void menu_start::disable_sounds_of_bikes() {
    set_bike_sounds(false);
}

}  // namespace skv
