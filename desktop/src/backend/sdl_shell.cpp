// The OpenGL renderers on SDL2: glow (desktop OpenGL 3.3 core through GLX)
// and gl (OpenGL ES 3 through EGL), each with the toolkit's OpenGL 3 back
// end, and the event loop that draws a frame when something happened.
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <SDL.h>

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "desktop/src/app/data.hpp"
#include "desktop/src/app/log.hpp"
#include "desktop/src/backend/window_icon.hpp"
#include "desktop/src/window/app.hpp"
#include "desktop/src/backend/gles3_backend.hpp"
#include "desktop/src/backend/sdl_loop.hpp"
#include "desktop/src/backend/renderers.hpp"

namespace desk {

namespace {

// Opens a window with an OpenGL context and runs the program in it until it closes or fails.
// run_sdl_gl puts a Session on the stack, whose open() builds SDL, window, context, toolkit and
// app in that order, each needing the ones before it. The shared event loop then calls
// draw_frame(), which lays the app out and touches the screen only when the picture changed or was
// asked for. The app's textures come from SdlShell and use the same table of GL functions, so both
// must outlive them.
constexpr unsigned kGlTexture2d = 0x0DE1, kGlRgba = 0x1908, kGlUnsignedByte = 0x1401, kGlLinear = 0x2601,
                   kGlTexMinFilter = 0x2801, kGlTexMagFilter = 0x2800, kGlTexWrapS = 0x2802, kGlTexWrapT = 0x2803,
                   kGlClampToEdge = 0x812F, kGlColorBufferBit = 0x4000, kGlPackAlignment = 0x0D05,
                   kGlUnpackAlignment = 0x0CF5, kGlOutOfMemory = 0x0505, kGlContextLost = 0x0507;

// The few GL entry points the shell calls itself, from the context's loader.
struct GlFunctions {
    // Null until load() succeeds. The callers below don't check them: open() gives up before the
    // app exists when one is missing.
    void (*GenTextures)(int, unsigned*) = nullptr;
    void (*BindTexture)(unsigned, unsigned) = nullptr;
    void (*TexParameteri)(unsigned, unsigned, int) = nullptr;
    void (*TexImage2D)(unsigned, int, int, int, int, int, unsigned, unsigned, const void*) = nullptr;
    void (*DeleteTextures)(int, const unsigned*) = nullptr;
    void (*ReadPixels)(int, int, int, int, unsigned, unsigned, void*) = nullptr;
    void (*Viewport)(int, int, int, int) = nullptr;
    void (*ClearColor)(float, float, float, float) = nullptr;
    void (*Clear)(unsigned) = nullptr;
    void (*PixelStorei)(unsigned, int) = nullptr;
    unsigned (*GetError)() = nullptr;

    bool load() {
        // fn is a reference to the field, so the reference is stripped from its type to cast the
        // address to that field's own signature.
        auto get = [](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_GL_GetProcAddress(name));
            return fn != nullptr;
        };
        return get(GenTextures, "glGenTextures") && get(BindTexture, "glBindTexture") &&
               get(TexParameteri, "glTexParameteri") && get(TexImage2D, "glTexImage2D") &&
               get(DeleteTextures, "glDeleteTextures") && get(ReadPixels, "glReadPixels") &&
               get(Viewport, "glViewport") && get(ClearColor, "glClearColor") && get(Clear, "glClear") &&
               get(PixelStorei, "glPixelStorei") && get(GetError, "glGetError");
    }
};

// Owns one GL texture name and deletes it, so it must die while the context is current. It keeps a
// reference to the shell's function table, not a copy.
class GlTexture : public Texture {
public:
    GlTexture(const GlFunctions& gl, unsigned name) : gl_(gl), name_(name) {}
    ~GlTexture() override { gl_.DeleteTextures(1, &name_); }
    // The name travels as a pointer value (name 7 becomes address 7) and is never dereferenced;
    // the toolkit's back end turns it back into a number to bind it.
    void* id() const override { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(name_)); }

private:
    const GlFunctions& gl_;
    unsigned name_;
};

struct SdlShell : SdlShellBase {
    GlFunctions gl;

    // rgba holds width * height * 4 bytes, top to bottom as the caller has them, with no padding
    // between rows.
    std::shared_ptr<Texture> make_texture(const std::string&, int width, int height,
                                          const std::uint8_t* rgba) override {
        unsigned name = 0;
        gl.GenTextures(1, &name);
        gl.BindTexture(kGlTexture2d, name);
        // Only level 0 is uploaded. GL's default minifying filter wants mipmaps, and without them
        // the texture would be incomplete and not show its picture.
        gl.TexParameteri(kGlTexture2d, kGlTexMinFilter, kGlLinear);
        gl.TexParameteri(kGlTexture2d, kGlTexMagFilter, kGlLinear);
        gl.TexParameteri(kGlTexture2d, kGlTexWrapS, kGlClampToEdge);
        gl.TexParameteri(kGlTexture2d, kGlTexWrapT, kGlClampToEdge);
        // Rows are read as tightly packed whatever was set before: with an alignment of 8, a
        // picture 3 pixels wide would be read at 16 bytes a row instead of 12.
        gl.PixelStorei(kGlUnpackAlignment, 1);
        gl.TexImage2D(kGlTexture2d, 0, kGlRgba, width, height, 0, kGlRgba, kGlUnsignedByte, rgba);
        // GL may give a deleted texture's name to a new one, leaving the draw data the same; the
        // tracked wrapper's count still tells the present gate that something changed.
        return tracked(std::make_shared<GlTexture>(gl, name));
    }
};

