/*
 * Reads a fixed set of game settings from an INI file and turns them into one text line per
 * section. ReadOptions copies the built-in default table and replaces each value whose stored text
 * is a whole decimal number. DescribeOptions walks the list in order, starting a new line each
 * time the section changes. It also names the language setting by its index in the comma-separated
 * language list.
 */
#include "demo/options.h"

#include "Platform/w32.h"

#include <cstdlib>
#include <cstring>

namespace {

// Entries of one section stay together, because DescribeOptions starts a new line at each section
// change and a split section would print twice.
const VorboOption kDefaults[] = {
    {"VIDEO", "width", 640},    {"VIDEO", "height", 480}, {"VIDEO", "scale", 2},           {"VIDEO", "windowed", 1},
    {"VIDEO", "api", 0},        {"VIDEO", "bpp", 32},     {"VIDEO", "refresh", 0},         {"AUDIO", "enabled", 1},
    {"AUDIO", "volmusic", 100}, {"AUDIO", "volfx", 100},  {"INPUT", "enabled", 1},         {"INPUT", "keyboard", 1},
    {"INPUT", "joystick", 1},   {"INPUT", "rumble", 1},   {"LOCALIZATION", "language", 0}, {"ADVANCED", "cool", 1},
    {"ADVANCED", "log", 0},
};

// The language names of the game's info file, comma-separated.
const char kLanguages[] = VORBO_LANGUAGES;

// Skips index commas and then trims blanks, so with "A, B" index 1 gives "B". A negative index,
// one past the last name, or a blank name gives "unknown".
std::string LanguageName(int index)
{
    std::string names = kLanguages;
    size_t start = 0;
    for (int i = 0; i < index && start != std::string::npos; i++) {
        start = names.find(',', start);
        if (start != std::string::npos) start++;
    }
    if (index < 0 || start == std::string::npos) return "unknown";
    std::string name = names.substr(start, names.find(',', start) - start);
    size_t first = name.find_first_not_of(" \t"), last = name.find_last_not_of(" \t");
    return first == std::string::npos ? "unknown" : name.substr(first, last - first + 1);
}

} // namespace

std::vector<VorboOption> ReadOptions(const std::string& iniPath)
{
    std::vector<VorboOption> options(std::begin(kDefaults), std::end(kDefaults));
    for (VorboOption& o : options) {
        char text[32];
        // The empty default makes a missing key give empty text, which is rejected below. The
        // 32-byte buffer cuts longer values.
        GetPrivateProfileStringA(o.section, o.key, "", text, sizeof(text), iniPath.c_str());
        char* end;
        long value = strtol(text, &end, 10);
        // Only text that strtol consumes entirely counts, so "12x" or empty text keeps the
        // default.
        if (*text && *end == 0) o.value = (int)value;
    }
    return options;
}

std::vector<std::string> DescribeOptions(const std::vector<VorboOption>& options)
{
    std::vector<std::string> lines;
    const char* section = nullptr;
    for (const VorboOption& o : options) {
        // Compares section names by text, so equal names in separate tables still share a line
        // when adjacent.
        if (!section || strcmp(section, o.section) != 0) {
            section = o.section;
            lines.push_back(std::string(section) + ":");
        }
        lines.back() += std::string(" ") + o.key + " " + std::to_string(o.value);
        // The language value gets its name appended, for example " language 0 (A)".
        if (strcmp(o.key, "language") == 0) lines.back() += " (" + LanguageName(o.value) + ")";
    }
    return lines;
}
