// Starting programs directly, never through a shell, for CreateProcessA and
// ShellExecuteA, and collecting the children once nobody waits for them.
// One thread starts and releases children.
#pragma once

#include "Platform/private.h"

#include <sys/types.h>

#include <string>
#include <vector>

// The native absolute path of a name that exists, found as reads find names
// (kernel/fs_path.h); "" when it does not exist. A child may start in
// another folder, so the program and files it is given are named this way.
std::string plat_ExistingPath(const char* name);

// Starts program (a native path, or with search a bare name looked for on
// the PATH) with argv in folder (a native path; "" keeps the current folder),
// with the caller's environment and standard handles and no other open file,
// signals at their defaults and none blocked. The child's pid, or -1 with
// errno set when it could not be started (no such program or folder, not
// executable, ...).
pid_t plat_Spawn(const std::string& program, const std::vector<std::string>& argv, const std::string& folder,
                 bool search = false);
// Nobody will wait for the child: it is collected now if it has ended, else
// by a later plat_Spawn or plat_ReleaseChild once it has.
void plat_ReleaseChild(pid_t pid);
