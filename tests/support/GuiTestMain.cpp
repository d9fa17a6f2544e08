// main() of the GoogleTest binaries that show widgets: one QApplication, offscreen by default,
// the Italian locale's choice of language, and the shared image list, as the plug-in's load
// creates it.
#include "framework/ui/DataModuleQuenvar.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The windows' texts are asserted in Italian: a developer's English locale must not turn
    // them (the cases in English set their own).
    qunsetenv("LC_ALL");
    qunsetenv("LC_MESSAGES");
    qputenv("LANG", "C.UTF-8");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    CreateDataModuleQuenvar();
    const int result = RUN_ALL_TESTS();
    DestroyDataModuleQuenvar();
    return result;
}
