#pragma once
// While one lives, the leak checker of sanitizer builds ignores the allocations of this
// thread. System libraries (D-Bus, the GL driver, sound plug-ins) keep some memory for the
// life of the process and are unloaded at SDL_Quit; their set-up runs under one of these so
// that the leak checker keeps watching our own code. Does nothing in normal builds.

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define SKV_LEAK_CHECKER 1
#endif

namespace skv {

class LeakCheckPause {
  public:
    LeakCheckPause() {
#ifdef SKV_LEAK_CHECKER
        __lsan_disable();
#endif
    }
    ~LeakCheckPause() {
#ifdef SKV_LEAK_CHECKER
        __lsan_enable();
#endif
    }
    LeakCheckPause(const LeakCheckPause&) = delete;
    LeakCheckPause& operator=(const LeakCheckPause&) = delete;
};

}  // namespace skv
