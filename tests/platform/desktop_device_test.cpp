/*
 * Exercises the desktop device the way the game reaches it, by calls through the World it is
 * installed in. Each test builds a world, an overlay and a device, then reads the effects back
 * from the overlay, log, event lines, store or quit flag. The world is declared first and so
 * outlives the rest, which is why each test sets its pointers back to null before the locals go.
 */
#include "platform/desktop_device.hpp"

#include <gtest/gtest.h>

#include "common/memory_store.hpp"
#include "common/world.hpp"
#include "platform/notice_overlay.hpp"

namespace skv {

TEST(DesktopDevice, NoticesShowOnScreenAndVibrationWithoutAPadIsHarmless) {
    World w;
    NoticeOverlay overlay;
    DesktopDevice device(w, overlay);
    w.set_device(&device);
    w.device().notice("Saving works again");
    EXPECT_TRUE(overlay.showing());
    EXPECT_EQ(device.rumble(100), 0);  // the gamepad layer is not started here
    w.device().vibrate(100);
    // Quitting leaves a request in the world that is read afterwards; it doesn't end the process.
    w.device().quit();
    EXPECT_TRUE(w.quit_requested());
    w.set_device(nullptr);
}

}  // namespace skv

namespace skv {

TEST(DesktopDevice, RefusesAddressesThatAreNotWebAddressesAndReportsTheDateItIsGiven) {
    World w;
    NoticeOverlay overlay;
    DesktopDevice device(w, overlay);
    w.set_device(&device);
    // Turned on before the calls because the last check on them reads the event lines.
    w.events().set_enabled(true);
    // Refused before the system's opener is asked: nothing leaves the game.
    w.device().open_url("file:///etc/passwd");
    w.device().open_url("-help");
    EXPECT_TRUE(w.log().contains("refused to open 'file:///etc/passwd'"));
    EXPECT_TRUE(w.log().contains("refused to open '-help'"));
    EXPECT_EQ(w.events().lines().find("\"opened\":true"), std::string::npos);

    LocalDate fixed;
    fixed.year = 2027;
    fixed.month = 3;
    fixed.day = 5;
    device.set_local_date(fixed);
    EXPECT_EQ(w.device().local_date().day, 5);
    EXPECT_EQ(w.device().local_date().year, 2027);
    // Without a fixed date the device reports the current one, so only loose bounds can be
    // checked.
    device.set_local_date(std::nullopt);
    LocalDate now = w.device().local_date();
    EXPECT_GE(now.year, 2024);
    EXPECT_TRUE(now.day >= 1 && now.day <= 31);
    w.set_device(nullptr);
}

TEST(DesktopDevice, QuitSavesWhatIsPendingFirst) {
    World w;
    MemoryStore store;
    w.set_store(&store);
    NoticeOverlay overlay;
    DesktopDevice device(w, overlay);
    w.set_device(&device);
    w.device().quit();
    // Exactly one flush: quitting must save, and not repeat it.
    EXPECT_EQ(store.flush_count(), 1);
    EXPECT_TRUE(w.quit_requested());
    w.set_device(nullptr);
    w.set_store(nullptr);
}

}  // namespace skv

#include <SDL2/SDL.h>

#include "platform/leak_check_pause.hpp"
#include "platform_support/render_test_support.hpp"

namespace skv {

TEST(DesktopDevice, ShareCopiesTheTextToTheClipboardAndSaysSo) {
    std::string why;
    if (!test::ensure_display(why)) GTEST_SKIP() << why;
    {
        LeakCheckPause pause;  // D-Bus keeps what the video set-up loads
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    {
        // This scope destroys the device and overlay before the video subsystem is shut down
        // below.
        World w;
        NoticeOverlay overlay;
        DesktopDevice device(w, overlay);
        w.set_device(&device);
        w.events().set_enabled(true);
        w.device().share("Skarvello", "https://store.skarvello.example/app/skarvello");
        char* text = SDL_GetClipboardText();
        ASSERT_NE(text, nullptr);
        // Only the address is copied, not the title. A failure here doesn't stop the test, so the
        // SDL string is still freed.
        EXPECT_STREQ(text, "https://store.skarvello.example/app/skarvello");
        SDL_free(text);
        EXPECT_TRUE(overlay.showing());
        EXPECT_NE(
            w.events().lines().find("\"type\":\"notice\",\"text\":\"Copied to the clipboard\""),
            std::string::npos)
            << w.events().lines();
        w.set_device(nullptr);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace skv
