// pak: creates, lists and extracts PAK archives; lists and extracts ZIP
// archives too.
//
//     pak create ARCHIVE DIR [--password TEXT]
//     pak list ARCHIVE [--password TEXT]
//     pak extract ARCHIVE DIR [--password TEXT]
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Engine/Files/F9Files.h"
#include "tools/pak/pak_tool.h"

namespace {

const char kUsage[] = "usage: pak create ARCHIVE DIR [--password TEXT]\n"
                      "       pak list ARCHIVE [--password TEXT]\n"
                      "       pak extract ARCHIVE DIR [--password TEXT]\n";

int Usage()
{
    fputs(kUsage, stderr);
    return 2;
}

} // namespace

int PakError(const std::string& message)
{
    fprintf(stderr, "pak: %s\n", message.c_str());
    return 1;
}

int main(int argc, char** argv)
{
    std::vector<const char*> args;
    const char* password = nullptr;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--password") == 0) {
            if (++i == argc) return Usage();
            password = argv[i];
        } else {
            args.push_back(argv[i]);
        }
    }
    if (args.empty()) return Usage();
    std::string command = args[0];
    int status;
    F9_Init();
    if (command == "create" && args.size() == 3)
        status = PakCreate(args[1], args[2], password);
    else if (command == "list" && args.size() == 2)
        status = PakList(args[1], password);
    else if (command == "extract" && args.size() == 3)
        status = PakExtract(args[1], args[2], password);
    else
        status = Usage();
    F9_Done();
    return status;
}
