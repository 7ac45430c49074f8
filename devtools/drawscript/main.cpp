// SPDX-License-Identifier: GPL-3.0-or-later
// drawscript SCRIPT OUT.bmp: runs a drawing script and writes the picture.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "script.h"

// Reads the whole script into memory, runs it, encodes the surface and writes the file. The output
// is opened only after the script has succeeded, so a bad script leaves an existing picture
// untouched. The exit status is 2 for wrong usage and 1 for a failed read, script or write.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: drawscript SCRIPT OUT.bmp\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "drawscript: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const auto result = drawscript::runScript(text.str());
    if (!result.surface) {
        std::cerr << argv[1] << ": " << result.error << "\n";
        return 1;
    }
    const std::string bmp = drawscript::encodeBmp24(*result.surface);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    // Flushing here brings out write errors while they can still be reported; left to the
    // destructor they would go unnoticed.
    if (!out.write(bmp.data(), static_cast<std::streamsize>(bmp.size())) || !out.flush()) {
        std::cerr << "drawscript: cannot write " << argv[2] << "\n";
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
