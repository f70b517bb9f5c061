#pragma once

// The fractal's phases switch where cos(t/6) changes sign. Tests that hold a colour function to
// the right phase on either side of a switch start from here.
namespace support {

// The last float time of the first phase A (cos(t/6) >= 0, just below 3π); the next float up is
// the first time of the phase B after it. Decided with the libm's cosl of the exact t/6.
float lastTimeOfFirstPhaseA();

}  // namespace support
