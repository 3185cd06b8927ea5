#pragma once

#include <cstdint>
#include <functional>

class QWidget;

namespace bench {

// Calls done once, when the window's first complete frame is out: the window has been painted and
// then has not been painted again for a while (kSettled in FirstPaint.cpp), so its pixels have
// stopped changing. done gets the moment (monotonicNs) the last of those paintings had been handed
// to the platform: a window that is shown first and filled a moment later counts until it is
// filled. Install it before the window is shown.
void whenFirstFrameComplete(QWidget* window, std::function<void(int64_t endNs)> done);

}  // namespace bench
