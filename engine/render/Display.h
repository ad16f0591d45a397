#pragma once
// Where frames are drawn: a real SDL window opened by the platform (resizable, F11 for
// desktop full-screen, HiDPI-aware, letterboxed to the canvas aspect) or a headless memory surface
// drawn by SDL's software renderer, which needs no display. The same Painter calls work on both.
//
// Per frame: BeginFrame; through GetPainter() the world, the canvases, Bloom::Apply,
// DrawFadeOverlay and last the BusySpinner; optionally SaveScreenshot; then Present.
// A frame that began nothing presents nothing: the screen keeps what it shows, unless the
// window system lost it (an expose, a resize, a render reset), which NeedsRedraw tells.

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Letterbox.h"
#include "engine/render/Painter.h"

namespace engine::render {

class Display {
  public:
    static std::unique_ptr<Display> CreateHeadless(Size canvas = {540, 960});
    // Draws into a window the platform opened (engine/platform), taking it, its renderer and
    // the video subsystem over.
    static std::unique_ptr<Display> ForWindow(SDL_Window* window, SDL_Renderer* renderer,
                                              Size aspect);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool IsHeadless() const { return window_ == nullptr; }
    SDL_Renderer* Renderer() const { return renderer_; }
    SDL_Window* Window() const { return window_; }

    // Handles resize, the F11 toggle and render resets; returns true when the event was
    // the display's own.
    bool HandleEvent(const SDL_Event& event);
    // Render resets so far (SDL_RENDER_TARGETS_RESET, SDL_RENDER_DEVICE_RESET): after one,
    // textures made before may show nothing, so whoever keeps textures makes them again.
    int DeviceResets() const { return deviceResets_; }
    void ToggleFullscreen();
    // Fills the screen or goes back to the window as it was. Without a window manager
    // (bare X) the window itself is moved and sized over the screen, since nobody would
    // honour a full-screen request and the picture would fill only part of it.
    void SetFullscreen(bool on);
    bool IsFullscreen() const;

    const Letterbox& Layout() const { return layout_; }
    Size CanvasSize() const { return layout_.CanvasSize(); }
    Vector2 WindowToCanvas(float x, float y) const { return layout_.WindowToCanvas(x, y); }

    // Clears the output (bars black), points drawing at the canvas and clears it; only the
    // bars when the canvas is `covered` (the frame paints every pixel of it over anyway).
    void BeginFrame(Color background = {0, 0, 0, 1}, bool covered = false);
    // Painters of one frame share its signature, which BeginFrame starts afresh.
    Painter GetPainter() { return Painter(renderer_, CanvasSize(), &signature_); }
    // Writes the canvas as drawn so far as a PNG; call before Present. Throws on failure.
    void SaveScreenshot(const std::string& path) const;
    // Shows the frame begun since the last Present; nothing when none was.
    void Present();
    // Whether the screen lost what was presented last, so the next frame must be drawn
    // whatever it shows.
    bool NeedsRedraw() const { return needsRedraw_; }
    // Frames presented so far.
    int Presents() const { return presents_; }

  private:
    Display() = default;
    void UpdateLayout();

    Size aspect_{540, 960};
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless target
    SDL_Renderer* renderer_ = nullptr;
    bool ownsVideo_ = false;
    bool coversScreen_ = false;  // full screen by the window's own geometry
    SDL_Rect windowed_{};        // where the window was before it covered the screen
    Letterbox layout_;
    FrameSignature signature_;
    int deviceResets_ = 0;
    bool begun_ = false;
    bool needsRedraw_ = true;
    int presents_ = 0;
};

}  // namespace engine::render
