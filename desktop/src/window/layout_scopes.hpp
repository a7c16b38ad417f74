// A scoped change of the current toolkit window for one block of items:
// a narrower available width, restored when the scope ends.
#pragma once

#include "desktop/src/app/fonts.hpp"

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


}  // namespace desk
