// What identifies and describes this machine to the publisher's score server:
// the computer id kept in the registry, the processor speed count, the system
// description, the checksum of the program's own file, and the encoding every
// value of the registration form but one passes through.
#pragma once

#include "platform/machine.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace online {

// Kept apart from the game's settings: every program of the publisher shares it.
inline constexpr char ComputerIdKey[] = "SOFTWARE\\tol-var\\ComputerID";
inline constexpr char ComputerIdValue[] = "ID";

// The machine's GUID (Windows memory layout); all zeros until read or created.
using ComputerId = platform::GuidBytes;
ComputerId& computerId();

// Reads the id from the registry; creates and stores a new one when there is
// none (or the stored one is longer than 16 bytes). When the key cannot be
// opened, the id in memory stays as it is.
void ensureComputerId();

// The id as 36 upper-case hexadecimal digits and dashes, 8-4-4-4-12.
std::string formatComputerId();

// How many times the calendar clock can be read in the two seconds after a
// tick; 0 when the clock jumped. Busy-waits three to four seconds, or less
// when abort is set meanwhile (the count is then 0).
int measureCpuSpeed(const std::atomic<bool>* abort = nullptr);

// "CPU <processor> Ver <major>.<minor> Build <build>".
std::string describeSystem();

// CRC of the program's own file, with a register that starts at 0 and is not
// inverted at the end; 0 when the file cannot be read. Also counts the file's
// length, which executableFileLength() answers afterwards.
uint32_t checksumExecutable();
uint32_t executableFileLength();

// Each byte XORed with the program's 8-byte key and written as two upper-case
// hexadecimal digits.
std::string encodeField(const std::string& text);

} // namespace online
