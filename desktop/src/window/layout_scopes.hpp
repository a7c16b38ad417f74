// Scoped changes of the current toolkit window for one block of items:
// a narrower available width, and text drawn by the toolkit's own widgets
// at a size and family of the text styles. Each restores what it changed.
#pragma once

#include "desktop/src/window/fonts.hpp"

namespace desk {

// Items that take "the available width" end `width` points right of the
// cursor while this lives.
class ScopedContentWidth {
public:
    explicit ScopedContentWidth(float width);
    ~ScopedContentWidth();
    ScopedContentWidth(const ScopedContentWidth&) = delete;
    ScopedContentWidth& operator=(const ScopedContentWidth&) = delete;

private:
    float saved_work_max_x_;
    float saved_content_max_x_;
};

// The toolkit's widgets draw their text in `family` at `size` points.
class ScopedFontSize {
public:
    ScopedFontSize(FontFamily family, float size);
    ~ScopedFontSize();
    ScopedFontSize(const ScopedFontSize&) = delete;
    ScopedFontSize& operator=(const ScopedFontSize&) = delete;

private:
    float saved_scale_;
};

}  // namespace desk
