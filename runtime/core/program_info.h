// What start-up learns about the process: the program's name word and the argument text.
// Needs nothing. Written by the session before the program thread starts; read on the program thread.
#pragma once

#include <string>

namespace core {

struct program_info {
  std::string command_word;    // the first word of the command line (the program's path as started)
  std::string argument_text;   // the arguments after the program's name, joined with single spaces
  std::string starting_folder; // the current directory when the process started
  std::string program_folder;  // the folder of the executable, made current at start-up
};

program_info& info();

}  // namespace core
