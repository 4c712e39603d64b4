/*
 * Splits and builds command lines. NextArgument reads one argument under the backslash and quote
 * rules, and plat_SplitArguments repeats it between runs of blanks. plat_ReadProgramName reads the
 * leading program name by its own rule, and plat_QuoteArgument writes an argument so that
 * NextArgument reads it back unchanged.
 */
#include "kernel/command_line.h"
#include "w32/shell32.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

void SkipBlanks(const char*& p)
{
    while (IsBlank(*p)) p++;
}

// Reads one argument that starts at p and moves p past it.
std::string NextArgument(const char*& p)
{
    std::string arg;
    bool quoted = false;
    while (*p && (quoted || !IsBlank(*p))) {
        if (*p == '\\') {
            size_t n = 0;
            while (p[n] == '\\') n++;
            if (p[n] != '"') {
                arg.append(n, '\\');
            } else {
                // With three backslashes before a quote, one backslash is kept, the quote is
                // literal and p++ then p += n steps past all four characters. With four, two are
                // kept and the quote is left to toggle quoting.
                arg.append(n / 2, '\\');
                // An even run leaves the quote to group; an odd one escapes it.
                if (n % 2) {
                    arg += '"';
                    p++;
                }
            }
            p += n;
        } else if (*p == '"') {
            // Only inside quotes does a doubled quote give one literal quote. Quoting stays on,
            // and the extra p++ skips the second quote.
            if (quoted && p[1] == '"') {
                arg += '"';
                p++;
            } else {
                quoted = !quoted;
            }
            p++;
        } else {
            arg += *p++;
        }
    }
    return arg;
}

} // namespace

std::vector<std::string> plat_SplitArguments(const char* text)
{
    std::vector<std::string> args;
    if (!text) return args;
    const char* p = text;
    for (SkipBlanks(p); *p; SkipBlanks(p)) args.push_back(NextArgument(p));
    return args;
}

const char* plat_ReadProgramName(const char* line, std::string& name)
{
    const char* p = line;
    if (*p == '"') {
        name = NextArgument(p);
        return p;
    }
    name.clear();
    for (; *p && !IsBlank(*p); p++) name += *p;
    return p;
}

std::vector<std::string> plat_SplitCommandLine(const char* line)
{
    if (!line || !*line) return {};
    std::string program;
    std::vector<std::string> args = plat_SplitArguments(plat_ReadProgramName(line, program));
    args.insert(args.begin(), program);
    return args;
}

std::string plat_QuoteArgument(const std::string& arg)
{
    // An empty argument is still quoted, as "", so that it survives splitting as an argument.
    if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
    std::string quoted = "\"";
    size_t i = 0;
    for (;;) {
        size_t backslashes = 0;
        for (; i < arg.size() && arg[i] == '\\'; i++) backslashes++;
        if (i == arg.size()) {
            // Trailing backslashes are doubled so that the closing quote is not read as escaped.
            quoted.append(2 * backslashes, '\\');
            break;
        }
        if (arg[i] == '"') {
            // For example, a\"b becomes "a\\\"b": the one backslash is doubled and one more
            // escapes the quote.
            quoted.append(2 * backslashes + 1, '\\');
        } else {
            quoted.append(backslashes, '\\');
        }
        quoted += arg[i++];
    }
    return quoted + "\"";
}

LPSTR PathGetArgsA(LPCSTR path)
{
    if (!path) return nullptr;
    std::string program;
    const char* end = plat_ReadProgramName(path, program);
    // Exactly one blank after the program name is skipped; any further blanks stay in the returned
    // arguments.
    return const_cast<LPSTR>(IsBlank(*end) ? end + 1 : end);
}
