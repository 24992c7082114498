#pragma once

#include <cstdint>

// What the planted wininet.dll writes into the connection flags it is asked for.
constexpr uint32_t kPlantedWininetMark = 0x504c4e54;
