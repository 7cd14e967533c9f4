#pragma once
// A private virtual X display for drawing without a screen (tests, benchmarks, CI).

#include <string>

#include <sys/types.h>

namespace skv {

class XvfbServer {
  public:
    XvfbServer() = default;
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    static bool installed();
    // Makes sure a display is reachable: keeps DISPLAY when it is set, else starts one
    // server for the rest of the process. False, with the reason, when neither works.
    static bool ensure_display(std::string& why);
    // Starts Xvfb on a display number it picks itself and points DISPLAY at it.
    bool start(std::string& error, int width = 1920, int height = 1920);
    // Stops the server and puts DISPLAY back.
    void stop();
    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
    std::string old_display_;
    bool had_display_ = false;
};

}  // namespace skv
