/*
 * Owns the SDL renderer with its window or memory surface and frames the drawing done on it. Both
 * factories end in UpdateLayout, which stores the letterboxed canvas that BeginFrame sets as the
 * viewport and the coordinate mapping reads. Resizes and full-screen changes refresh that layout
 * and raise needsRedraw_, which the next BeginFrame clears. Present acts only after a BeginFrame,
 * linked by begun_. SDL failures in set-up, layout and screenshots throw, while a failed
 * full-screen change is only logged.
 */
#include "engine/render/Display.h"

#include <SDL_image.h>
#include <SDL_syswm.h>

#ifdef ENGINE_HAS_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include <stdexcept>

#include "engine/core/Log.h"

namespace engine::render {

namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error("Display: " + what + ": " + SDL_GetError());
}

// A running window manager announces itself on the root window (EWMH); elsewhere than
// under X the platform always has one.
bool HasWindowManager(SDL_Window* window) {
#ifdef ENGINE_HAS_X11
    SDL_SysWMinfo info;
    // SDL fills info only when its version is set first. A failed query or a subsystem other than
    // X11 counts as managed, so SetFullscreen takes SDL's own route.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return true;
    ::Display* x = info.info.x11.display;
    // True means only if it exists: the lookup yields None when the X server does not know the
    // name, which settles the answer without a read.
    const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // A missing property still returns Success, but with type None and count 0, so the status
    // alone proves nothing and all three are tested below.
    const int status = XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &count, &after, &data);
    if (data)
        XFree(data);
    return status == Success && type == XA_WINDOW && count == 1;
#else
    (void)window;
    return true;
#endif
}

}  // namespace

std::unique_ptr<Display> Display::CreateHeadless(Size canvas) {
    if (canvas.w <= 0 || canvas.h <= 0) {
        throw std::invalid_argument("Display: headless canvas size must be positive");
    }
    // The canvas serves as both surface size and aspect, so Fit finds no bars: 540x960 gives a
    // canvas of 540x960 at (0, 0). If a step throws, the destructor releases what was made so far.
    std::unique_ptr<Display> display(new Display());
    display->aspect_ = canvas;
    display->surface_ =
        SDL_CreateRGBSurfaceWithFormat(0, canvas.w, canvas.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (display->surface_ == nullptr)
        Fail("SDL_CreateRGBSurfaceWithFormat");
    display->renderer_ = SDL_CreateSoftwareRenderer(display->surface_);
    if (display->renderer_ == nullptr)
        Fail("SDL_CreateSoftwareRenderer");
    display->UpdateLayout();
    return display;
}

std::unique_ptr<Display> Display::ForWindow(SDL_Window* window, SDL_Renderer* renderer,
                                            Size aspect) {
    std::unique_ptr<Display> display(new Display());
    display->aspect_ = aspect;
    display->window_ = window;
    display->renderer_ = renderer;
    display->ownsVideo_ = true;
    display->UpdateLayout();
    return display;
}

Display::~Display() {
    // The renderer goes first because it draws into the window or surface, and the video subsystem
    // last because the window belongs to it.
    if (renderer_ != nullptr)
        SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr)
        SDL_DestroyWindow(window_);
    if (surface_ != nullptr)
        SDL_FreeSurface(surface_);
    if (ownsVideo_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Display::UpdateLayout() {
    Size output;
    if (SDL_GetRendererOutputSize(renderer_, &output.w, &output.h) != 0) {
        Fail("SDL_GetRendererOutputSize");
    }
    // Headless, points and pixels are the same, so the density becomes 1.
    Size window = output;
    if (window_ != nullptr)
        SDL_GetWindowSize(window_, &window.w, &window.h);
    if (output.w <= 0 || output.h <= 0 || window.w <= 0 || window.h <= 0) {
        return;  // minimised: keep the last layout
    }
    layout_ = Letterbox::Fit(window, output, aspect_);
}

bool Display::HandleEvent(const SDL_Event& event) {
    // Tested before the window check so that a headless display counts resets too.
    if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
        ++deviceResets_;
        needsRedraw_ = true;
        Log::Info(event.type == SDL_RENDER_DEVICE_RESET
                      ? "Display: the render device was reset; textures are made again"
                      : "Display: render targets were reset; textures are made again");
        return true;
    }
    if (window_ == nullptr)
        return false;
    const bool ours =
        event.type == SDL_WINDOWEVENT && event.window.windowID == SDL_GetWindowID(window_);
    if (ours && (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                 event.window.event == SDL_WINDOWEVENT_RESIZED)) {
        needsRedraw_ = true;
        UpdateLayout();
        return true;
    }
    // Uncovered or shown again: the window system may have dropped its pixels. The
    // lifecycle hears of these too.
    if (ours && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 event.window.event == SDL_WINDOWEVENT_SHOWN ||
                 event.window.event == SDL_WINDOWEVENT_RESTORED)) {
        needsRedraw_ = true;
        return false;
    }
    // Key repeats are ignored, so holding F11 toggles once.
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0) {
        ToggleFullscreen();
        return true;
    }
    return false;
}

