#pragma once

namespace testsupport {

// Opens a small SDL window with an OpenGL context on DISPLAY, without the application shell,
// for tests of the OpenGL helpers; fails the current test when it cannot.
void openTestWindow();

}  // namespace testsupport
