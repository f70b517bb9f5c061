// The main routine: runs the program from the executable's own directory.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "zarvoprogram.h"

// The program object, never destroyed: it lives until the process ends. A variable of external
// linkage, so that the compiler keeps the store and the object stays reachable to the end.
ZarvoProgram* zarvoProgram = nullptr;

namespace {

int zarvoMain(int argc, char** argv) {
    // Every relative file name, "log.txt" included, refers to the executable's directory.
    changeDirectory(directoryPart(executablePath(argc > 0 ? argv[0] : "")));
    zarvoProgram = new ZarvoProgram();
    zarvoProgram->run();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return zarvoMain(argc, argv);
    } catch (const std::exception& e) {
        // A text-mode video driver that the user chose may have taken over the terminal; shutting
        // SDL down hands it back before the error line is written.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) != 0) {
            SDL_Quit();
        }
        std::fprintf(stderr, "Error: %s\n", e.what());
        std::fflush(stderr);
        std::exit(1);
    }
}
