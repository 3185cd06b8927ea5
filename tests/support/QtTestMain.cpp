// The entry of test programs that need a Qt application: the window runs on Qt's offscreen
// platform. Started by a test to act as another user, the program runs that scenario instead of
// the tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "support/Unprivileged.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (const auto request = scenarioRequestIn(argc, argv)) {
        // The user changes before Qt starts any thread of its own.
        const bool became = request->become();
        QApplication application(argc, argv);
        return request->report(became);
    }
    testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
