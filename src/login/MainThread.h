#pragma once

#include <QPointer>
#include <functional>

// Runs work on the main thread, which alone touches the window, and returns once it has run: true,
// or false when context had been destroyed by then and the work was skipped. Called on the main
// thread itself, it runs the work at once.
bool runOnMainThread(const QPointer<QObject>& context, const std::function<void()>& work);
