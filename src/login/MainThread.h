#pragma once

#include <functional>

// Runs work on the main thread, which alone touches the window, and returns once it has run. Called
// on the main thread itself, it runs the work at once.
void runOnMainThread(const std::function<void()>& work);
