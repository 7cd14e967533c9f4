/*
 * Owns one SDL window and its GL context, from open to close, and remembers the windowed place and
 * size across fullscreen. A frame is drawn into the back buffer, may be copied out by read_pixels,
 * and is then shown by swap, in that order. The size queries give zeros and swap does nothing
 * while no window is open.
 */
#include "platform/sdl_window.hpp"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/gl_api.hpp"
#include "platform/leak_check_pause.hpp"

namespace skv {

SdlWindow::~SdlWindow() {
    close();
}

// Closes what was open before, so it can be called again for a new window; GL objects of the old
// context are lost with it. A failed context also takes the window down, leaving the object
// closed.
bool SdlWindow::open(const std::string& title, int width, int height, bool fullscreen, bool vsync,
                     std::string& error) {
    close();
    LeakCheckPause pause;  // the GL driver keeps what it loads for the life of the process
#ifdef __EMSCRIPTEN__
    // WebGL 2: OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    width = width > 0 ? width : 1280;
    height = height > 0 ? height : 720;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    // Adaptive vsync where offered, else plain; off when asked.
    if (vsync) {
        // SDL returns nonzero when the driver refuses adaptive vsync (-1), and only then is plain
        // vsync (1) tried.
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    // Reset before the call below: set_fullscreen returns early when the state already matches,
    // and a value left from an earlier window would make it skip the switch.
    fullscreen_ = false;
    windowed_w_ = width;
    windowed_h_ = height;
    SDL_GetWindowPosition(window_, &windowed_x_, &windowed_y_);
    if (fullscreen) set_fullscreen(true);
    return true;
}

// The context goes before the window it was made for. Nulling both pointers makes a second call
// harmless, as when the destructor follows an explicit close.
void SdlWindow::close() {
    LeakCheckPause pause;
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
}

void SdlWindow::toggle_fullscreen() {
    if (window_) set_fullscreen(!fullscreen_);
}

// Needs an open window, which both callers make sure of.
void SdlWindow::set_fullscreen(bool on) {
    if (on == fullscreen_) return;
    if (on) {
        // Saved before the switch, since afterwards SDL would report the fullscreen place and
        // size.
        SDL_GetWindowPosition(window_, &windowed_x_, &windowed_y_);
        SDL_GetWindowSize(window_, &windowed_w_, &windowed_h_);
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, windowed_w_, windowed_h_);
        SDL_SetWindowPosition(window_, windowed_x_, windowed_y_);
    }
    fullscreen_ = on;
}

// While windowed, the live size replaces the stored one, which misses any resizing by the user
// since it was saved.
void SdlWindow::windowed_size(int& w, int& h) const {
    w = windowed_w_;
    h = windowed_h_;
    if (window_ && !fullscreen_) SDL_GetWindowSize(window_, &w, &h);
}

// On failure w and h keep the caller's values.
bool SdlWindow::usable_area(int& w, int& h) {
    SDL_Rect r{};
    if (SDL_GetNumVideoDisplays() < 1 || SDL_GetDisplayUsableBounds(0, &r) != 0 || r.w <= 0 ||
        r.h <= 0)
        return false;
    w = r.w;
    h = r.h;
    return true;
}

void SdlWindow::drawable_size(int& w, int& h) const {
    w = h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
}

void SdlWindow::window_size(int& w, int& h) const {
    w = h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
}

void SdlWindow::swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void SdlWindow::read_pixels(int w, int h, std::vector<uint8_t>& rgba) const {
    rgba.assign(size_t(w) * size_t(h) * 4, 0);
    if (w <= 0 || h <= 0) return;
    // Rows are packed without padding, because the flip below steps by exactly w * 4 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The back buffer's content is undefined after a swap, so the read has to come before it.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // OpenGL reads bottom up.
    const size_t row = size_t(w) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from both ends towards the middle. With h = 5, rows 0 and 4 then 1 and 3 trade
    // places, and row 2 stays.
    for (int y = 0; y < h / 2; ++y) {
        uint8_t* a = &rgba[size_t(y) * row];
        uint8_t* b = &rgba[size_t(h - 1 - y) * row];
        std::copy(a, a + row, tmp.begin());
        std::copy(b, b + row, a);
        std::copy(tmp.begin(), tmp.end(), b);
    }
    // The window has no use for alpha; a picture of it is opaque.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

// SDL numbers windows from 1, so 0 can stand for no window.
uint32_t SdlWindow::id() const {
    return window_ ? SDL_GetWindowID(window_) : 0;
}

}  // namespace skv