// Everything one try owns, released in reverse order whatever ends the try.
struct Session {
    bool es = false;
    bool sdl = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Each flag is set only once its step has succeeded, so the destructor undoes just what open()
    // reached.
    bool imgui = false, platform = false, renderer = false;
    SdlShell shell;
    std::unique_ptr<DesktopApp> app;

    ~Session() {
        app.reset();  // its textures go while the context is current
        if (renderer) es ? QvGles3_Shutdown() : ImGui_ImplOpenGL3_Shutdown();
        if (platform) ImGui_ImplSDL2_Shutdown();
        if (imgui) ImGui::DestroyContext();
        if (context != nullptr) SDL_GL_DeleteContext(context);
        if (window != nullptr) SDL_DestroyWindow(window);
        // A waker can be held longer than the session. stop() takes its lock, so a repaint under
        // way finishes its push before SDL_Quit, and later ones do nothing.
        if (shell.wake) shell.wake->stop();
        if (sdl) SDL_Quit();
    }

    std::string sdl_error(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

    // Returns at the first step that fails and cleans up nothing itself: the destructor does that.
    std::optional<std::string> open(const LaunchSettings& settings, RendererCode code) {
        es = code == kGl;
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, es ? "1" : "0");
        ::setenv("SDL_VIDEO_X11_WMCLASS", app_id().c_str(), 0);
        if (std::optional<std::string> error = start_sdl_video(shell)) return error;
        sdl = true;
        // SDL picks the window's pixel format from these attributes, so they must be set before
        // the window is created.
        if (es) {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        } else {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        }
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        if (std::optional<std::string> error = create_sdl_window(shell, settings, SDL_WINDOW_OPENGL)) return error;
        window = shell.window;
        set_window_icon(window);
        context = SDL_GL_CreateContext(window);
        if (context == nullptr) return sdl_error(es ? "no OpenGL ES 3 context" : "no OpenGL 3.3 core context");
        if (SDL_GL_MakeCurrent(window, context) != 0) return sdl_error("the OpenGL context cannot be made current");
        // Swaps wait for the display's refresh. The result is ignored: a driver that refuses can
        // still draw.
        SDL_GL_SetSwapInterval(1);
        if (!shell.gl.load()) return std::string("the OpenGL library lacks basic entry points");

        // Needs the window and the zoom set with it, to bake the fonts, and must precede both back
        // ends, which store their state in this context.
        create_toolkit_context(shell);
        imgui = true;
        platform = ImGui_ImplSDL2_InitForOpenGL(window, context);
        if (!platform) return std::string("the toolkit's SDL layer did not start");
        renderer = es ? QvGles3_Init("#version 300 es") : ImGui_ImplOpenGL3_Init("#version 330 core");
        if (!renderer) return std::string("the toolkit's OpenGL layer did not start");
        app = make_app(shell, settings, code);
        return std::nullopt;
    }

    std::optional<std::string> draw_frame() {
        es ? QvGles3_NewFrame() : ImGui_ImplOpenGL3_NewFrame();
        std::optional<ImVec4> laid_out = lay_out_frame(shell, *app);
        // Nothing is drawn or swapped, and the screen keeps its last frame. A requested picture
        // forces the frame through, so it is never lost here.
        if (!laid_out) return std::nullopt;
        const ImVec4 clear = *laid_out;
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        const GlFunctions& gl = shell.gl;
        gl.Viewport(0, 0, w, h);
        gl.ClearColor(clear.x, clear.y, clear.z, 1.0f);
        gl.Clear(kGlColorBufferBit);
        es ? QvGles3_RenderDrawData(ImGui::GetDrawData()) : ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        // Read before the swap, after which the back buffer's content is undefined.
        if (shell.picture_requested) {
            shell.picture_requested = false;
            // OpenGL reads rows from the bottom; the picture's rows run from the top.
            std::size_t row = static_cast<std::size_t>(std::max(w, 0)) * 4;
            std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(std::max(h, 0)));
            gl.PixelStorei(kGlPackAlignment, 1);
            gl.ReadPixels(0, 0, w, h, kGlRgba, kGlUnsignedByte, pixels.data());
            WindowPicture picture;
            picture.width = static_cast<std::uint32_t>(std::max(w, 0));
            picture.height = static_cast<std::uint32_t>(std::max(h, 0));
            picture.rgba.resize(pixels.size());
            // With 600 rows, row 0 is taken from row 599 and row 599 from row 0. A height of 0
            // skips the loop, so height - 1 is never computed.
            for (std::size_t y = 0; y < picture.height; ++y) {
                std::copy_n(pixels.data() + (picture.height - 1 - y) * row, row, picture.rgba.data() + y * row);
            }
            for (std::size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;  // the window is opaque
            app->picture = std::move(picture);
        }
        // Only these two errors end the try, before the swap; any other code is dropped.
        unsigned error = gl.GetError();
        if (error == kGlOutOfMemory || error == kGlContextLost) {
            char text[64];
            std::snprintf(text, sizeof text, "OpenGL error 0x%04x while drawing", error);
            return std::string(text);
        }
        SDL_GL_SwapWindow(window);
        return std::nullopt;
    }
};

}  // namespace

// The session outlives the loop and the lambda that refers to it, and every return tears it down.
// The error is a string of its own, so it survives SDL_Quit.
std::optional<std::string> run_sdl_gl(const LaunchSettings& settings, RendererCode code) {
    Session session;
    if (std::optional<std::string> error = session.open(settings, code)) return error;
    return run_event_loop(session.shell, *session.app, [&session] { return session.draw_frame(); });
}

}  // namespace desk
