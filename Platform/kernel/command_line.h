// Command lines by the Windows rules (those of CommandLineToArgvW and the C
// run time), for the parts of the platform layer that start programs or
// report the process's own command line.
#pragma once

#include "Platform/private.h"

#include <string>
#include <vector>

// Reads the program name that starts line into name and gives where it
// ends. Unquoted, it runs up to the first blank (so a line that starts with a
// blank has an empty program name) and knows no escapes, as on Windows.
// Quoted, it is read as an argument (plat_SplitArguments), so that a name
// holding quotes, which a Windows path cannot, reads back as
// plat_QuoteArgument wrote it; a Windows path reads as on Windows unless a
// quote directly follows a backslash or another quote in it.
const char* plat_ReadProgramName(const char* line, std::string& name);
// Splits a whole command line: the program name, then the rest as
// plat_SplitArguments splits it. An empty or null line gives no parts.
std::vector<std::string> plat_SplitCommandLine(const char* line);
// Splits arguments: blanks (space, tab) separate them outside quotes; quotes
// group and are dropped; 2n backslashes before a quote give n backslashes and
// the quote groups, 2n+1 give n backslashes and a literal quote; other
// backslashes are literal; inside quotes, "" is one literal quote.
std::vector<std::string> plat_SplitArguments(const char* text);
// The argument as plat_SplitArguments reads it back: unchanged when it is not
// empty and holds no blank or quote, else quoted with the backslashes that
// precede a quote (or the closing one) doubled.
std::string plat_QuoteArgument(const std::string& arg);
