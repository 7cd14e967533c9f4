/*
 * Steps through the bikes one at a time, sells locked ones for saved cash and stores the chosen
 * one for the race. The first update after initializer is cleared runs start, which resets the
 * screen to bike 0; later updates watch for the back press. next_bike and prev_bike share bike_num
 * and flag_to_move_next_prev_model: a step lowers the flag, and delayed calls hide the old bike,
 * change the panel image and raise the flag again. Both next and back clear initializer, so the
 * screen starts afresh at its next update.
 */
#include "menus/bike_selection.hpp"

#include "common/animation.hpp"
#include "common/audio_source.hpp"
#include "common/mesh_renderer.hpp"
#include "common/ui_image.hpp"
#include "common/ui_text.hpp"
#include "common/world.hpp"
#include "menus/menu_setup.hpp"
#include "menus/menu_sound.hpp"
#include "progress/bike_table.hpp"
#include "progress/operation_names.hpp"
#include "progress/saved_keys.hpp"

namespace skv {

namespace {

constexpr float kStartClipTime = 1.66f;
constexpr float kPanelDelay = 0.5f;
constexpr float kMessageSeconds = 2;

void set_active(const Handle<GameObject>& h, bool on) {
    if (GameObject* o = h.get()) o->set_active(on);
}

// Puts texture i on the renderer of the child at path. An index outside the list, a missing child
// or a child without a renderer leaves the bike as it was.
void dress(GameObject& bike, std::string_view path, const std::vector<TextureRef>& textures,
           int i) {
    if (i < 0 || size_t(i) >= textures.size()) return;
    GameObject* o = bike.find(path);
    if (auto* r = o ? o->get_component<MeshRenderer>() : nullptr)
        r->material.main_texture = textures[size_t(i)];
}

}  // namespace

// The methods that this class schedules with invoke are listed here beside the button operations;
// a new delayed call needs its own entry.
OpTable model_selection::ops() const {
    static constexpr OpEntry table[] = {
        op<&model_selection::next_bike>(ops::next_bike),
        op<&model_selection::prev_bike>(ops::prev_bike),
        op<&model_selection::Purchase>(ops::Purchase),
        op<&model_selection::next>(ops::next),
        op<&model_selection::back>(ops::back),
        op<&model_selection::helper_btn>(ops::helper_btn),
        op<&model_selection::change_panel_image>(ops::change_panel_image),
        op<&model_selection::disable_prev_bike>(ops::disable_prev_bike),
        op<&model_selection::disable_next_bike>(ops::disable_next_bike),
        op<&model_selection::invert_flag>(ops::invert_flag),
        op<&model_selection::remove_text_from_message>(ops::remove_text_from_message),
        op<&model_selection::start>(ops::start),
        op<&model_selection::buy_or_play>(ops::buy_or_play),
        op<&model_selection::enable_disable_prev_next_bike_btns>(
            ops::enable_disable_prev_next_bike_btns),
    };
    return table;
}

int model_selection::price(int index) {
    return bikes::price(index);
}

// Index 0 has a price of 0, so its label borrows the price of index 4.
std::string model_selection::price_label(int index) {
    return std::to_string(price(index == 0 ? 4 : index)) + "$";
}

int model_selection::full_health(int index) {
    return bikes::full_health(index);
}

// Gives null both for an index outside the list and for a handle that resolves to nothing, so
// callers test the pointer alone.
GameObject* model_selection::bike(int i) const {
    return i >= 0 && size_t(i) < bikes.size() ? bikes[size_t(i)].get() : nullptr;
}

void model_selection::update() {
    if (!initializer) {
        start();
        return;  // the back press that opened this screen is not this screen's
    }
    if (world().input().back_pressed()) back();
}

// Shows bike i arriving by its slide clip; backwards plays the clip from its end.
void model_selection::enter(int i, std::string_view clip, bool backwards) {
    GameObject* b = bike(i);
    if (!b) return;
    b->set_active(true);
    // The bike's own audio source is switched off while it is on show here.
    if (auto* a = b->get_component<AudioSource>()) a->set_enabled(false);
    if (auto* anim = b->get_component<Animation>()) {
        anim->play(clip);
        // A backwards clip must begin at its end, 1, and run at speed -1; begun at 0 it would have
        // nothing left to play.
        anim->set_normalized_time(clip, backwards ? 1.0f : 0.0f);
        anim->set_clip_speed(clip, backwards ? -1.0f : 1.0f);
    }
    if (GameObject* h = b->find("heavy_menu"))
        if (auto* anim = h->get_component<Animation>()) {
            anim->play("start");
            // The inner model's clip is entered 1.66 seconds in, not at its beginning.
            anim->set_time("start", kStartClipTime);
        }
    dress(*b, "heavy_menu/bike_crb", bikes_texture, i);
    dress(*b, "heavy_menu/biker-v3", biker_texture, i);
}

void model_selection::start() {
    initializer = true;
    SavedStore& store = world().store();
    // Bike numbers in the store count from 1, so this marks index 0 as owned before anything reads
    // the mark.
    store.set_int(keys::player_unlocked(1), 1);
    set_active(Model_selection_bg, true);
    set_active(Model_selection_cat, true);
    if (!menu_initializer::ist_time(world()))
        if (GameObject* menu = prev_bg.get()) menu->send_message(ops::deactivate_bikes);
    // Index 0 is left out because enter activates it just below.
    for (int i = 1; i < int(bikes.size()); ++i)
        if (GameObject* b = bike(i)) b->set_active(false);
    enter(0, "move_right_to_center", false);
    flag_to_move_next_prev_model = true;
    bike_num = 0;
    enable_disable_prev_next_bike_btns();
    change_panel_image();
    if (UiText* s = score.get()) s->text = std::to_string(keys::read_int(store, keys::Score));
    // Bike 0 was marked as owned above, so the play button can be shown without asking
    // buy_or_play.
    set_active(play_btn, true);
    set_active(lock_panel, false);
}

// Hides the button that would step past either end: at index 0 only the next button shows, at the
// last index only the previous one.
void model_selection::enable_disable_prev_next_bike_btns() {
    set_active(prev_bike_btn, bike_num > 0);
    set_active(next_bike_btn, bike_num < kBikes - 1);
}

// Ignored while an earlier step is still running or at the last bike. The flag stays down until
// invert_flag, which keeps bike_num steady for the delayed calls that read it.
void model_selection::next_bike() {
    if (!flag_to_move_next_prev_model || bike_num >= kBikes - 1) return;
    flag_to_move_next_prev_model = false;
    // The delayed call reads bike_num when it fires, half a second on, and so picks the sprite of
    // the new bike although it is scheduled before the increment.
    invoke(ops::change_panel_image, kPanelDelay);
    if (GameObject* b = bike(bike_num))
        if (auto* anim = b->get_component<Animation>()) {
            anim->play("move_center_to_left");
            anim->set_normalized_time("move_center_to_left", 0);
            anim->set_clip_speed("move_center_to_left", 1);
            // This also fires after the increment, so bike_num - 1 is then the bike that slid out:
            // stepping from 1 to 2 hides index 1.
            invoke(ops::disable_prev_bike, anim->length("move_center_to_left"));
        }
    bike_num += 1;
    MenuSound::play(game_object(), MenuSound::click);
    enter(bike_num, "move_right_to_center", false);
    enable_disable_prev_next_bike_btns();
    float wait = 0;
    if (GameObject* b = bike(bike_num))
        if (auto* anim = b->get_component<Animation>()) wait = anim->length("move_center_to_left");
    invoke(ops::invert_flag, wait);
    buy_or_play();
}

// Mirrors next_bike by running the clips in reverse: the old bike goes from the centre back to the
// right, and the new one comes in from the left.
void model_selection::prev_bike() {
    if (!flag_to_move_next_prev_model || bike_num <= 0) return;
    flag_to_move_next_prev_model = false;
    invoke(ops::change_panel_image, kPanelDelay);
    if (GameObject* b = bike(bike_num))
        if (auto* anim = b->get_component<Animation>()) {
            anim->play("move_right_to_center");
            anim->set_normalized_time("move_right_to_center", 1);
            anim->set_clip_speed("move_right_to_center", -1);
            // By the time this fires bike_num has gone down, so bike_num + 1 is the bike that
            // left: stepping from 2 to 1 hides index 2.
            invoke(ops::disable_next_bike, anim->length("move_center_to_left"));
        }
    bike_num -= 1;
    MenuSound::play(game_object(), MenuSound::click);
    enter(bike_num, "move_center_to_left", true);
    enable_disable_prev_next_bike_btns();
    float wait = 0;
    if (GameObject* b = bike(bike_num))
        if (auto* anim = b->get_component<Animation>()) wait = anim->length("move_center_to_left");
    invoke(ops::invert_flag, wait);
    buy_or_play();
}

void model_selection::disable_prev_bike() {
    if (GameObject* b = bike(bike_num - 1)) b->set_active(false);
}

void model_selection::disable_next_bike() {
    if (GameObject* b = bike(bike_num + 1)) b->set_active(false);
}

void model_selection::invert_flag() {
    flag_to_move_next_prev_model = true;
}

// Without a sprite for bike_num the panel keeps the image it had.
void model_selection::change_panel_image() {
    GameObject* panel = bike_panel.get();
    GameObject* image = panel ? panel->find("Image") : nullptr;
    auto* img = image ? image->get_component<UiImage>() : nullptr;
    if (img && bike_num >= 0 && size_t(bike_num) < bikes_panel_sprites.size())
        img->sprite = bikes_panel_sprites[size_t(bike_num)];
}

void model_selection::remove_text_from_message() {
    if (UiText* m = message.get()) m->text.clear();
}

// Shows the play button for an owned bike, or for any bike in test mode; otherwise the lock panel
// with the price. The cash text is refreshed only on the locked path.
void model_selection::buy_or_play() {
    SavedStore& store = world().store();
    if (in_test_mode || keys::read_player_unlocked(store, bike_num + 1) != 0) {
        set_active(lock_panel, false);
        set_active(play_btn, true);
        return;
    }
    set_active(lock_panel, true);
    set_active(play_btn, false);
    if (UiText* s = score.get()) s->text = std::to_string(keys::read_int(store, keys::Score));
    if (UiText* p = purchase_txt.get()) p->text = price_label(bike_num);
}

void model_selection::show_message(std::string_view text) {
    if (UiText* m = message.get()) m->text = std::string(text);
    // Drops the clearing still pending from an earlier message. Without this, a message shown 1.5
    // seconds after another would vanish after half a second instead of two.
    cancel_invoke(ops::remove_text_from_message);
    invoke(ops::remove_text_from_message, kMessageSeconds);
}

// Buys the shown bike with the saved cash, records the outcome as an event and updates the screen
// to match.
void model_selection::Purchase() {
    SavedStore& store = world().store();
    const int p = price(bike_num);
    const int64_t cash = keys::read_int(store, keys::Score);
    const int bike_no = bike_num + 1;
    // An owned bike (the first, or one bought before) is never paid for twice.
    if (keys::read_player_unlocked(store, bike_no) != 0 || p == 0) {
        buy_or_play();
        return;
    }
    // The cash must exceed the price, so at least 1 is left: at a price of 500, 500 is refused and
    // 501 leaves 1. Widening to 64 bits keeps the addition from overflowing.
    if (cash < int64_t(p) + 1) {
        MenuSound::play(game_object(), MenuSound::denied);
        world()
            .event("purchase")
            .integer("bike", bike_no)
            .integer("price", p)
            .flag("bought", false)
            .integer("cash", cash);
        show_message("Not enough cash");
        return;
    }
    store.set_int(keys::Score, int32_t(cash - p));
    store.set_int(keys::player_unlocked(bike_no), 1);
    // Both the new balance and the ownership mark are written before this call.
    store.sync_frame();
    world()
        .event("purchase")
        .integer("bike", bike_no)
        .integer("price", p)
        .flag("bought", true)
        .integer("cash", cash - p);
    // Reads the mark just stored and swaps the lock panel for the play button. It returns before
    // its own cash text update, hence the separate one below.
    buy_or_play();
    if (UiText* s = score.get()) s->text = std::to_string(cash - p);
    show_message("Purchased");
    MenuSound::play(game_object(), MenuSound::coin);
}

// Stores the choice for the race: Player holds the number counted from 1, while full_health takes
// the index counted from 0. Index 2 is stored as player 3.
void model_selection::next() {
    if (GameObject* b = bike(bike_num)) b->set_active(false);
    set_active(Model_selection_bg, false);
    set_active(Model_selection_cat, false);
    SavedStore& store = world().store();
    store.set_int(keys::Player, bike_num + 1);
    store.set_int(keys::Health, full_health(bike_num));
    world()
        .event("bike_chosen")
        .integer("bike", bike_num + 1)
        .integer("health", full_health(bike_num));
    initializer = false;
    set_active(next_bg, true);
}

void model_selection::back() {
    set_active(Model_selection_bg, false);
    set_active(Model_selection_cat, false);
    initializer = false;
    set_active(prev_bg, true);
}

// Overwrites the four values whatever they held; the two counts are set to 10, not raised by 10.
void model_selection::helper_btn() {
    SavedStore& store = world().store();
    store.set_int(keys::play_help_boost_motion, 0);
    store.set_int(keys::play_help_slow_motion, 0);
    store.set_int(keys::slow_motion, 10);
    store.set_int(keys::boost_motion, 10);
}

}  // namespace skv
