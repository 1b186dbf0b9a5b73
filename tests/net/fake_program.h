// A fast headless machine whose program file is the three bytes "abc", so
// the checksum and length sent with a score are known.
#pragma once

#include "platform/headless/headless_machine.h"

#include <QTemporaryDir>
#include <cstdio>

namespace net_test {

inline void useFakeProgram(platform::HeadlessMachine& machine, const QTemporaryDir& dir)
{
    machine.moduleFile = (dir.path() + "/program").toStdString();
    FILE* f = std::fopen(machine.moduleFile.c_str(), "wb");
    std::fputs("abc", f);
    std::fclose(f);
    machine.readingsPerSecond = 20;
    platform::setMachine(&machine);
}

} // namespace net_test
