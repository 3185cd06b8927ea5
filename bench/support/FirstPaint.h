#pragma once

#include <functional>

class QWidget;

namespace bench {

// Calls done once, as soon as the event loop has finished the first painting of window: every
// control of it has been drawn and the picture handed to the platform. Install it before the
// window is shown.
void whenFirstPainted(QWidget* window, std::function<void()> done);

}  // namespace bench
