// Where a finished frame is shown: the window's buffer swap. The renderer's present() is the one
// place a frame is shown, once per displayed frame; behind this seam a test counts the swaps.
#pragma once

namespace st {

class FrameSwap {
public:
    virtual ~FrameSwap() = default;
    /// Shows the frame just drawn (with vsync, waits for the display's next refresh).
    virtual void swap() = 0;
};

}  // namespace st
