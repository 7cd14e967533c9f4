#include "platform/desktop_device.hpp"

#include <gtest/gtest.h>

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
    w.device().quit();
    EXPECT_TRUE(w.quit_requested());
    w.set_device(nullptr);
}

}  // namespace skv