bool Display::IsFullscreen() const {
    // SDL's flag knows nothing of a window merely sized over the screen, so coversScreen_ is asked
    // as well.
    return window_ != nullptr &&
           (coversScreen_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0);
}

void Display::ToggleFullscreen() {
    SetFullscreen(!IsFullscreen());
}

void Display::SetFullscreen(bool on) {
    if (window_ == nullptr || on == IsFullscreen())
        return;
    // SDL's route serves entering under a window manager and leaving again. coversScreen_ is
    // tested first so that a window stretched by hand is also restored by hand, even if a window
    // manager has started since.
    if (!coversScreen_ && (HasWindowManager(window_) || !on)) {
        if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
            engine::Log::Error(std::string("Display: full-screen toggle failed: ") +
                               SDL_GetError());
    } else if (on) {
        SDL_Rect screen;
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &screen) != 0) {
            engine::Log::Error(std::string("Display: no screen size: ") + SDL_GetError());
            return;
        }
        // The old geometry must be read before the calls below overwrite it; the last branch puts
        // it back.
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, screen.x, screen.y);
        SDL_SetWindowSize(window_, screen.w, screen.h);
        coversScreen_ = true;
    } else {
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        coversScreen_ = false;
    }
    needsRedraw_ = true;
    UpdateLayout();
}

void Display::BeginFrame(Color background, bool covered) {
    signature_.Reset();
    begun_ = true;
    // Cleared at the start, so a reset or resize handled before Present still asks for another
    // frame.
    needsRedraw_ = false;
    SDL_RenderSetViewport(renderer_, nullptr);
    Size output;
    const SDL_Rect& canvas = layout_.CanvasRect();
    // A failed size query counts as having bars, so the clear still happens. With the canvas equal
    // to the output, say 1080x1920 at (0, 0), and covered set, both clears are skipped.
    const bool bars = SDL_GetRendererOutputSize(renderer_, &output.w, &output.h) != 0 ||
                      canvas.x != 0 || canvas.y != 0 || output != Size{canvas.w, canvas.h};
    if (!covered || bars) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    if (SDL_RenderSetViewport(renderer_, &canvas) != 0) {
        Fail("SDL_RenderSetViewport");
    }
    if (!covered)
        GetPainter().Clear(background);
}

void Display::SaveScreenshot(const std::string& path) const {
    const Size size = CanvasSize();
    SDL_Surface* shot =
        SDL_CreateRGBSurfaceWithFormat(0, size.w, size.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (shot == nullptr)
        Fail("screenshot '" + path + "': SDL_CreateRGBSurfaceWithFormat");
    // Reads the viewport, which is the canvas without its bars.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                             shot->pitch) != 0) {
        SDL_FreeSurface(shot);
        Fail("screenshot '" + path + "': SDL_RenderReadPixels");
    }
    const int saved = IMG_SavePNG(shot, path.c_str());
    // Freed before the result is tested, because Fail throws and would leak it.
    SDL_FreeSurface(shot);
    if (saved != 0)
        Fail("screenshot '" + path + "': IMG_SavePNG");
}

void Display::Present() {
    if (!begun_)
        return;
    begun_ = false;
    ++presents_;
    SDL_RenderPresent(renderer_);
}

}  // namespace engine::render
