// The flasher's command line: its options in one table, which the usage
// text, the parser and the check of the manual page, the completion and the
// README all read.
#pragma once

#include <string>
#include <vector>

#include "console/flashSession.h"
#include "image/firmwareImage.h"

// What the command line asks for, before any port or file is touched.
struct TFlashCommand {
    enum class TAction { Flash, List, Help, Version };
    TAction Action = TAction::Flash;
    TFlashRequest Request;           // the probe timeout, the station's name, the trace
    std::vector<std::string> Ports;  // as given, \\.\COM3 and COM3: as COM3
    bool Station = false;
    bool LowLatency = true;
    TImageRequest Image;  // its file, format and base
    bool JsonGiven = false;
    std::string JsonPath;  // "-" for the standard output; empty with --list
};

struct TFlashOption {
    const char* Name;               // "--probe-timeout"
    std::vector<const char*> Also;  // other spellings: "-h", "/?"
    const char* Value;              // what it takes ("SECONDS"); nullptr for a flag
    const char* Help;               // its lines in the usage text, '\n' apart; {1} the formats, {2} the base
    // Takes the option with the word after it (nullptr when there is none
    // or it is the next option): empty, or the usage error.
    std::string (*Take)(TFlashCommand& command, const std::string* value);
};
const std::vector<TFlashOption>& FlashOptions();

// The usage text in the user's language.
std::string FlashUsage();

// The command of the words after the program's name; false with the usage
// error (in the user's language) in error. --help and --version end the
// parse where they stand.
bool ParseFlashCommand(const std::vector<std::string>& arguments, TFlashCommand& command, std::string& error);
