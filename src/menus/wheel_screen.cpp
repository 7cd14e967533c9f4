/*
 * Runs the prize wheel screen. The first update after opening calls start; later ones keep the
 * chance label equal to the saved count and leave on the back key. rotate_wheel spends a chance
 * and hands a random speed to the wheel's own component, and it accepts no further spin while
 * wait_for_touch_again is set.
 */
#include "menus/wheel_screen.hpp"

#include <string>

#include "common/ui_text.hpp"
#include "common/world.hpp"
#include "menus/menu_sound.hpp"
#include "menus/wheel_spin.hpp"
#include "progress/operation_names.hpp"
#include "progress/saved_keys.hpp"
#include "race_flow/wheel_tick.hpp"

namespace skv {

namespace {

void set_active(const Handle<GameObject>& h, bool on) {
    if (GameObject* o = h.get()) o->set_active(on);
}

}  // namespace

void WheelTicking::set(GameObject* wheel, bool on) {
    if (!wheel) return;
    // Only switching on depends on the sound setting, so ticking under way can still be stopped
    // after the effects are turned off.
    if (on && keys::read_int(wheel->world().store(), keys::Sound) != 0) return;
    if (!looked_up_) {
        tick_ = wheel->get_component<play_tik_tik>();
        looked_up_ = true;
    }
    if (play_tik_tik* t = tick_.get()) t->set_play_tik_tik_sound(on ? 1 : 0);
}

OpTable daily_deal_handler::ops() const {
    static constexpr OpEntry table[] = {
        op<&daily_deal_handler::rotate_wheel>(ops::rotate_wheel),
        op<&daily_deal_handler::back_to_menu>(ops::back_to_menu),
        op<&daily_deal_handler::close_no_more_daily_deals>(ops::close_no_more_daily_deals),
        op<&daily_deal_handler::start>(ops::start),
        op<&daily_deal_handler::no_more_chances>(ops::no_more_chances),
    };
    return table;
}

void daily_deal_handler::update() {
    if (!initializer) {
        start();
        return;  // the back press that opened this screen is not this screen's
    }
    // A swipe or a won spin changes the count too: the label follows the store.
    int32_t chances = keys::read_int(world().store(), keys::daily_deals_chances);
    // Comparing with the last count shown avoids rewriting the text every frame.
    if (chances != shown_chances_)
        if (UiText* t = chances_remm.get()) {
            t->text = std::to_string(chances);
            shown_chances_ = chances;
        }
    if (world().input().back_pressed()) back_to_menu();
}

void daily_deal_handler::start() {
    initializer = true;
    int32_t chances = keys::read_int(world().store(), keys::daily_deals_chances);
    if (UiText* t = chances_remm.get()) t->text = std::to_string(chances);
    shown_chances_ = chances;
    if (chances != 0) {
        set_active(no_more_daily_deals, false);
        set_active(shine, true);
    } else {
        set_active(shine, false);
    }
}

void daily_deal_handler::rotate_wheel() {
    SavedStore& store = world().store();
    int32_t chances = keys::read_int(store, keys::daily_deals_chances);
    if (chances < 1) {
        MenuSound::play(game_object(), MenuSound::denied);
        no_more_chances();
        return;
    }
    if (!wait_for_touch_again) {
        wait_for_touch_again = true;
        int a = world().random().range_int(kSpeedMin, kSpeedMax);
        if (GameObject* w = wheel.get())
            if (auto* r = w->get_component<skv::rotate_wheel>()) {
                // The wheel gets the drawn number negated, while the event below records it as
                // drawn.
                r->rotation = float(-a);
                r->activate_transparent_image(float(-a));
            }
        chances -= 1;
        // The chance is saved as spent when the spin starts, so leaving the screen midway does not
        // give it back.
        store.set_int(keys::daily_deals_chances, chances);
        if (UiText* t = chances_remm.get()) t->text = std::to_string(chances);
        shown_chances_ = chances;
        world()
            .event("spin")
            .text("by", "button")
            .integer("speed", a)
            .integer("chances_left", chances);
        ticking_.set(wheel.get(), true);
        MenuSound::play(game_object(), MenuSound::click);
    }
    // After a spin the count is already reduced: from 3 it is 2 and the shine stays, from 2 it is
    // 1 and the shine goes.
    set_active(shine, chances >= 2);
}

void daily_deal_handler::no_more_chances() {
    set_active(shine, false);
    // The notice is held back while a spin is pending, even if that spin used the last chance.
    if (!wait_for_touch_again) set_active(no_more_daily_deals, true);
}

void daily_deal_handler::close_no_more_daily_deals() {
    set_active(no_more_daily_deals, false);
}

void daily_deal_handler::back_to_menu() {
    game_object().set_active(false);
    // Makes the next update after reopening run start again.
    initializer = false;
    set_active(prev_cat, true);
}

}  // namespace skv
