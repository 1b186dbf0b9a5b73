// A private X display for benchmarks of the real window: the one in DISPLAY
// when there is one, else an Xvfb started for the run and stopped with it.
#pragma once

#include <string>
#include <sys/types.h>

namespace benchsupport {

class VirtualDisplay {
public:
    VirtualDisplay() = default;
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Leaves DISPLAY naming a display that answers; false when none can be had.
    bool ensure();
    const std::string& name() const { return name_; }

private:
    std::string name_;
    pid_t server_ = 0;
};

} // namespace benchsupport
