// For each file named on the command line, one line: "ok " and the value the game's JSON
// reader made of the file's bytes (ASCII-only JSON, keys in the reader's order), or
// "invalid". tests/fuzz/json_differential.py compares these with Python's own reader.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "utilities/json_parse.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::cerr << "cannot read " << argv[i] << "\n";
            return 2;
        }
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const auto parsed = velloran::parse_json(bytes.str());
        if (parsed) {
            std::cout << "ok " << parsed->dump(-1, ' ', true, velloran::Json::error_handler_t::strict) << "\n";
        } else {
            std::cout << "invalid\n";
        }
    }
    return 0;
}
