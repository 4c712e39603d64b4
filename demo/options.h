// The demo game's options: what it reads from vorbo.ini, with the same
// defaults the setup program writes, and the text that shows them.
#pragma once

#include <string>
#include <vector>

struct VorboOption {
    const char* section;
    const char* key;
    int value;
};

// Every option the game knows, read from the INI file (a key that is missing
// or not a number keeps its default).
std::vector<VorboOption> ReadOptions(const std::string& iniPath);

// The options as lines of text, one per section: the section's name, then
// each key with its value; the language also by name.
std::vector<std::string> DescribeOptions(const std::vector<VorboOption>& options);
