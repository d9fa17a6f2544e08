// Writes one key of an INI file over and over until it is killed (for the kill test); says on
// standard output when each write begins and when it ends, so that the test kills inside one.
#include "framework/core/IniFile.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TIniFile ini(QString::fromLocal8Bit(argv[1]));
    for (int i = 0;; ++i) {
        std::printf("inizio %d\n", i);
        std::fflush(stdout);
        ini.WriteString("CONFIG", "Contatore", QString::number(i));
        std::printf("fine %d\n", i);
        std::fflush(stdout);
    }
}
