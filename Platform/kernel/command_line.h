// Command lines by the Windows rules (those of CommandLineToArgvW and the C
// run time), for the parts of the platform layer that start programs or
// report the process's own command line.
#pragma once

#include "Platform/private.h"

#include <string>
#include <vector>

// Splits a whole command line. The first part is the program name: up to the
// next quote when it starts with one, else up to the first blank (so a line
// that starts with a blank has an empty program name); no escapes in it. The
// rest is split as plat_SplitArguments does. An empty or null line gives no
// parts.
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
