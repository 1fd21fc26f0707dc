// Every test program needs a QApplication: widgets and the UI-thread bridge
// only work once it exists, and it must live on the main thread.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
