#pragma once
// The bike selection screen: five bikes stepped through with sliding entries, bought with
// the cash earned and chosen for the next race.

#include <string>
#include <vector>

#include "common/component.hpp"
#include "common/game_object.hpp"
#include "common/mesh_data.hpp"
#include "progress/bike_table.hpp"

namespace skv {

class UiText;

class model_selection : public Component {
  public:
    static constexpr int kBikes = bikes::count;
    // Price of the bike at an index (0 for the first, which is always owned).
    static int price(int index);
    // The lock panel's price label of an index.
    static std::string price_label(int index);
    // The full health stored for a bike index: 8 for index 2, 10 for index 4, else 6.
    static int full_health(int index);

    Handle<GameObject> Model_selection_bg, Model_selection_cat;
    Handle<GameObject> next_bg;  // the level selection
    Handle<GameObject> prev_bg;  // the main menu
    Handle<UiText> score;
    std::vector<Handle<GameObject>> bikes;
    std::vector<TextureRef> biker_texture, bikes_texture;
    Handle<GameObject> bike_panel;
    std::vector<TextureRef> bikes_panel_sprites;
    Handle<GameObject> next_bike_btn, prev_bike_btn, play_btn;
    Handle<UiText> purchase_txt;
    Handle<GameObject> lock_panel;
    Handle<UiText> message;
    bool in_test_mode = false;

    // Button operations.
    void next_bike();
    void prev_bike();
    void Purchase();
    void next();
    void back();
    void helper_btn();
    // Delayed-call targets.
    void change_panel_image();
    void disable_prev_bike();
    void disable_next_bike();
    void invert_flag();
    void remove_text_from_message();
    // Internal steps.
    void start();
    void buy_or_play();
    void enable_disable_prev_next_bike_btns();

    void update() override;
    OpTable ops() const override;

    int current_bike() const { return bike_num; }
    bool opened() const { return initializer; }

  private:
    GameObject* bike(int i) const;
    void enter(int i, std::string_view clip, bool backwards);
    void show_message(std::string_view text);

    int bike_num = 0;
    bool flag_to_move_next_prev_model = false;
    bool initializer = false;
};

}  // namespace skv
