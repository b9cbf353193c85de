// Shared main for the test binaries: a QApplication on the offscreen platform
// (or the X server given) in the program's locale, then every test.
#include "InterfaceLanguage.h"

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The program's locale, whatever the machine's: what the tests compare
    // is what the program writes and shows in it. Qt's own texts stay
    // untranslated here; the tests of the interface's language install them.
    QLocale::setDefault(vocab::InterfaceLocale());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
